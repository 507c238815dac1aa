#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <utility>

#include "design/checks.h"
#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/numtext.h"
#include "design/quickcheck.h"
#include "design/settings_file.h"
#include "design/settings_values.h"
#include "design/window_values.h"
#include "report/report_ui.h"
#include "report/toolbar_icons.h"
#include "ui/boxrules.h"
#include "ui/desktop.h"
#include "ui/reinforcement_dialog.h"
#include "ui/file_info_dialog.h"
#include "ui/options_dialog.h"
#include "ui/version_dialog.h"
#include "ui/printercheck.h"
#include "ui/sketch.h"
#include "ui/startup.h"
#include "ui/qtext.h"

namespace kelmu {

namespace {

const QColor kVerdictBackground(0xE0, 0xE0, 0xE0);

void Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(width), TwipsToPx(height));
}

// The caption of a box at its left, vertically centred on it.
QLabel* Caption(QWidget* parent, int box, int y, int boxX) {
  auto* l = new QLabel(QString::fromUtf8(kBoxLabels[box]), parent);
  Place(l, 120, y, boxX - 120 - 30, 300);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

// The fixed picture of the embankment beside the channel.
QPixmap EmbankmentPicture(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  const double x0 = 2, y0 = h * 0.25, step = w * 0.35, ground = h - 4;
  // Channel wall, step, slope, ground.
  p.drawLine(QPointF(x0, y0 - 6), QPointF(x0, ground));
  p.drawLine(QPointF(x0, y0), QPointF(x0 + step, y0));
  p.drawLine(QPointF(x0 + step, y0), QPointF(w - 2, ground));
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  p.drawLine(QPointF(x0, ground), QPointF(w - 2, ground));
  QFont f = p.font();
  f.setPointSizeF(7);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRectF(x0, 0, step, y0 - 1), Qt::AlignCenter, QStringLiteral("X1"));
  p.drawText(QRectF(x0 + step * 0.9, y0 + 2, w - step, h * 0.3), Qt::AlignCenter,
             QStringLiteral("1:m"));
  p.drawText(QRectF(x0 + 3, y0, step, ground - y0), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("H0"));
  return pm;
}

// A verdict line: the text red for OUT, the frame black whatever the text.
class VerdictLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    // The frame is drawn in the text colour; it goes over in black.
    QPainter p(this);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

MainWindow::MainWindow(AppState& app, MessageHook& hook, QWidget* parent)
    : QMainWindow(parent), QtFileUi(this), app_(app), hook_(hook) {
  setObjectName(QStringLiteral("MainWindow"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPointSizeF(9.75);
  setFont(font);
  setWindowTitle(Q(kProgramTitle));
  BuildMenus();
  BuildToolbar();
  BuildInputWindow();
  ConnectControls();
  resize(TwipsToPx(12345), TwipsToPx(8115));
}

MainWindow::~MainWindow() {
  // Qt's own teardown, after this part of the window is gone, closes the
  // window and moves the focus: nothing may call back into it then.
  disconnect(qApp, nullptr, this, nullptr);
  for (InputBox* b : w_.boxes)
    if (b) b->Detach();
}

QAction* MainWindow::FileAction(int index) {
  auto it = fileActions_.find(index);
  return it == fileActions_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenus() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  struct Item {
    int index;
    const char* caption;
    QKeySequence key;
  };
  const Item fileItems[] = {
      {0, "新規作成(&N)", {}},
      {2, "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {4, "-", {}},
      {6, "上書き保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {8, "名前を付けて保存(&A)...", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {10, "基本ﾌｧｲﾙに保存(&B)", {}},
      {11, "-", {}},
      {12, "ﾌｧｲﾙ情報(&I)...", {}},
      {13, "-", {}},
      {14, "断面計算の入力(&D)...", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {15, "ｵﾌﾟｼｮﾝ", {}},
      {16, "-", {}},
      {17, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)...", {}},
      {18, "印刷(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {20, "プリンタの設定(&R)...", {}},
      {22, "-", {}},
      {24, "ケルマの終了(&X)", {}},
  };
  // Items with the caption "-" are separators; each item reports its index.
  auto addItems = [this](QMenu* menu, const auto& items, auto&& onTriggered,
                         std::map<int, QAction*>* actions) {
    for (const Item& it : items) {
      if (QByteArray(it.caption) == "-") {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(it.caption));
      a->setShortcut(it.key);
      const int index = it.index;
      connect(a, &QAction::triggered, this, [onTriggered, index] { onTriggered(index); });
      if (actions) (*actions)[index] = a;
    }
  };
  addItems(fileMenu_, fileItems, [this](int index) { mnu1_Click(index); }, &fileActions_);
  QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  const Item helpItems[] = {
      {0, "ﾄﾋﾟｯｸの検索(&H)...", QKeySequence(Qt::Key_F1)},
      {2, "-", {}},
      {4, "ﾏｰﾍﾞｸｽ ﾎｰﾑﾍﾟｰｼﾞ(&W)...", {}},
      {6, "-", {}},
      {8, "ﾊﾞｰｼﾞｮﾝ情報(&A)...", {}},
  };
  addItems(help, helpItems, [this](int index) { mnu2_Click(index); }, nullptr);
}

void MainWindow::BuildToolbar() {
  toolBar_ = addToolBar(QStringLiteral("tb"));
  toolBar_->setObjectName(QStringLiteral("tb"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setFixedHeight(TwipsToPx(372) + 4);
  // The dark strip p_1 under the menu bar.
  toolBar_->setStyleSheet(QStringLiteral("QToolBar#tb { border: none; border-top: 1px solid #404040; }"));
  struct Button {
    const char* key;
    const char* text;
    const char* tip;
    QStyle::StandardPixmap icon;
  };
  const Button buttons[] = {
      {"New", "新規", "新規作成", QStyle::SP_FileIcon},
      {"Open", "開く", "開く", QStyle::SP_DirOpenIcon},
      {"Save", "保存", "保存", QStyle::SP_DialogSaveButton},
      {"Print", "印刷", "印刷", QStyle::SP_CustomBase},
      {"Preview", "ﾌﾟﾚﾋﾞｭｰ", "印刷ﾌﾟﾚﾋﾞｭｰ", QStyle::SP_FileDialogContentsView},
      {"Danmen", "断面", "断面計算の入力", QStyle::SP_FileDialogDetailedView},
  };
  for (const Button& b : buttons) {
    QAction* a = toolBar_->addAction(QString::fromUtf8(b.text));
    a->setIcon(b.icon == QStyle::SP_CustomBase
                   ? PrintIcon()
                   : style()->standardIcon(b.icon));
    a->setToolTip(QString::fromUtf8(b.tip));
    a->setObjectName(QString::fromUtf8(b.key));
    const QString key = QString::fromUtf8(b.key);
    connect(a, &QAction::triggered, this, [this, key] { tb_ButtonClick(key); });
  }
}

void MainWindow::BuildInputWindow() {
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName(QStringLiteral("csfrm_s"));
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(false);
  content_ = new QWidget;
  // The virtual area: the Calculate button plus a margin.
  content_->setFixedSize(TwipsToPx(11280 + 855 + 200), TwipsToPx(6720 + 550));
  scrollArea_->setWidget(content_);
  // Frame captions sit on the frame line, as the layout expects.
  content_->setStyleSheet(QStringLiteral(
      "QWidget { font-family: \"ＭＳ ゴシック\"; font-size: 9.75pt; }"
      "#chkToujo23 { font-size: 8.25pt; }"
      "QGroupBox { border: 1px solid #a0a0a0; margin-top: 7px; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 6px; padding: 0px 2px; background-color: palette(window); }"));
  setCentralWidget(scrollArea_);

  auto group = [this](const char* title, int x, int y, int w, int h) {
    auto* g = new QGroupBox(QString::fromUtf8(title), content_);
    Place(g, x, y, w, h);
    return g;
  };
  auto box = [this](int index, QWidget* parent, int x, int y, int width = 900) {
    auto* b = new InputBox(index, *this, parent);
    Place(b, x, y, width, 300);
    w_.boxes[index] = b;
    return b;
  };
  auto check = [](const char* text, QWidget* parent, int x, int y, int w, int h) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    Place(c, x, y, w, h);
    return c;
  };
  auto radio = [](const char* text, QWidget* parent, int x, int y, int w, int h) {
    auto* r = new QRadioButton(QString::fromUtf8(text), parent);
    Place(r, x, y, w, h);
    return r;
  };

  // The channel.
  QGroupBox* fra0 = group("水路の形状", 120, 240, 3180, 2385);
  const int fra0X[] = {2130, 2136, 2136, 2136, 2136};
  for (int i = 0; i < 5; ++i) Caption(fra0, i, 210 + 300 * i, fra0X[i]);
  w_.haunchCheck = check(kBoxLabels[kT4Box], fra0, 120, 1720, 2415, 255);
  w_.footingCheck = check(kBoxLabels[kTbBox], fra0, 120, 2040, 2295, 255);
  for (int i = 0; i < 5; ++i) box(i, fra0, fra0X[i], 210 + 300 * i);
  box(5, fra0, 2136, 1710);
  box(6, fra0, 2135, 2010);

  // Beside the channel.
  QGroupBox* fra1 = group("水路外形状", 120, 2760, 3180, 2316);
  for (int i = 0; i < 4; ++i) Caption(fra1, 7 + i, 216 + 300 * i, 2136);
  auto* image1 = new QLabel(fra1);
  image1->setObjectName(QStringLiteral("Image1"));
  Place(image1, 165, 1455, 765, 750);
  image1->setPixmap(EmbankmentPicture(TwipsToPx(765), TwipsToPx(750)));
  w_.innerWaterCheck = check(kBoxLabels[kFBox], fra1, 1080, 1500, 1875, 228);
  for (int i = 0; i < 4; ++i) box(7 + i, fra1, 2136, 216 + 300 * i);
  box(11, fra1, 2136, 1776);

  // Unit weights.
  QGroupBox* fra3 = group("単位重量（KN/m3）", 120, 5160, 3180, 1512);
  for (int i = 0; i < 4; ++i) Caption(fra3, 12 + i, 216 + 300 * i, 2136);
  for (int i = 0; i < 4; ++i) box(12 + i, fra3, 2136, 216 + 300 * i);

  // Concrete.
  QGroupBox* fra4 = group("コンクリート条件(N/mm2)", 3360, 240, 4380, 1485);
  const int fra4Boxes[] = {16, 17, 18, 28};
  for (int i = 0; i < 4; ++i) Caption(fra4, fra4Boxes[i], 210 + 300 * i, 3330);
  for (int i = 0; i < 4; ++i) box(fra4Boxes[i], fra4, 3330, 210 + 300 * i);

  // Loads and the rest.
  QGroupBox* fra2 = group("荷重条件・その他", 3360, 1800, 4365, 3330);
  Caption(fra2, 19, 210, 1800);
  vehicleLoadFrame_ = new QLabel(fra2);
  vehicleLoadFrame_->setObjectName(QStringLiteral("lbl_s_32"));
  vehicleLoadFrame_->setFrameShape(QFrame::Box);
  Place(vehicleLoadFrame_, 2760, 210, 1440, 285);
  w_.vehicleLoadLabel = new QLabel(fra2);
  w_.vehicleLoadLabel->setObjectName(QStringLiteral("lbl_s_30"));
  w_.vehicleLoadLabel->setAttribute(Qt::WA_TranslucentBackground);
  w_.vehicleLoadLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Place(w_.vehicleLoadLabel, 2670, 270, 1455, 285);
  Caption(fra2, 20, 525, 3360);
  w_.packedSnowCheck = check(kBoxLabels[kQs1Box], fra2, 120, 825, 3615, 240);
  w_.snowCoverCheck = check(kBoxLabels[kQs2Box], fra2, 120, 1155, 3495, 240);
  w_.frostHeaveCheck = check(kBoxLabels[kPBox], fra2, 120, 1485, 3495, 240);
  w_.frostAtTwoThirdsCheck = check("天端からH*2/3の点で検討する場合も考慮", fra2, 480, 1800, 3855, 255);
  QFont small = w_.frostAtTwoThirdsCheck->font();
  small.setPointSizeF(8.25);
  w_.frostAtTwoThirdsCheck->setFont(small);
  w_.frostAtTwoThirdsCheck->setEnabled(false);
  Caption(fra2, kQaBox, 2040, 3360);
  Caption(fra2, 24, 2340, 3360);
  Caption(fra2, 26, 2640, 3360);
  box(19, fra2, 1800, 210);
  box(20, fra2, 3360, 525);
  box(21, fra2, 3360, 825);
  box(30, fra2, 3360, 1155);
  box(22, fra2, 3360, 1485);
  box(23, fra2, 3360, 2040);
  box(24, fra2, 3360, 2340);
  box(26, fra2, 3360, 2640);
  auto* strip = new QWidget(fra2);
  strip->setObjectName(QStringLiteral("fra2"));
  Place(strip, 120, 3000, 3912, 255);
  auto* formula = new QLabel(QStringLiteral("土圧公式"), strip);
  Place(formula, 30, 0, 900, 255);
  formula->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  w_.formulaOptions[0] = radio("ランキン", strip, 960, 0, 1290, 255);
  w_.formulaOptions[1] = radio("クーロン", strip, 2520, 0, 1215, 255);

  // Reinforcement.
  QGroupBox* fra5 = group("鉄筋条件", 7800, 2640, 4395, 975);
  Caption(fra5, 27, 210, 3120);
  Caption(fra5, 29, 570, 3120);
  box(27, fra5, 3120, 210, 1065);
  box(29, fra5, 3120, 570);

  // The full-channel case.
  QGroupBox* fra6 = group("ﾌﾙｰﾑの構造検討項目（満水時)", 7800, 3720, 4395, 1170);
  w_.caseOptions[0] = radio("ケースⅡ", fra6, 600, 240, 1455, 375);
  w_.caseOptions[1] = radio("ケースⅢ", fra6, 2160, 240, 1455, 375);
  w_.caseExplanation = new QLabel(fra6);
  w_.caseExplanation->setObjectName(QStringLiteral("lblCaseSetu"));
  Place(w_.caseExplanation, 120, 720, 4095, 255);
  w_.caseExplanation->setFrameShape(QFrame::Box);
  w_.caseExplanation->setAlignment(Qt::AlignCenter);
  w_.caseExplanation->setAutoFillBackground(true);
  {
    QPalette p = w_.caseExplanation->palette();
    p.setColor(QPalette::Window, kVerdictBackground);
    w_.caseExplanation->setPalette(p);
  }

  // Earth-pressure settings.
  QGroupBox* doatsu = group("主動土圧の計算設定", 3360, 5160, 8840, 1395);
  struct Row {
    const char* label;
    int y;
    int x0;
    const char* b0;
    const char* b1;
    std::array<QRadioButton*, 2>* pair;
    QLabel** labelOut;
  };
  QLabel* lblFujoQ = nullptr;
  QLabel* lblKisoK = nullptr;
  const Row rows[] = {
      {"浮上の検討での主動土圧計算の載荷重", 360, 4680, "0を適用", "盛土荷重を適用", &w_.upliftLoadOptions, &lblFujoQ},
      {"ケースⅢの際の主動土圧計算の載荷重", 720, 4680, "0を適用", "盛土荷重を適用", &w_.case3LoadOptions,
       &w_.case3LoadLabel},
      {"基礎地盤支持力の検討の土圧公式", 1080, 4080, "地下水を考慮しない", "地下水を考慮する", &w_.bearingWaterOptions,
       &lblKisoK},
  };
  for (const Row& r : rows) {
    auto* s = new QWidget(doatsu);
    Place(s, 240, r.y, 8415, 255);
    auto* l = new QLabel(QString::fromUtf8(r.label), s);
    Place(l, 0, 0, r.x0 - 60, 255);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    *r.labelOut = l;
    (*r.pair)[0] = radio(r.b0, s, r.x0, 0, 6360 - r.x0 - 60, 255);
    (*r.pair)[1] = radio(r.b1, s, 6360, 0, 8415 - 6360, 255);
  }

  // The sketch.
  auto* frame1 = new QWidget(content_);
  frame1->setObjectName(QStringLiteral("Frame1"));
  Place(frame1, 8160, 180, 3480, 1704);
  sketch_ = new SketchWidget(frame1);
  sketch_->setObjectName(QStringLiteral("pic"));
  Place(sketch_, 0, 120, 3372, 1596);

  // Calculate and the verdict lines.
  calculateButton_ = new QPushButton(QStringLiteral("計算"), content_);
  calculateButton_->setObjectName(QStringLiteral("cmd_s"));
  Place(calculateButton_, 11280, 6720, 855, 495);
  const char* titles[] = {"基礎地盤支持力の検討", "浮上に対する検討"};
  for (int i = 0; i < 2; ++i) {
    auto* cc = new QLabel(QString::fromUtf8(titles[i]), content_);
    Place(cc, 3360, 6645 + 315 * i, 2295, 255);
    cc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* c = new VerdictLabel(content_);
    c->setObjectName(QStringLiteral("lbl_c_%1").arg(i));
    Place(c, 5520, 6645 + 315 * i, 5610, 255);
    c->setFrameShape(QFrame::Box);
    c->setAlignment(Qt::AlignCenter);
    c->setAutoFillBackground(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Window, kVerdictBackground);
    p.setColor(QPalette::WindowText, Qt::black);
    c->setPalette(p);
    w_.verdictLines[i] = c;
  }

  // Radio groups and their defaults.
  std::array<std::array<QRadioButton*, 2>*, 5> pairs = {&w_.formulaOptions, &w_.caseOptions, &w_.upliftLoadOptions,
                                                        &w_.case3LoadOptions, &w_.bearingWaterOptions};
  const char* names[] = {"opt1", "opt2", "optFujoQ", "optCase3Q", "optKisoK"};
  for (int g = 0; g < 5; ++g) {
    optionGroups_[g] = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
      (*pairs[g])[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names[g])).arg(i));
      optionGroups_[g]->addButton((*pairs[g])[i], i);
    }
  }
  w_.formulaOptions[0]->setChecked(true);
  w_.caseOptions[1]->setChecked(true);
  w_.upliftLoadOptions[0]->setChecked(true);
  w_.case3LoadOptions[0]->setChecked(true);
  w_.bearingWaterOptions[0]->setChecked(true);
  ShowCaseExplanation(w_, true);
  for (auto* r : w_.formulaOptions) r->installEventFilter(this);
  for (auto* r : w_.caseOptions) r->installEventFilter(this);

  // Switched boxes start off; boxes stay above the wide check boxes.
  for (int b : {5, 6, 11, 21, 22, 30}) w_.boxes[b]->SetSwitchedOn(false);
  w_.innerWaterCheck->setObjectName(QStringLiteral("chk1"));
  w_.frostHeaveCheck->setObjectName(QStringLiteral("chk2"));
  w_.packedSnowCheck->setObjectName(QStringLiteral("chk3"));
  w_.haunchCheck->setObjectName(QStringLiteral("chk4"));
  w_.footingCheck->setObjectName(QStringLiteral("chk5"));
  w_.snowCoverCheck->setObjectName(QStringLiteral("chk6"));
  w_.frostAtTwoThirdsCheck->setObjectName(QStringLiteral("chkToujo23"));
  for (InputBox* b : w_.boxes)
    if (b) b->raise();

  // Tab order follows the Enter order.
  const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                       16, 17, 18, 28, 19, 20, 21, 30, 22, 23, 24, 26};
  QWidget* prev = nullptr;
  for (int b : order) {
    if (prev) setTabOrder(prev, w_.boxes[b]);
    prev = w_.boxes[b];
  }
  setTabOrder(prev, w_.formulaOptions[0]);
  setTabOrder(w_.formulaOptions[0], w_.boxes[27]);
  setTabOrder(w_.boxes[27], w_.boxes[29]);
  setTabOrder(w_.boxes[29], w_.caseOptions[0]);
}

void MainWindow::ConnectControls() {
  QCheckBox* checks[] = {nullptr, w_.innerWaterCheck, w_.frostHeaveCheck, w_.packedSnowCheck, w_.haunchCheck, w_.footingCheck, w_.snowCoverCheck};
  for (int n = 1; n <= 6; ++n)
    connect(checks[n], &QCheckBox::toggled, this, [this, n](bool on) { CheckToggled(n, on); });
  connect(w_.frostAtTwoThirdsCheck, &QCheckBox::toggled, this, [this] { MarkModified(); });
  for (int g = 0; g < 5; ++g) {
    connect(optionGroups_[g], &QButtonGroup::idToggled, this, [this, g](int id, bool checked) {
      if (!checked) return;
      MarkModified();
      if (g == 1) ShowCaseExplanation(w_, id == 1);
    });
  }
  connect(calculateButton_, &QPushButton::clicked, this, [this] { Calculate(); });
  // The lent focus comes back to a control that is no input box (those see
  // the return themselves). The menu bar's keyboard mode still holds it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (lender_ < 0 || !now || now->window() != this || qobject_cast<QMenuBar*>(now)) return;
    EndLentFocus();
  });
}

// ---------------------------------------------------------------------------
// Input boxes

bool MainWindow::BoxFocusReturns(int box) {
  if (lender_ < 0) return false;
  if (lender_ != box) {
    EndLentFocus();
    return false;
  }
  lender_ = -1;
  return !lenderRevisit_;
}

void MainWindow::BoxGotFocus(int box) {
  if (focusedBox_ >= 0 && focusedBox_ != box) BoxLostFocus(focusedBox_);
  focusedBox_ = box;
  if (sketch_) sketch_->HighlightSymbol(box);
}

void MainWindow::BoxLentFocus(int box) {
  // A lend that goes on (the menu bar, then its menu) keeps what it learnt.
  if (lender_ != box) {
    lender_ = box;
    lenderRevisit_ = false;
  }
  if (commands_ > 0) lenderRevisit_ = true;
}

void MainWindow::EndLentFocus() {
  const int lender = std::exchange(lender_, -1);
  if (lender >= 0 && focusedBox_ == lender) BoxLostFocus(lender);
}

void MainWindow::RevisitFocusedBox() {
  if (!isActiveWindow()) return;  // the focus is still lent: its return decides
  for (InputBox* b : w_.boxes)
    if (b && b->hasFocus()) b->Revisit();
}

void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Active again with the focus on no widget at all: nothing will come back.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && lender_ >= 0 && !focusWidget())
    EndLentFocus();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (app_.StartupFlag != -1) return;
  // Start-up ends with box 0 taking the focus as the window appears. Its
  // clearing of Modified happens here, before the user can change anything,
  // so that a later first click into a box never drops a change.
  app_.StartupFlag = 0;
  app_.State.Modified = 0;
  w_.boxes[0]->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::BoxKeyDown(int box, int keyCode) {
  if (keyCode == 8 || keyCode == 46) MarkModified();
  const bool nav = keyCode == 13 || keyCode == 38 || keyCode == 40;
  if (nav) {
    InputBox* b = w_.boxes[box];
    const QString cleaned = QString::fromStdString(CleanOnKey(box, b->text().toStdString()));
    if (cleaned != b->text()) b->setText(cleaned);
  }
  VehicleSignCheck();
  if (!nav) return false;
  FocusTarget(NextFocus(box, keyCode == 38 ? NavKey::Back : NavKey::Forward, TicksOf(ControlValues(w_))));
  return true;
}

void MainWindow::BoxKeyPress(int) {
  MarkModified();
  ClearVerdictLines();
}

void MainWindow::BoxEdited(int) {
  // Edits without a key (context-menu paste, undo) change the case as well.
  MarkModified();
  ClearVerdictLines();
}

void MainWindow::BoxChanged(int box) {
  if (box == lender_) lenderRevisit_ = true;
  if (box == 11) InnerWaterCheck();
}

void MainWindow::InnerWaterCheck() {
  InputBox* f = w_.boxes[11];
  if (f->text().isEmpty()) return;
  const double v = NumericValue(f->text().toStdString());
  if (v < 0 || v >= NumericValue(w_.boxes[1]->text().toStdString())) f->setText(QString());
}

void MainWindow::VehicleSignCheck() {
  if (NumericValue(w_.boxes[19]->text().toStdString()) < 0) {
    w_.boxes[19]->setText(QString());
    w_.vehicleLoadLabel->setText(QString());
  }
}

void MainWindow::BoxLostFocus(int box) {
  if (focusedBox_ == box) focusedBox_ = -1;
  if (inLeave_) return;
  inLeave_ = true;
  DrawSketch();
  InputBox* b = w_.boxes[box];
  const std::string text = b->text().toStdString();
  if (box == 19) {
    VehicleOutcome v = VehicleCheck(text, app_.Settings);
    b->setText(QString::fromStdString(v.boxText));
    w_.vehicleLoadLabel->setText(QString::fromStdString(v.labelText));
    if (v.refused && !vehiclePending_) {
      // Shown once the focus change in progress has finished.
      vehiclePending_ = true;
      const QString message = QString::fromStdString(v.message);
      QTimer::singleShot(0, this, [this, message] {
        Message(MsgIcon::Exclamation, Q(kVehicleCaption), message);
        vehiclePending_ = false;
        w_.boxes[19]->setFocus(Qt::OtherFocusReason);
      });
    }
  } else {
    const QString cleaned = QString::fromStdString(CleanOnLeave(box, text));
    if (cleaned != b->text()) b->setText(cleaned);
  }
  inLeave_ = false;
}

void MainWindow::FocusTarget(int target) {
  if (target == kFormulaOption) {
    (w_.formulaOptions[0]->isChecked() ? w_.formulaOptions[0] : w_.formulaOptions[1])->setFocus(Qt::OtherFocusReason);
  } else if (target == kCaseOption) {
    (w_.caseOptions[0]->isChecked() ? w_.caseOptions[0] : w_.caseOptions[1])->setFocus(Qt::OtherFocusReason);
  } else if (IsInputBox(target)) {
    w_.boxes[target]->setFocus(Qt::OtherFocusReason);
  }
}

void MainWindow::ScrollIntoView(int box) {
  QWidget* b = w_.boxes[box];
  const int pos = b->mapTo(content_, QPoint(0, 0)).y();
  QScrollBar* bar = scrollArea_->verticalScrollBar();
  if (pos + TwipsToPx(300) > bar->value() + scrollArea_->viewport()->height())
    bar->setValue(pos - TwipsToPx(372));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool formula = watched == w_.formulaOptions[0] || watched == w_.formulaOptions[1];
    const bool caseOpt = watched == w_.caseOptions[0] || watched == w_.caseOptions[1];
    if (formula || caseOpt) {
      const int key = k->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        const int target = formula ? 27 : 0;
        ScrollIntoView(target);
        w_.boxes[target]->setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (key == Qt::Key_Up) {
        (formula ? w_.formulaOptions[0] : w_.caseOptions[0])->setFocus(Qt::OtherFocusReason);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Check boxes

void MainWindow::CheckToggled(int chk, bool on) {
  static const int boxOf[] = {0, 11, 22, 21, 5, 6, 30};
  InputBox* b = w_.boxes[boxOf[chk]];
  if (on) {
    if (chk == 3 && TrimBlanks(w_.boxes[19]->text().toStdString()).empty())
      Message(MsgIcon::Exclamation, QStringLiteral("圧雪荷重"),
              QStringLiteral("自動車荷重が無い場合は、圧雪荷重は適用されません"));
    MarkModified();
    b->SetSwitchedOn(true);
    if (app_.StartupFlag != -1) b->setFocus(Qt::OtherFocusReason);
    if (chk == 2) w_.frostAtTwoThirdsCheck->setEnabled(true);
  } else {
    b->SetSwitchedOn(false);
    // Switching an input off changes what a save writes.
    MarkModified();
    if (chk == 2) w_.frostAtTwoThirdsCheck->setEnabled(false);
  }
  if (chk == 4) DrawSketch();
}

// ---------------------------------------------------------------------------
// Window <-> data

void MainWindow::CollectDesignData(DesignCase& c) { kelmu::CollectDesignData(w_, c); }

void MainWindow::ShowDesignData(const DesignCase& c) {
  kelmu::ShowDesignData(w_, c, app_.Settings);
  RevisitFocusedBox();
}

void MainWindow::SetWindowTitle(std::string_view title) { setWindowTitle(Q(title)); }

void MainWindow::ClearVerdictLines() {
  for (QLabel* l : w_.verdictLines) {
    l->setText(QString());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
  }
}

void MainWindow::ClearInputs() {
  for (InputBox* b : w_.boxes)
    if (b) b->setText(QString());
  ClearVerdictLines();
  w_.vehicleLoadLabel->setText(QString());
}

void MainWindow::DrawSketch() {
  if (sketch_) sketch_->DrawSketch(w_.haunchCheck->isChecked());
}

QPrinter& MainWindow::Printer() {
  if (!printer_)
    printer_ = MakeProgramPrinter(seams_.defaultPrinter ? seams_.defaultPrinter()
                                                        : QPrinterInfo::defaultPrinter());
  return *printer_;
}

FileSession MainWindow::Session() {
  return FileSession{app_.Case, app_.State, *this,
                     app_.BasicPath.empty() ? app_.DataFolder + "/" + std::string(kBasicFileName)
                                            : app_.BasicPath};
}

// ---------------------------------------------------------------------------
// Messages

MsgAnswer MainWindow::Message(MsgIcon icon, const QString& caption, const QString& text,
                              MsgButtons buttons) {
  return hook_.Show(this, icon, caption, text, buttons);
}

MessageAnswer MainWindow::ShowMessage(std::string_view text, std::string_view caption,
                                      MessageButtons buttons, MessageIcon icon) {
  return ToMessageAnswer(Message(ToMsgIcon(icon), Q(caption), Q(text), ToMsgButtons(buttons)));
}

void MainWindow::Beep() { hook_.Beep(); }

bool MainWindow::AnswerFileDialog(const FileDialogRequest& request, std::optional<std::string>& out) {
  return hook_.ChooseFile(request, out);
}

void MainWindow::WaitSeconds(int seconds) { hook_.Wait(seconds); }

// ---------------------------------------------------------------------------
// Calculate

void MainWindow::Calculate() {
  if (saving_) return;
  CollectDesignData(app_.Case);
  const QuickCheckResult r =
      RunQuickCheck(app_.Case, Options(), LoadCalcSettings(app_.Settings), app_.Settings);
  if (!r.Message.empty()) {
    Message(MsgIcon::Exclamation, Q(r.Caption.empty() ? kProgramTitle : r.Caption), Q(r.Message));
    return;
  }
  const VerdictLine* lines[] = {&r.Bearing, &r.Uplift};
  for (int i = 0; i < 2; ++i) {
    if (lines[i]->Beep) hook_.Beep();
    QPalette p = w_.verdictLines[i]->palette();
    p.setColor(QPalette::WindowText, lines[i]->Red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    w_.verdictLines[i]->setPalette(p);
    w_.verdictLines[i]->setText(Q(lines[i]->Caption));
  }
}

// ---------------------------------------------------------------------------
// Menus and toolbar

MainWindow::CommandRun::CommandRun(MainWindow& w) : w_(w) {
  ++w_.commands_;
  // A menu gives the focus back before its command runs.
  if (w_.lender_ >= 0)
    w_.lenderRevisit_ = true;
  else
    w_.RevisitFocusedBox();
}

void MainWindow::mnu1_Click(int index) {
  if (saving_) return;
  const CommandRun command(*this);
  FileSession s = Session();
  WorkingState& st = app_.State;
  switch (index) {
    case 0: {
      CollectDesignData(app_.Case);
      fileMenu_->setEnabled(false);
      st.CommandCode = CmdNew;
      if (PromptSaveChanges(s)) {
        ClearInputs();
        LoadDesignFile(s, s.BasicPath);
        st.CurrentFilePath.clear();
        SetWindowTitle(WindowTitle(st.TitleSuffix, "", true));
      }
      fileMenu_->setEnabled(true);
      break;
    }
    case 2:
      CollectDesignData(app_.Case);
      st.CommandCode = CmdOpen;
      if (PromptSaveChanges(s)) OpenDesignFile(s);
      break;
    case 6:
      // What is typed during the save's wait goes on into the boxes and
      // marks the case; no other command starts meanwhile.
      saving_ = true;
      CollectDesignData(app_.Case);
      st.CommandCode = CmdSave;
      SaveDesignFileInPlace(s);
      saving_ = false;
      break;
    case 8:
      CollectDesignData(app_.Case);
      st.CommandCode = CmdSaveAs;
      SaveDesignFileAs(s);
      break;
    case 10:
      CollectDesignData(app_.Case);
      st.CommandCode = CmdSaveBasic;
      SaveBasicFile(s);
      break;
    case 12: {
      FileInfoDialog dialog(app_.Case, app_.State, this);
      dialog.exec();
      break;
    }
    case 14: {
      SetBusyCursor(true);
      CollectDesignData(app_.Case);
      const CalcOptions options = Options();
      const std::string refused = CheckInputsForCalculation(app_.Case, options, app_.Settings);
      if (refused.empty()) {
        st.CommandCode = CmdSectionInput;
        const CalcSettings calc = LoadCalcSettings(app_.Settings);
        ReinforcementDialogContext ctx{app_.Case, app_.State, app_.Settings, app_.Results, options, calc};
        // The dialog turns the hourglass off when it is shown.
        if (seams_.reinforcementDialog)
          seams_.reinforcementDialog(ctx, this);
        else
          ShowReinforcementDialog(ctx, this);
        SetBusyCursor(false);
      } else {
        SetBusyCursor(false);
        Message(MsgIcon::Exclamation, Q(kProgramTitle), Q(refused));
      }
      break;
    }
    case 15: {
      OptionsDialog dialog(app_.Settings, this);
      dialog.exec();
      break;
    }
    case 17:
    case 18:
      PrintOrPreview(index);
      break;
    case 20:
      CollectDesignData(app_.Case);
      st.CommandCode = CmdPrinterSetup;
      {
        QtPrinterCheckUi ui(Printer(), this);
        ShowPrinterSetup(ui);
      }
      break;
    case 24:
      CollectDesignData(app_.Case);
      st.CommandCode = CmdExit;
      if (PromptSaveChanges(s)) {
        exitAsked_ = true;
        close();
        exitAsked_ = false;
      }
      break;
    default:
      break;
  }
}

void MainWindow::PrintOrPreview(int index) {
  WorkingState& st = app_.State;
  SetBusyCursor(true);
  st.SectionTableInvalid = 0;
  CollectDesignData(app_.Case);
  if (index == 17)
    st.CommandCode = CmdPreview;
  else
    st.CommandCode = st.CommandCode == CmdPreviewRequest ? CmdPreview : CmdPrint;
  const CalcOptions opts = Options();
  std::string refused = CheckInputsForCalculation(app_.Case, opts, app_.Settings);
  if (refused.empty()) refused = CheckArbitraryDepth(app_.Case);
  if (!refused.empty()) {
    SetBusyCursor(false);
    Message(MsgIcon::Exclamation, Q(kProgramTitle), Q(refused));
    return;
  }
  st.SectionTableInvalid = CheckSectionTable(app_.Case, st);
  bool open = false;
  if (seams_.printerCheck) {
    open = seams_.printerCheck();
  } else {
    QtPrinterCheckUi ui(Printer(), this);
    open = CheckPrinterForPrinting(ui);
  }
  if (open) {
    const CalcSettings calc = LoadCalcSettings(app_.Settings);
    // Printing to a PDF file asks for the file of each print the request
    // makes (the report, then pages printed from the preview).
    QPrinterSink sink(Printer(), [this, file = 0]() mutable -> std::optional<QString> {
      const std::optional<std::string> path = ChoosePdfPath(++file);
      if (!path) return std::nullopt;
      return QString::fromStdString(*path);
    });
    ReportRequest req{app_.ReportSections,
                      ReportData{app_.Case, app_.Settings, opts, calc, app_.Results, app_.Report},
                      st, sink};
    // The dialog turns the hourglass off when it is shown.
    if (seams_.printRangeDialog)
      seams_.printRangeDialog(req, this);
    else
      ShowPrintRangeDialog(req, this);
    // The report's windows have closed: the keys are the window's again (a
    // window manager need not give the activation back by itself).
    activateWindow();
    raise();
  }
  SetBusyCursor(false);
  // The depth the section-table check set aside for this run comes back.
  if (app_.Case.ArbitraryDepth == 0) app_.Case.ArbitraryDepth = st.ArbitraryDepthStash;
}

void MainWindow::mnu2_Click(int index) {
  if (saving_) return;
  const CommandRun command(*this);
  const QString programFolder = QCoreApplication::applicationDirPath();
  QtDesktopOpener desktop;
  switch (index) {
    case 0:
      OpenHelpFile(desktop, programFolder);
      break;
    case 4:
      OpenHomePage(desktop, programFolder);
      break;
    case 8:
      app_.State.CommandCode = CmdVersion;
      {
        VersionDialog dialog(app_.Settings, desktop, this);
        dialog.exec();
      }
      break;
    default:
      break;
  }
}

void MainWindow::tb_ButtonClick(const QString& key) {
  if (saving_) return;
  if (key == QLatin1String("New")) {
    mnu1_Click(0);
  } else if (key == QLatin1String("Open")) {
    mnu1_Click(2);
  } else if (key == QLatin1String("Save")) {
    if (FileAction(6)->isEnabled()) mnu1_Click(6);
  } else if (key == QLatin1String("Print") || key == QLatin1String("Preview")) {
    if (FileAction(18)->isEnabled()) {
      SetBusyCursor(true);
      app_.State.CommandCode = key == QLatin1String("Print") ? CmdPrint : CmdPreviewRequest;
      mnu1_Click(18);
    }
  } else if (key == QLatin1String("Danmen")) {
    mnu1_Click(14);
  }
}

// ---------------------------------------------------------------------------
// Placement and closing

void MainWindow::ApplyPlacement(int heightTw, int widthTw, int topTw, int leftTw) {
  // A monitor since removed, or a size edited by hand, must not keep the
  // window out of sight at every start.
  const QRect placed = PlacementOnScreen(
      QRect(leftTw / 15, topTw / 15, std::max(1, widthTw / 15), std::max(1, heightTw / 15)),
      AvailableScreenAreas());
  resize(placed.size());
  move(placed.topLeft());
  RememberNormalPlacement();
}

void MainWindow::RememberNormalPlacement() {
  app_.NormalHeight = height() * 15;
  app_.NormalWidth = width() * 15;
  app_.NormalTop = y() * 15;
  app_.NormalLeft = x() * 15;
}

void MainWindow::ApplyWindowState(const std::string& state) {
  if (state == "1")
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  else if (state == "2")
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (width() == 0 && height() == 0) return;
  if (isMinimized() || isMaximized()) return;
  RememberNormalPlacement();
}

void MainWindow::WritePlacement() {
  // Held settings (a settings file too large to read) take the writes instead
  // of the file.
  SettingsValues& settings = app_.Settings;
  const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  WriteSetting(settings, "FORM", "WINDOWSTATE", NumberText(state));
  WriteSetting(settings, "FORM", "HEIGHT", NumberText(app_.NormalHeight));
  WriteSetting(settings, "FORM", "WIDTH", NumberText(app_.NormalWidth));
  if (state == 0) {
    WriteSetting(settings, "FORM", "TOP", NumberText(y() * 15));
    WriteSetting(settings, "FORM", "LEFT", NumberText(x() * 15));
  } else {
    if (state == 1) {
      const QRect normal = normalGeometry();
      if (normal.isValid()) {
        app_.NormalTop = normal.y() * 15;
        app_.NormalLeft = normal.x() * 15;
      }
    }
    WriteSetting(settings, "FORM", "TOP", NumberText(app_.NormalTop));
    WriteSetting(settings, "FORM", "LEFT", NumberText(app_.NormalLeft));
  }
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // The save in progress (its wait lets events through) finishes first.
  if (saving_) {
    e->ignore();
    return;
  }
  if (!exitAsked_) {
    CollectDesignData(app_.Case);
    FileSession s = Session();
    if (!PromptSaveChanges(s)) {
      e->ignore();
      return;
    }
  }
  WritePlacement();
  e->accept();
}

}  // namespace kelmu
