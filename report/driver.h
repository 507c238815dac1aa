// The report driver: runs the engine, counts the pages of the selected
// sections, composes them in their fixed order into the portrait main report
// and, when a section brings one, the landscape summary as a second document.
// A print run hands each ended document to the printer; a preview run saves
// them as the work files "work" and "work1" in a folder the caller owns.
//
// The page writers are reached through a table of sections. A section that
// has no entry in the table cannot be selected and adds no pages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/case.h"
#include "design/engine.h"
#include "design/options.h"
#include "report/layout.h"
#include "report/page_document.h"

namespace kelmu {

// Index of PrintSectionFlags and of the print-range dialog's section boxes.
enum ReportSection : int {
  SecConditions = 0,     // §1
  SecLoads = 1,          // §2
  SecBearing = 2,        // §4
  SecUplift = 3,         // §5
  SecForces = 4,         // §6
  SecSectionCheck = 5,   // §7
  SecEarthPressure = 6,  // §3
};
inline constexpr int kReportSectionCount = 7;
// The sections in the order they are composed (and stand in the dialog).
inline constexpr std::array<ReportSection, kReportSectionCount> kReportSectionOrder = {
    SecConditions, SecLoads, SecEarthPressure, SecBearing, SecUplift, SecForces, SecSectionCheck};

// The report control values of the program, one set for the process.
struct ReportState {
  std::array<int16_t, kReportSectionCount> PrintSectionFlags{};  // 1 printed
  int16_t RenumberSections = 0;  // 1 § numbers run 1, 2, ... over the printed sections
  double SectionCounter = 0;     // the § number last given while renumbering
  int16_t PageCount = 0;         // planned pages, the summary page included
  int16_t MeterStep = 0;         // 100 \ PageCount
  int16_t PreviewMode = 0;       // -1 preview run, 0 print run
  int16_t PreviewPageNo = 0;     // page shown in the preview, 1-based
};

// The case data a run reads, and the results and control values it writes.
struct ReportData {
  const DesignCase& Case;
  const SettingsValues& Settings;
  const CalcOptions& Options;
  const CalcSettings& Calc;
  EngineResults& Results;
  ReportState& Report;
};

// What a page writer works with: the run's data and the document. The writer
// adds the print offsets to its own base position (Layout() carries them for
// the primitives).
struct ReportContext : ReportData {
  PageDocument& doc;
  double PrintOffsetX = 0;  // mm
  double PrintOffsetY = 0;  // mm

  LayoutContext Layout() const { return LayoutContext(doc, PrintOffsetX, PrintOffsetY); }
};

// Writes one page at the current page of the open document and issues no
// page break. An exception abandons the run.
using PageWriter = std::function<void(ReportContext&)>;

// One entry of the section table: the sections that select it (any of them;
// §4 and §5 share one entry and one page), its pages in order (decided per
// run, e.g. by the inner water level or the extra check depth) and, for §7,
// the page of the landscape summary.
struct ReportSectionEntry {
  std::vector<ReportSection> sections;
  std::function<std::vector<PageWriter>(const ReportContext&)> pages;
  PageWriter summary;  // empty: the section brings no summary
};
using ReportSectionTable = std::vector<ReportSectionEntry>;

// True when an entry of the table serves the section.
bool SectionAvailable(const ReportSectionTable& table, ReportSection section);

// The page count of the selected sections by the report's rule (§1 2, §2 2,
// §3 3, §4/§5 1, §6 7, §7 9 with an extra check depth else 7), whether or
// not the sections have writers; the table's writers must agree with it.
int16_t RulePageCount(const std::array<int16_t, kReportSectionCount>& flags, double arbitraryDepth);

// Where the documents of a print run go. Print returns false with a message
// when the printer did not take the job.
class ReportPrintSink {
 public:
  virtual ~ReportPrintSink() = default;
  // Pages firstPage..lastPage, 0-based; lastPage < 0 means to the end.
  virtual bool Print(const DocumentContent& doc, std::string* error, int firstPage = 0,
                     int lastPage = -1) = 0;
  // Whether the last Print or EndRequest that returned false was the user's
  // choice not to print (a cancelled file dialog): nothing to report, the run
  // just stops.
  virtual bool Declined() const { return false; }
  // The documents printed between BeginRequest and EndRequest belong to one
  // request. A printer takes each as it comes; a sink that makes a file of
  // them writes the one file at EndRequest, and nothing after AbandonRequest.
  virtual void BeginRequest() {}
  virtual bool EndRequest(std::string* /*error*/) { return true; }
  virtual void AbandonRequest() {}
  // Whether the documents become files rather than paper: a failure is then
  // the file's, not the printer's.
  virtual bool MakesFiles() const { return false; }
};

// One request of a sink for the life of a scope: begun when made, abandoned
// when the scope ends unless End finished it first. A null sink does nothing.
class SinkRequest {
 public:
  explicit SinkRequest(ReportPrintSink* sink);
  ~SinkRequest();
  SinkRequest(const SinkRequest&) = delete;
  SinkRequest& operator=(const SinkRequest&) = delete;
  // EndRequest's answer; true for a null sink.
  bool End(std::string* error);

 private:
  ReportPrintSink* sink_;
};

// What a run tells its window and asks of it. The defaults let the event
// loop run (when there is an application) and never cancel.
class ReportRunHooks {
 public:
  virtual ~ReportRunHooks() = default;
  // The progress meter, 0..100 (print runs).
  virtual void SetMeter(int /*value*/) {}
  // One turn of the event loop, after every page.
  virtual void LetEventsRun();
  // Asked at every page boundary; true abandons the run there.
  virtual bool CancelRequested() { return false; }
  // The wait at the end of a print run.
  virtual void Wait(int seconds);
};

enum class ReportRunStatus {
  Done,             // composed; printed or saved
  NothingSelected,  // no selected section has writers: nothing was composed
  Cancelled,        // stopped at a page boundary or declined; nothing more was printed
  Failed,           // composing or saving failed; message says why
  PrintFailed,      // the printer did not take a document; message says why
};

struct ReportRunResult {
  ReportRunStatus status = ReportRunStatus::NothingSelected;
  std::string message;        // for Failed and PrintFailed
  int mainPages = 0;          // pages of the ended main report
  bool hasSummary = false;    // the summary document was ended
  std::string mainPath;       // preview run: the saved work files
  std::string summaryPath;
  bool Ok() const { return status == ReportRunStatus::Done; }
};

// The heading of a run that failed while composing (status Failed).
inline constexpr const char* kComposeFailedText =
    "計算書の作成中にエラーが発生したため、出力を中止しました。";

inline constexpr const char* kWorkFileName = "work";
inline constexpr const char* kSummaryWorkFileName = "work1";

// One run. Report.PreviewMode -1 takes the preview steps (documents saved in
// workFolder), any other value the print steps (documents to printer, which
// must then not be null). The engine results of the run are left in
// data.Results. The document is left without an open document.
ReportRunResult PrintReport(const ReportSectionTable& table, ReportData& data, PageDocument& doc,
                            ReportRunHooks& hooks, ReportPrintSink* printer,
                            const std::string& workFolder = {});

}  // namespace kelmu
