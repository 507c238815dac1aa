#include "printing/preview_window.h"

#include <QAction>
#include <QApplication>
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

#include "printing/toolbar_icons.h"
#include "printing/window_helpers.h"
#include "report/render.h"

namespace kelmu {

namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kClipboardDpi = 200.0;
constexpr double kZoomStep = 25, kZoomMin = 25, kZoomMax = 300;
const char* const kWaitText = "しばらくお待ち下さい";

// Hourglass while a command runs.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

QString PreviewPageText(int page, int total) {
  return QStringLiteral(" %1 / %2 ﾍﾟｰｼﾞ").arg(page).arg(total);
}

PreviewWindow::PreviewWindow(ReportRequest& request, QWidget* parent) : QDialog(parent), req_(request) {
  setWindowTitle(QStringLiteral("ﾌﾟﾚﾋﾞｭ-"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setModal(true);
  resize(TwipsToPx(9000), TwipsToPx(6255));

  auto add = [this](const QString& key, const QString& text, const QString& tip) {
    auto* a = new QAction(text, this);
    a->setToolTip(tip);
    actions_[key] = a;
    return a;
  };
  QAction* print = add(QStringLiteral("Print"), QStringLiteral("印刷(&P)..."), QStringLiteral("印刷"));
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  QAction* pagePrint = add(QStringLiteral("PagePrint"), QStringLiteral("現在表示しているﾍﾟｰｼﾞを印刷(&I)..."),
                           QStringLiteral("現在表示しているﾍﾟｰｼﾞを印刷"));
  QAction* close = add(QStringLiteral("Close"), QStringLiteral("閉じる(&X)"), QString());
  QAction* copy = add(QStringLiteral("Copy"), QStringLiteral("ｺﾋﾟｰ(&C)"), QStringLiteral("ｺﾋﾟｰ"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QAction* back = add(QStringLiteral("Back"), QStringLiteral("前のﾍﾟｰｼﾞ(&B)"), QStringLiteral("前のﾍﾟｰｼﾞ"));
  QAction* next = add(QStringLiteral("Next"), QStringLiteral("次のﾍﾟｰｼﾞ(&N)"), QStringLiteral("次のﾍﾟｰｼﾞ"));
  QAction* zoomIn = add(QStringLiteral("Kakudai"), QStringLiteral("拡大(&K)"), QStringLiteral("拡大"));
  QAction* zoomOut = add(QStringLiteral("Syukusyo"), QStringLiteral("縮小(&S)"), QStringLiteral("縮小"));
  connect(print, &QAction::triggered, this, [this] { p_mnu1_Click(0); });
  connect(pagePrint, &QAction::triggered, this, [this] { p_mnu1_Click(2); });
  connect(close, &QAction::triggered, this, [this] { p_mnu1_Click(6); });
  connect(copy, &QAction::triggered, this, [this] { p_mnu2_Click(0); });
  connect(back, &QAction::triggered, this, [this] { p_mnu3_Click(0); });
  connect(next, &QAction::triggered, this, [this] { p_mnu3_Click(2); });
  connect(zoomIn, &QAction::triggered, this, [this] { p_mnu3_Click(6); });
  connect(zoomOut, &QAction::triggered, this, [this] { p_mnu3_Click(8); });

  menu_ = new QMenuBar(this);
  QMenu* file = menu_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  file->addAction(print);
  file->addAction(pagePrint);
  file->addSeparator();
  file->addAction(close);
  QMenu* edit = menu_->addMenu(QStringLiteral("編集(&E)"));
  edit->addAction(copy);
  QMenu* view = menu_->addMenu(QStringLiteral("表示(&V)"));
  view->addAction(back);
  view->addAction(next);
  view->addSeparator();
  view->addAction(zoomIn);
  view->addAction(zoomOut);

  tb1_ = new QToolBar(this);
  tb1_->setIconSize(QSize(16, 16));
  tb1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The buttons show pictures; the tool tips are their names.
  auto button = [this](QAction* a, const QString& label, const QIcon& icon) {
    auto* b = new QAction(icon, label, this);
    b->setToolTip(a->toolTip());
    b->setEnabled(a->isEnabled());
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    connect(b, &QAction::triggered, a, &QAction::trigger);
    tb1_->addAction(b);
  };
  button(print, QStringLiteral("印刷"), PrintIcon());
  button(pagePrint, QStringLiteral("頁印刷"), PagePrintIcon());
  button(copy, QStringLiteral("ｺﾋﾟｰ"), CopyIcon());
  tb1_->addSeparator();
  button(back, QStringLiteral("◀"), style()->standardIcon(QStyle::SP_ArrowBack));
  button(next, QStringLiteral("▶"), style()->standardIcon(QStyle::SP_ArrowForward));
  tb1_->addSeparator();
  button(zoomIn, QStringLiteral("拡大"), ZoomIcon(true));
  button(zoomOut, QStringLiteral("縮小"), ZoomIcon(false));

  area_ = new QScrollArea(this);
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);
  page_ = new QLabel;
  page_->setAlignment(Qt::AlignCenter);
  area_->setWidget(page_);
  area_->setWidgetResizable(false);

  sb_ = new QStatusBar(this);
  sb_->setSizeGripEnabled(false);

  // The layout keeps the page area between toolbar and status bar at any
  // window size, also one smaller than the two together.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menu_);
  layout->addWidget(tb1_);
  layout->addWidget(area_, 1);
  layout->addWidget(sb_);

  for (auto& [key, a] : actions_) a->setEnabled(false);
  actions_[QStringLiteral("Close")]->setEnabled(true);
}

PreviewWindow::~PreviewWindow() { RemoveWorkFiles(); }

void PreviewWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous() && !centred_) {
    centred_ = true;
    CentreOnScreen(this);
  }
  if (e->spontaneous() || composeQueued_ || composing_ || composed_) return;
  composeQueued_ = true;
  sb_->showMessage(QString::fromUtf8(kWaitText));
  area_->hide();
  QTimer::singleShot(0, this, [this] { Compose(); });
}

void PreviewWindow::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (e->spontaneous() || composing_) return;
  // The next showing composes anew.
  composeQueued_ = false;
  composed_ = false;
}

void PreviewWindow::Compose() {
  if (composing_ || composed_) return;
  composing_ = true;
  ++compositions_;
  for (auto& [key, a] : actions_) a->setEnabled(false);
  sb_->showMessage(QString::fromUtf8(kWaitText));
  area_->hide();
  main_.reset();
  summary_.reset();
  RemoveWorkFiles();

  QString failure;
  work_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kelmu-preview-XXXXXX"));
  if (!work_->isValid()) {
    work_.reset();
    failure = QString::fromUtf8(kPreviewFolderFailedText);
  } else {
    BusyCursor busy;
    req_.Data.Report.PreviewMode = -1;
    PageDocument doc;
    ReportRunHooks hooks;
    result_ = PrintReport(req_.Sections, req_.Data, doc, hooks, nullptr,
                          work_->path().toStdString());
    if (result_.status == ReportRunStatus::Failed) {
      failure = FailureText(kComposeFailedText, result_.message);
    } else if (result_.Ok()) {
      std::string error;
      main_ = std::make_unique<PageDocument>();
      if (!main_->LoadDoc(result_.mainPath, &error)) {
        failure = FailureText(kComposeFailedText, error);
        main_.reset();
      } else if (result_.hasSummary) {
        summary_ = std::make_unique<PageDocument>();
        if (!summary_->LoadDoc(result_.summaryPath, &error)) {
          failure = FailureText(kComposeFailedText, error);
          main_.reset();
          summary_.reset();
        }
      }
    }
  }
  composing_ = false;
  composed_ = true;
  actions_[QStringLiteral("Close")]->setEnabled(true);

  if (!main_ || PageTotal() == 0) {
    if (!failure.isEmpty() && req_.Messages.warn) req_.Messages.warn(this, failure);
    sb_->clearMessage();
    closePending_ = false;
    close();
    return;
  }
  pageNo_ = 1;
  zoom_ = 100;
  req_.Data.Report.PreviewPageNo = 1;
  ShowPage();
  UpdateCommands();
  area_->show();
  if (closePending_) {
    closePending_ = false;
    close();
  }
}

int PreviewWindow::PageTotal() const {
  if (!main_) return 0;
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

int PreviewWindow::ShownDocumentPage() const { return ShowingSummary() ? 0 : pageNo_ - 1; }

QString PreviewWindow::StatusText() const { return sb_->currentMessage(); }

QString PreviewWindow::WorkFolder() const { return work_ ? work_->path() : QString(); }

QAction* PreviewWindow::MenuAction(const QString& key) const {
  auto it = actions_.find(key);
  return it == actions_.end() ? nullptr : it->second;
}

void PreviewWindow::ShowPage() {
  const DocumentContent* doc = ShownDocument();
  if (!doc) return;
  QImage image;
  try {
    image = RenderPageToImage(*doc, ShownDocumentPage(), kScreenDpi * zoom_ / 100.0);
  } catch (const std::exception& e) {
    page_->setText(QString::fromStdString(e.what()));
    page_->adjustSize();
    return;
  }
  page_->setPixmap(QPixmap::fromImage(image));
  page_->adjustSize();
  sb_->showMessage(PreviewPageText(pageNo_, PageTotal()));
}

void PreviewWindow::UpdateCommands() {
  const bool ready = main_ && !composing_;
  const int n = PageTotal();
  actions_[QStringLiteral("Print")]->setEnabled(ready);
  actions_[QStringLiteral("PagePrint")]->setEnabled(ready);
  actions_[QStringLiteral("Copy")]->setEnabled(ready);
  actions_[QStringLiteral("Back")]->setEnabled(ready && pageNo_ > 1);
  actions_[QStringLiteral("Next")]->setEnabled(ready && pageNo_ < n);
  actions_[QStringLiteral("Kakudai")]->setEnabled(ready && zoom_ < kZoomMax);
  actions_[QStringLiteral("Syukusyo")]->setEnabled(ready && zoom_ > kZoomMin);
  actions_[QStringLiteral("Close")]->setEnabled(true);
}

void PreviewWindow::Step(int delta) {
  const int n = PageTotal();
  if (n == 0) return;
  const int target = pageNo_ + delta;
  if (target < 1 || target > n) return;
  BusyCursor busy;
  pageNo_ = target;
  req_.Data.Report.PreviewPageNo = int16_t(pageNo_);
  ShowPage();
  UpdateCommands();
}

bool PreviewWindow::PrintDocument(const DocumentContent& doc, int first, int last) {
  std::string error;
  if (req_.Printer.Print(doc, &error, first, last)) return true;
  WarnNotPrinted(error);
  return false;
}

void PreviewWindow::WarnNotPrinted(const std::string& error) {
  if (req_.Printer.Declined() || !req_.Messages.warn) return;
  req_.Messages.warn(this, FailureText(NotPrintedText(req_.Printer), error));
}

void PreviewWindow::p_mnu1_Click(int index) {
  if (index == 6) {
    close();
    return;
  }
  if (composing_ || !main_) return;
  if (index == 0) {
    if (!req_.Messages.confirm || !req_.Messages.confirm(this, QStringLiteral("計算表を出力します")))
      return;
    BusyCursor busy;
    // The report and its summary: one request, one PDF file.
    SinkRequest request(&req_.Printer);
    bool printed = PrintDocument(main_->Content(), 0, -1);
    if (printed && summary_ && summary_->PageCount() > 0)
      printed = PrintDocument(summary_->Content(), 0, -1);
    std::string error;
    if (printed && !request.End(&error)) WarnNotPrinted(error);
    pageNo_ = 1;
    req_.Data.Report.PreviewPageNo = 1;
    ShowPage();
    UpdateCommands();
  } else if (index == 2) {
    if (!req_.Messages.confirm ||
        !req_.Messages.confirm(this, QStringLiteral("現在表示している計算表を出力します")))
      return;
    BusyCursor busy;
    const int page = ShownDocumentPage();
    PrintDocument(*ShownDocument(), page, page);
  }
}

void PreviewWindow::p_mnu2_Click(int index) {
  if (index != 0 || composing_ || !main_) return;
  BusyCursor busy;
  try {
    const QImage image = RenderPageToImage(*ShownDocument(), ShownDocumentPage(), kClipboardDpi);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
  } catch (const std::exception& e) {
    if (req_.Messages.warn) req_.Messages.warn(this, QString::fromStdString(e.what()));
  }
}

void PreviewWindow::p_mnu3_Click(int index) {
  if (composing_ || !main_) return;
  switch (index) {
    case 0: Step(-1); break;
    case 2: Step(+1); break;
    case 6:
    case 8: {
      const double z = zoom_ + (index == 6 ? kZoomStep : -kZoomStep);
      if (z < kZoomMin || z > kZoomMax) return;
      BusyCursor busy;
      zoom_ = z;
      ShowPage();
      UpdateCommands();
      break;
    }
    default: break;
  }
}

void PreviewWindow::tb1_ButtonClick(const QString& key) {
  if (key == QStringLiteral("Print")) p_mnu1_Click(0);
  else if (key == QStringLiteral("PagePrint")) p_mnu1_Click(2);
  else if (key == QStringLiteral("Copy")) p_mnu2_Click(0);
  else if (key == QStringLiteral("Back")) p_mnu3_Click(0);
  else if (key == QStringLiteral("Next")) p_mnu3_Click(2);
  else if (key == QStringLiteral("Kakudai")) p_mnu3_Click(6);
  else if (key == QStringLiteral("Syukusyo")) p_mnu3_Click(8);
}

void PreviewWindow::closeEvent(QCloseEvent* e) {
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
  if (composing_ || (composeQueued_ && !composed_)) {
    closePending_ = true;
    return;
  }
  RemoveWorkFiles();
  QDialog::reject();
}

// The window closes by its menu or its close box only; Esc is no way out.
void PreviewWindow::keyPressEvent(QKeyEvent* e) {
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
