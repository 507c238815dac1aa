/*
 * Tests drive the print range dialog, the progress window, the confirmation message box and the
 * printer sink through a WindowRig. The rig's request records writer calls, printer jobs, waits
 * and warnings instead of really printing. Dialog tests build the dialog from that request, tick
 * or untick section boxes, press buttons or send key and mouse events. They then check captions,
 * enabled states and what the dialog stored back into the run's report settings. Progress window
 * tests call Run directly and check the result status, warnings and the progress bar. The second
 * namespace block prints composed PageDocument content through QPrinterSink to PDF files in
 * temporary directories and reads the pages back with PdfText or PdfPageSizes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

#include "printing/preview_window.h"
#include "printing/print_range_dialog.h"
#include "printing/printer_sink.h"
#include "printing/progress_window.h"
#include "report/layout.h"
#include "tests/printing/window_fixture.h"
#include "tests/report/pdf_pages.h"

namespace kelmu::testing {
namespace {

// Scans every live widget and returns the first ProgressWindow found, or nullptr. The tests use it
// to reach the window the dialog creates for itself during Print, and to check that this window is
// gone afterwards.
ProgressWindow* FindProgressWindow() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* m = dynamic_cast<ProgressWindow*>(w)) return m;
  return nullptr;
}

// Runs once with a preview request and once with a print request. Each pass builds a fresh rig, so
// the erased first table row and the results set below do not carry over between passes.
TEST(PrintRangeDialog, ButtonByRequestAndEveryUsableSectionTicked) {
  for (const bool preview : {true, false}) {
    WindowRig rig;
    rig.table.erase(rig.table.begin());  // §1 without writers
    // The nonzero qW and Q set here show that the dialog's constructor resets both to 0.
    rig.run.Results.qW = 3;
    rig.run.Results.Q = 4;
    rig.Request().Preview = preview;
    PrintRangeDialog dlg(rig.Request());
    EXPECT_EQ(dlg.PreviewButton()->isHidden(), !preview);
    EXPECT_EQ(dlg.PrintButton()->isHidden(), preview);
    EXPECT_EQ(rig.run.Results.qW, 0);
    EXPECT_EQ(rig.run.Results.Q, 0);
    // With no writers, §1 is both disabled and unticked, while every other section box starts
    // enabled and ticked.
    EXPECT_FALSE(dlg.SectionBox(SecConditions)->isEnabled());
    EXPECT_FALSE(dlg.SectionBox(SecConditions)->isChecked());
    for (auto s : {SecLoads, SecEarthPressure, SecBearing, SecUplift, SecForces, SecSectionCheck}) {
      EXPECT_TRUE(dlg.SectionBox(s)->isEnabled()) << s;
      EXPECT_TRUE(dlg.SectionBox(s)->isChecked()) << s;
    }
    // Renumbering starts off, so §6 keeps its own number in its caption.
    EXPECT_FALSE(dlg.RenumberBox()->isChecked());
    EXPECT_EQ(dlg.SectionBox(SecForces)->text(), QStringLiteral("§６断面力の算定"));
  }
}

// Checks the fixed captions and that the dialog holds exactly one group box. It also checks that
// the section boxes lie top to bottom in §1 to §7 order, and that Escape hides the dialog without
// calling any writer.
TEST(PrintRangeDialog, CaptionsBoxOrderAndEscape) {
  WindowRig rig;
  PrintRangeDialog dlg(rig.Request());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("印刷"));
  const auto frames = dlg.findChildren<QGroupBox*>();
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(frames[0]->title(), QStringLiteral("印刷範囲の選択"));
  bool renumberCaption = false;
  for (QLabel* l : dlg.findChildren<QLabel*>())
    renumberCaption = renumberCaption || l->text() == QStringLiteral("出力しない§番号を詰めて出力");
  EXPECT_TRUE(renumberCaption);
  EXPECT_EQ(dlg.PrintButton()->text(), QStringLiteral("印刷"));
  EXPECT_EQ(dlg.PreviewButton()->text(), QStringLiteral("ﾌﾟﾚﾋﾞｭ－"));
  EXPECT_EQ(dlg.CloseButton()->text(), QStringLiteral("中止"));
  // Fixed captions, boxes from top to bottom §1 to §7.
  const std::vector<std::pair<ReportSection, const char*>> order = {
      {SecConditions, "§１設計条件"},
      {SecLoads, "§２荷重計算"},
      {SecEarthPressure, "§３壁面摩擦角・主動土圧の算定"},
      {SecBearing, "§４基礎地盤支持力の検討"},
      {SecUplift, "§５浮上に対する検討"},
      {SecForces, "§６断面力の算定"},
      {SecSectionCheck, "§７断面の計算"}};
  // Each box's y must exceed the previous one's; starting from -1 lets a first box at y 0 pass.
  int lastY = -1;
  for (const auto& [s, caption] : order) {
    EXPECT_EQ(dlg.SectionBox(s)->text(), QString::fromUtf8(caption)) << s;
    EXPECT_GT(dlg.SectionBox(s)->y(), lastY) << s;
    lastY = dlg.SectionBox(s)->y();
  }
  dlg.show();
  // Escape is sent straight to the dialog rather than to a focus widget, so this test needs no
  // window activation.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &esc);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(rig.log.calls.empty());
}

// Keys as the user types them: Enter presses the action button the request
// shows, Print or Preview; Esc is 中止 and stores nothing.
TEST(PrintRangeDialog, EnterPressesTheButtonShownAndEscapeCloses) {
  struct Row {
    const char* what;
    bool preview;
  };
  const Row rows[] = {{"print", false}, {"preview", true}};
  // Shows the dialog and makes it active, returning whether QTest saw it become active. The caller
  // turns a false into a fatal assertion, so key clicks are never sent to an inactive window.
  const auto showActive = [](PrintRangeDialog& dlg) {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    return QTest::qWaitForWindowActive(&dlg);
  };
  // Sends keys to the widget holding focus, where a typed key would land, and falls back to the
  // dialog itself when nothing has focus.
  const auto keyTo = [](PrintRangeDialog& dlg) -> QWidget* {
    return dlg.focusWidget() ? dlg.focusWidget() : &dlg;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    {
      WindowRig rig;
      rig.Request().Preview = r.preview;
      rig.run.Report.PreviewMode = 7;  // neither mode's
      PrintRangeDialog dlg(rig.Request());
      ASSERT_TRUE(showActive(dlg)) << "the dialog did not become active";
      // The preview window is modal: closed once its report is composed.
      bool previewed = false;
      // Polls every 5 ms while keyClick is blocked inside the modal preview. It closes the preview
      // only once Composed() reports the report built; in the print row no preview opens, so the
      // timer does nothing.
      QTimer closer;
      closer.setInterval(5);
      QObject::connect(&closer, &QTimer::timeout, [&previewed] {
        auto* preview = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
        if (preview == nullptr || !preview->Composed()) return;
        previewed = true;
        preview->close();
      });
      closer.start();
      QTest::keyClick(keyTo(dlg), Qt::Key_Return);
      closer.stop();
      EXPECT_EQ(previewed, r.preview);
      // A preview stores -1 and a print stores 0 in PreviewMode, replacing the 7 set above.
      EXPECT_EQ(rig.run.Report.PreviewMode, r.preview ? -1 : 0);
      // A print closes the dialog; after a preview it stays for another.
      EXPECT_EQ(dlg.isVisible(), r.preview);
      // A print makes two jobs, the report and the summary, while a preview sends none to the
      // printer.
      EXPECT_EQ(rig.printer.jobs.size(), r.preview ? 0u : 2u);
      dlg.close();
    }
    {
      WindowRig rig;
      rig.Request().Preview = r.preview;
      rig.run.Report.PrintSectionFlags.fill(2);  // no choice of the dialog's
      PrintRangeDialog dlg(rig.Request());
      ASSERT_TRUE(showActive(dlg)) << "the dialog did not become active";
      QTest::keyClick(keyTo(dlg), Qt::Key_Escape);
      EXPECT_FALSE(dlg.isVisible());
      EXPECT_EQ(dlg.result(), QDialog::Rejected);
      // Escape stores nothing, so all seven flags keep the 2 set above rather than the 0 or 1 the
      // dialog would write.
      EXPECT_EQ(rig.run.Report.PrintSectionFlags, (std::array<int16_t, 7>{2, 2, 2, 2, 2, 2, 2}));
      EXPECT_TRUE(rig.log.calls.empty());
      EXPECT_TRUE(rig.printer.jobs.empty());
    }
  }
}

// The singleShot callback runs inside the message box's own event loop, once confirm has opened
// the box modally. It records the caption, icon and button texts, then clicks Cancel so that
// confirm returns false.
TEST(ReportMessages, ConfirmBoxCaptionIconAndJapaneseButtons) {
  QString title, cancelText, okText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    icon = box->icon();
    okText = box->button(QMessageBox::Ok)->text();
    cancelText = box->button(QMessageBox::Cancel)->text();
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(QtReportMessages().confirm(nullptr, QStringLiteral("計算表を出力します")));
  EXPECT_EQ(title, QStringLiteral("VQ-MRL ケルマ Ver.3"));
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(okText, QStringLiteral("OK"));
  EXPECT_EQ(cancelText, QStringLiteral("キャンセル"));
}

// The window is only constructed, never run. Its bar runs from 0 to 100 and Cancel is its default
// button.
TEST(ProgressWindow, Captions) {
  WindowRig rig;
  ProgressWindow progress(rig.Request());
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("ケルマ"));
  EXPECT_EQ(progress.CancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_TRUE(progress.CancelButton()->isDefault());
  EXPECT_EQ(progress.ProgressBar()->minimum(), 0);
  EXPECT_EQ(progress.ProgressBar()->maximum(), 100);
}

TEST(PrintRangeDialog, OpensCentredOnTheScreen) {
  WindowRig rig;
  // A parent away from the centre: Qt would otherwise centre the dialog on it.
  QWidget owner;
  owner.setGeometry(0, 0, 200, 150);
  owner.show();
  PrintRangeDialog dlg(rig.Request(), &owner);
  dlg.show();
  QApplication::processEvents();
  // A one-pixel tolerance allows for rounding when an odd size difference between frame and screen
  // is halved.
  const QPoint screenCentre = dlg.screen()->availableGeometry().center();
  const QPoint centre = dlg.frameGeometry().center();
  EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 1);
  EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 1);
  dlg.close();
}

// A nonzero SectionTableInvalid disables and unticks §7 only; §6 stays ticked.
TEST(PrintRangeDialog, InvalidSectionTableLocksSectionCheck) {
  WindowRig rig;
  rig.state.SectionTableInvalid = 1;
  PrintRangeDialog dlg(rig.Request());
  EXPECT_FALSE(dlg.SectionBox(SecSectionCheck)->isEnabled());
  EXPECT_FALSE(dlg.SectionBox(SecSectionCheck)->isChecked());
  EXPECT_TRUE(dlg.SectionBox(SecForces)->isChecked());
}

TEST(PrintRangeDialog, NoSectionTickedDisablesBothButtonsAndCaptionsFollow) {
  WindowRig rig;
  PrintRangeDialog dlg(rig.Request());
  // Unticking every one of the kReportSectionCount boxes disables both action buttons.
  for (int i = 0; i < kReportSectionCount; ++i) dlg.SectionBox(ReportSection(i))->setChecked(false);
  EXPECT_FALSE(dlg.PrintButton()->isEnabled());
  EXPECT_FALSE(dlg.PreviewButton()->isEnabled());
  dlg.Print();  // a disabled button does nothing
  EXPECT_TRUE(rig.printer.jobs.empty());
  // With renumbering on and only §2 and §6 ticked, the ticked boxes take consecutive numbers: §2
  // becomes §１ and §6 becomes §２. The unticked §1 shows blank padding in place of its number.
  dlg.RenumberBox()->setChecked(true);
  dlg.SectionBox(SecLoads)->setChecked(true);
  dlg.SectionBox(SecForces)->setChecked(true);
  EXPECT_TRUE(dlg.PrintButton()->isEnabled());
  EXPECT_TRUE(dlg.PreviewButton()->isEnabled());
  EXPECT_EQ(dlg.SectionBox(SecConditions)->text(), QStringLiteral("　　設計条件"));
  EXPECT_EQ(dlg.SectionBox(SecLoads)->text(), QStringLiteral("§１荷重計算"));
  EXPECT_EQ(dlg.SectionBox(SecForces)->text(), QStringLiteral("§２断面力の算定"));
}

// The renumbering box's wrapped caption is its own: a left click on it ticks
// the box as a click on the box would; another button leaves it.
TEST(PrintRangeDialog, ClickOnTheRenumberCaptionTicksTheBox) {
  WindowRig rig;
  PrintRangeDialog dlg(rig.Request());
  dlg.show();
  QLabel* caption = nullptr;
  for (QLabel* l : dlg.findChildren<QLabel*>())
    if (l->text() == QStringLiteral("出力しない§番号を詰めて出力")) caption = l;
  ASSERT_NE(caption, nullptr);
  // Sends a press and then a release at (2, 2) in the caption's coordinates with the given button.
  // The release lists NoButton as still held, as a real release would.
  auto release = [caption](Qt::MouseButton button) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, caption->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(caption, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, at, caption->mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(caption, &up);
  };
  // Unticking §1 makes renumbering visible: with renumbering on, §2's caption reads §１; with it
  // off, §２.
  dlg.SectionBox(SecConditions)->setChecked(false);
  // A right click must leave the box as it is.
  release(Qt::RightButton);
  EXPECT_FALSE(dlg.RenumberBox()->isChecked());
  release(Qt::LeftButton);
  EXPECT_TRUE(dlg.RenumberBox()->isChecked());
  EXPECT_EQ(dlg.SectionBox(SecLoads)->text(), QStringLiteral("§１荷重計算"));
  // A second left click toggles the box back off, and the caption returns to the box's own number.
  release(Qt::LeftButton);
  EXPECT_FALSE(dlg.RenumberBox()->isChecked());
  EXPECT_EQ(dlg.SectionBox(SecLoads)->text(), QStringLiteral("§２荷重計算"));
  dlg.close();
}

TEST(PrintRangeDialog, PrintRunsTheMeterStoresChoicesAndCloses) {
  WindowRig rig;
  rig.run.Report.PreviewMode = -1;  // left from an earlier preview
  PrintRangeDialog dlg(rig.Request());
  // The unticked §6 should come back as the single 0 among the stored flags, and the ticked
  // renumber box as RenumberSections 1.
  dlg.SectionBox(SecForces)->setChecked(false);
  dlg.RenumberBox()->setChecked(true);
  dlg.show();
  dlg.Print();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(rig.run.Report.PreviewMode, 0);
  EXPECT_EQ(rig.run.Report.PrintSectionFlags, (std::array<int16_t, 7>{1, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(rig.run.Report.RenumberSections, 1);
  ASSERT_EQ(rig.printer.jobs.size(), 2u);  // main report, then the summary
  EXPECT_EQ(rig.printer.jobs[1].orientation, Orientation::Landscape);
  // waits records each Wait argument in order, so this print waited twice, with 1 and then 2.
  EXPECT_EQ(rig.waits, (std::vector<int>{1, 2}));
  EXPECT_TRUE(rig.warnings.empty());
}

TEST(ProgressWindow, CancelOnlyAsksTheRunToStopAtTheNextPage) {
  WindowRig rig;
  PrintRangeDialog dlg(rig.Request());
  bool buttonDisabled = false, stillOpen = false;
  // The hook runs after each writer call. On the second writer of §1 it clicks Cancel while the
  // run is still inside that writer, so the run can only stop once the writer returns.
  rig.log.after = [&](const std::string& m) {
    if (m != "S1-2") return;
    ProgressWindow* progress = FindProgressWindow();
    ASSERT_NE(progress, nullptr);
    progress->CancelButton()->click();
    buttonDisabled = !progress->CancelButton()->isEnabled();
    // The window stays while the run is still on the stack.
    stillOpen = progress->isVisible() && progress->Running();
    EXPECT_EQ(progress->ProgressBar()->value(), 0);
  };
  dlg.show();
  dlg.Print();
  EXPECT_TRUE(buttonDisabled);
  EXPECT_TRUE(stillOpen);
  // Only the two §1 writers ran before the stop, and neither a job nor the summary followed. The
  // dialog still closes and the progress window is destroyed.
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"S1-1", "S1-2"}));
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_EQ(rig.log.summaryCalls, 0);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(FindProgressWindow(), nullptr);
}

TEST(ProgressWindow, CancelDuringTheFirstWaitPrintsNothing) {
  WindowRig rig;
  ProgressWindow progress(rig.Request());
  // The log stays empty, so this first Wait comes before any writer, and clicking Cancel inside it
  // stops the run before anything is composed.
  rig.request->Wait = [&](int) { progress.CancelButton()->click(); };
  progress.Run();
  EXPECT_EQ(progress.Result().status, ReportRunStatus::Cancelled);
  EXPECT_TRUE(rig.log.calls.empty());
  EXPECT_TRUE(rig.printer.jobs.empty());
}

// Uses two rigs. In the first, a writer that throws yields Failed and one warning that starts with
// kComposeFailedText and carries the exception text. In the second, a failing printer yields
// PrintFailed, kPrintFailedText and a bar reset to 0.
TEST(ProgressWindow, FailuresAreShownNotSwallowed) {
  {
    WindowRig rig;
    rig.run.SelectAll();
    rig.log.after = [](const std::string& m) {
      // S6-6 is a writer name as recorded in log.calls; throwing there ends composing before any
      // job is sent.
      if (m == "S6-6") throw std::runtime_error("diagram failed");
    };
    ProgressWindow progress(rig.Request());
    progress.Run();
    EXPECT_EQ(progress.Result().status, ReportRunStatus::Failed);
    ASSERT_EQ(rig.warnings.size(), 1u);
    EXPECT_TRUE(rig.warnings[0].startsWith(QString::fromUtf8(kComposeFailedText)));
    EXPECT_TRUE(rig.warnings[0].contains(QStringLiteral("diagram failed")));
    EXPECT_TRUE(rig.printer.jobs.empty());
  }
  {
    WindowRig rig;
    rig.run.Select({SecUplift});
    rig.printer.fail = true;
    ProgressWindow progress(rig.Request());
    progress.Run();
    EXPECT_EQ(progress.Result().status, ReportRunStatus::PrintFailed);
    ASSERT_EQ(rig.warnings.size(), 1u);
    EXPECT_TRUE(rig.warnings[0].startsWith(QString::fromUtf8(kPrintFailedText)));
    EXPECT_EQ(progress.ProgressBar()->value(), 0);
  }
}

// A PDF file the user did not name: the run stops, and nothing is reported
// as failed.
TEST(ProgressWindow, ADeclinedFileIsNoFailure) {
  WindowRig rig;
  rig.run.Select({SecUplift});
  // With decline set, the recording printer reports the file as declined, and the window treats
  // that as Cancelled with no warning.
  rig.printer.decline = true;
  ProgressWindow progress(rig.Request());
  progress.Run();
  EXPECT_EQ(progress.Result().status, ReportRunStatus::Cancelled);
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_EQ(progress.ProgressBar()->value(), 0);
}

}  // namespace
}  // namespace kelmu::testing


namespace kelmu::testing {
namespace {

// Without a printer each job is a PDF file that the user names: only the
// chosen pages go to it, a cancelled choice writes nothing and is no error,
// and a pipe is refused with a message.
TEST(QPrinterSink, APdfPrinterWritesTheFileTheUserNames) {
  // Three pages of one word each let the page-range print show exactly which pages were written.
  PageDocument doc;
  doc.StartDoc();
  const char* words[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) doc.NewPage();
    PrintAtMm(LayoutContext(doc), 30, 40, words[i]);
  }
  doc.EndDoc();
  ASSERT_EQ(doc.PageCount(), 3);
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // An empty optional is the user cancelling the file choice; asked counts how often the sink
  // calls the chooser.
  std::optional<QString> answer;
  int asked = 0;
  QPrinterSink sink(printer, [&] {
    ++asked;
    return answer;
  });
  std::string error;
  // The chooser returns nothing, so Print fails, Declined is set and no file appears in the
  // directory.
  EXPECT_FALSE(sink.Print(doc.Content(), &error));
  EXPECT_TRUE(sink.Declined());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  answer = dir.filePath("report.pdf");
  // Pages are counted from 0 and the range is inclusive, so 1 to 1 writes only the second page,
  // "Second".
  ASSERT_TRUE(sink.Print(doc.Content(), &error, 1, 1)) << error;
  EXPECT_FALSE(sink.Declined());
  const std::string text = PdfText(*answer);
  EXPECT_NE(text.find("Second"), std::string::npos) << text;
  EXPECT_EQ(text.find("First"), std::string::npos);
  EXPECT_EQ(text.find("Third"), std::string::npos);

  answer = dir.filePath("pipe.pdf");
  // A FIFO at the chosen path must be refused with an error rather than counted as declined, and
  // the pipe must be left in place.
  ASSERT_EQ(::mkfifo(answer->toLocal8Bit().constData(), 0600), 0);
  error.clear();
  EXPECT_FALSE(sink.Print(doc.Content(), &error));
  EXPECT_FALSE(sink.Declined());
  EXPECT_NE(error.find("保存先が通常のﾌｧｲﾙではありません"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_fifo(answer->toStdString()));

  // No chooser and no file: nowhere to print to.
  QPrinterSink bare(printer);
  EXPECT_FALSE(bare.Print(doc.Content(), &error));
  EXPECT_EQ(error, "出力先の PDF ファイルが決まっていません。");
  EXPECT_FALSE(bare.Declined());
}

// Builds content with one page per word, each word at 30 mm by 40 mm, in the given orientation.
DocumentContent Marked(Orientation o, std::initializer_list<const char*> words) {
  PageDocument doc;
  doc.SetOrientation(o);
  doc.StartDoc();
  bool first = true;
  for (const char* w : words) {
    if (!first) doc.NewPage();
    first = false;
    PrintAtMm(LayoutContext(doc), 30, 40, w);
  }
  doc.EndDoc();
  return doc.Content();
}

// A print request is one PDF file, named once: the report's pages, then the
// landscape summary; an abandoned request writes nothing.
TEST(QPrinterSink, ARequestIsOnePdfFile) {
  const DocumentContent report = Marked(Orientation::Portrait, {"First", "Second"});
  const DocumentContent summary = Marked(Orientation::Landscape, {"Summary"});
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The chooser hands out these paths in order, and at() throws past the last one, so a third
  // request would fail the test.
  std::vector<QString> answers = {dir.filePath("one.pdf"), dir.filePath("unused.pdf")};
  int asked = 0;
  QPrinterSink sink(printer, [&]() -> std::optional<QString> { return answers.at(size_t(asked++)); });
  EXPECT_TRUE(sink.MakesFiles());
  std::string error;
  // Between BeginRequest and EndRequest both prints go to one file, and that file is chosen only
  // once.
  sink.BeginRequest();
  ASSERT_TRUE(sink.Print(report, &error)) << error;
  ASSERT_TRUE(sink.Print(summary, &error)) << error;
  EXPECT_FALSE(QFile::exists(answers[0]));  // written when the request ends
  ASSERT_TRUE(sink.EndRequest(&error)) << error;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("one.pdf")});
  // Sizes are in PDF points: two portrait A4 pages, then one landscape page.
  EXPECT_EQ(PdfPageSizes(answers[0]), (std::vector<std::string>{"595x842", "595x842", "842x595"}));
  const std::string text = PdfText(answers[0]);
  EXPECT_LT(text.find("First"), text.find("Second"));
  EXPECT_LT(text.find("Second"), text.find("Summary"));

  // A second request asks for a new file, then AbandonRequest drops it without writing anything.
  sink.BeginRequest();
  ASSERT_TRUE(sink.Print(report, &error)) << error;
  sink.AbandonRequest();
  EXPECT_FALSE(QFile::exists(answers[1]));
  EXPECT_EQ(asked, 2);
}

// A PDF that cannot be written is the file's failure, named with its
// reason, not the printer's.
TEST(ProgressWindow, APdfThatCannotBeWrittenNamesTheFile) {
  WindowRig rig;
  rig.run.Select({SecUplift, SecSectionCheck});
  QTemporaryDir dir;
  const QString target = dir.filePath("pipe.pdf");
  // The target is a FIFO, so writing the PDF fails. The warning must start with kPdfFailedText,
  // name the path and the reason, and not mention the printer.
  ASSERT_EQ(::mkfifo(target.toLocal8Bit().constData(), 0600), 0);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrinterSink sink(printer, [&]() -> std::optional<QString> { return target; });
  // The request is built by hand so that its printer is the real QPrinterSink rather than the
  // rig's recording printer. Its warn and Wait are wired the way the rig wires them.
  ReportRequest request{rig.table, rig.run.Data(), rig.state, sink};
  request.Messages.warn = [&rig](QWidget*, const QString& t) { rig.warnings.push_back(t); };
  request.Wait = [](int) {};
  ProgressWindow progress(request);
  progress.Run();
  EXPECT_EQ(progress.Result().status, ReportRunStatus::PrintFailed);
  ASSERT_EQ(rig.warnings.size(), 1u);
  const QString& w = rig.warnings[0];
  EXPECT_TRUE(w.startsWith(QString::fromUtf8(kPdfFailedText))) << w.toStdString();
  EXPECT_FALSE(w.contains(QStringLiteral("プリンタ"))) << w.toStdString();
  EXPECT_TRUE(w.contains(target)) << w.toStdString();
  EXPECT_TRUE(w.contains(QStringLiteral("通常のﾌｧｲﾙではありません"))) << w.toStdString();
}

TEST(QPrinterSink, ReportsAJobThePrinterDidNotTake) {
  DocumentContent doc;
  // Two empty pages are enough to make a job.
  doc.pages.resize(2);
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QPrinterSink sink(printer);
  std::string error;
  // An output file inside a folder that does not exist makes the job fail with a non-empty error.
  printer.setOutputFileName(dir.path() + "/missing-folder/out.pdf");
  EXPECT_FALSE(sink.Print(doc, &error));
  EXPECT_FALSE(error.empty());
  printer.setOutputFileName(dir.path() + "/out.pdf");
  error.clear();
  EXPECT_TRUE(sink.Print(doc, &error)) << error;
  EXPECT_FALSE(sink.Print(doc, &error, 2, 2));  // no such page
}

}  // namespace
}  // namespace kelmu::testing
