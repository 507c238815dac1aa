/*
 * Tests PrintReport, the driver that composes the selected report sections page by page into a
 * PageDocument and then either sends the main report and an optional landscape summary to a
 * printer or saves them as work files for preview. PrintRun bundles a test section table whose
 * writers log page markers into WriterLog, the RunData inputs, the document, hooks that record
 * meter values and waits, and a RecordingPrinter. Each test adjusts those fields and then calls
 * Run once. The checks cover page order and counts, the progress meter, section heading numbers,
 * cancellation, printer and writer failures, an empty selection, preview files, and print offsets
 * reaching the writers.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "report/driver.h"
#include "report/heading.h"
#include "tests/report/driver_fixture.h"

namespace kelmu::testing {
namespace {

// Records every meter value and wait the driver passes, in order. It reports cancel on each poll,
// so a test can set it from a callback mid-run to act as a Cancel click.
class QuietHooks : public ReportRunHooks {
 public:
  void SetMeter(int v) override { meter.push_back(v); }
  bool CancelRequested() override { return cancel; }
  void Wait(int s) override { waits.push_back(s); }
  std::vector<int> meter;
  std::vector<int> waits;
  bool cancel = false;
};

// One print run of the test table: the report goes to a recording printer.
struct PrintRun {
  WriterLog log;
  ReportSectionTable table = TestTable(log);
  RunData d;
  PageDocument doc;
  QuietHooks hooks;
  RecordingPrinter printer;
  // 0 sends the run to the recording printer; the preview tests use -1 together with a folder for
  // the work files.
  PrintRun() { d.Report.PreviewMode = 0; }
  ReportRunResult Run() {
    // The tests read PageCount and MeterStep back from d.Report after the run, so they see what
    // the driver stored for this run.
    auto data = d.Data();
    return PrintReport(table, data, doc, hooks, &printer);
  }
};

// Builds the expected markers of a job whose pages each carry exactly one marker; for example,
// {"S1-1", "S1-2"} gives two pages of one marker each.
std::vector<std::vector<std::string>> OnePerPage(std::initializer_list<const char*> markers) {
  std::vector<std::vector<std::string>> out;
  for (const char* m : markers) out.push_back({m});
  return out;
}

// depth and f go to Case.ArbitraryDepth and Case.F. pageCount counts the main pages plus the
// summary page. meterStep is 100 divided by pageCount in whole numbers (100 / 7 = 14). summary
// says whether a second, landscape job is expected.
struct OrderCase {
  const char* name;
  std::vector<ReportSection> sections;
  double depth;
  double f;
  int pageCount;
  int meterStep;
  std::vector<std::vector<std::string>> mainPages;
  bool summary;
};

class DriverOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DriverOrder, PagesInOrderOneBreakBetweenPages) {
  const OrderCase& oc = GetParam();
  PrintRun run;
  run.d.Case.ArbitraryDepth = oc.depth;
  run.d.Case.F = oc.f;
  // Cleared first so that only the case's sections are selected, whatever flags RunData starts
  // with.
  run.d.Report.PrintSectionFlags = {};
  for (auto s : oc.sections) run.d.Report.PrintSectionFlags[size_t(s)] = 1;
  const auto r = run.Run();
  ASSERT_EQ(r.status, ReportRunStatus::Done) << r.message;
  EXPECT_EQ(run.d.Report.PageCount, oc.pageCount);
  // The count the driver stores must agree with the separate rule helper for the same flags and
  // depth.
  EXPECT_EQ(run.d.Report.PageCount, RulePageCount(run.d.Report.PrintSectionFlags, oc.depth));
  EXPECT_EQ(run.d.Report.MeterStep, oc.meterStep);
  // In these cases a summary job appears only when SecSectionCheck is selected.
  ASSERT_EQ(run.printer.jobs.size(), oc.summary ? 2u : 1u);
  // Each page holds exactly its own marker: no empty page, none doubled.
  EXPECT_EQ(PageMarkers(run.printer.jobs[0]), oc.mainPages);
  EXPECT_EQ(run.printer.jobs[0].orientation, Orientation::Portrait);
  if (oc.summary) {
    EXPECT_EQ(run.printer.jobs[1].orientation, Orientation::Landscape);
    ASSERT_EQ(run.printer.jobs[1].pages.size(), 1u);
    EXPECT_EQ(run.printer.jobs[1].pages[0].FindText("応力度の検討").size(), 1u);
  }
  EXPECT_EQ(run.log.summaryCalls, oc.summary ? 1 : 0);
  // After the run the document is closed and set back to portrait, even though the last job
  // printed was landscape.
  EXPECT_FALSE(run.doc.IsOpen());
  EXPECT_EQ(run.doc.GetOrientation(), Orientation::Portrait);
}

// Expected main-job markers when every section is selected. The S6-3 page becomes S6-3F when F is
// nonzero, and the section check has 8 pages with a depth or 6 without. That gives 10 + 1 + 4 + 8
// = 23 pages, or 21, plus the summary page: the 24 and 22 of the cases.
std::vector<std::vector<std::string>> AllPages(bool depth, bool f) {
  std::vector<std::vector<std::string>> p = OnePerPage(
      {"S1-1", "S1-2", "S2-1", "S2-2", "S3-1", "S3-2", "S3-3", "S45-1", "S6-1", "S6-2"});
  p.push_back({f ? "S6-3F" : "S6-3"});
  for (const char* m : {"S6-4", "S6-5", "S6-6", "S6-7"}) p.push_back({m});
  for (int i = 1; i <= (depth ? 8 : 6); ++i) p.push_back({"S7-" + std::to_string(i)});
  return p;
}

// Sections are listed in varying orders to show that pages follow the table order, not the order
// of selection. Bearing and uplift together still make the one shared page S45-1.
INSTANTIATE_TEST_SUITE_P(
    Selections, DriverOrder,
    ::testing::Values(
        OrderCase{"OnlyUplift", {SecUplift}, 0, 0, 1, 100, OnePerPage({"S45-1"}), false},
        OrderCase{"BearingAndUplift", {SecBearing, SecUplift}, 0, 0, 1, 100, OnePerPage({"S45-1"}), false},
        OrderCase{"ConditionsAndLoads", {SecConditions, SecLoads}, 0, 0, 4, 25,
                  OnePerPage({"S1-1", "S1-2", "S2-1", "S2-2"}), false},
        OrderCase{"OnlySectionCheckNoDepth", {SecSectionCheck}, 0, 0, 7, 14,
                  OnePerPage({"S7-1", "S7-2", "S7-3", "S7-4", "S7-5", "S7-6"}), true},
        OrderCase{"AllWithDepth", {SecSectionCheck, SecForces, SecEarthPressure, SecConditions, SecLoads,
                                   SecBearing, SecUplift}, 0.5, 0, 24, 4, AllPages(true, false), true},
        OrderCase{"AllNoDepthInnerWater", {SecConditions, SecLoads, SecEarthPressure, SecBearing,
                                           SecUplift, SecForces, SecSectionCheck}, 0, 0.3, 22, 4,
                  AllPages(false, true), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Headings of the first page of each printed section, in page order.
std::vector<std::string> Headings(const DocumentContent& doc) {
  std::vector<std::string> out;
  // rfind at position 0 is a prefix test: it keeps every text that starts with a full-width space
  // and §.
  for (const auto& p : doc.pages)
    for (const auto& t : p.Texts())
      if (t.text.rfind("　§", 0) == 0) out.push_back(t.text);
  return out;
}

// With RenumberSections 1, printed sections are numbered consecutively from §1, ignoring the stale
// counter of 41. With 0, each section keeps its fixed number, for example §3 for earth pressure
// and §6 for forces.
TEST(DriverHeadings, RenumberedAndFixed) {
  struct Case {
    std::vector<ReportSection> sections;
    int16_t renumber;
    std::vector<std::string> headings;
  };
  const Case cases[] = {
      {{SecConditions, SecEarthPressure, SecForces}, 1,
       {"　§１　設計条件", "　§２　主動土圧の算定", "　§３　断面力の算定（せん断力・曲げモーメント）"}},
      {{SecConditions, SecEarthPressure, SecForces}, 0,
       {"　§１　設計条件", "　§３　主動土圧の算定", "　§６　断面力の算定（せん断力・曲げモーメント）"}},
      // §4 and §5 take one number each on their shared page.
      {{SecConditions, SecLoads, SecBearing, SecUplift}, 1,
       {"　§１　設計条件", "　§２　荷重計算", "　§３　基礎地盤支持力の検討", "　§４　浮上に対する検討"}},
      {{SecUplift, SecSectionCheck}, 1, {"　§１　浮上に対する検討", "　§２　断面の計算"}},
  };
  for (const auto& c : cases) {
    PrintRun run;
    run.d.Report.PrintSectionFlags = {};
    for (auto s : c.sections) run.d.Report.PrintSectionFlags[size_t(s)] = 1;
    run.d.Report.RenumberSections = c.renumber;
    run.d.Report.SectionCounter = 41;  // left from an earlier run
    ASSERT_TRUE(run.Run().Ok());
    EXPECT_EQ(Headings(run.printer.jobs.at(0)), c.headings);
  }
}

// FullWidthDigits maps each decimal digit to its full-width form, so 12 becomes two characters.
// With renumbering off, NextSectionHeading uses the fixed number; with it on, it raises the
// counter first and prints the new value, so 9 becomes §10.
TEST(Headings, FullWidthDigitsAndCoulombTitle) {
  EXPECT_EQ(FullWidthDigits(0), "０");
  EXPECT_EQ(FullWidthDigits(7), "７");
  EXPECT_EQ(FullWidthDigits(12), "１２");
  ReportState rs;
  EXPECT_EQ(NextSectionHeading(rs, SecEarthPressure, true), "　§３　壁面摩擦角・主動土圧の算定");
  EXPECT_EQ(rs.SectionCounter, 0);  // fixed headings leave the counter alone
  rs.RenumberSections = 1;
  rs.SectionCounter = 9;
  EXPECT_EQ(NextSectionHeading(rs, SecSectionCheck), "　§１０　断面の計算");
  EXPECT_EQ(rs.SectionCounter, 10);
}

// With the flag true, only ticked sections are numbered, counting in table order (loads 1, bearing
// 2, forces 3). Unticked sections get two full-width spaces instead. With false, every section
// shows its fixed number, ticked or not.
TEST(Headings, DialogCaptions) {
  std::array<bool, kReportSectionCount> ticked{};
  ticked[SecLoads] = ticked[SecBearing] = ticked[SecForces] = true;
  const auto on = SectionCaptions(ticked, true);
  EXPECT_EQ(on[SecConditions], "　　設計条件");
  EXPECT_EQ(on[SecLoads], "§１荷重計算");
  EXPECT_EQ(on[SecEarthPressure], "　　壁面摩擦角・主動土圧の算定");
  EXPECT_EQ(on[SecBearing], "§２基礎地盤支持力の検討");
  EXPECT_EQ(on[SecUplift], "　　浮上に対する検討");
  EXPECT_EQ(on[SecForces], "§３断面力の算定");
  EXPECT_EQ(on[SecSectionCheck], "　　断面の計算");
  const auto off = SectionCaptions(ticked, false);
  EXPECT_EQ(off[SecConditions], "§１設計条件");
  EXPECT_EQ(off[SecEarthPressure], "§３壁面摩擦角・主動土圧の算定");
  EXPECT_EQ(off[SecUplift], "§５浮上に対する検討");
  EXPECT_EQ(off[SecSectionCheck], "§７断面の計算");
}

TEST(DriverPrint, MeterSequenceAndFinalWait) {
  PrintRun run;
  run.d.Case.ArbitraryDepth = 0;
  run.d.Select({SecConditions, SecLoads, SecSectionCheck});
  ASSERT_TRUE(run.Run().Ok());
  // 2 + 2 + 7 = 11 pages, 100 \ 11 = 9 per page of the main report; the
  // summary adds nothing, the end sets 100.
  EXPECT_EQ(run.d.Report.PageCount, 11);
  EXPECT_EQ(run.d.Report.MeterStep, 9);
  // The meter is set to 0 before the first page and raised by 9 after each of the 10 main pages up
  // to 90. It is then set to 100 at the end: 12 values in all.
  EXPECT_EQ(run.hooks.meter, (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}));
  // A completed print ends with one wait of 2 seconds.
  EXPECT_EQ(run.hooks.waits, std::vector<int>{2});
  ASSERT_EQ(run.printer.jobs.size(), 2u);
  EXPECT_EQ(run.printer.jobs[0].pages.size(), 10u);
  // The report and its summary are one request (one PDF file).
  EXPECT_EQ(run.printer.requests, "BPPE");
}

// The after-callback runs after each writer. Setting cancel after S2-1 stops the run before the
// next page, so no other writer is called, nothing reaches the printer, and the meter stops short
// of 100.
TEST(DriverPrint, CancelStopsAtPageBoundaryNothingPrintedNoSummary) {
  PrintRun run;
  run.d.SelectAll();
  run.log.after = [&](const std::string& m) {
    if (m == "S2-1") run.hooks.cancel = true;  // Cancel clicked while page 3 was composed
  };
  const auto r = run.Run();
  EXPECT_EQ(r.status, ReportRunStatus::Cancelled);
  EXPECT_EQ(run.log.calls, (std::vector<std::string>{"S1-1", "S1-2", "S2-1"}));
  EXPECT_TRUE(run.printer.jobs.empty());
  EXPECT_EQ(run.log.summaryCalls, 0);
  EXPECT_FALSE(run.doc.IsOpen());
  EXPECT_TRUE(run.hooks.waits.empty());
  EXPECT_NE(run.hooks.meter.back(), 100);
}

// Cancel is raised while the main job is printing. The run still returns Cancelled, the summary is
// never composed, and the request is abandoned after its one job.
TEST(DriverPrint, CancelWhileMainReportPrintsComposesNoSummary) {
  PrintRun run;
  run.d.Select({SecUplift, SecSectionCheck});
  run.printer.onPrint = [&] { run.hooks.cancel = true; };
  EXPECT_EQ(run.Run().status, ReportRunStatus::Cancelled);
  EXPECT_EQ(run.printer.jobs.size(), 1u);
  EXPECT_EQ(run.log.summaryCalls, 0);
  EXPECT_EQ(run.printer.requests, "BPA");  // a PDF of the request is not written
}

// A printer that refuses the report, or a request whose one file cannot be
// written at its end: the run fails with the message, never reaches 100 and
// does not wait.
TEST(DriverPrint, PrinterRefusalIsReportedAndStopsTheRun) {
  struct Row {
    const char* what;
    bool fail, endFails;
    const char* message;
    const char* requests;
    int summaries;
  };
  // In the first row printing fails at once, so only the start and the abort are recorded. In the
  // second only the end fails, so both jobs are printed and the summary is composed.
  const Row rows[] = {
      {"printer refuses", true, false, "printer offline", "BA", 0},
      {"the file cannot be written", false, true, "file not written", "BPPE", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PrintRun run;
    run.d.Select({SecUplift, SecSectionCheck});
    run.printer.fail = row.fail;
    run.printer.endFails = row.endFails;
    const auto r = run.Run();
    EXPECT_EQ(r.status, ReportRunStatus::PrintFailed);
    EXPECT_EQ(r.message, row.message);
    EXPECT_EQ(run.log.summaryCalls, row.summaries);
    EXPECT_EQ(run.printer.requests, row.requests);
    EXPECT_TRUE(std::find(run.hooks.meter.begin(), run.hooks.meter.end(), 100) == run.hooks.meter.end());
    EXPECT_TRUE(run.hooks.waits.empty());
  }
}

// A writer throwing on page S6-6 becomes a Failed status carrying the exception text. Nothing is
// printed, and the document is closed and back in portrait.
TEST(DriverErrors, WriterExceptionAbandonsTheRun) {
  PrintRun run;
  run.d.SelectAll();
  run.log.after = [](const std::string& m) {
    if (m == "S6-6") throw std::runtime_error("diagram failed");
  };
  const auto r = run.Run();
  EXPECT_EQ(r.status, ReportRunStatus::Failed);
  EXPECT_EQ(r.message, "diagram failed");
  EXPECT_TRUE(run.printer.jobs.empty());
  EXPECT_EQ(run.log.summaryCalls, 0);
  EXPECT_FALSE(run.doc.IsOpen());
  EXPECT_EQ(run.doc.GetOrientation(), Orientation::Portrait);
}

// With §1's entry removed, both all-zero flags and flags with only §1 set leave nothing to
// compose. In both modes the run returns NothingSelected and resets PageCount and MeterStep to 0
// (MeterStep was 5 before), so no page count of zero is divided into 100.
TEST(DriverErrors, NothingToComposeNeverDividesByZero) {
  WriterLog log;
  auto table = TestTable(log);
  table.erase(table.begin());  // §1 has no writers
  RunData d;
  d.Report.MeterStep = 5;
  for (auto flags : {std::array<int16_t, 7>{}, std::array<int16_t, 7>{1, 0, 0, 0, 0, 0, 0}}) {
    d.Report.PrintSectionFlags = flags;
    for (int16_t mode : {int16_t(0), int16_t(-1)}) {
      d.Report.PreviewMode = mode;
      PageDocument doc;
      QuietHooks hooks;
      RecordingPrinter printer;
      auto data = d.Data();
      const auto r = PrintReport(table, data, doc, hooks, &printer, "/nonexistent");
      EXPECT_EQ(r.status, ReportRunStatus::NothingSelected);
      EXPECT_EQ(d.Report.PageCount, 0);
      EXPECT_EQ(d.Report.MeterStep, 0);
      EXPECT_TRUE(printer.jobs.empty());
    }
  }
  EXPECT_TRUE(log.calls.empty());
  // SectionAvailable tells whether any table entry serves the section.
  EXPECT_FALSE(SectionAvailable(table, SecConditions));
  EXPECT_TRUE(SectionAvailable(table, SecUplift));
}

// Preview passes a null printer and a folder. The main pages go to "work" and the summary to
// "work1" in that folder. PageCount 10 is 9 main pages plus 1 summary page, the meter only gets
// its initial 0, and there is no wait.
TEST(DriverPreview, SavesBothWorkFilesAndNoMeter) {
  WriterLog log;
  const auto table = TestTable(log);
  RunData d;
  d.Case.ArbitraryDepth = 0.4;
  d.Select({SecBearing, SecSectionCheck});
  d.Report.PreviewMode = -1;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PageDocument doc;
  QuietHooks hooks;
  auto data = d.Data();
  const auto r = PrintReport(table, data, doc, hooks, nullptr, dir.path().toStdString());
  ASSERT_TRUE(r.Ok()) << r.message;
  EXPECT_EQ(d.Report.PageCount, 10);
  EXPECT_EQ(r.mainPages, 9);
  EXPECT_TRUE(r.hasSummary);
  EXPECT_EQ(r.mainPath, dir.path().toStdString() + "/work");
  EXPECT_EQ(r.summaryPath, dir.path().toStdString() + "/work1");
  PageDocument main, summary;
  ASSERT_TRUE(main.LoadDoc(r.mainPath));
  ASSERT_TRUE(summary.LoadDoc(r.summaryPath));
  EXPECT_EQ(main.PageCount(), 9);
  EXPECT_EQ(main.Content().orientation, Orientation::Portrait);
  EXPECT_EQ(summary.PageCount(), 1);
  EXPECT_EQ(summary.Content().orientation, Orientation::Landscape);
  EXPECT_EQ(hooks.meter, std::vector<int>{0});
  EXPECT_TRUE(hooks.waits.empty());
}

// A folder that does not exist makes the preview return Failed with a non-empty message.
TEST(DriverPreview, UnwritableWorkFolderFailsWithMessage) {
  WriterLog log;
  const auto table = TestTable(log);
  RunData d;
  d.Select({SecUplift});
  d.Report.PreviewMode = -1;
  PageDocument doc;
  QuietHooks hooks;
  auto data = d.Data();
  const auto r = PrintReport(table, data, doc, hooks, nullptr, "/nonexistent/folder");
  EXPECT_EQ(r.status, ReportRunStatus::Failed);
  EXPECT_FALSE(r.message.empty());
}

TEST(DriverRun, PrintOffsetsReachTheWriters) {
  PrintRun run;
  double seenX = -1, seenY = -1;
  // One section whose one page looks at the offsets.
  run.table = {{{SecConditions},
                [&](const ReportContext&) {
                  return std::vector<PageWriter>{[&](ReportContext& ctx) {
                    seenX = ctx.PrintOffsetX;
                    seenY = ctx.PrintOffsetY;
                  }};
                },
                {}}};
  // Reading stops where the number ends, so "2.5mm" gives 2.5.
  run.d.Settings.PrintOffsetX = "2.5mm";
  run.d.Settings.PrintOffsetY = "-3";
  run.d.Select({SecConditions});
  ASSERT_TRUE(run.Run().Ok());
  EXPECT_EQ(seenX, 2.5);
  EXPECT_EQ(seenY, -3);
}

}  // namespace
}  // namespace kelmu::testing
