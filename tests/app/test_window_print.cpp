// Printing from the window on a machine without a printer: the one PDF a
// print request writes holds what the report program writes for the same
// case, page for page.
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/report_sections.h"
#include "design/filecommands.h"
#include "printing/print_range_dialog.h"
#include "report/report_pdf.h"
#include "tests/report/pdf_pages.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"

namespace kelmu {
namespace {

// The design file that the window loads and that ComposeReportPdf also reads, so both PDFs come
// from the same case.
const std::string kData = KELMU_DESIGN_DATA "/datafile_rev7.kl3";

// OK to every box; every file dialog answered with the next path.
class AnsweringHook : public MessageHook {
 public:
  // Every message text is recorded and answered with Ok; the test later expects that no message
  // was shown at all.
  MessageAnswer Show(QWidget*, MessageIcon, const QString&, const QString& text, MessageButtons) override {
    shown.push_back(text);
    return MessageAnswer::Ok;
  }
  void Beep() override {}
  void Wait(int) override {}
  // Each call is counted and takes the front queued path, removing it from the queue; once the
  // queue is empty `out` stays reset, yet the call still returns true.
  bool ChooseFile(const FileDialogRequest&, std::optional<std::string>& out) override {
    ++dialogs;
    out.reset();
    if (!files.empty()) {
      out = files.front();
      files.erase(files.begin());
    }
    return true;
  }
  std::vector<QString> shown;
  std::vector<std::string> files;
  int dialogs = 0;
};

TEST(WindowPrint, WithoutAPrinterOnePrintIsTheReportProgramsPdf) {
  QTemporaryDir cfg, data, out;
  ASSERT_TRUE(cfg.isValid() && data.isValid() && out.isValid());
  setenv("KELMU_CONFIG_DIR", cfg.path().toLocal8Bit().constData(), 1);
  setenv("KELMU_DATA_DIR", data.path().toLocal8Bit().constData(), 1);
  AnsweringHook hook;
  KelmuProgram program(hook);
  program.App().ReportSections = BuildReportSections();
  ASSERT_EQ(program.Start(), KelmuProgram::Outcome::Running);
  MainWindow& win = *program.Window();
  // An empty QPrinterInfo means no default printer, so the print request must go through the file
  // dialog to a PDF.
  win.Seams().defaultPrinter = [] { return QPrinterInfo(); };
  win.Seams().printerCheck = [] { return true; };
  // The range dialog is run without showing it: Wait does nothing, every enabled section box is
  // checked, and Print is called directly.
  win.Seams().printRangeDialog = [](ReportRequest& req, QWidget* parent) {
    req.Wait = [](int) {};
    PrintRangeDialog dialog(req, parent);
    for (int s = 0; s < kReportSectionCount; ++s) {
      QCheckBox* box = dialog.SectionBox(ReportSection(s));
      if (box->isEnabled()) box->setChecked(true);
    }
    dialog.Print();
  };
  FileSession session = win.Session();
  ASSERT_TRUE(LoadDesignFile(session, kData, PathUse::BecomesCurrent));

  const QString printed = out.filePath("printed.pdf");
  // Exactly one path is queued; the print must ask for one file and leave only printed.pdf in
  // `out`.
  hook.files = {printed.toStdString()};
  win.Action(Command::Print)->trigger();
  EXPECT_EQ(hook.dialogs, 1);
  EXPECT_TRUE(hook.shown.empty());
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("printed.pdf")});

  // The report program's PDF is written into `data`, apart from `out`, whose listing must hold the
  // print alone.
  const QString written = data.filePath("program.pdf");
  const ReportPdfOutcome expected =
      ComposeReportPdf(BuildReportSections(), kData, cfg.path().toStdString(), written.toStdString());
  ASSERT_TRUE(expected.ok) << expected.message;
  ASSERT_TRUE(expected.summary);
  // Page sizes, one string per page, must match the report program's page count and its PDF page
  // for page.
  const std::vector<std::string> pages = PdfPageSizes(printed);
  EXPECT_EQ(int(pages.size()), expected.pages);
  EXPECT_EQ(pages, PdfPageSizes(written));
  ASSERT_FALSE(pages.empty());
  // 595x842 is A4 upright in points; the last page, the summary, is A4 on its side.
  EXPECT_EQ(pages.front(), "595x842");
  EXPECT_EQ(pages.back(), "842x595");  // the summary, last
}

}  // namespace
}  // namespace kelmu
