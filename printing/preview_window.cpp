/*
 * A modal preview dialog composes the report into a temporary folder, loads the main document and
 * an optional summary, and shows one page at a time as a rendered image. Composing starts from a
 * zero-delay timer after a programmatic show, so the window first paints a wait message. The flags
 * composeQueued_, composing_, composed_ and closePending_ keep showing, composing, hiding and
 * closing in order. Page numbers run over the main document's pages plus one for the summary. The
 * print, copy, paging and zoom commands each need a composed main document. The work folder is
 * removed on close, on each new composition and on destruction.
 */
#include "printing/preview_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "printing/toolbar_icons.h"
#include "printing/window_helpers.h"
#include "report/render.h"

namespace kelmu {

namespace {

// Scaled by the zoom percentage: a zoom of 125 renders at 120 dpi.
constexpr double kScreenDpi = 96.0;
constexpr double kClipboardDpi = 200.0;
// Zoom runs from 25 to 300 percent in steps of 25; from 100, eight ZoomIn steps reach the maximum.
constexpr double kZoomStep = 25, kZoomMin = 25, kZoomMax = 300;
const char* const kWaitText = "しばらくお待ち下さい";

// The menu item and the tool tip of each command, by PreviewCommand.
struct CommandText {
  const char* caption;
  const char* tip;  // null: the command has no toolbar button
};
// Indexed by PreviewCommand value, so the entries must stay in the enum's order.
constexpr std::array<CommandText, kPreviewCommandCount> kCommandTexts = {{
    {"印刷(&P)...", "印刷"},
    {"現在表示しているﾍﾟｰｼﾞを印刷(&I)...", "現在表示しているﾍﾟｰｼﾞを印刷"},
    {"ｺﾋﾟｰ(&C)", "ｺﾋﾟｰ"},
    {"前のﾍﾟｰｼﾞ(&B)", "前のﾍﾟｰｼﾞ"},
    {"次のﾍﾟｰｼﾞ(&N)", "次のﾍﾟｰｼﾞ"},
    {"拡大(&K)", "拡大"},
    {"縮小(&S)", "縮小"},
    {"閉じる(&X)", nullptr},
}};
// Keeps Close as the last command, so the table's length matches the command count.
static_assert(int(PreviewCommand::Close) + 1 == kPreviewCommandCount);

}  // namespace

// For example, page 3 of 12 gives " 3 / 12 ﾍﾟｰｼﾞ".
QString PreviewPageText(int page, int total) {
  return QStringLiteral(" %1 / %2 ﾍﾟｰｼﾞ").arg(page).arg(total);
}

PreviewWindow::PreviewWindow(ReportRequest& request, QWidget* parent) : QDialog(parent), req_(request) {
  setWindowTitle(QStringLiteral("ﾌﾟﾚﾋﾞｭ-"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);
  resize(TwipsToPx(9000), TwipsToPx(6255));
  BuildActions();
  BuildMenuBar();
  BuildToolBar();
  BuildLayout();
  // Until the report is composed only Close works.
  for (QAction* a : actions_) a->setEnabled(false);
  Action(PreviewCommand::Close)->setEnabled(true);
}

void PreviewWindow::BuildActions() {
  for (int i = 0; i < kPreviewCommandCount; ++i) {
    const CommandText& text = kCommandTexts[size_t(i)];
    // Parented to the window, so each action is deleted with it.
    auto* a = new QAction(QString::fromUtf8(text.caption), this);
    if (text.tip) a->setToolTip(QString::fromUtf8(text.tip));
    actions_[size_t(i)] = a;
  }
  Action(PreviewCommand::PrintAll)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  Action(PreviewCommand::Copy)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  const std::pair<PreviewCommand, std::function<void()>> handlers[] = {
      {PreviewCommand::PrintAll, [this] { PrintAll(); }},
      {PreviewCommand::PrintPage, [this] { PrintShownPage(); }},
      {PreviewCommand::Copy, [this] { CopyPage(); }},
      {PreviewCommand::Back, [this] { Step(-1); }},
      {PreviewCommand::Next, [this] { Step(+1); }},
      {PreviewCommand::ZoomIn, [this] { ZoomBy(+1); }},
      {PreviewCommand::ZoomOut, [this] { ZoomBy(-1); }},
      {PreviewCommand::Close, [this] { close(); }},
  };
  // Connected with this as the context, so no handler runs after the window is destroyed.
  for (const auto& [command, handler] : handlers)
    connect(Action(command), &QAction::triggered, this, handler);
}

void PreviewWindow::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  QMenu* file = menuBar_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  file->addAction(Action(PreviewCommand::PrintAll));
  file->addAction(Action(PreviewCommand::PrintPage));
  file->addSeparator();
  file->addAction(Action(PreviewCommand::Close));
  QMenu* edit = menuBar_->addMenu(QStringLiteral("編集(&E)"));
  edit->addAction(Action(PreviewCommand::Copy));
  QMenu* view = menuBar_->addMenu(QStringLiteral("表示(&V)"));
  view->addAction(Action(PreviewCommand::Back));
  view->addAction(Action(PreviewCommand::Next));
  view->addSeparator();
  view->addAction(Action(PreviewCommand::ZoomIn));
  view->addAction(Action(PreviewCommand::ZoomOut));
}

// The buttons show pictures; the tool tips are their names. Each button is
// an action of its own, so that the menu shows no pictures; it follows its
// menu item's enabled state and triggers it.
void PreviewWindow::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto button = [this](PreviewCommand command, const QString& label, const QIcon& icon) {
    QAction* a = Action(command);
    auto* b = new QAction(icon, label, this);
    b->setToolTip(a->toolTip());
    b->setEnabled(a->isEnabled());
    // Mirrors every later enable or disable of the menu action onto the button.
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    // The button fires the menu action, so each command has one handler only.
    connect(b, &QAction::triggered, a, &QAction::trigger);
    toolBar_->addAction(b);
  };
  button(PreviewCommand::PrintAll, QStringLiteral("印刷"), PrintIcon());
  button(PreviewCommand::PrintPage, QStringLiteral("頁印刷"), PagePrintIcon());
  button(PreviewCommand::Copy, QStringLiteral("ｺﾋﾟｰ"), CopyIcon());
  toolBar_->addSeparator();
  button(PreviewCommand::Back, QStringLiteral("◀"), style()->standardIcon(QStyle::SP_ArrowBack));
  button(PreviewCommand::Next, QStringLiteral("▶"), style()->standardIcon(QStyle::SP_ArrowForward));
  toolBar_->addSeparator();
  button(PreviewCommand::ZoomIn, QStringLiteral("拡大"), ZoomIcon(true));
  button(PreviewCommand::ZoomOut, QStringLiteral("縮小"), ZoomIcon(false));
}

void PreviewWindow::BuildLayout() {
  pageArea_ = new QScrollArea(this);
  pageArea_->setAlignment(Qt::AlignCenter);
  pageArea_->setBackgroundRole(QPalette::Dark);
  pageImage_ = new QLabel;
  pageImage_->setAlignment(Qt::AlignCenter);
  pageArea_->setWidget(pageImage_);
  // Not resizable, so the label keeps the image's size and the area scrolls when a zoomed page is
  // larger than the window.
  pageArea_->setWidgetResizable(false);

  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);

  // The layout keeps the page area between toolbar and status bar at any
  // window size, also one smaller than the two together.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(toolBar_);
  layout->addWidget(pageArea_, 1);
  layout->addWidget(statusBar_);
}

PreviewWindow::~PreviewWindow() { RemoveWorkFiles(); }

void PreviewWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows, such as a restore by the system, do not compose, and a composition is
  // queued only once per showing.
  if (e->spontaneous() || composeQueued_ || composing_ || composed_) return;
  composeQueued_ = true;
  statusBar_->showMessage(QString::fromUtf8(kWaitText));
  pageArea_->hide();
  // The zero-delay timer lets the wait message paint before the blocking composition runs.
  QTimer::singleShot(0, this, [this] { Compose(); });
}

void PreviewWindow::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // A spontaneous hide, such as minimising, keeps the pages; a programmatic hide clears the flags,
  // so the next show recomposes.
  if (e->spontaneous() || composing_) return;
  // The next showing composes anew.
  composeQueued_ = false;
  composed_ = false;
}

void PreviewWindow::Compose() {
  // Guards against re-entry and against composing twice in one showing.
  if (composing_ || composed_) return;
  composing_ = true;
  ++compositions_;
  for (QAction* a : actions_) a->setEnabled(false);
  statusBar_->showMessage(QString::fromUtf8(kWaitText));
  pageArea_->hide();
  // Drops the previous documents and work folder before a new folder is made.
  main_.reset();
  summary_.reset();
  RemoveWorkFiles();

  QString failure;
  // QTemporaryDir replaces the XXXXXX with characters that make the name unique.
  work_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kelmu-preview-XXXXXX"));
  if (!work_->isValid()) {
    work_.reset();
    failure = QString::fromUtf8(kPreviewFolderFailedText);
  } else {
    const ScopedCursor busy;
    req_.Data.Report.PreviewMode = -1;
    PageDocument doc;
    ReportRunHooks hooks;
    const ReportRunResult result = PrintReport(req_.Sections, req_.Data, doc, hooks, nullptr,
                                               work_->path().toStdString());
    // Only Failed produces a message; any other status that is not Ok leaves main_ empty with no
    // failure text, so the window closes without a warning.
    if (result.status == ReportRunStatus::Failed) {
      failure = FailureText(kComposeFailedText, result.message);
    } else if (result.Ok()) {
      std::string error;
      main_ = std::make_unique<PageDocument>();
      if (!main_->LoadDoc(result.mainPath, &error)) {
        failure = FailureText(kComposeFailedText, error);
        main_.reset();
      } else if (result.hasSummary) {
        summary_ = std::make_unique<PageDocument>();
        if (!summary_->LoadDoc(result.summaryPath, &error)) {
          failure = FailureText(kComposeFailedText, error);
          // A summary that fails to load also discards the main document, so a half-loaded pair is
          // never shown.
          main_.reset();
          summary_.reset();
        }
      }
    }
  }
  composing_ = false;
  // Set even after a failure, so only a later hide lets a show compose again.
  composed_ = true;
  Action(PreviewCommand::Close)->setEnabled(true);

  // With no document or no pages, any failure is reported and the window closes; a pending close
  // is cleared, since the window is closing anyway.
  if (!main_ || PageTotal() == 0) {
    if (!failure.isEmpty() && req_.Messages.warn) req_.Messages.warn(this, failure);
    statusBar_->clearMessage();
    closePending_ = false;
    close();
    return;
  }
  // Every composition starts at page 1 and 100 percent zoom, and records page 1 in the request.
  pageNo_ = 1;
  zoom_ = 100;
  req_.Data.Report.PreviewPageNo = 1;
  ShowPage();
  UpdateCommands();
  pageArea_->show();
  // A close asked for while composing is carried out now, once the pages are shown.
  if (closePending_) {
    closePending_ = false;
    close();
  }
}

int PreviewWindow::PageTotal() const {
  if (!main_) return 0;
  // The summary counts as one page however many it has: 5 main pages plus a 2-page summary gives
  // 6, and page 6 shows the summary's first page.
  return main_->PageCount() + (summary_ && summary_->PageCount() > 0 ? 1 : 0);
}

int PreviewWindow::PageNo() const { return pageNo_; }

bool PreviewWindow::ShowingSummary() const {
  return summary_ && summary_->PageCount() > 0 && main_ && pageNo_ > main_->PageCount();
}

const DocumentContent* PreviewWindow::ShownDocument() const {
  if (!main_) return nullptr;
  return ShowingSummary() ? &summary_->Content() : &main_->Content();
}

// Main pages go from 1-based to 0-based; the summary always shows its page 0.
int PreviewWindow::ShownDocumentPage() const { return ShowingSummary() ? 0 : pageNo_ - 1; }

QString PreviewWindow::StatusText() const { return statusBar_->currentMessage(); }

QString PreviewWindow::WorkFolder() const { return work_ ? work_->path() : QString(); }

void PreviewWindow::ShowPage() {
  const DocumentContent* doc = ShownDocument();
  if (!doc) return;
  QImage image;
  try {
    // On a render exception the label shows the message instead, and the status line keeps its old
    // text.
    image = RenderPageToImage(*doc, ShownDocumentPage(), kScreenDpi * zoom_ / 100.0);
  } catch (const std::exception& e) {
    pageImage_->setText(QString::fromStdString(e.what()));
    pageImage_->adjustSize();
    return;
  }
  pageImage_->setPixmap(QPixmap::fromImage(image));
  pageImage_->adjustSize();
  statusBar_->showMessage(PreviewPageText(pageNo_, PageTotal()));
}

void PreviewWindow::UpdateCommands() {
  // Back, Next and the zoom commands are enabled only inside their bounds, matching the guards in
  // Step and ZoomBy.
  const bool ready = main_ && !composing_;
  const int n = PageTotal();
  Action(PreviewCommand::PrintAll)->setEnabled(ready);
  Action(PreviewCommand::PrintPage)->setEnabled(ready);
  Action(PreviewCommand::Copy)->setEnabled(ready);
  Action(PreviewCommand::Back)->setEnabled(ready && pageNo_ > 1);
  Action(PreviewCommand::Next)->setEnabled(ready && pageNo_ < n);
  Action(PreviewCommand::ZoomIn)->setEnabled(ready && zoom_ < kZoomMax);
  Action(PreviewCommand::ZoomOut)->setEnabled(ready && zoom_ > kZoomMin);
  Action(PreviewCommand::Close)->setEnabled(true);
}

bool PreviewWindow::PrintDocument(const DocumentContent& doc, int first, int last) {
  std::string error;
  if (req_.Printer.Print(doc, &error, first, last)) return true;
  WarnNotPrinted(error);
  return false;
}

void PreviewWindow::WarnNotPrinted(const std::string& error) {
  // No warning when the printer reports it was declined, or when there is no warn hook.
  if (req_.Printer.Declined() || !req_.Messages.warn) return;
  req_.Messages.warn(this, FailureText(NotPrintedText(req_.Printer), error));
}

void PreviewWindow::PrintAll() {
  if (composing_ || !main_) return;
  // Without a confirm hook nothing is printed.
  if (!req_.Messages.confirm || !req_.Messages.confirm(this, QStringLiteral("計算表を出力します")))
    return;
  const ScopedCursor busy;
  // The report and its summary: one request, one PDF file.
  SinkRequest request(&req_.Printer);
  bool printed = PrintDocument(main_->Content(), 0, -1);
  // The summary prints only after the main document succeeded, and the request is ended only when
  // both printed.
  if (printed && summary_ && summary_->PageCount() > 0)
    printed = PrintDocument(summary_->Content(), 0, -1);
  std::string error;
  if (printed && !request.End(&error)) WarnNotPrinted(error);
  // After printing, the preview returns to page 1.
  pageNo_ = 1;
  req_.Data.Report.PreviewPageNo = 1;
  ShowPage();
  UpdateCommands();
}

void PreviewWindow::PrintShownPage() {
  if (composing_ || !main_) return;
  if (!req_.Messages.confirm ||
      !req_.Messages.confirm(this, QStringLiteral("現在表示している計算表を出力します")))
    return;
  const ScopedCursor busy;
  const int page = ShownDocumentPage();
  // On the summary's page this prints the summary's first page.
  PrintDocument(*ShownDocument(), page, page);
}

void PreviewWindow::CopyPage() {
  if (composing_ || !main_) return;
  const ScopedCursor busy;
  try {
    // Always rendered at 200 dpi, whatever the zoom; a null image leaves the clipboard as it was.
    const QImage image = RenderPageToImage(*ShownDocument(), ShownDocumentPage(), kClipboardDpi);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
  } catch (const std::exception& e) {
    if (req_.Messages.warn) req_.Messages.warn(this, QString::fromStdString(e.what()));
  }
}

void PreviewWindow::Step(int pages) {
  if (composing_ || !main_) return;
  const int target = pageNo_ + pages;
  // A target outside 1 to PageTotal() is ignored.
  if (target < 1 || target > PageTotal()) return;
  const ScopedCursor busy;
  pageNo_ = target;
  req_.Data.Report.PreviewPageNo = int16_t(pageNo_);
  ShowPage();
  UpdateCommands();
}

void PreviewWindow::ZoomBy(int steps) {
  if (composing_ || !main_) return;
  const double z = zoom_ + steps * kZoomStep;
  // For example, at 300 one more step gives 325, which is beyond the maximum and ignored.
  if (z < kZoomMin || z > kZoomMax) return;
  const ScopedCursor busy;
  zoom_ = z;
  ShowPage();
  UpdateCommands();
}

void PreviewWindow::closeEvent(QCloseEvent* e) {
  // A close while a composition is queued or running is put off; Compose closes the window when it
  // ends.
  if (composing_ || (composeQueued_ && !composed_)) {
    // Closes as soon as the report has been composed.
    closePending_ = true;
    e->ignore();
    return;
  }
  RemoveWorkFiles();
  QDialog::closeEvent(e);
}

void PreviewWindow::reject() {
  // A rejection during composing is put off the same way.
  if (composing_ || (composeQueued_ && !composed_)) {
    closePending_ = true;
    return;
  }
  RemoveWorkFiles();
  QDialog::reject();
}

// The window closes by its menu or its close box only; Esc is no way out.
void PreviewWindow::keyPressEvent(QKeyEvent* e) {
  // Only Esc without modifiers is swallowed; any other key, Esc with modifiers included, goes on
  // to QDialog.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void PreviewWindow::RemoveWorkFiles() {
  work_.reset();  // removes the folder with the work files in it
}

}  // namespace kelmu
