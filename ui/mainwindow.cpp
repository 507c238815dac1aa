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
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "design/checks.h"
#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/numtext.h"
#include "design/quickcheck.h"
#include "design/settings_file.h"
#include "design/settings_values.h"
#include "design/window_values.h"
#include "printing/print_request.h"
#include "printing/printer_sink.h"
#include "printing/toolbar_icons.h"
#include "printing/window_helpers.h"
#include "ui/boxrules.h"
#include "ui/desktop.h"
#include "ui/dialog_focus.h"
#include "ui/file_info_dialog.h"
#include "ui/input_layout.h"
#include "ui/options_dialog.h"
#include "ui/printercheck.h"
#include "ui/qtext.h"
#include "ui/reinforcement_dialog.h"
#include "ui/sketch.h"
#include "ui/startup.h"
#include "ui/version_dialog.h"

namespace kelmu {

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

const QColor kVerdictBackground(0xE0, 0xE0, 0xE0);

void Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(TwipsToPx(x), TwipsToPx(y), TwipsToPx(width), TwipsToPx(height));
}

QRadioButton* Radio(const char* text, QWidget* parent, int x, int y, int width, int height) {
  auto* r = new QRadioButton(QString::fromUtf8(text), parent);
  Place(r, x, y, width, height);
  return r;
}

// The label of a box at its left: the check box that switches it, or its
// caption, vertically centred on it.
void AddLabel(const BoxPlace& place, QWidget* frame, InputControls& w) {
  const QString text = QString::fromUtf8(kBoxLabels[place.box]);
  if (const CheckPlace* s = SwitchOf(place.box)) {
    auto* c = new QCheckBox(text, frame);
    Place(c, s->x, s->y, s->width, s->height);
    c->setObjectName(QLatin1String(s->name));
    w.*(s->check) = c;
    return;
  }
  auto* l = new QLabel(text, frame);
  Place(l, 120, place.y, place.x - 120 - 30, 300);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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

void AddEmbankmentPicture(QWidget* frame, InputControls&) {
  auto* picture = new QLabel(frame);
  picture->setObjectName(QStringLiteral("embankmentPicture"));
  Place(picture, 165, 1455, 765, 750);
  picture->setPixmap(EmbankmentPicture(TwipsToPx(765), TwipsToPx(750)));
}

// The vehicle class's surcharge, in a box of its own right of the class.
void AddVehicleLoadLabel(QWidget* frame, InputControls& w) {
  auto* box = new QLabel(frame);
  box->setObjectName(QStringLiteral("vehicleLoadFrame"));
  box->setFrameShape(QFrame::Box);
  Place(box, 2760, 210, 1440, 285);
  w.vehicleLoadLabel = new QLabel(frame);
  w.vehicleLoadLabel->setObjectName(QStringLiteral("vehicleLoadLabel"));
  w.vehicleLoadLabel->setAttribute(Qt::WA_TranslucentBackground);
  w.vehicleLoadLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Place(w.vehicleLoadLabel, 2670, 270, 1455, 285);
}

// Frost heave's second check point, usable while frost heave is ticked.
void AddFrostAtTwoThirdsCheck(QWidget* frame, InputControls& w) {
  auto* c = new QCheckBox(QStringLiteral("天端からH*2/3の点で検討する場合も考慮"), frame);
  Place(c, 480, 1800, 3855, 255);
  c->setObjectName(QStringLiteral("frostAtTwoThirdsCheck"));
  QFont small = c->font();
  small.setPointSizeF(8.25);
  c->setFont(small);
  c->setEnabled(false);
  w.frostAtTwoThirdsCheck = c;
}

void AddFormulaOptions(QWidget* frame, InputControls& w) {
  auto* strip = new QWidget(frame);
  strip->setObjectName(QStringLiteral("formulaStrip"));
  Place(strip, 120, 3000, 3912, 255);
  auto* formula = new QLabel(QStringLiteral("土圧公式"), strip);
  Place(formula, 30, 0, 900, 255);
  formula->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  w.formulaOptions[0] = Radio("ランキン", strip, 960, 0, 1290, 255);
  w.formulaOptions[1] = Radio("クーロン", strip, 2520, 0, 1215, 255);
}

void AddCaseOptions(QWidget* frame, InputControls& w) {
  w.caseOptions[0] = Radio("ケースⅡ", frame, 600, 240, 1455, 375);
  w.caseOptions[1] = Radio("ケースⅢ", frame, 2160, 240, 1455, 375);
  QLabel* l = w.caseExplanation = new QLabel(frame);
  l->setObjectName(QStringLiteral("caseExplanation"));
  Place(l, 120, 720, 4095, 255);
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, kVerdictBackground);
  l->setPalette(p);
}

void AddEarthPressureRows(QWidget* frame, InputControls& w) {
  struct Row {
    const char* label;
    int y;
    int x0;  // of the first option
    const char* first;
    const char* second;
    std::array<QRadioButton*, 2> InputControls::*options;
    QLabel* InputControls::*labelOut;  // null: nothing changes the label
  };
  const Row rows[] = {
      {"浮上の検討での主動土圧計算の載荷重", 360, 4680, "0を適用", "盛土荷重を適用", &InputControls::upliftLoadOptions,
       nullptr},
      {"ケースⅢの際の主動土圧計算の載荷重", 720, 4680, "0を適用", "盛土荷重を適用", &InputControls::case3LoadOptions,
       &InputControls::case3LoadLabel},
      {"基礎地盤支持力の検討の土圧公式", 1080, 4080, "地下水を考慮しない", "地下水を考慮する",
       &InputControls::bearingWaterOptions, nullptr},
  };
  for (const Row& r : rows) {
    auto* s = new QWidget(frame);
    Place(s, 240, r.y, 8415, 255);
    auto* l = new QLabel(QString::fromUtf8(r.label), s);
    Place(l, 0, 0, r.x0 - 60, 255);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (r.labelOut) w.*r.labelOut = l;
    (w.*r.options)[0] = Radio(r.first, s, r.x0, 0, 6360 - r.x0 - 60, 255);
    (w.*r.options)[1] = Radio(r.second, s, 6360, 0, 8415 - 6360, 255);
  }
}

// What a frame holds besides its boxes and their labels, each made just
// before the label of a box or after the boxes.
constexpr int kAfterBoxes = -1;
struct FrameExtra {
  InputFrame frame;
  int beforeLabelOf;
  void (*add)(QWidget* frame, InputControls& w);
};
constexpr FrameExtra kFrameExtras[] = {
    {InputFrame::Surroundings, kFBox, AddEmbankmentPicture},
    {InputFrame::Loads, 20, AddVehicleLoadLabel},
    {InputFrame::Loads, kQaBox, AddFrostAtTwoThirdsCheck},
    {InputFrame::Loads, kAfterBoxes, AddFormulaOptions},
    {InputFrame::FullChannel, kAfterBoxes, AddCaseOptions},
    {InputFrame::EarthPressure, kAfterBoxes, AddEarthPressureRows},
};

void AddExtras(InputFrame frame, int beforeLabelOf, QWidget* parent, InputControls& w) {
  for (const FrameExtra& e : kFrameExtras)
    if (e.frame == frame && e.beforeLabelOf == beforeLabelOf) e.add(parent, w);
}

// The sketch in its frame, top right.
SketchWidget* AddSketch(QWidget* content) {
  auto* frame = new QWidget(content);
  frame->setObjectName(QStringLiteral("sketchFrame"));
  Place(frame, 8160, 180, 3480, 1704);
  auto* sketch = new SketchWidget(frame);
  sketch->setObjectName(QStringLiteral("sketch"));
  Place(sketch, 0, 120, 3372, 1596);
  return sketch;
}

// The Calculate button and the verdict lines with their titles, under the
// frames.
QPushButton* AddCalculateAndVerdicts(QWidget* content, InputControls& w) {
  auto* calculate = new QPushButton(QStringLiteral("計算"), content);
  calculate->setObjectName(QStringLiteral("calculateButton"));
  Place(calculate, 11280, 6720, 855, 495);
  const char* titles[] = {"基礎地盤支持力の検討", "浮上に対する検討"};
  for (int i = 0; i < 2; ++i) {
    auto* title = new QLabel(QString::fromUtf8(titles[i]), content);
    Place(title, 3360, 6645 + 315 * i, 2295, 255);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* c = new VerdictLabel(content);
    c->setObjectName(QStringLiteral("verdictLines_%1").arg(i));
    Place(c, 5520, 6645 + 315 * i, 5610, 255);
    c->setFrameShape(QFrame::Box);
    c->setAlignment(Qt::AlignCenter);
    c->setAutoFillBackground(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Window, kVerdictBackground);
    p.setColor(QPalette::WindowText, Qt::black);
    c->setPalette(p);
    w.verdictLines[i] = c;
  }
  return calculate;
}

// The option pairs as button groups (ids 0 and 1), each with the choice the
// window starts with.
struct OptionPair {
  std::array<QRadioButton*, 2> InputControls::*options;
  const char* name;
  int WindowValues::*item;
};
constexpr OptionPair kOptionPairs[] = {
    {&InputControls::formulaOptions, "formulaOptions", &WindowValues::opt1},
    {&InputControls::caseOptions, "caseOptions", &WindowValues::opt2},
    {&InputControls::upliftLoadOptions, "upliftLoadOptions", &WindowValues::optFujoQ},
    {&InputControls::case3LoadOptions, "case3LoadOptions", &WindowValues::optCase3Q},
    {&InputControls::bearingWaterOptions, "bearingWaterOptions", &WindowValues::optKisoK},
};
constexpr int kCaseGroup = 1;

std::array<QButtonGroup*, 5> GroupOptions(InputControls& w, QObject* owner) {
  std::array<QButtonGroup*, 5> groups{};
  const WindowValues startup;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const OptionPair& pair = kOptionPairs[g];
    groups[g] = new QButtonGroup(owner);
    for (int i = 0; i < 2; ++i) {
      QRadioButton* r = (w.*pair.options)[i];
      r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(pair.name)).arg(i));
      groups[g]->addButton(r, i);
    }
    (w.*pair.options)[startup.*pair.item != 0 ? 1 : 0]->setChecked(true);
  }
  return groups;
}

// Tab follows the Enter order.
void SetTabOrder(const InputControls& w) {
  const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                       16, 17, 18, 28, 19, 20, 21, 30, 22, 23, 24, 26};
  QWidget* prev = nullptr;
  for (int b : order) {
    if (prev) QWidget::setTabOrder(prev, w.boxes[b]);
    prev = w.boxes[b];
  }
  QWidget::setTabOrder(prev, w.formulaOptions[0]);
  QWidget::setTabOrder(w.formulaOptions[0], w.boxes[27]);
  QWidget::setTabOrder(w.boxes[27], w.boxes[29]);
  QWidget::setTabOrder(w.boxes[29], w.caseOptions[0]);
}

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
  dialogFocus_ = std::make_unique<DialogFocus>(*this);
  resize(TwipsToPx(12345), TwipsToPx(8115));
}

MainWindow::~MainWindow() {
  // Qt's own teardown, after this part of the window is gone, closes the
  // window and moves the focus: nothing may call back into it then.
  dialogFocus_.reset();
  disconnect(qApp, nullptr, this, nullptr);
  for (InputBox* b : w_.boxes)
    if (b) b->Detach();
}

namespace {

// A menu without icons and without room for them: its items share their
// actions, icons included, with the toolbar's buttons.
class MenuWithoutIcons : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenu::initStyleOption(option, action);
    option->icon = QIcon();
    option->maxIconWidth = 0;
  }
};

}  // namespace

QAction* MainWindow::Action(Command command) const { return actions_.at(command); }

void MainWindow::BuildMenus() {
  fileMenu_ = new MenuWithoutIcons(QStringLiteral("ﾌｧｲﾙ(&F)"), menuBar());
  menuBar()->addMenu(fileMenu_);
  QMenu* help = new MenuWithoutIcons(QStringLiteral("ﾍﾙﾌﾟ(&H)"), menuBar());
  menuBar()->addMenu(help);
  struct Item {
    QMenu* menu;
    bool separatorBefore;
    Command command;
    const char* caption;
    QKeySequence key;
    void (MainWindow::*run)();
  };
  const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
  QMenu* const file = fileMenu_;
  const Item items[] = {
      {file, false, Command::New, "新規作成(&N)", {}, &MainWindow::NewCase},
      {file, false, Command::Open, "開く(&O)...", ctrl(Qt::Key_O), &MainWindow::OpenFile},
      {file, true, Command::Save, "上書き保存(&S)", ctrl(Qt::Key_S), &MainWindow::SaveFile},
      {file, false, Command::SaveAs, "名前を付けて保存(&A)...", ctrl(Qt::Key_A), &MainWindow::SaveFileAs},
      {file, false, Command::SaveBasic, "基本ﾌｧｲﾙに保存(&B)", {}, &MainWindow::SaveToBasicFile},
      {file, true, Command::FileInfo, "ﾌｧｲﾙ情報(&I)...", {}, &MainWindow::ShowFileInfo},
      {file, true, Command::ReinforcementInput, "断面計算の入力(&D)...", ctrl(Qt::Key_D),
       &MainWindow::EditReinforcement},
      {file, false, Command::Options, "ｵﾌﾟｼｮﾝ", {}, &MainWindow::ShowOptions},
      {file, true, Command::Preview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)...", {}, &MainWindow::Preview},
      {file, false, Command::Print, "印刷(&P)...", ctrl(Qt::Key_P), &MainWindow::Print},
      {file, false, Command::PrinterSetup, "プリンタの設定(&R)...", {}, &MainWindow::SetUpPrinter},
      {file, true, Command::Exit, "ケルマの終了(&X)", {}, &MainWindow::Exit},
      {help, false, Command::HelpTopics, "ﾄﾋﾟｯｸの検索(&H)...", QKeySequence(Qt::Key_F1), &MainWindow::ShowHelpTopics},
      {help, true, Command::HomePage, "ﾏｰﾍﾞｸｽ ﾎｰﾑﾍﾟｰｼﾞ(&W)...", {}, &MainWindow::ShowHomePage},
      {help, true, Command::Version, "ﾊﾞｰｼﾞｮﾝ情報(&A)...", {}, &MainWindow::ShowVersion},
  };
  for (const Item& it : items) {
    if (it.separatorBefore) it.menu->addSeparator();
    // Parented to the window, where a box looks for the menu's keys.
    auto* a = new QAction(QString::fromUtf8(it.caption), this);
    a->setShortcut(it.key);
    it.menu->addAction(a);
    connect(a, &QAction::triggered, this,
            [this, command = it.command, run = it.run] { RunCommand(command, [this, run] { (this->*run)(); }); });
    actions_[it.command] = a;
  }
}

void MainWindow::BuildToolbar() {
  toolBar_ = addToolBar(QStringLiteral("tb"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setFixedHeight(TwipsToPx(372) + 4);
  // A dark line between the menu bar and the buttons.
  toolBar_->setStyleSheet(QStringLiteral("QToolBar#toolBar { border: none; border-top: 1px solid #404040; }"));
  struct Button {
    Command command;
    const char* key;
    const char* text;
    const char* tip;
    QStyle::StandardPixmap icon;
  };
  const Button buttons[] = {
      {Command::New, "New", "新規", "新規作成", QStyle::SP_FileIcon},
      {Command::Open, "Open", "開く", "開く", QStyle::SP_DirOpenIcon},
      {Command::Save, "Save", "保存", "保存", QStyle::SP_DialogSaveButton},
      {Command::Print, "Print", "印刷", "印刷", QStyle::SP_CustomBase},
      {Command::Preview, "Preview", "ﾌﾟﾚﾋﾞｭｰ", "印刷ﾌﾟﾚﾋﾞｭｰ", QStyle::SP_FileDialogContentsView},
      {Command::ReinforcementInput, "Danmen", "断面", "断面計算の入力", QStyle::SP_FileDialogDetailedView},
  };
  // The menu item's own action: a button shows its icon text.
  for (const Button& b : buttons) {
    QAction* a = Action(b.command);
    a->setIconText(QString::fromUtf8(b.text));
    a->setToolTip(QString::fromUtf8(b.tip));
    a->setIcon(b.icon == QStyle::SP_CustomBase ? PrintIcon() : style()->standardIcon(b.icon));
    a->setObjectName(QString::fromUtf8(b.key));
    toolBar_->addAction(a);
  }
}

void MainWindow::BuildInputWindow() {
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName(QStringLiteral("scrollArea"));
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(false);
  content_ = new QWidget;
  // The virtual area: the Calculate button plus a margin.
  content_->setFixedSize(TwipsToPx(11280 + 855 + 200), TwipsToPx(6720 + 550));
  scrollArea_->setWidget(content_);
  // Frame captions sit on the frame line, as the layout expects.
  content_->setStyleSheet(QStringLiteral(
      "QWidget { font-family: \"ＭＳ ゴシック\"; font-size: 9.75pt; }"
      "#frostAtTwoThirdsCheck { font-size: 8.25pt; }"
      "QGroupBox { border: 1px solid #a0a0a0; margin-top: 7px; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 6px; padding: 0px 2px; background-color: palette(window); }"));
  setCentralWidget(scrollArea_);

  for (const FramePlace& f : kInputFrames) {
    auto* frame = new QGroupBox(QString::fromUtf8(f.title), content_);
    Place(frame, f.x, f.y, f.width, f.height);
    for (const BoxPlace& p : kBoxPlaces) {
      if (p.frame != f.frame) continue;
      AddExtras(f.frame, p.box, frame, w_);
      AddLabel(p, frame, w_);
    }
    for (const BoxPlace& p : kBoxPlaces) {
      if (p.frame != f.frame) continue;
      auto* b = new InputBox(p.box, *this, frame);
      Place(b, p.x, p.y, p.width, 300);
      if (SwitchOf(p.box)) b->SetSwitchedOn(false);  // until its check box is ticked
      w_.boxes[p.box] = b;
    }
    AddExtras(f.frame, kAfterBoxes, frame, w_);
  }
  sketch_ = AddSketch(content_);
  calculateButton_ = AddCalculateAndVerdicts(content_, w_);

  optionGroups_ = GroupOptions(w_, this);
  ShowCaseExplanation(w_, true);
  for (auto* r : w_.formulaOptions) r->installEventFilter(this);
  for (auto* r : w_.caseOptions) r->installEventFilter(this);
  // Boxes stay above the wide check boxes.
  for (InputBox* b : w_.boxes)
    if (b) b->raise();
  SetTabOrder(w_);
}

void MainWindow::ConnectControls() {
  for (const CheckPlace& c : kSwitchChecks)
    connect(w_.*c.check, &QCheckBox::toggled, this, [this, box = c.box](bool on) { CheckToggled(box, on); });
  connect(w_.frostAtTwoThirdsCheck, &QCheckBox::toggled, this, [this] { MarkModified(); });
  for (int g = 0; g < 5; ++g) {
    connect(optionGroups_[g], &QButtonGroup::idToggled, this, [this, g](int id, bool checked) {
      if (!checked) return;
      MarkModified();
      if (g == kCaseGroup) ShowCaseExplanation(w_, id == 1);
    });
  }
  connect(calculateButton_, &QPushButton::clicked, this, [this] { RunCommand(WindowCommand::Calculate, [this] { Calculate(); }); });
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
  // The focus really leaves for a window of the program; a menu, or another
  // program's window, only borrows it.
  if (QApplication::activeModalWidget()) lenderRevisit_ = true;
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
  if (e->type() == QEvent::WindowStateChange) {
    if (e->spontaneous() && (windowState() & kNotNormal)) placement_.StateTold();
    // A window manager may have restored the window before it says so.
    if (!(windowState() & kNotNormal)) placement_.Seen(WhereNow());
  }
  // Active again with the focus on no widget at all: nothing will come back.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && lender_ >= 0 && !focusWidget())
    EndLentFocus();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!exposed_ && windowHandle()) windowHandle()->installEventFilter(this);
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
        Message(MessageIcon::Exclamation, Q(kVehicleCaption), message);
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
  if (event->type() == QEvent::Expose && watched == windowHandle() && !exposed_ &&
      windowHandle()->isExposed()) {
    exposed_ = true;
    windowHandle()->removeEventFilter(this);
    FitOnceFramed();
    MaximiseOncePlaced();
  }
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

void MainWindow::CheckToggled(int box, bool on) {
  InputBox* b = w_.boxes[box];
  if (on) {
    if (box == kQs1Box && TrimBlanks(w_.boxes[19]->text().toStdString()).empty())
      Message(MessageIcon::Exclamation, QStringLiteral("圧雪荷重"),
              QStringLiteral("自動車荷重が無い場合は、圧雪荷重は適用されません"));
    MarkModified();
    b->SetSwitchedOn(true);
    if (app_.StartupFlag != -1) b->setFocus(Qt::OtherFocusReason);
  } else {
    b->SetSwitchedOn(false);
    // Switching an input off changes what a save writes.
    MarkModified();
  }
  if (box == kPBox) w_.frostAtTwoThirdsCheck->setEnabled(on);
  if (box == kT4Box) DrawSketch();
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
  return FileSession{app_.Case, app_.State, *this, app_.BasicPath};
}

// ---------------------------------------------------------------------------
// Messages

MessageAnswer MainWindow::Message(MessageIcon icon, const QString& caption, const QString& text,
                                  MessageButtons buttons) {
  return hook_.Show(this, icon, caption, text, buttons);
}

MessageAnswer MainWindow::ShowMessage(std::string_view text, std::string_view caption,
                                      MessageButtons buttons, MessageIcon icon) {
  // A box over the hourglass would leave the user unable to tell it waits.
  const ArrowWhileAsking arrow;
  return Message(icon, Q(caption), Q(text), buttons);
}

void MainWindow::Beep() { hook_.Beep(); }

bool MainWindow::AnswerFileDialog(const FileDialogRequest& request, std::optional<std::string>& out) {
  return hook_.ChooseFile(request, out);
}

void MainWindow::WaitSeconds(int seconds) {
  // Only a save waits here, whichever command or prompt saves. What is typed
  // meanwhile goes on into the boxes and marks the case again; a command
  // asked for meanwhile waits for the command that saves (RunCommand).
  const bool outer = std::exchange(saveWaiting_, true);
  hook_.Wait(seconds);
  saveWaiting_ = outer;
}

void MainWindow::RunCommand(CommandKind kind, std::function<void()> command) {
  // Started inside the wait, it would run in the middle of the save. Asked
  // for again meanwhile (a click that seemed to do nothing), it runs once.
  if (saveWaiting_) {
    const bool held = std::any_of(heldCommands_.begin(), heldCommands_.end(),
                                  [&kind](const HeldCommand& h) { return h.kind == kind; });
    if (!held) heldCommands_.push_back({kind, std::move(command)});
    return;
  }
  ++commandsRunning_;
  command();
  --commandsRunning_;
  // What was asked for during a save's wait, in its order, once the command
  // that saved is over; a command held meanwhile joins the end.
  while (commandsRunning_ == 0 && !heldCommands_.empty()) {
    const std::function<void()> next = std::move(heldCommands_.front().run);
    heldCommands_.pop_front();
    ++commandsRunning_;
    next();
    --commandsRunning_;
  }
}

// ---------------------------------------------------------------------------
// Calculate

void MainWindow::Calculate() {
  CollectDesignData(app_.Case);
  const QuickCheckResult r =
      RunQuickCheck(app_.Case, Options(), LoadCalcSettings(app_.Settings), app_.Settings);
  if (!r.Message.empty()) {
    Message(MessageIcon::Exclamation, Q(r.Caption.empty() ? kProgramTitle : r.Caption), Q(r.Message));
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

void MainWindow::NewCase() {
  FileSession s = Session();
  WorkingState& st = app_.State;
  CollectDesignData(app_.Case);
  fileMenu_->setEnabled(false);
  if (PromptSaveChanges(s)) {
    ClearInputs();
    LoadDesignFile(s, s.BasicPath, PathUse::LeavesCurrent);
    st.CurrentFilePath.clear();
    SetWindowTitle(WindowTitle(st.TitleSuffix, "", true));
  }
  fileMenu_->setEnabled(true);
}

void MainWindow::OpenFile() {
  FileSession s = Session();
  CollectDesignData(app_.Case);
  if (PromptSaveChanges(s)) OpenDesignFile(s);
}

void MainWindow::SaveFile() {
  FileSession s = Session();
  CollectDesignData(app_.Case);
  SaveDesignFileInPlace(s);
}

void MainWindow::SaveFileAs() {
  FileSession s = Session();
  CollectDesignData(app_.Case);
  SaveDesignFileAs(s);
}

void MainWindow::SaveToBasicFile() {
  FileSession s = Session();
  CollectDesignData(app_.Case);
  SaveBasicFile(s);
}

void MainWindow::ShowFileInfo() {
  FileInfoDialog dialog(app_.Case, app_.State, this);
  dialog.exec();
}

void MainWindow::EditReinforcement() {
  SetBusyCursor(true);
  CollectDesignData(app_.Case);
  const CalcOptions options = Options();
  const std::string refused = CheckInputsForCalculation(app_.Case, options, app_.Settings);
  if (!refused.empty()) {
    SetBusyCursor(false);
    Message(MessageIcon::Exclamation, Q(kProgramTitle), Q(refused));
    return;
  }
  const CalcSettings calc = LoadCalcSettings(app_.Settings);
  ReinforcementDialogContext ctx{app_.Case, app_.Settings, options, calc, app_.Results, app_.State};
  // The dialog turns the hourglass off when it is shown.
  if (seams_.reinforcementDialog)
    seams_.reinforcementDialog(ctx, this);
  else
    ShowReinforcementDialog(ctx, this);
  SetBusyCursor(false);
}

void MainWindow::ShowOptions() {
  OptionsDialog dialog(app_.Settings, this);
  dialog.exec();
}

void MainWindow::SetUpPrinter() {
  CollectDesignData(app_.Case);
  QtPrinterCheckUi ui(Printer(), this, this);
  ShowPrinterSetup(ui);
}

void MainWindow::Exit() {
  FileSession s = Session();
  CollectDesignData(app_.Case);
  if (PromptSaveChanges(s)) {
    exitAsked_ = true;
    close();
    exitAsked_ = false;
  }
}

void MainWindow::RequestReport(bool preview) {
  WorkingState& st = app_.State;
  SetBusyCursor(true);
  st.SectionTableInvalid = 0;
  CollectDesignData(app_.Case);
  const CalcOptions opts = Options();
  std::string refused = CheckInputsForCalculation(app_.Case, opts, app_.Settings);
  if (refused.empty()) refused = CheckArbitraryDepth(app_.Case);
  if (!refused.empty()) {
    SetBusyCursor(false);
    Message(MessageIcon::Exclamation, Q(kProgramTitle), Q(refused));
    return;
  }
  st.SectionTableInvalid = CheckSectionTable(app_.Case, st);
  bool open = false;
  if (seams_.printerCheck) {
    open = seams_.printerCheck();
  } else {
    QtPrinterCheckUi ui(Printer(), this, this);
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
    req.Preview = preview;
    // The dialog turns the hourglass off when it is shown.
    if (seams_.printRangeDialog)
      seams_.printRangeDialog(req, this);
    else
      ShowPrintRangeDialog(req, this);
  }
  SetBusyCursor(false);
  // The depth the section-table check set aside for this run comes back.
  if (app_.Case.ArbitraryDepth == 0) app_.Case.ArbitraryDepth = st.ArbitraryDepthStash;
}

void MainWindow::ShowHelpTopics() {
  QtDesktopOpener desktop;
  OpenHelpFile(desktop, QCoreApplication::applicationDirPath());
}

void MainWindow::ShowHomePage() {
  QtDesktopOpener desktop;
  OpenHomePage(desktop, QCoreApplication::applicationDirPath());
}

void MainWindow::ShowVersion() {
  QtDesktopOpener desktop;
  VersionDialog dialog(app_.Settings, desktop, this);
  dialog.exec();
}

// ---------------------------------------------------------------------------
// Placement and closing

void MainWindow::ApplyPlacement(int heightTw, int widthTw, int topTw, int leftTw) {
  resize(std::max(1, widthTw / 15), std::max(1, heightTw / 15));
  move(leftTw / 15, topTw / 15);
  // A monitor since removed, or a size edited by hand, must not keep the
  // window out of sight at every start.
  FitOnScreen();
  fitWhenFramed_ = true;
  placement_.Reset(WhereNow());
}

WindowPlace MainWindow::WhereNow() const { return WindowPlace{frameGeometry(), geometry()}; }

QMargins MainWindow::FrameMargins() const { return WhereNow().Edges(); }

void MainWindow::FitOnScreen() {
  const QRect now(pos(), size());
  const QRect placed = FramedPlacementOnScreen(now, FrameMargins(), AvailableScreenAreas());
  if (placed == now) return;
  resize(placed.size());
  move(placed.topLeft());
}

void MainWindow::FitOnceFramed() {
  // The window manager tells the frame only once it has framed the window.
  if (fitWhenFramed_ && !FrameMargins().isNull() && !isMaximized() && !isMinimized()) {
    fitWhenFramed_ = false;
    FitOnScreen();
  }
}

void MainWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  FitOnceFramed();
  if (!(windowState() & kNotNormal)) placement_.Seen(WhereNow());
  MaximiseOncePlaced();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FitOnceFramed();
  if (width() == 0 && height() == 0) return;
  if (windowState() & kNotNormal) return;
  placement_.Seen(WhereNow());
}

void MainWindow::ApplyWindowState(const std::string& state) {
  maximiseWhenShown_ = false;
  if (state == "1") {
    setWindowState(windowState() & ~kNotNormal);
  } else if (state == "2") {
    // Shown maximised at once, the window would leave the window manager
    // nothing to restore it to but the screen.
    if (exposed_)
      setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
      maximiseWhenShown_ = true;
  }
}

void MainWindow::MaximiseOncePlaced() {
  // Maximised before the window manager has framed the window at its place,
  // it would be restored to wherever it stood then (fluxbox: the screen's
  // corner).
  if (!maximiseWhenShown_ || !exposed_ || fitWhenFramed_) return;
  if (pos() != placement_.Normal(WhereNow(), false).topLeft()) return;
  maximiseWhenShown_ = false;
  QTimer::singleShot(0, this, [this] {
    placement_.MaximiseAsked();
    setWindowState(windowState() | Qt::WindowMaximized);
  });
}

void MainWindow::WritePlacement() {
  // Settings in memory (a settings file too large to read) take the writes
  // instead of the file.
  SettingsValues& settings = app_.Settings;
  const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  const bool enlarged = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  // A window maximised in one direction only is normal for Qt, and is
  // stored so, at its normal placement.
  const bool standsNormal = state == 0 && !enlarged && !placement_.IsHeld();
  const QRect normal = standsNormal ? QRect(pos(), size()) : placement_.Normal(WhereNow(), enlarged);
  WriteSetting(settings, "FORM", "WINDOWSTATE", NumberText(state));
  WriteSetting(settings, "FORM", "HEIGHT", NumberText(normal.height() * 15));
  WriteSetting(settings, "FORM", "WIDTH", NumberText(normal.width() * 15));
  WriteSetting(settings, "FORM", "TOP", NumberText(normal.y() * 15));
  WriteSetting(settings, "FORM", "LEFT", NumberText(normal.x() * 15));
}

void MainWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  // A close asked for during a save's wait asks about the changes after it.
  if (saveWaiting_) {
    RunCommand(WindowCommand::Close, [this] { close(); });
    return;
  }
  RunCommand(WindowCommand::Close, [this, e] {
    if (!exitAsked_) {
      CollectDesignData(app_.Case);
      FileSession s = Session();
      if (!PromptSaveChanges(s)) return;
    }
    WritePlacement();
    e->accept();
    // The program ends: nothing held is left to run.
    heldCommands_.clear();
  });
}

}  // namespace kelmu
