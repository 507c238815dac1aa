/*
 * Tests the check run before printing, with a scripted fake user interface and no real printer. A
 * decision table drives CheckPrinterForPrinting through the print-anyway question, the setup
 * dialog and the warning. For each case it checks the returned flag, the logged order of steps,
 * and that every scripted answer and setup was used. Further tests check that ShowPrinterSetup
 * adds a log entry only for CannotSetUp, that IsA4Portrait follows a QPrinter's page size and
 * orientation, and that MakeProgramPrinter falls back to a PDF printer on A4 portrait.
 */
#include <deque>
#include <string>
#include <vector>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

#include "ui/printercheck.h"

using namespace kelmu;

namespace {

// A printer whose paper the scripted setup dialog changes; every step is
// logged so the order can be checked.
class FakePrinter : public PrinterCheckUi {
 public:
  // The paper state the check reads; only an accepted setup changes it.
  bool a4Portrait = false;
  // Each question pops one answer; running out throws, so an extra question the script did not
  // expect fails the case.
  std::deque<PrinterQuestionAnswer> answers;
  // Each setup: its result and whether it leaves the printer A4 portrait.
  std::deque<std::pair<PrinterSetupResult, bool>> setups;
  std::vector<std::string> log;

  bool IsA4Portrait() override { return a4Portrait; }
  void Beep() override { log.push_back("beep"); }
  PrinterQuestionAnswer AskPrintAnyway() override {
    log.push_back("ask");
    if (answers.empty()) throw std::runtime_error("unexpected question");
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  PrinterSetupResult ShowSetupDialog() override {
    log.push_back("setup");
    if (setups.empty()) throw std::runtime_error("unexpected setup");
    auto [result, a4] = setups.front();
    setups.pop_front();
    // A cancelled or CannotSetUp setup leaves the paper as it was, so {Cancelled, true} still
    // leaves a4Portrait false.
    if (result == PrinterSetupResult::Accepted) a4Portrait = a4;
    return result;
  }
  // The "warn:" prefix lets the table compare the logged entry with kPrinterCannotSetUpText.
  void ShowWarning(const char* text) override { log.push_back(std::string("warn:") + text); }
};

using A = PrinterQuestionAnswer;
using R = PrinterSetupResult;

// One row of the decision table: name, starting paper, scripted answers and setups, expected
// return value and expected log.
struct Case {
  const char* name;
  bool a4;
  std::deque<A> answers;
  std::deque<std::pair<R, bool>> setups;
  bool opensDialog;
  std::vector<std::string> log;
};

}  // namespace

TEST(PrinterCheck, DecisionTable) {
  const std::string cannot = std::string("warn:") + kPrinterCannotSetUpText;
  const std::vector<Case> cases = {
      {"A4 portrait: straight to the dialog", true, {}, {}, true, {}},
      {"go on anyway", false, {A::Yes}, {}, true, {"beep", "ask"}},
      {"cancel the question", false, {A::Cancel}, {}, false, {"beep", "ask"}},
      {"No, choose A4 portrait: no second question", false, {A::No}, {{R::Accepted, true}}, true,
       {"beep", "ask", "setup"}},
      {"No, keep Letter, then Yes: dialog once", false, {A::No, A::Yes}, {{R::Accepted, false}},
       true, {"beep", "ask", "setup", "beep", "ask"}},
      {"No, keep Letter, then Cancel", false, {A::No, A::Cancel}, {{R::Accepted, false}}, false,
       {"beep", "ask", "setup", "beep", "ask"}},
      {"No, cancel the setup: request ends", false, {A::No}, {{R::Cancelled, true}}, false,
       {"beep", "ask", "setup"}},
      {"No twice, then right", false, {A::No, A::No}, {{R::Accepted, false}, {R::Accepted, true}},
       true, {"beep", "ask", "setup", "beep", "ask", "setup"}},
      {"printer cannot be set up: warning, asked again", false, {A::No, A::Cancel},
       {{R::CannotSetUp, true}}, false, {"beep", "ask", "setup", cannot, "beep", "ask"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrinter p;
    p.a4Portrait = c.a4;
    p.answers = c.answers;
    p.setups = c.setups;
    // Trace of "No twice, then right": Letter gives beep, ask (No), setup accepted still Letter,
    // beep, ask (No), setup accepted A4. That is six log entries and a true result.
    EXPECT_EQ(CheckPrinterForPrinting(p), c.opensDialog);
    EXPECT_EQ(p.log, c.log);
    // Leftover answers or setups mean the check stopped earlier than the script expected.
    EXPECT_TRUE(p.answers.empty());
    EXPECT_TRUE(p.setups.empty());
  }
}

TEST(PrinterCheck, SetupWarnsOnlyWhenThePrinterCannotBeSetUp) {
  for (R r : {R::Accepted, R::Cancelled, R::CannotSetUp}) {
    FakePrinter p;
    p.setups = {{r, false}};
    EXPECT_EQ(ShowPrinterSetup(p), r);
    // Every setup logs "setup"; CannotSetUp also logs a warning, giving 2 entries instead of 1.
    EXPECT_EQ(p.log.size(), r == R::CannotSetUp ? 2u : 1u);
  }
}

TEST(PrinterCheck, QPrinterA4PortraitTest) {
  // PDF output lets the page settings be set and read without any installed printer.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  EXPECT_TRUE(IsA4Portrait(printer));
  printer.setPageOrientation(QPageLayout::Landscape);
  EXPECT_FALSE(IsA4Portrait(printer));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  EXPECT_FALSE(IsA4Portrait(printer));
}

// The test machine has no printer: the program prints to PDF on A4 portrait.
TEST(PrinterCheck, ProgramPrinterWithoutPrintersIsPdfA4Portrait) {
  auto printer = MakeProgramPrinter();
  ASSERT_TRUE(printer);
  // When an installed printer becomes the program's printer, its paper is outside the test's
  // control, so the test is skipped.
  if (printer->outputFormat() != QPrinter::PdfFormat) GTEST_SKIP() << "a printer is installed";
  EXPECT_TRUE(IsA4Portrait(*printer));
}


// Whatever printers the test machine has: without a default printer the
// program's printer is the PDF printer, on A4 portrait, with no file yet (the
// file is asked for at each job).
TEST(PrinterCheck, NoDefaultPrinterGivesThePdfPrinter) {
  // An empty QPrinterInfo stands for the machine having no default printer.
  auto printer = MakeProgramPrinter(QPrinterInfo());
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
  EXPECT_TRUE(IsA4Portrait(*printer));
  EXPECT_TRUE(printer->outputFileName().isEmpty());
}
