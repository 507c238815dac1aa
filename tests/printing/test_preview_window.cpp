/*
 * Drives PreviewWindow through a WindowRig, which supplies the run selection, a printer that
 * records jobs or fails or declines, and captured confirmations and warnings. It also provides a
 * hook, rig.log.after, that is called with each marker string while the report is composed. Every
 * test shows the window, waits with SpinUntil until composition ends, then triggers the window's
 * QActions as a user would. The main document's pages come first and the landscape summary is the
 * last page. Composition happens once per showing, into a work folder that closing removes.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QToolBar>
#include <gtest/gtest.h>

#include "printing/preview_window.h"
#include "tests/printing/window_fixture.h"

namespace kelmu::testing {
namespace {

// Commands are read through their QAction, so a disabled button or menu item is what the tests
// see.
bool Enabled(const PreviewWindow& p, PreviewCommand command) { return p.Action(command)->isEnabled(); }

// Shows the window and waits until its report is composed.
void ShowComposed(PreviewWindow& p) {
  p.show();
  // A fatal assertion inside a helper returns only from the helper, so callers go on even if
  // composition never finished.
  ASSERT_TRUE(SpinUntil([&] { return p.Composed(); }));
}

TEST(PreviewWindow, StepsAcrossBothDocumentsSummaryLast) {
  WindowRig rig;
  rig.run.Case.ArbitraryDepth = 0;
  // Conditions give 2 pages and the section check gives 6, so the 8 main pages plus the summary
  // make 9. The window also writes PreviewMode -1 and PageCount 9 back into the run's report.
  rig.run.Select({SecConditions, SecSectionCheck});  // 2 + 6 pages and the summary
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  EXPECT_EQ(rig.run.Report.PreviewMode, -1);
  EXPECT_EQ(p.PageTotal(), 9);
  EXPECT_EQ(rig.run.Report.PageCount, 9);
  EXPECT_EQ(p.PageNo(), 1);
  EXPECT_EQ(p.StatusText(), QStringLiteral(" 1 / 9 ﾍﾟｰｼﾞ"));
  EXPECT_FALSE(Enabled(p, PreviewCommand::Back));
  EXPECT_TRUE(Enabled(p, PreviewCommand::Next));
  // Seven Next steps from page 1 land on page 8. Its page in the main document is index 7 counted
  // from zero, which carries marker S7-6.
  for (int i = 2; i <= 8; ++i) p.Action(PreviewCommand::Next)->trigger();
  EXPECT_EQ(p.PageNo(), 8);
  EXPECT_FALSE(p.ShowingSummary());
  EXPECT_EQ(Markers(p.ShownDocument()->pages.at(size_t(p.ShownDocumentPage()))),
            std::vector<std::string>{"S7-6"});
  p.Action(PreviewCommand::Next)->trigger();
  EXPECT_TRUE(p.ShowingSummary());
  EXPECT_EQ(p.ShownDocument()->orientation, Orientation::Landscape);
  EXPECT_EQ(p.StatusText(), QStringLiteral(" 9 / 9 ﾍﾟｰｼﾞ"));
  EXPECT_EQ(rig.run.Report.PreviewPageNo, 9);
  EXPECT_FALSE(Enabled(p, PreviewCommand::Next));
  EXPECT_TRUE(Enabled(p, PreviewCommand::Back));
  // Step is called directly because the Next action is disabled; this shows the window itself
  // ignores a step past the last page.
  p.Step(+1);  // past the end: nothing
  EXPECT_EQ(p.PageNo(), 9);
  p.Action(PreviewCommand::Back)->trigger();
  EXPECT_EQ(p.PageNo(), 8);
  // Stepping back from the summary switches the shown document, and with it the orientation, back
  // to portrait.
  EXPECT_EQ(p.ShownDocument()->orientation, Orientation::Portrait);
  EXPECT_EQ(p.ShownDocumentPage(), 7);
  p.close();
}

TEST(PreviewWindow, SinglePageHasNoSteps) {
  WindowRig rig;
  rig.run.Select({SecBearing, SecUplift});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  EXPECT_EQ(p.PageTotal(), 1);
  EXPECT_FALSE(Enabled(p, PreviewCommand::Back));
  EXPECT_FALSE(Enabled(p, PreviewCommand::Next));
  // Printing moves the preview back to page 1 and re-applies the enabled states, which must stay
  // off for a single page.
  p.Action(PreviewCommand::PrintAll)->trigger();
  EXPECT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_FALSE(Enabled(p, PreviewCommand::Back));
  EXPECT_FALSE(Enabled(p, PreviewCommand::Next));
  p.close();
}

TEST(PreviewWindow, ZoomStepsBetween25And300) {
  WindowRig rig;
  rig.run.Select({SecUplift});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  EXPECT_EQ(p.Zoom(), 100);
  const int width100 = p.PageImage()->pixmap().width();
  // Eight steps go from 100 to 300, so each step is 25. The image width scales with the zoom to
  // within 3 pixels of rounding.
  for (int i = 0; i < 8; ++i) p.Action(PreviewCommand::ZoomIn)->trigger();
  EXPECT_EQ(p.Zoom(), 300);
  EXPECT_FALSE(Enabled(p, PreviewCommand::ZoomIn));
  EXPECT_NEAR(p.PageImage()->pixmap().width(), 3 * width100, 3);
  p.ZoomBy(+1);  // beyond 300 %: nothing
  EXPECT_EQ(p.Zoom(), 300);
  p.Action(PreviewCommand::ZoomOut)->trigger();
  EXPECT_TRUE(Enabled(p, PreviewCommand::ZoomIn));
  // One ZoomOut leaves 275, and ten further steps of 25 reach exactly 25, the lower limit.
  for (int i = 0; i < 10; ++i) p.ZoomBy(-1);
  EXPECT_EQ(p.Zoom(), 25);
  EXPECT_FALSE(Enabled(p, PreviewCommand::ZoomOut));
  p.Action(PreviewCommand::ZoomIn)->trigger();
  EXPECT_TRUE(Enabled(p, PreviewCommand::ZoomOut));
  p.close();
}

TEST(PreviewWindow, PrintAllPrintThePageShownAndCopy) {
  WindowRig rig;
  rig.run.Select({SecLoads, SecSectionCheck});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  const int n = p.PageTotal();
  for (int i = 1; i < n; ++i) p.Action(PreviewCommand::Next)->trigger();
  ASSERT_TRUE(p.ShowingSummary());

  // With the confirmation declined, each command still asks its own question, recorded in order,
  // but prints nothing.
  rig.confirmAnswer = false;
  p.Action(PreviewCommand::PrintAll)->trigger();
  p.Action(PreviewCommand::PrintPage)->trigger();
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_EQ(rig.confirms, (std::vector<QString>{QStringLiteral("計算表を出力します"),
                                                QStringLiteral("現在表示している計算表を出力します")}));

  rig.confirmAnswer = true;
  // From the summary page, PrintPage gives one single-page landscape job.
  p.Action(PreviewCommand::PrintPage)->trigger();  // the summary page only
  ASSERT_EQ(rig.printer.jobs.size(), 1u);
  EXPECT_EQ(rig.printer.jobs[0].orientation, Orientation::Landscape);
  EXPECT_EQ(rig.printer.jobs[0].pages.size(), 1u);

  p.Action(PreviewCommand::Copy)->trigger();
  // Copy places the shown page on the clipboard as an image; it is wider than tall because the
  // summary is landscape.
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_GT(copied.width(), copied.height());  // the landscape summary

  // PrintAll makes two jobs: the main document with n - 1 pages, then the summary.
  p.Action(PreviewCommand::PrintAll)->trigger();  // both documents, back to page 1
  ASSERT_EQ(rig.printer.jobs.size(), 3u);
  EXPECT_EQ(int(rig.printer.jobs[1].pages.size()), n - 1);
  EXPECT_EQ(rig.printer.jobs[2].orientation, Orientation::Landscape);
  EXPECT_EQ(p.PageNo(), 1);
  EXPECT_FALSE(p.ShowingSummary());
  EXPECT_FALSE(Enabled(p, PreviewCommand::Back));
  EXPECT_TRUE(Enabled(p, PreviewCommand::Next));

  p.Action(PreviewCommand::Next)->trigger();
  p.Action(PreviewCommand::PrintPage)->trigger();  // page 2 of the main report
  ASSERT_EQ(rig.printer.jobs.size(), 4u);
  EXPECT_EQ(PageMarkers(rig.printer.jobs[3]), std::vector<std::vector<std::string>>{{"S2-2"}});
  // A failing printer produces exactly one warning starting with kPrintFailedText.
  rig.printer.fail = true;
  p.Action(PreviewCommand::PrintAll)->trigger();
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_TRUE(rig.warnings[0].startsWith(QString::fromUtf8(kPrintFailedText)));
  p.close();
}

// Printing from the preview to a PDF file the user did not name prints
// nothing and shows no failure.
TEST(PreviewWindow, ADeclinedFileIsNoFailure) {
  // When the printer declines, both confirmations are still asked, but there is no job and no
  // warning.
  WindowRig rig;
  rig.run.Select({SecConditions});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  rig.printer.decline = true;
  p.Action(PreviewCommand::PrintAll)->trigger();
  p.Action(PreviewCommand::PrintPage)->trigger();
  EXPECT_TRUE(rig.printer.jobs.empty());
  EXPECT_TRUE(rig.warnings.empty());
  EXPECT_EQ(rig.confirms.size(), 2u);
  p.close();
}

TEST(PreviewWindow, CaptionsMenusToolTipsAndKeys) {
  WindowRig rig;
  rig.run.Select({SecConditions, SecLoads});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  EXPECT_EQ(p.windowTitle(), QStringLiteral("ﾌﾟﾚﾋﾞｭ-"));
  const QList<QMenuBar*> bars = p.findChildren<QMenuBar*>();
  ASSERT_EQ(bars.size(), 1);
  std::vector<QString> menus;
  for (QAction* m : bars[0]->actions()) {
    menus.push_back(m->text());
    // Separators are recorded as "-" so the expected list can show where they sit.
    for (QAction* item : m->menu()->actions()) menus.push_back(item->isSeparator() ? "-" : item->text());
  }
  EXPECT_EQ(menus, (std::vector<QString>{
                       "ﾌｧｲﾙ(&F)", "印刷(&P)...", "現在表示しているﾍﾟｰｼﾞを印刷(&I)...", "-",
                       "閉じる(&X)", "編集(&E)", "ｺﾋﾟｰ(&C)", "表示(&V)", "前のﾍﾟｰｼﾞ(&B)",
                       "次のﾍﾟｰｼﾞ(&N)", "-", "拡大(&K)", "縮小(&S)"}));
  EXPECT_EQ(p.Action(PreviewCommand::PrintAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(p.Action(PreviewCommand::Copy)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  const std::vector<std::pair<PreviewCommand, const char*>> tips = {
      {PreviewCommand::PrintAll, "印刷"}, {PreviewCommand::PrintPage, "現在表示しているﾍﾟｰｼﾞを印刷"},
      {PreviewCommand::Copy, "ｺﾋﾟｰ"}, {PreviewCommand::Back, "前のﾍﾟｰｼﾞ"},
      {PreviewCommand::Next, "次のﾍﾟｰｼﾞ"}, {PreviewCommand::ZoomIn, "拡大"},
      {PreviewCommand::ZoomOut, "縮小"}};
  const QList<QToolBar*> toolbars = p.findChildren<QToolBar*>();
  ASSERT_EQ(toolbars.size(), 1);
  std::vector<QString> shown;
  for (QAction* a : toolbars[0]->actions()) {
    if (a->isSeparator()) continue;
    shown.push_back(a->toolTip());
    // Each button is a picture.
    EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
    EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->toolTip().toStdString();
  }
  EXPECT_EQ(toolbars[0]->toolButtonStyle(), Qt::ToolButtonIconOnly);
  std::vector<QString> expected;
  // The toolbar must hold the commands in this order, each shown only as an icon with its tool
  // tip.
  for (const auto& [command, tip] : tips) {
    EXPECT_EQ(p.Action(command)->toolTip(), QString::fromUtf8(tip)) << tip;
    expected.push_back(QString::fromUtf8(tip));
  }
  EXPECT_EQ(shown, expected);
  // Only the menu and the close box close the window.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key press at once, so visibility can be checked right after it.
  QApplication::sendEvent(&p, &esc);
  EXPECT_TRUE(p.isVisible());
  p.close();
  EXPECT_FALSE(p.isVisible());
}

TEST(PreviewWindow, ComposesOncePerShowingAndRemovesWorkFilesOnClose) {
  WindowRig rig;
  rig.run.Select({SecUplift, SecSectionCheck});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  const QString folder = p.WorkFolder();
  ASSERT_FALSE(folder.isEmpty());
  // The work folder must lie outside the current directory, so removing it cannot touch the user's
  // own files.
  EXPECT_FALSE(folder.startsWith(QDir::currentPath() + "/"));
  EXPECT_TRUE(QFile::exists(folder + "/work"));
  EXPECT_TRUE(QFile::exists(folder + "/work1"));
  // Activation and a repaint do not compose again.
  p.activateWindow();
  p.raise();
  QApplication::processEvents();
  EXPECT_EQ(p.Compositions(), 1);
  // A file "work" of the user's current folder is none of the window's business.
  const QString userWork = QDir::currentPath() + "/work";
  const bool userHad = QFile::exists(userWork);

  p.close();
  EXPECT_FALSE(p.isVisible());
  EXPECT_FALSE(QFile::exists(folder + "/work"));
  EXPECT_FALSE(QFile::exists(folder + "/work1"));
  // Closing deletes both work files and the folder itself, and leaves any "work" in the current
  // directory as it was.
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(QFile::exists(userWork), userHad);

  // A new showing composes anew.
  ShowComposed(p);
  EXPECT_EQ(p.Compositions(), 2);
  p.close();
}

TEST(PreviewWindow, CloseWaitsForTheReportAndCommandsAreBlocked) {
  WindowRig rig;
  rig.run.Select({SecConditions, SecLoads});
  // The hook needs the window, but the window is built after the hook is set, so the pointer is
  // filled in before show.
  PreviewWindow* self = nullptr;
  bool closedEarly = false, nextBlocked = false;
  rig.log.after = [&](const std::string& m) {
    if (m != "S1-2") return;
    self->Step(+1);
    // While composing, a step leaves the page at 1 with Next disabled, and close does not hide the
    // window. Composition runs through all four markers, and the close takes effect afterwards.
    nextBlocked = !self->Action(PreviewCommand::Next)->isEnabled() && self->PageNo() == 1;
    self->close();
    closedEarly = !self->isVisible();
  };
  PreviewWindow p(rig.Request());
  self = &p;
  p.show();
  ASSERT_TRUE(SpinUntil([&] { return p.Compositions() > 0 && !p.Composing() && !p.isVisible(); }));
  EXPECT_FALSE(closedEarly);
  EXPECT_TRUE(nextBlocked);
  EXPECT_EQ(rig.log.calls.size(), 4u);  // the run went on to its end
  EXPECT_TRUE(p.WorkFolder().isEmpty());
}

TEST(PreviewWindow, ComposeErrorClosesWithMessage) {
  WindowRig rig;
  rig.run.Select({SecConditions, SecForces});
  // An exception thrown from inside composition ends it; the window shows the message once, closes
  // itself and drops its work folder.
  rig.log.after = [](const std::string& m) {
    if (m == "S6-7") throw std::runtime_error("diagram failed");
  };
  PreviewWindow p(rig.Request());
  p.show();
  ASSERT_TRUE(SpinUntil([&] { return p.Compositions() > 0 && !p.Composing() && !p.isVisible(); }));
  ASSERT_EQ(rig.warnings.size(), 1u);
  EXPECT_TRUE(rig.warnings[0].contains(QStringLiteral("diagram failed")));
  EXPECT_TRUE(p.WorkFolder().isEmpty());
}

TEST(PreviewWindow, TinyWindowStaysUsable) {
  WindowRig rig;
  rig.run.Select({SecUplift});
  PreviewWindow p(rig.Request());
  ShowComposed(p);
  p.resize(40, 30);
  QApplication::processEvents();
  // Even at 40 by 30 pixels the commands still work, and one zoom step from 100 gives 125.
  p.Action(PreviewCommand::ZoomIn)->trigger();
  EXPECT_EQ(p.Zoom(), 125);
  p.close();
}

}  // namespace
}  // namespace kelmu::testing
