// Test writers for the report driver: every page prints one marker text
// "<section>-<page>" and the first page of a section its § heading, so the
// order, the breaks and the headings of a run can be read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/window_values.h"
#include "report/driver.h"
#include "report/heading.h"
#include "tests/design/typical_case.h"

namespace kelmu::testing {

struct WriterLog {
  std::vector<std::string> calls;  // markers in the order written
  int summaryCalls = 0;
  // Called after each marker; a test hooks cancel or failures here.
  std::function<void(const std::string&)> after;
};

inline PageWriter Marker(WriterLog& log, std::string marker, int headingOf = -1,
                         bool coulomb = false) {
  return [&log, marker, headingOf, coulomb](ReportContext& ctx) {
    ctx.doc.SetFontName("ＭＳ 明朝");
    ctx.doc.SetFontSize(11);
    if (headingOf >= 0) {
      ctx.doc.SetCurrentX(MmToTwip(ctx.PrintOffsetX + 5));
      ctx.doc.SetCurrentY(MmToTwip(ctx.PrintOffsetY + 20));
      ctx.doc.Text(NextSectionHeading(ctx.Report, ReportSection(headingOf), coulomb));
    }
    ctx.doc.SetCurrentX(MmToTwip(20));
    ctx.doc.SetCurrentY(MmToTwip(40));
    ctx.doc.Text(marker);
    log.calls.push_back(marker);
    if (log.after) log.after(marker);
  };
}

// A table with the report's page counts: §1 2, §2 2, §3 3, §4/§5 1, §6 7
// (page 3 by the inner water level), §7 8 or 6 detail pages and the summary.
inline ReportSectionTable TestTable(WriterLog& log) {
  ReportSectionTable t;
  auto section = [&log](ReportSection s, const std::string& name, int pages) {
    return ReportSectionEntry{
        {s},
        [&log, s, name, pages](const ReportContext&) {
          std::vector<PageWriter> w;
          for (int i = 1; i <= pages; ++i)
            w.push_back(Marker(log, name + "-" + std::to_string(i), i == 1 ? int(s) : -1));
          return w;
        },
        {}};
  };
  t.push_back(section(SecConditions, "S1", 2));
  t.push_back(section(SecLoads, "S2", 2));
  t.push_back(section(SecEarthPressure, "S3", 3));
  // §4 and §5 on one page, each with its heading when selected.
  t.push_back({{SecBearing, SecUplift},
               [&log](const ReportContext&) {
                 return std::vector<PageWriter>{[&log](ReportContext& ctx) {
                   if (ctx.Report.PrintSectionFlags[SecBearing] == 1) {
                     ctx.doc.SetCurrentX(0);
                     ctx.doc.SetCurrentY(MmToTwip(20));
                     ctx.doc.Text(NextSectionHeading(ctx.Report, SecBearing));
                   }
                   if (ctx.Report.PrintSectionFlags[SecUplift] == 1) {
                     ctx.doc.SetCurrentX(0);
                     ctx.doc.SetCurrentY(MmToTwip(120));
                     ctx.doc.Text(NextSectionHeading(ctx.Report, SecUplift));
                   }
                   Marker(log, "S45-1")(ctx);
                 }};
               },
               {}});
  t.push_back({{SecForces},
               [&log](const ReportContext& ctx) {
                 std::vector<PageWriter> w;
                 w.push_back(Marker(log, "S6-1", SecForces));
                 w.push_back(Marker(log, "S6-2"));
                 w.push_back(Marker(log, ctx.Case.F != 0 ? "S6-3F" : "S6-3"));
                 for (int i = 4; i <= 7; ++i) w.push_back(Marker(log, "S6-" + std::to_string(i)));
                 return w;
               },
               {}});
  t.push_back({{SecSectionCheck},
               [&log](const ReportContext& ctx) {
                 std::vector<PageWriter> w;
                 const int n = ctx.Case.ArbitraryDepth != 0 ? 8 : 6;
                 for (int i = 1; i <= n; ++i)
                   w.push_back(Marker(log, "S7-" + std::to_string(i), i == 1 ? SecSectionCheck : -1));
                 return w;
               },
               [&log](ReportContext& ctx) {
                 ++log.summaryCalls;
                 ctx.doc.SetFontName("ＭＳ 明朝");
                 ctx.doc.SetFontSize(9);
                 ctx.doc.SetCurrentX(MmToTwip(20));
                 ctx.doc.SetCurrentY(MmToTwip(20));
                 ctx.doc.Text("応力度の検討");
               }});
  return t;
}

// The marker texts of a composed page ("S1-2"), in drawing order.
inline std::vector<std::string> Markers(const Page& page) {
  std::vector<std::string> out;
  for (const auto& t : page.Texts()) {
    if (t.text.size() >= 2 && t.text[0] == 'S' && t.text.find('-') != std::string::npos)
      out.push_back(t.text);
  }
  return out;
}

// The markers of all pages of a document, one entry per page.
inline std::vector<std::vector<std::string>> PageMarkers(const DocumentContent& doc) {
  std::vector<std::vector<std::string>> out;
  for (const auto& p : doc.pages) out.push_back(Markers(p));
  return out;
}

// Case, settings and results for a run.
struct RunData {
  DesignCase Case = TypicalCase();
  SettingsValues Settings = TypicalSettings();
  CalcOptions Options = OptionsAsWindowHolds(Case);
  CalcSettings Calc;
  EngineResults Results;
  ReportState Report;
  ReportData Data() { return ReportData{Case, Settings, Options, Calc, Results, Report}; }
  void Select(std::initializer_list<ReportSection> sections) {
    Report.PrintSectionFlags = {};
    for (auto s : sections) Report.PrintSectionFlags[size_t(s)] = 1;
  }
  void SelectAll() { Report.PrintSectionFlags.fill(1); }
};

// Records what reaches the printer.
class RecordingPrinter : public ReportPrintSink {
 public:
  bool Print(const DocumentContent& doc, std::string* error, int first, int last) override {
    declined = decline;
    if (decline) return false;
    if (fail) {
      if (error) *error = "printer offline";
      return false;
    }
    DocumentContent part = doc;
    const int n = int(doc.pages.size());
    const int end = last < 0 ? n - 1 : last;
    part.pages.assign(doc.pages.begin() + first, doc.pages.begin() + end + 1);
    jobs.push_back(part);
    requests += 'P';
    if (onPrint) onPrint();
    return true;
  }
  bool Declined() const override { return declined; }
  void BeginRequest() override { requests += 'B'; }
  bool EndRequest(std::string* error) override {
    requests += 'E';
    if (endFails && error) *error = "file not written";
    return !endFails;
  }
  void AbandonRequest() override { requests += 'A'; }
  std::vector<DocumentContent> jobs;
  // B begin, P a document printed, E end, A abandon: the requests in order.
  std::string requests;
  bool endFails = false;  // as a PDF file that cannot be written
  bool fail = false;
  bool decline = false;  // as a cancelled PDF file dialog
  bool declined = false;
  std::function<void()> onPrint;
};

}  // namespace kelmu::testing
