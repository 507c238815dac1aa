// The window under a real window manager: the keys are typed through the X
// server (xdotool), so a key lands wherever the window manager has put the
// focus, as the user's keys do, and the window is maximised, restored,
// minimised and closed by the window manager (wmctrl), as by its title bar.
// Run by under_window_manager.sh.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QTextCursor>
#include <QWindow>
#include <gtest/gtest.h>

#include "design/datafile.h"
#include "design/numtext.h"
#include "design/settings_file.h"
#include "design/settings_values.h"
#include "design/window_values.h"
#include "printing/preview_window.h"
#include "report/layout.h"
#include "tests/ui/event_loop.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/when_modal.h"
#include "ui/file_info_dialog.h"
#include "ui/mainwindow.h"
#include "ui/options_dialog.h"
#include "ui/reinforcement_dialog.h"
#include "ui/reinforcement_grid.h"
#include "ui/startup.h"
#include "ui/window_state_filter.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kelmu {
namespace {

// How long a window or the window manager may take on a busy machine before
// the test gives up; ctest's time limit guards the whole run against a hang.
constexpr int kWait = 60000;

constexpr const char* kDesign =
    "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,,\r\n"
    "DA1,1,1.5,0.2,0.25,0.3,1,1.2,1.5,0.8,24.5,18,9,9.8,24,8,0.39,25,,,0,0,5,0,180,1.6,15,0,1.2,30,\r\n"
    "DA2,13,13,13,16,16,16,13,16,13,13,16,13,250,250,250,200,200,200,250,125,250,250,125,250,"
    "5,5,5,6,6,6,7,7,7,7,7,7,\r\n"
    "DA3,0,0,0,1,1,\r\nDA4,0,0,200,0,0,0,1,0,1,0,\r\n";

// The program's own message boxes, but those of the start answered at once;
// a save's wait kept short.
class Messages : public QtMessageHook {
 public:
  bool answerAtOnce = true;
  int waits = 0;
  MessageAnswer Show(QWidget* parent, MessageIcon icon, const QString& caption, const QString& text,
                     MessageButtons buttons) override {
    if (answerAtOnce) return MessageAnswer::Ok;
    return QtMessageHook::Show(parent, icon, caption, text, buttons);
  }
  // The file a Save As dialog is answered with, where one is given.
  std::optional<std::string> saveTo;
  bool ChooseFile(const FileDialogRequest& request, std::optional<std::string>& out) override {
    if (!request.save || !saveTo) return false;
    out = saveTo;
    return true;
  }
  std::function<void()> duringWait;
  void Wait(int) override {
    ++waits;
    if (duringWait) std::exchange(duringWait, nullptr)();
    QTest::qWait(300);
  }
};

void Run(const QString& program, const QStringList& args) {
  ASSERT_EQ(QProcess::execute(program, args), 0) << program.toStdString() << " " << args.join(' ').toStdString();
}
// Keys and clicks of the user, through the X server.
void Xdo(const QStringList& args) { Run(QStringLiteral("xdotool"), args); }
// The window manager's commands, as its title bar gives them.
void Wmctrl(const QWidget* w, const QStringList& args) {
  Run(QStringLiteral("wmctrl"), QStringList{QStringLiteral("-i")} << args.front()
                                     << QStringLiteral("0x") + QString::number(w->winId(), 16)
                                     << args.mid(1));
}
void TypeKeys(const char* text) {
  Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromUtf8(text)});
}
void PressKey(const char* key) { Xdo({QStringLiteral("key"), QString::fromUtf8(key)}); }

// The program's connection to the X server; null off X11.
xcb_connection_t* XConnection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}
// Whether the X server sends the keys to `w`: the keys xdotool types go
// wherever the server's input focus is.
bool HasKeys(const QWidget* w) {
  xcb_connection_t* c = XConnection();
  if (!c) return false;
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool has = focus && focus->focus == w->winId();
  std::free(focus);
  return has;
}
// Where the X server has the top left of the X window `id` on the screen.
QPoint XPlace(xcb_window_t id) {
  xcb_connection_t* c = XConnection();
  if (!c) return {};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
  const QPoint place = at ? QPoint(at->dst_x, at->dst_y) : QPoint();
  std::free(at);
  return place;
}
QPoint XPlace(const QWidget* w) { return XPlace(static_cast<xcb_window_t>(w->winId())); }
// Whether the X window `id` shows on the screen.
bool XShows(xcb_window_t id) {
  xcb_connection_t* c = XConnection();
  if (!c) return false;
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
  const bool shows = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(a);
  return shows;
}
// Once Qt knows where the window manager has put `w`: a click aimed by
// Qt's idea of it lands there.
bool Placed(const QWidget* w) {
  return Until([w] { return w->mapToGlobal(QPoint(0, 0)) == XPlace(w); }, kWait);
}

// Once the X server has let go of every mouse button: a click that the
// window manager holds shows its button down until the window manager lets it
// go on. Asked without the program reading its events.
bool TheButtonsAreUp() {
  xcb_connection_t* c = XConnection();
  if (!c) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
  constexpr unsigned kAll =
      XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
  const bool up = pointer && (pointer->mask & kAll) == 0;
  std::free(pointer);
  return up;
}
bool UntilTheButtonsAreUp() {
  const QDeadlineTimer deadline(kWait);
  for (;;) {
    if (TheButtonsAreUp()) return true;
    if (deadline.hasExpired()) return false;
    QThread::msleep(1);
  }
}
// Whether the window manager has taken `w` off the screen since this was
// made: the server's news of it, which Qt's window state may never show when
// the window manager gives the window back before Qt reads that state.
struct Unmapped : QAbstractNativeEventFilter {
  explicit Unmapped(const QWidget* w) : window(w->winId()) { qApp->installNativeEventFilter(this); }
  ~Unmapped() override { qApp->removeNativeEventFilter(this); }
  Unmapped(const Unmapped&) = delete;
  Unmapped& operator=(const Unmapped&) = delete;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
        static_cast<const xcb_unmap_notify_event_t*>(message)->window == window)
      seen = true;
    return false;
  }
  const xcb_window_t window;
  bool seen = false;
};
// A window the window manager has activated: active for Qt, and the keys go to it.
bool Active(const QWidget* w) {
  return Until([w] { return w->isActiveWindow() && HasKeys(w); }, kWait);
}
void WaitActive(const QWidget* w) { ASSERT_TRUE(Active(w)) << "not activated"; }

// The key presses the X server gives the program, and those that reach a
// control: given to one as a key, or run as a shortcut. Told apart by their
// time and key.
class KeyPresses : public QObject, public QAbstractNativeEventFilter {
 public:
  using Press = std::pair<unsigned long, unsigned>;
  KeyPresses() {
    qApp->installNativeEventFilter(this);
    qApp->installEventFilter(this);
    if (xcb_connection_t* c = XConnection()) {
      static constexpr char kName[] = "XInputExtension";
      xcb_query_extension_reply_t* reply =
          xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
      if (reply && reply->present) xinputCode_ = reply->major_opcode;
      std::free(reply);
    }
  }
  // Hears the X server's news before the program does: the program reads a
  // click made on a window it has destroyed as made on another.
  void HearFirst() {
    qApp->removeNativeEventFilter(this);
    qApp->installNativeEventFilter(this);
  }
  ~KeyPresses() override {
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
  }
  KeyPresses(const KeyPresses&) = delete;
  KeyPresses& operator=(const KeyPresses&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_key_press_event_t*>(message);
    if ((e->response_type & 0x7f) == XCB_KEY_PRESS) received.insert({e->time, e->detail});
    const auto* pointer = static_cast<const xcb_input_button_press_event_t*>(message);
    // The pointer's own, not the copy that the device under it (xdotool's) sends as well.
    if ((e->response_type & 0x7f) == XCB_GE_GENERIC && xinputCode_ != 0 && pointer->extension == xinputCode_ &&
        pointer->event_type == XCB_INPUT_BUTTON_PRESS && pointer->deviceid != pointer->sourceid)
      pressedOn.push_back(pointer->event);
    return false;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto press = [event] {
      const auto* key = static_cast<const QKeyEvent*>(event);
      return Press{key->timestamp(), key->nativeScanCode()};
    };
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Asked before a shortcut runs: the shortcut that runs is this key's.
        asked_ = press();
        break;
      case QEvent::Shortcut:
        reached.insert(asked_);
        break;
      // Qt gives each press, release and wheel turn it reads to one window,
      // which sends it on to a control and the control's parents: counted
      // there, so that one given twice counts twice.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        if (watched->isWindowType() && event->spontaneous())
          clicked.insert({int(event->type()), static_cast<const QMouseEvent*>(event)->timestamp()});
        break;
      case QEvent::Wheel:
        if (watched->isWindowType() && event->spontaneous())
          turned.insert(static_cast<const QWheelEvent*>(event)->timestamp());
        break;
      case QEvent::KeyPress: {
        if (!watched->isWidgetType()) break;
        // Qt gives a key to a control as it comes, and sends the same key on
        // to the control's parents, or an editor it opens, as its own.
        const bool given = event->spontaneous() || event != lastKey_;
        lastKey_ = event;
        if (given) reached.insert(press());
        break;
      }
      default:
        break;
    }
    return false;
  }
  void Clear() {
    received.clear();
    reached.clear();
    clicked.clear();
    turned.clear();
    pressedOn.clear();
  }
  std::multiset<Press> received, reached;
  // The X windows that the mouse button presses, a wheel's among them, were
  // read for.
  std::vector<xcb_window_t> pressedOn;
  // The mouse button presses and releases, and the wheel turns, given to a window.
  std::multiset<std::pair<int, unsigned long>> clicked;
  std::multiset<unsigned long> turned;

 private:
  Press asked_{};
  const QEvent* lastKey_ = nullptr;
  std::uint8_t xinputCode_ = 0;
};

// Where Qt and the X server have the focus, for a failure's message.
std::string FocusState(const QWidget* main) {
  const auto name = [main](const QObject* o) -> std::string {
    if (!o) return "none";
    if (o == main || o == main->windowHandle()) return "the main window";
    return o->metaObject()->className();
  };
  return "active window " + name(QApplication::activeWindow()) + ", focus window " +
         name(QGuiApplication::focusWindow()) + ", X focus on the main window " + (HasKeys(main) ? "yes" : "no");
}

// Key presses as time:key, for a failure's message.
std::string Listed(const std::multiset<KeyPresses::Press>& presses) {
  std::string all;
  for (const auto& [time, code] : presses) all += " " + std::to_string(time) + ":" + std::to_string(code);
  return all;
}

// How many key presses xdotool makes of `keys`: each key of a chord.
int PressesIn(const char* keys) {
  int presses = 0;
  for (const QString& chord : QString::fromUtf8(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    presses += int(chord.count(QLatin1Char('+'))) + 1;
  return presses;
}

class UnderWindowManager : public ProgramTest<Messages> {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartAndShow());
    presses_.HearFirst();
    ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
    hook_.answerAtOnce = false;
  }
  InputBox* B() { return win_->Box(0); }
  // Keys typed as a window changes, with no pause after the key that changes
  // it, as a fast typist rolls them, `gap` milliseconds apart; with none, as
  // they pile up for a program that has fallen behind. Typed while the program
  // goes on (as a user types), or while it is busy, so that all of them wait
  // before it has handled the first. ExpectEachKeyOnce checks them.
  void TypeAhead(const char* keys, bool busy, int gap = 15) {
    presses_.Clear();
    typed_ = PressesIn(keys);
    clicks_ = 0;
    wheels_ = 0;
    Input(KeysFor(keys, gap), busy);
  }
  // The same with a click between `before` and `after`, where the pointer is.
  // The window manager holds a click until it has seen it, and the keys typed
  // meanwhile reach the program first: `after` is typed once the X server has
  // given the click on, which a busy window manager may not do within `gap`.
  // `before` and the click are typed while the program is busy; with `live`,
  // while it goes on, as a user types. A `wheel` turn down in place of the
  // click.
  enum class Pointer { kClick, kWheel };
  void TypeAndClickAhead(const char* before, const char* after, bool busy, int gap, bool live = false,
                         Pointer pointer = Pointer::kClick) {
    presses_.Clear();
    typed_ = PressesIn(before) + PressesIn(after);
    clicks_ = pointer == Pointer::kClick ? 1 : 0;
    wheels_ = pointer == Pointer::kWheel ? 1 : 0;
    QStringList args = KeysFor(before, gap);
    if (gap > 0) args << QStringLiteral("sleep") << QString::number(gap / 1000.0);
    args << QStringLiteral("click") << (pointer == Pointer::kClick ? QStringLiteral("1") : QStringLiteral("5"));
    if (live) {
      QProcess xdotool;
      xdotool.start(QStringLiteral("xdotool"), args);
      ASSERT_TRUE(Until([&] { return xdotool.state() == QProcess::NotRunning; }, kWait)) << "xdotool hangs";
      ASSERT_EQ(xdotool.exitCode(), 0) << "xdotool " << args.join(' ').toStdString();
      ASSERT_TRUE(Until(TheButtonsAreUp, kWait)) << "the click was not given on";
    } else {
      Xdo(args);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(UntilTheButtonsAreUp()) << "the click was not given on";
      QTest::qSleep(gap);
    }
    Input(KeysFor(after, gap), busy);
  }
  static QStringList KeysFor(const char* keys, int gap) {
    return QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(gap)}
           << QString::fromUtf8(keys).split(QLatin1Char(' '));
  }
  void Input(const QStringList& args, bool busy) {
    if (busy) return Xdo(args);
    auto* xdotool = new QProcess;
    QObject::connect(xdotool, &QProcess::finished, xdotool, &QObject::deleteLater);
    xdotool->start(QStringLiteral("xdotool"), args);
  }
  // Every key press typed came to the program and reached a control once.
  void ExpectEachKeyOnce() {
    static_cast<void>(Until([this] { return int(presses_.reached.size()) >= typed_; }, kWait));
    EXPECT_EQ(int(presses_.received.size()), typed_) << "key presses the program was given";
    EXPECT_TRUE(presses_.reached == presses_.received)
        << "given " << Listed(presses_.received) << "; reached a control " << Listed(presses_.reached);
    const auto given = [this](QEvent::Type type) {
      return std::count_if(presses_.clicked.begin(), presses_.clicked.end(),
                           [type](const auto& click) { return click.first == int(type); });
    };
    EXPECT_EQ(given(QEvent::MouseButtonPress), clicks_) << "mouse button presses";
    EXPECT_EQ(given(QEvent::MouseButtonRelease), clicks_) << "mouse button releases";
    EXPECT_EQ(int(presses_.turned.size()), wheels_) << "wheel turns";
  }
  // The row's case came about: its click or wheel turn was read for a window
  // of the program that has closed since, not for the one it acts on.
  void ExpectThePointerReadForAWindowThatClosed() {
    EXPECT_EQ(int(presses_.pressedOn.size()), clicks_ + wheels_) << "presses read";
    for (const xcb_window_t w : presses_.pressedOn) {
      EXPECT_NE(w, win_->winId()) << "read for the main window: the case did not come about";
      EXPECT_FALSE(XShows(w)) << "read for a window that still shows";
    }
  }
  // No window that the keys opened is left open: no dialog, no menu.
  static void ExpectNoWindowLeftOpen() {
    EXPECT_TRUE(Until([] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); }, kWait))
        << "left open: "
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className()
                                              : "a menu");
  }
  // A design file of kDesign with B = `b`, as the data file writes it.
  void WriteDesign(QFile& f, const char* b) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kDesign).replace("\r\nDA1,1,", QByteArray("\r\nDA1,") + b + ","));
    f.close();
  }
  // A whole case in the basic file, so that every dialog opens.
  void WriteAWholeBasicCase() {
    QFile f(QString::fromStdString(BasicFilePathIn(data_.path().toStdString())));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDesign);
  }
  // A printer, and a report of one section of one page, that the print-range
  // dialog offers.
  void OfferAOnePageReport() {
    win_->Seams().printerCheck = [] { return true; };
    win_->App().ReportSections = {ReportSectionEntry{
        {SecConditions},
        [](const ReportContext&) {
          return std::vector<PageWriter>{[](ReportContext& ctx) { PrintAtMm(ctx.Layout(), 30, 40, "Channel"); }};
        },
        [](ReportContext& ctx) { PrintAtMm(ctx.Layout(), 30, 40, "Summary"); }}};
  }
  // A click into B, as the user makes it: its text is selected.
  void ClickIntoB() { ClickInto(B()); }
  void ClickInto(InputBox* box) {
    ASSERT_TRUE(Placed(win_)) << "Qt has the window elsewhere than the X server";
    const QPoint at = box->mapToGlobal(box->rect().center());
    const std::size_t clicked = presses_.clicked.size();
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QStringLiteral("1")});
    // Over once the button is up again, so that the click is counted as no key's.
    ASSERT_TRUE(Until([&] { return box->hasFocus() && presses_.clicked.size() >= clicked + 2; }, kWait))
        << "clicked " << presses_.clicked.size() - clicked << "; " << FocusState(win_) << ", focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  }
  // True once B shows `text`; false when it has not come to that.
  bool BShows(const char* text) {
    return Until([&] { return B()->text() == QString::fromUtf8(text); }, kWait);
  }
  InputBox* HH() { return win_->Box(1); }
  static void PointAt(const QPoint& at) {
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  }
  // B focused with 1.5 in it, HH holding `hh`, the pointer over HH at `intoHH`.
  void ReadyToClickIntoHH(const QPoint& intoHH, const char* hh) { ReadyToClick(B(), HH(), intoHH, hh); }
  // The same with `typedInto` in B's part and `clicked` in HH's.
  void ReadyToClick(InputBox* typedInto, InputBox* clicked, const QPoint& at, const char* clickedText) {
    ASSERT_NO_FATAL_FAILURE(ClickInto(typedInto));
    typedInto->setText(QStringLiteral("1.5"));
    clicked->setText(QString::fromUtf8(clickedText));
    PointAt(at);
  }
  // B and HH come to show `b` and `hh`.
  void ExpectBAndHH(const char* b, const char* hh) {
    const auto shown = [this] { return "B HH: " + B()->text().toStdString() + " " + HH()->text().toStdString(); };
    EXPECT_TRUE(BShows(b)) << shown();
    EXPECT_TRUE(Until([&] { return HH()->text() == QString::fromUtf8(hh); }, kWait)) << shown();
  }
  // Started with a design file open, "1.2" typed into B; the file's path.
  QString StartTypingIntoAFile() {
    const QString path = data_.filePath(QStringLiteral("chan.kl3"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDesign);
    f.close();
    Start();
    if (HasFatalFailure()) return path;
    win_->App().State.CurrentFilePath = path.toStdString();
    ClickIntoB();
    if (HasFatalFailure()) return path;
    TypeKeys("1.2");
    EXPECT_TRUE(BShows("1.2"));
    return path;
  }

  // The window's own shortcuts run, pressed a moment later as the user does:
  // Ctrl+A opens Save As, Alt+F the File menu.
  void ExpectTheShortcutsRun() {
    bool saveAs = false;
    PressKey("ctrl+a");
    EXPECT_TRUE(Until(
        [&] {
          if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            saveAs = true;
            d->reject();
          }
          return saveAs;
        },
        kWait))
        << "Ctrl+A opened no Save As; B shows " << B()->text().toStdString() << "; " << FocusState(win_);
    ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
    PressKey("alt+f");
    QWidget* menu = nullptr;
    EXPECT_TRUE(Until([&] { return (menu = QApplication::activePopupWidget()) != nullptr; }, kWait))
        << "Alt+F opened no File menu; B shows " << B()->text().toStdString() << "; " << FocusState(win_);
    if (menu) {
      const auto* file = qobject_cast<QMenu*>(menu);
      EXPECT_TRUE(file && file->title().startsWith(QStringLiteral("ﾌｧｲﾙ"))) << "not the File menu";
      PressKey("Escape");
      EXPECT_TRUE(Until([] { return QApplication::activePopupWidget() == nullptr; }, kWait)) << "menu left open";
    }
  }

  KeyPresses presses_;
  int typed_ = 0;
  int clicks_ = 0;
  int wheels_ = 0;
};

// Ctrl+S saves in place without a word: the focus never leaves B, and the
// next key goes on where the user was typing.
TEST_F(UnderWindowManager, TypingAfterSaveInPlaceGoesOnInTheBox) {
  ASSERT_NO_FATAL_FAILURE(StartTypingIntoAFile());
  const int before = hook_.waits;  // the basic file's save at the start
  PressKey("ctrl+s");
  ASSERT_TRUE(Until([&] { return hook_.waits == before + 1; }, kWait)) << "not saved";
  TypeKeys("5");
  EXPECT_TRUE(BShows("1.25")) << B()->text().toStdString();
}

// A second Ctrl+S, given while the first save waits, saves what was typed
// meanwhile once the first is over.
TEST_F(UnderWindowManager, CtrlSDuringTheSavesWaitSavesWhatWasTyped) {
  QFile f;
  ASSERT_NO_FATAL_FAILURE(f.setFileName(StartTypingIntoAFile()));
  hook_.duringWait = [] {
    TypeKeys("5");
    PressKey("ctrl+s");
  };
  const int before = hook_.waits;  // the basic file's save at the start
  PressKey("ctrl+s");
  ASSERT_TRUE(Until([&] { return hook_.waits == before + 2; }, kWait))
      << "saved " << hook_.waits - before << " times";
  EXPECT_TRUE(BShows("1.25")) << B()->text().toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("\r\nDA1,1.25,"));
}

// A dialog opens centred; minimised and restored by the user, it stays where
// the user had put it.
TEST_F(UnderWindowManager, ADialogRestoredStaysWhereTheUserPutIt) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  const QRect screen = win_->screen()->availableGeometry();
  for (const Command command : {Command::ReinforcementInput, Command::Version}) {
    SCOPED_TRACE(int(command));
    QPoint centred, restored;
    WhenModal([&](QWidget* d) {
      WaitActive(d);
      // The frame as the window manager last told it: the widget's own idea
      // of its frame can lag until the dialog next moves.
      const auto frame = [d] { return d->windowHandle()->frameGeometry(); };
      centred = frame().center();
      // Moved as by its title bar: the frame's corner, by the window manager.
      const QPoint place = screen.topLeft() + QPoint(30, 40);
      Wmctrl(d, {QStringLiteral("-r"), QStringLiteral("-e"),
                 QStringLiteral("1,%1,%2,-1,-1").arg(place.x()).arg(place.y())});
      ASSERT_TRUE(Until([&] { return frame().topLeft() == place; }, kWait)) << "not moved";
      // The dialog may come back at once: Qt's activation of it as it opened
      // can reach a busy window manager after the minimise. Its going is
      // what is awaited, not its staying away.
      Unmapped minimised(d);
      Xdo({QStringLiteral("windowminimize"), QString::number(d->winId())});
      ASSERT_TRUE(Until([&] { return minimised.seen; }, kWait)) << "not minimised";
      Xdo({QStringLiteral("windowactivate"), QString::number(d->winId())});
      ASSERT_TRUE(Until([&] { return !d->isMinimized() && d->isVisible() && Active(d); }, kWait))
          << "not restored";
      // Qt learns the frame again a moment after the restore; a move of the
      // program's own would keep the dialog away from there.
      static_cast<void>(Until([&] { return frame().topLeft() == place; }, kWait));
      restored = frame().topLeft();
      PressKey("Escape");
    });
    win_->Action(command)->trigger();
    // Centred before the window manager framed it: off by its title bar.
    EXPECT_LE((centred - screen.center()).manhattanLength(), 30);
    EXPECT_EQ(restored, screen.topLeft() + QPoint(30, 40));
  }
}

// Enter in the print-range dialog opened for a preview shows the preview;
// Esc then closes the dialog.
TEST_F(UnderWindowManager, EnterInThePrintRangeDialogForAPreviewShowsThePreview) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  OfferAOnePageReport();
  // The preview window is closed again once its report is composed; the
  // watch ends with the test, whatever came.
  struct Watch {
    bool previewed = false;
    bool over = false;
  };
  const auto watch = std::make_shared<Watch>();
  std::function<void()> closePreview = [watch, &closePreview] {
    QTimer::singleShot(10, [watch, again = closePreview] {
      if (watch->over) return;
      auto* preview = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
      if (preview == nullptr || !preview->Composed()) return again();
      watch->previewed = true;
      preview->close();
    });
  };
  bool dialogShown = false;
  WhenModal([&](QWidget* dialog) {
    dialogShown = true;
    WaitActive(dialog);
    closePreview();
    PressKey("Return");
    const bool previewed = Until([&] { return watch->previewed; }, kWait);
    watch->over = true;
    EXPECT_TRUE(previewed) << "Enter showed no preview";
    WaitActive(dialog);
    PressKey("Escape");
    if (!Until([dialog] { return !dialog->isVisible(); }, kWait)) {
      ADD_FAILURE() << "Esc left the dialog open";
      static_cast<QDialog*>(dialog)->reject();
    }
  });
  win_->Action(Command::Preview)->trigger();
  watch->over = true;
  EXPECT_TRUE(dialogShown);
}

// After a dialog, and after the message a dialog shows when it closes, the
// next key reaches the box that had the focus, every time.
TEST_F(UnderWindowManager, TheKeysComeBackToTheBoxAfterEveryDialog) {
  {
    // Too large to be written: the options dialog says so after OK.
    QFile f(QString::fromStdString(SettingsFileIn(cfg_.path().toStdString())));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DANMEN]\r\nTo=0\r\n");
    ASSERT_TRUE(f.resize(40 << 20));
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ClickIntoB());
  const auto optionsWithItsMessage = [] {
    WhenModalIs<OptionsDialog>([](OptionsDialog* d) {
      WaitActive(d);
      d->BondStressBox()->click();
      WhenModalIs<QMessageBox>([](QMessageBox* m) {
        WaitActive(m);
        PressKey("Return");
      });
      PressKey("Return");
    });
  };
  const auto escape = [] {
    WhenModal([](QWidget* w) {
      WaitActive(w);
      PressKey("Escape");
    });
  };
  struct Row {
    const char* what;
    Command command;
    std::function<void()> answer;
  };
  const Row rows[] = {
      {"options and its message, 1", Command::Options, optionsWithItsMessage},
      {"options and its message, 2", Command::Options, optionsWithItsMessage},
      {"options and its message, 3", Command::Options, optionsWithItsMessage},
      {"options and its message, 4", Command::Options, optionsWithItsMessage},
      {"options and its message, 5", Command::Options, optionsWithItsMessage},
      {"file information", Command::FileInfo, escape},
      {"version", Command::Version, escape},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    B()->setText(QStringLiteral("1.200"));
    r.answer();
    win_->Action(r.command)->trigger();
    // A user types once the window shows itself active again.
    ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
    TypeKeys("5");
    EXPECT_TRUE(BShows("5")) << "B shows " << B()->text().toStdString();
  }
}

// Keys typed as a window closes: each goes, in order, to the box that gets
// the focus back, as if typed a moment later. The keys start with the
// closing key.
TEST_F(UnderWindowManager, KeysTypedAsAWindowClosesReachTheBoxBelow) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  QFile design(data_.filePath(QStringLiteral("chan.kl3")));
  ASSERT_TRUE(design.open(QIODevice::WriteOnly));
  design.write(kDesign);
  design.close();
  ASSERT_NO_FATAL_FAILURE(Start());
  win_->App().State.CurrentFilePath = design.fileName().toStdString();
  ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
  OfferAOnePageReport();
  constexpr const char* kKeys = " 2 7 ctrl+s";
  // The window is answered with its closing key and the keys after it.
  struct Row {
    const char* what;
    Command command;
    const char* closingKey;
  };
  const Row rows[] = {
      {"options, Enter", Command::Options, "Return"},
      {"version, Esc", Command::Version, "Escape"},
      {"file information, Enter", Command::FileInfo, "Return"},
      {"print range, Esc", Command::Preview, "Escape"},
      {"reinforcement, Esc", Command::ReinforcementInput, "Escape"},
      {"the save question, Esc", Command::New, "Escape"},
  };
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      B()->setText(QStringLiteral("1.5"));
      win_->App().State.Modified = -1;  // New asks whether to save
      const int saves = hook_.waits;
      const std::string keys = std::string(r.closingKey) + kKeys;
      WhenModal([&](QWidget* w) {
        WaitActive(w);
        TypeAhead(keys.c_str(), busy);
      });
      win_->Action(r.command)->trigger();
      EXPECT_TRUE(BShows("27")) << "B shows " << B()->text().toStdString();
      ASSERT_TRUE(Until([&] { return hook_.waits == saves + 1; }, kWait)) << "not saved";
      ASSERT_TRUE(design.open(QIODevice::ReadOnly));
      EXPECT_TRUE(design.readAll().contains("\r\nDA1,27,"));
      design.close();
      ExpectEachKeyOnce();
    }
  }
}

// The same after a message that a command shows as a dialog closes: the
// options dialog's, answered with Enter, and the overwrite question of Save
// As, answered Yes by its letter, which its button takes a moment after the
// key; the keys reach the box once the command is over, Ctrl+S among them.
TEST_F(UnderWindowManager, KeysTypedAsAMessageClosesReachTheBoxBelow) {
  {
    // Too large to be written: the options dialog says so after OK.
    QFile f(QString::fromStdString(SettingsFileIn(cfg_.path().toStdString())));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DANMEN]\r\nTo=0\r\n");
    ASSERT_TRUE(f.resize(40 << 20));
  }
  QFile design;
  ASSERT_NO_FATAL_FAILURE(design.setFileName(StartTypingIntoAFile()));
  // Each row leads to its message, where `answer` types the keys.
  struct Row {
    const char* what;
    Command command;
    std::function<void(const std::function<void()>& answer)> toTheMessage;
    const char* keys;
    int saves;
    // A race with the window manager that a few rounds seldom show is run more.
    int rounds;
  };
  const Row rows[] = {
      {"options' message, Enter", Command::Options,
       [](const std::function<void()>& answer) {
         WhenModalIs<OptionsDialog>([answer](OptionsDialog* d) {
           WaitActive(d);
           d->BondStressBox()->click();
           WhenModalIs<QMessageBox>([answer](QMessageBox*) { answer(); });
           PressKey("Return");
         });
       },
       // Two windows close one after the other: the window manager moves the
       // focus to the dialog as the message goes, and the dialog goes with it.
       "Return 2 7 ctrl+s", 1, 16},
      {"overwrite question, Y", Command::SaveAs,
       [&design](const std::function<void()>& answer) {
         WhenModalIs<QFileDialog>([answer, &design](QFileDialog* d) {
           WhenModalIs<QMessageBox>([answer](QMessageBox*) { answer(); });
           d->selectFile(design.fileName());
           static_cast<QDialog*>(d)->accept();
         });
       },
       "y 2 7 ctrl+s", 2, 6},
  };
  for (int round = 0; round < 16; ++round) {
    const bool busy = round % 2 == 1;
    for (const Row& r : rows) {
      if (round >= r.rounds) continue;
      SCOPED_TRACE(std::string(r.what) + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      B()->setText(QStringLiteral("1.5"));
      const int saves = hook_.waits;
      r.toTheMessage([this, &r, busy] {
        WaitActive(QApplication::activeModalWidget());
        TypeAhead(r.keys, busy);
      });
      win_->Action(r.command)->trigger();
      EXPECT_TRUE(BShows("27")) << "B shows " << B()->text().toStdString();
      ASSERT_TRUE(Until([&] { return hook_.waits == saves + r.saves; }, kWait))
          << "saved " << hook_.waits - saves << " times";
      ASSERT_TRUE(design.open(QIODevice::ReadOnly));
      EXPECT_TRUE(design.readAll().contains("\r\nDA1,27,"));
      design.close();
      ExpectEachKeyOnce();
    }
  }
}

// A window that a lost key leaves open would keep the test in its event
// loop: it is closed once the wait is over, and the test fails.
class LeftOpen {
 public:
  LeftOpen() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      ADD_FAILURE() << "left open: " << d->windowTitle().toStdString();
      d->reject();
    });
    timer_.start(kWait);
  }

 private:
  QTimer timer_;
};

// A question answered by its button's letter: the button is pressed a moment
// after the key, while the question still shows. The keys typed meanwhile
// belong to the window as the command leaves it: after New's "No", the new
// design's box, as if typed once the new design shows.
TEST_F(UnderWindowManager, KeysTypedAsNewsQuestionIsAnsweredByALetterReachTheNewDesign) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
  int saved = 0;
  // New on a changed design, its question answered by `answer`, and "27"
  // typed once the window is back where `later`; the new design as Save As
  // then writes it.
  const auto newDesign = [&](const std::function<void()>& answer, bool later) {
    B()->setText(QStringLiteral("1.5"));
    win_->App().State.Modified = -1;
    const LeftOpen leftOpen;
    answer();
    if (later) {
      WaitActive(win_);
      TypeKeys("27");
    }
    EXPECT_TRUE(BShows("27")) << "B shows " << B()->text().toStdString();
    if (!later) ExpectEachKeyOnce();
    const QString path = data_.filePath(QStringLiteral("new%1.kl3").arg(++saved));
    hook_.saveTo = path.toStdString();
    const int saves = hook_.waits;
    win_->Action(Command::SaveAs)->trigger();
    hook_.saveTo.reset();
    EXPECT_EQ(hook_.waits, saves + 1) << "not saved";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
  };
  // The keys typed once the question shows; or from the window, with the
  // menu's keys before them, as the question opens.
  const auto atTheQuestion = [&](const std::string& keys, bool busy) {
    return [&, keys, busy] {
      WhenModalIs<QMessageBox>([&](QMessageBox* m) {
        WaitActive(m);
        TypeAhead(keys.c_str(), busy);
      });
      win_->Action(Command::New)->trigger();
    };
  };
  const auto fromTheWindow = [&](const std::string& keys, bool busy, int gap) {
    return [&, keys, busy, gap] {
      WaitActive(win_);
      TypeAhead(keys.c_str(), busy, gap);
    };
  };
  const std::string typedLater = newDesign(atTheQuestion("n", false), true);
  ASSERT_NE(typedLater.find("\r\nDA1,27,"), std::string::npos) << typedLater;
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    const std::string trace = std::string(busy ? ", busy" : "") + ", round " + std::to_string(round);
    for (const char* answer : {"n", "alt+n"}) {
      SCOPED_TRACE(answer + trace);
      EXPECT_EQ(newDesign(atTheQuestion(std::string(answer) + " 2 7", busy), false), typedLater);
    }
    for (const int gap : {15, 0}) {
      SCOPED_TRACE("File menu, New, n" + std::string(gap == 0 ? ", at once" : "") + trace);
      EXPECT_EQ(newDesign(fromTheWindow("alt+f n n 2 7", busy, gap), false), typedLater);
    }
  }
}

// A dialog closed by its key and the File menu's keys at once, as they pile
// up for a program that has fallen behind: the menu opens over the window
// below and its letter runs its command.
TEST_F(UnderWindowManager, KeysTypedAtOnceAsADialogClosesRunTheMenu) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    SCOPED_TRACE(std::string(busy ? "busy, " : "") + "round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
    const LeftOpen leftOpen;
    bool fileInfo = false;
    WhenModal([&](QWidget* version) {
      WaitActive(version);
      WhenModalIs<FileInfoDialog>([&](FileInfoDialog* d) {
        fileInfo = true;
        d->reject();
      });
      TypeAhead("Escape alt+f i", busy, 0);
    });
    win_->Action(Command::Version)->trigger();
    EXPECT_TRUE(Until([&] { return fileInfo; }, kWait)) << "no file information";
    ExpectEachKeyOnce();
  }
}

// A click among keys typed as a dialog closes acts in its place among them:
// the keys before it reach the box that had the focus, those after it the box
// clicked into. The window's shortcuts run after it as ever.
TEST_F(UnderWindowManager, AClickAmongKeysTypedAsADialogClosesActsInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  InputBox* hh = HH();
  ASSERT_TRUE(Placed(win_)) << "Qt has the window elsewhere than the X server";
  const QPoint intoHH = hh->mapToGlobal(hh->rect().center());
  struct Row {
    const char* what;
    Command command;
  };
  const Row rows[] = {{"version", Command::Version}, {"reinforcement", Command::ReinforcementInput}};
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    const int gap = round < 2 ? 0 : 15;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (busy ? ", busy" : "") + ", " + std::to_string(gap) + " ms, round " +
                   std::to_string(round));
      ASSERT_NO_FATAL_FAILURE(ReadyToClickIntoHH(intoHH, "1"));
      const LeftOpen leftOpen;
      WhenModal([&](QWidget* d) {
        WaitActive(d);
        EXPECT_FALSE(d->frameGeometry().contains(intoHH)) << "the dialog covers HH";
        TypeAndClickAhead("Escape 4 2", "7", busy, gap);
      });
      win_->Action(r.command)->trigger();
      ExpectBAndHH("42.000", "7");
      ExpectEachKeyOnce();
      ASSERT_NO_FATAL_FAILURE(ExpectTheShortcutsRun());
    }
  }
}

// The keys xdotool presses to type `text`, a path: a name for each sign,
// Shift with each capital and the underscore, as one chord.
std::string KeysTyping(const QString& text) {
  std::string keys;
  for (const QChar c : text) {
    keys += ' ';
    if (c == QLatin1Char('/'))
      keys += "slash";
    else if (c == QLatin1Char('.'))
      keys += "period";
    else if (c == QLatin1Char('-'))
      keys += "minus";
    else if (c == QLatin1Char('_'))
      keys += "shift+minus";
    else if (c.isUpper())
      keys += std::string("shift+") + c.toLower().toLatin1();
    else
      keys += c.toLatin1();
  }
  return keys;
}

// Keys that open a menu and run its item, close the dialog the item opens and
// type into a box, then a click into another box on the menu's spot and a
// key, all at once: typed while the program goes on, as a user types, and
// while it is busy, with the menu up, so that the menu takes the click. The
// click acts where it was made as the screen is once the menu and the dialog
// have gone: on the box, never on the closed menu's item.
TEST_F(UnderWindowManager, AClickAfterAMenuAndItsDialogHaveClosedActsOnTheBoxUnderIt) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Placed(win_)) << "Qt has the window elsewhere than the X server";
  struct Row {
    const char* menu;
    const char* keys;
    InputBox* typedInto;
    InputBox* clicked;  // where the menu covers it
    const char* b;      // B and HH afterwards
    const char* hh;
  };
  const Row rows[] = {{"alt+f", "i Escape 4 2", B(), HH(), "42.000", "7"},
                      {"alt+h", "a Escape 4 2", HH(), B(), "7", "42.000"}};
  // The menu, once it is up and the X server shows it.
  const auto menuShows = [](const char* keys) -> QWidget* {
    PressKey(keys);
    QWidget* menu = nullptr;
    static_cast<void>(Until(
        [&] {
          menu = QApplication::activePopupWidget();
          return menu && XShows(static_cast<xcb_window_t>(menu->winId()));
        },
        kWait));
    return menu;
  };
  std::vector<QPoint> spots;
  for (const Row& r : rows) {
    QWidget* menu = menuShows(r.menu);
    ASSERT_TRUE(menu) << r.menu << " opened no menu";
    const QRect covered =
        QRect(r.clicked->mapToGlobal(QPoint(0, 0)), r.clicked->size()).intersected(menu->frameGeometry());
    ASSERT_FALSE(covered.isEmpty()) << "the " << r.menu << " menu leaves the box free";
    spots.push_back(covered.center());
    PressKey("Escape");
    ASSERT_TRUE(Until([] { return QApplication::activePopupWidget() == nullptr; }, kWait)) << "menu left open";
  }
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const Row& r = rows[i];
      SCOPED_TRACE(std::string(r.menu) + " " + r.keys + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      ASSERT_NO_FATAL_FAILURE(ReadyToClick(r.typedInto, r.clicked, spots[i], "1"));
      const LeftOpen leftOpen;
      if (busy) {
        ASSERT_TRUE(menuShows(r.menu)) << "no menu";
        ASSERT_NO_FATAL_FAILURE(TypeAndClickAhead(r.keys, "7", true, 0));
      } else {
        ASSERT_NO_FATAL_FAILURE(TypeAndClickAhead((std::string(r.menu) + " " + r.keys).c_str(), "7", false, 0, true));
      }
      ExpectBAndHH(r.b, r.hh);
      ExpectEachKeyOnce();
      // Typed while the program goes on, the click may come once the menu has gone.
      if (busy) ExpectThePointerReadForAWindowThatClosed();
      ExpectNoWindowLeftOpen();
    }
  }
}

// The design file of kDesign with the inner water level ticked at F = 0.3:
// opening it moves the focus to F's box.
QByteArray DesignWithInnerWater() { return QByteArray(kDesign).replace("\r\nDA3,0,0,", "\r\nDA3,0,0.3,"); }

// Each line of a design file as its fields: a number as its value, any other
// field as its text.
using Field = std::pair<std::string, double>;
std::vector<std::vector<Field>> Fields(const QByteArray& file) {
  std::vector<std::vector<Field>> lines;
  for (const QByteArray& line : file.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QList<QByteArray> parts = line.trimmed().split(',');
    std::vector<Field> fields;
    for (qsizetype i = 0; i < parts.size(); ++i) {
      const std::string text = parts[i].toStdString();
      if (line.startsWith("DA") && i > 0 && !text.empty())
        fields.emplace_back("", NumericValue(text));
      else
        fields.emplace_back(text, 0.0);
    }
    lines.push_back(fields);
  }
  return lines;
}

// A click or wheel turn, and keys, typed as a dialog closes by the key before
// them, on the spot of a box that the dialog covers until it has gone from the
// screen; all at once, as they pile up for a program that has fallen behind
// (the sanitizer build is such a program), so that the click is made on the
// dialog. (Made as the program has just taken the dialog off, it would land
// on the window manager's frame, which lingers a moment, and never reach
// the program.) The click acts on the box under
// it once the dialog has gone, and after whatever the command did on
// closing it; the keys after it go to that box; the wheel turn scrolls the
// window. Nothing else of the design changes.
TEST_F(UnderWindowManager, AClickOnTheSpotOfAClosingDialogActsOnTheBoxUnderIt) {
  const QString path = data_.filePath(QStringLiteral("chan.kl3"));
  ASSERT_NO_FATAL_FAILURE(Start());
  InputBox* hh = HH();
  InputBox* f = win_->Box(kFBox);
  // Low enough that the input area scrolls.
  const QSize low(win_->width(), 400);
  Xdo({QStringLiteral("windowsize"), QString::number(win_->winId()), QString::number(low.width()),
       QString::number(low.height())});
  ASSERT_TRUE(Until([&] { return win_->size() == low; }, kWait)) << "not resized";
  ASSERT_TRUE(Placed(win_)) << "Qt has the window elsewhere than the X server";
  const QPoint intoB = B()->mapToGlobal(B()->rect().center());
  const QPoint intoHH = hh->mapToGlobal(hh->rect().center());
  QScrollBar* scroll = win_->ScrollArea()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the window shows every control: a wheel turn scrolls nothing";
  {
    // The file dialogs stand over B and HH.
    QRect open, saveAs;
    WhenModalIs<QFileDialog>([&](QFileDialog* d) {
      WaitActive(d);
      open = d->frameGeometry();
      d->reject();
    });
    win_->Action(Command::Open)->trigger();
    WhenModalIs<QFileDialog>([&](QFileDialog* d) {
      WaitActive(d);
      saveAs = d->frameGeometry();
      d->reject();
    });
    win_->Action(Command::SaveAs)->trigger();
    ASSERT_TRUE(open.contains(intoB)) << "the Open dialog leaves B free";
    ASSERT_TRUE(saveAs.contains(intoHH)) << "the Save As dialog leaves HH free";
  }
  const std::string open = KeysTyping(path).substr(1) + " Return";
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    SCOPED_TRACE(std::string(busy ? "busy, " : "") + "round " + std::to_string(round));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(DesignWithInnerWater());
    }
    // Saved to the file as it stands; what the file should hold then.
    const auto expectSaved = [&](const char* b, const char* h) {
      const int saves = hook_.waits;
      win_->App().State.CurrentFilePath = path.toStdString();
      win_->Action(Command::Save)->trigger();
      ASSERT_TRUE(Until([&] { return hook_.waits == saves + 1; }, kWait)) << "not saved";
      QFile saved(path);
      ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
      QByteArray expected = DesignWithInnerWater();
      expected.replace("\r\nDA1,1,1.5,", QByteArray("\r\nDA1,") + b + "," + h + ",");
      EXPECT_EQ(Fields(saved.readAll()), Fields(expected));
    };
    {
      SCOPED_TRACE("Ctrl+O; the whole path, Return, a click into B, 1 6");
      B()->setText(QStringLiteral("3.25"));
      scroll->setValue(0);
      hh->setFocus(Qt::OtherFocusReason);
      win_->App().State.Modified = 0;
      ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
      ASSERT_TRUE(Until([&] { return hh->hasFocus(); }, kWait));
      PointAt(intoB);
      const LeftOpen leftOpen;
      WhenModalIs<QFileDialog>([&](QFileDialog* d) {
        WaitActive(d);
        TypeAndClickAhead(open.c_str(), "1 6", busy, 0);
      });
      PressKey("ctrl+o");
      EXPECT_TRUE(Until([&] { return win_->App().State.CurrentFilePath == path.toStdString(); }, kWait))
          << "the design's file: " << win_->App().State.CurrentFilePath;
      EXPECT_TRUE(BShows("16")) << "B shows " << B()->text().toStdString();
      ExpectEachKeyOnce();
      ExpectThePointerReadForAWindowThatClosed();
      EXPECT_TRUE(B()->hasFocus()) << "the click left the focus elsewhere";
      EXPECT_EQ(NumericValue(hh->text().toStdString()), 1.5) << "HH shows " << hh->text().toStdString();
      EXPECT_EQ(NumericValue(f->text().toStdString()), 0.3) << "F shows " << f->text().toStdString();
      ASSERT_NO_FATAL_FAILURE(expectSaved("16", "1.5"));
    }
    struct Row {
      const char* what;
      Pointer pointer;
      const char* b;   // B afterwards
      const char* hh;  // HH afterwards
    };
    const Row rows[] = {{"a click into HH", Pointer::kClick, "45.000", "7"},
                        {"a wheel turn over HH", Pointer::kWheel, "457", "1.500"}};
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string("Save As cancelled with Escape, 4 5, ") + r.what + ", 7");
      scroll->setValue(0);
      ASSERT_NO_FATAL_FAILURE(ReadyToClickIntoHH(intoHH, "1.500"));
      const LeftOpen leftOpen;
      WhenModalIs<QFileDialog>([&](QFileDialog* d) {
        WaitActive(d);
        TypeAndClickAhead("Escape 4 5", "7", busy, 0, false, r.pointer);
      });
      win_->Action(Command::SaveAs)->trigger();
      ExpectBAndHH(r.b, r.hh);
      ExpectEachKeyOnce();
      ExpectThePointerReadForAWindowThatClosed();
      if (r.pointer == Pointer::kWheel) {
        EXPECT_GT(scroll->value(), 0) << "the wheel turn scrolled nothing";
      }
      ExpectNoWindowLeftOpen();
      ASSERT_NO_FATAL_FAILURE(expectSaved(r.b, r.hh));
    }
  }
}

// After keys held as a dialog opens and closes, the window's shortcuts run
// when pressed a moment later, as after keys typed slowly.
TEST_F(UnderWindowManager, ShortcutsRunAfterKeysTypedAsADialogOpensAndCloses) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  ASSERT_NO_FATAL_FAILURE(Start());
  OfferAOnePageReport();
  const char* const rows[] = {"alt+h a Escape 2 7", "ctrl+p Escape 2 7"};
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    for (const char* keys : rows) {
      SCOPED_TRACE(std::string(keys) + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      ASSERT_NO_FATAL_FAILURE(ClickIntoB());
      B()->setText(QStringLiteral("1.5"));
      const LeftOpen leftOpen;
      TypeAhead(keys, busy, 0);
      EXPECT_TRUE(BShows("27")) << "B shows " << B()->text().toStdString();
      ExpectEachKeyOnce();
      ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
      // The user looks up before the next command.
      QTest::qWait(1000);
      ASSERT_NO_FATAL_FAILURE(ExpectTheShortcutsRun());
    }
  }
}

// Keys typed right after the key that opens a window belong to that window,
// in order, though the window manager has not yet given it the keys: a file
// name and Enter after Ctrl+O open that file, also after the save question's
// "No" typed with them; a value after Ctrl+D reaches the grid's first cell.
TEST_F(UnderWindowManager, KeysTypedAsAWindowOpensReachIt) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  QFile other(data_.filePath(QStringLiteral("chan2.kl3")));
  ASSERT_NO_FATAL_FAILURE(WriteDesign(other, "3.25"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
  const std::string opened = other.fileName().toStdString();
  constexpr const char* kName = " c h a n 2 period k l 3 Return";
  struct Row {
    const char* what;
    bool changed;  // New asks whether to save
    std::string keys;
  };
  const Row rows[] = {
      {"open", false, std::string("ctrl+o") + kName},
      {"open, the question answered No", true, std::string("ctrl+o n") + kName},
  };
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      win_->App().State.CurrentFilePath = data_.filePath(QStringLiteral("chan.kl3")).toStdString();
      B()->setText(QStringLiteral("1.5"));
      win_->App().State.Modified = r.changed ? -1 : 0;
      ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
      const LeftOpen leftOpen;
      TypeAhead(r.keys.c_str(), busy);
      EXPECT_TRUE(Until([&] { return win_->App().State.CurrentFilePath == opened; }, kWait))
          << "open: " << win_->App().State.CurrentFilePath;
      EXPECT_TRUE(BShows("3.250")) << "B shows " << B()->text().toStdString();
      ExpectEachKeyOnce();
    }
  }
  for (int round = 0; round < 4; ++round) {
    const bool busy = round % 2 == 1;
    SCOPED_TRACE(std::string("reinforcement") + (busy ? ", busy" : "") + ", round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
    QString first;
    bool answered = false;
    WhenModalIs<ReinforcementDialog>([&](ReinforcementDialog* d) {
      const auto* grid = d->findChild<ReinforcementGrid*>();
      EXPECT_TRUE(Until([&] { return grid->CellText(kSizeColumn, 1) == QLatin1String("19"); }, kWait));
      first = grid->CellText(kSizeColumn, 1);
      d->reject();
      answered = true;
    });
    TypeAhead("ctrl+d 1 9 Return", busy);
    ASSERT_TRUE(Until([&] { return answered; }, kWait)) << "no reinforcement dialog";
    EXPECT_EQ(first.toStdString(), "19");
    ExpectEachKeyOnce();
  }
}

// The whole path of a file typed into the name box of Open or Save As, its
// Return and the keys after it, all at once as they pile up for a program
// that has fallen behind: the name box's completion list, which opens as the
// folders are typed, takes nothing from them. The file named is opened or
// saved over (after the overwrite question's "y"), and the keys after it
// reach the window.
TEST_F(UnderWindowManager, AWholePathTypedAtOnceIntoAFileDialogOpensOrSavesIt) {
  ASSERT_NO_FATAL_FAILURE(WriteAWholeBasicCase());
  QFile other(data_.filePath(QStringLiteral("chan2.kl3")));
  ASSERT_NO_FATAL_FAILURE(WriteDesign(other, "3.25"));
  QFile over(data_.filePath(QStringLiteral("chan3.kl3")));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
  const std::string opened = other.fileName().toStdString();
  const std::string saved = over.fileName().toStdString();
  struct Row {
    const char* what;
    bool changed;  // Open asks whether to save
    std::string keys;
    const std::string& file;  // the design's file afterwards
    int saves;
  };
  const Row rows[] = {
      {"open", false, "ctrl+o" + KeysTyping(other.fileName()) + " Return 2 7", opened, 0},
      {"open, the question answered No", true, "ctrl+o n" + KeysTyping(other.fileName()) + " Return 2 7", opened,
       0},
      {"save as over a file, Yes", false, "ctrl+a" + KeysTyping(over.fileName()) + " Return y 2 7", saved, 1},
  };
  for (int round = 0; round < 6; ++round) {
    const bool busy = round % 2 == 1;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (busy ? ", busy" : "") + ", round " + std::to_string(round));
      ASSERT_NO_FATAL_FAILURE(WriteDesign(over, "9"));
      win_->App().State.CurrentFilePath = data_.filePath(QStringLiteral("chan.kl3")).toStdString();
      ASSERT_TRUE(Until([this] { return B()->hasFocus(); }, kWait));
      B()->setText(QStringLiteral("1.5"));
      win_->App().State.Modified = r.changed ? -1 : 0;
      const int saves = hook_.waits;
      ASSERT_NO_FATAL_FAILURE(WaitActive(win_));
      const LeftOpen leftOpen;
      TypeAhead(r.keys.c_str(), busy, 0);
      EXPECT_TRUE(Until([&] { return win_->App().State.CurrentFilePath == r.file; }, kWait))
          << "the design's file: " << win_->App().State.CurrentFilePath;
      EXPECT_TRUE(BShows("27")) << "B shows " << B()->text().toStdString();
      ExpectEachKeyOnce();
      EXPECT_EQ(hook_.waits - saves, r.saves) << "saves";
      ASSERT_TRUE(over.open(QIODevice::ReadOnly));
      EXPECT_EQ(over.readAll().contains("\r\nDA1,1.5,"), r.saves == 1) << "saved over " << saved;
      over.close();
    }
  }
}

// Another program with a text box, as the user has one beside this program:
// it says where its box is and what the box holds.
class OtherProgram {
 public:
  OtherProgram() {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(KELMU_DROP_TARGET), {QStringLiteral("900"), QStringLiteral("780"),
                                                       QStringLiteral("300"), QStringLiteral("30")});
  }
  ~OtherProgram() {
    process_.kill();
    process_.waitForFinished();
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Once its box is on the screen: the box's middle there.
  std::optional<QPoint> BoxMiddle() {
    if (!Until([this] { return Read(), window_ != 0 && XShows(window_); }, kWait)) return std::nullopt;
    return XPlace(window_) + QPoint(150, 15);
  }
  // True once the box holds `text`.
  bool Holds(const QString& text) {
    return Until([&] { return Read(), text_ == text; }, kWait);
  }
  const QString& Text() const { return text_; }

 private:
  void Read() {
    while (process_.canReadLine()) {
      const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
      if (line.startsWith(QLatin1String("shown "))) window_ = line.mid(6).toUInt();
      if (line.startsWith(QLatin1String("text "))) text_ = line.mid(5);
    }
  }
  QProcess process_;
  xcb_window_t window_ = 0;
  QString text_;
};

// The mouse held down on `from`, moved away and on to `to`, and let go there, as
// the user drags: each step once the program has taken the one before it. Qt
// runs the drag in an event loop of its own, which a wait of the test's would
// sit below: the steps are taken from a timer, which runs in any loop.
class Dragging {
 public:
  Dragging(const QPoint& from, const QPoint& to) : to_(to) {
    Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
         QStringLiteral("mousedown"), QStringLiteral("1")});
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(5);
  }
  Dragging(const Dragging&) = delete;
  Dragging& operator=(const Dragging&) = delete;
  // Let go where it was taken to, and the drag has ended.
  bool Done() const { return done_; }
  // For a failure's message.
  std::string State() const {
    const QCursor* c = QGuiApplication::overrideCursor();
    return "at step " + std::to_string(step_) + ", the cursor " + (c ? std::to_string(int(c->shape())) : "Qt's own");
  }

 private:
  static bool Dragged() { return QGuiApplication::overrideCursor() != nullptr; }
  // The window under the pointer takes the drop: Qt shows it by the cursor.
  static bool Taken() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && (c->shape() == Qt::DragMoveCursor || c->shape() == Qt::DragCopyCursor);
  }
  void Step() {
    if (xdotool_ && xdotool_->state() != QProcess::NotRunning) return;
    // A drag that does not end keeps the test in Qt's loop for good: it is
    // ended as the user would, and the test fails.
    if (!done_ && !gaveUp_ && deadline_.hasExpired()) {
      gaveUp_ = true;
      Start({QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("Escape")});
      return;
    }
    if (gaveUp_) return;
    switch (step_) {
      case 0:  // away from the press, further than Qt's start distance
        Start({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("20"), QStringLiteral("4")});
        break;
      case 1:
        if (!Dragged()) return;
        Start({QStringLiteral("mousemove"), QString::number(to_.x() - 4), QString::number(to_.y())});
        break;
      case 2:  // over the place, which is told of the drag as the pointer moves on it
        Start({QStringLiteral("mousemove"), QString::number(to_.x()), QString::number(to_.y())});
        break;
      case 3:
        if (!Taken()) {
          // A window manager may hold a move back: the pointer moves on the place again.
          if (++nudges_ % 40 == 0)
            Start({QStringLiteral("mousemove"), QString::number(to_.x() - nudges_ / 40 % 2),
                   QString::number(to_.y())});
          return;
        }
        Start({QStringLiteral("mouseup"), QStringLiteral("1")});
        break;
      case 4:
        if (Dragged()) return;
        done_ = true;
        timer_.stop();
        return;
    }
    ++step_;
  }
  void Start(const QStringList& args) {
    xdotool_ = std::make_unique<QProcess>();
    xdotool_->start(QStringLiteral("xdotool"), args);
  }

  const QPoint to_;
  const QDeadlineTimer deadline_{kWait};
  QTimer timer_;
  std::unique_ptr<QProcess> xdotool_;
  int step_ = 0;
  int nudges_ = 0;
  bool done_ = false;
  bool gaveUp_ = false;
};

// Text dragged out of a dialog into another program's text box lands there,
// and the drag ends: the dialog takes the keys typed next, Escape among them.
// Dragged within its own box, the text moves.
TEST_F(UnderWindowManager, TextDraggedOutOfADialogLandsAndTheDragEnds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  OtherProgram other;
  const std::optional<QPoint> otherBox = other.BoxMiddle();
  ASSERT_TRUE(otherBox) << "the other program shows no box";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const LeftOpen leftOpen;
    bool closed = false;
    WhenModalIs<FileInfoDialog>([&](FileInfoDialog* d) {
      WaitActive(d);
      CommentEdit* box = d->CommentBox();
      // The place of the gap before character `i` of the comment, on the screen.
      const auto at = [box](int i) {
        QTextCursor c(box->document());
        c.setPosition(i);
        return box->viewport()->mapToGlobal(box->cursorRect(c).center());
      };
      const auto select = [box](int from, int to) {
        QTextCursor c(box->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
      };
      {
        SCOPED_TRACE("out of the dialog");
        const QString comment = QStringLiteral("abc%1").arg(round);
        box->setPlainText(comment);
        select(0, 4);
        // Dropped after what the other box holds.
        const QString held = other.Text();
        const Dragging drag((at(1) + at(2)) / 2, *otherBox);
        EXPECT_TRUE(Until([&] { return drag.Done(); }, kWait)) << "the drag goes on " << drag.State();
        EXPECT_TRUE(other.Holds(held + comment)) << "the other program's box holds " << other.Text().toStdString();
        const QString left = box->toPlainText();
        PressKey("End");
        TypeKeys("x");
        EXPECT_TRUE(Until([&] { return box->toPlainText() == left + QLatin1Char('x'); }, kWait))
            << "the comment reads " << box->toPlainText().toStdString();
      }
      {
        SCOPED_TRACE("within the box");
        box->setPlainText(QStringLiteral("abcdef"));
        // Taken off the spot of the press before, which would make it a double click.
        select(3, 6);
        const Dragging drag((at(4) + at(5)) / 2, at(0));
        EXPECT_TRUE(Until([&] { return drag.Done(); }, kWait)) << "the drag goes on " << drag.State();
        EXPECT_TRUE(Until([&] { return box->toPlainText() == QLatin1String("defabc"); }, kWait))
            << "the comment reads " << box->toPlainText().toStdString();
      }
      PressKey("Escape");
      closed = Until([d] { return !d->isVisible(); }, kWait);
    });
    win_->Action(Command::FileInfo)->trigger();
    EXPECT_TRUE(closed) << "Escape did not close the dialog";
  }
}

// The placement stored at exit: the normal placement, whatever the window's
// state. 900 x 600 pixels with the frame's corner at (100, 80), in twips.
class WindowPlacement : public ProgramTest<Messages> {
 protected:
  static constexpr const char* kHeight = "9000";
  static constexpr const char* kWidth = "13500";
  static constexpr const char* kTop = "1200";
  static constexpr const char* kLeft = "1500";
  const QRect kNormal{100, 80, 900, 600};  // the frame's top-left, the client's size

  std::string SettingsPath() const { return SettingsFileIn(cfg_.path().toStdString()); }
  void Store(const char* state) {
    const std::pair<const char*, const char*> keys[] = {
        {"WINDOWSTATE", state}, {"HEIGHT", kHeight}, {"WIDTH", kWidth}, {"TOP", kTop}, {"LEFT", kLeft}};
    for (const auto& [key, value] : keys) ASSERT_TRUE(WriteSetting(SettingsPath(), "FORM", key, value));
  }
  // What exit wrote: WINDOWSTATE, HEIGHT, WIDTH, TOP and LEFT.
  std::string Stored() const {
    std::string all;
    for (const char* key : {"WINDOWSTATE", "HEIGHT", "WIDTH", "TOP", "LEFT"})
      all += std::string(key) + "=" + ReadSetting(SettingsPath(), "FORM", key, "(none)") + " ";
    return all;
  }
  static std::string Expected(const char* state) {
    return std::string("WINDOWSTATE=") + state + " HEIGHT=" + kHeight + " WIDTH=" + kWidth + " TOP=" + kTop +
           " LEFT=" + kLeft + " ";
  }

  void Start() {
    // The news heard of the window closed before is not the new window's.
    held_ = {};
    ASSERT_NO_FATAL_FAILURE(StartAndShow());
    ASSERT_TRUE(Until([this] { return win_->windowHandle() && win_->windowHandle()->isExposed(); }, kWait));
  }
  // Maximised or restored as the user does it: under fluxbox with the title
  // bar's button (whose restore deletes the window's state property, and an
  // outside program's request for both directions it carries out in two
  // steps), elsewhere by the window manager's command, as from the title bar.
  void Wm(const char* action) {
    if (qEnvironmentVariable("KELMU_TEST_WM") == QLatin1String("fluxbox")) {
      // Aimed at the frame as the window manager has drawn it, not at the
      // window standing in for a frame not yet known.
      ASSERT_TRUE(Until([this] { return Framed(); }, kWait)) << "not framed";
      // fluxbox's own style: the maximise button is the second from the right.
      const QRect frame = win_->frameGeometry();
      Xdo({QStringLiteral("mousemove"), QString::number(frame.right() - 27), QString::number(frame.top() + 9),
           QStringLiteral("click"), QStringLiteral("1")});
      return;
    }
    Wmctrl(win_, {QStringLiteral("-r"), QStringLiteral("-b"),
                  QString::fromUtf8(action) + QStringLiteral(",maximized_vert,maximized_horz")});
  }
  // Maximised by the window manager, not only asked to be: a restore asked
  // for before the window manager has maximised the window gets lost. fluxbox
  // maximises one direction after the other.
  bool Maximised() {
    return Until(
        [this] {
          return win_->isMaximized() && win_->width() > kNormal.width() && win_->height() > kNormal.height() &&
                 held_ == (Qt::Horizontal | Qt::Vertical);
        },
        kWait);
  }
  void Maximise() {
    ASSERT_NO_FATAL_FAILURE(Wm("add"));
    ASSERT_TRUE(Maximised()) << "not maximised";
  }
  // Restored, the window stands at its normal placement; false when it does not come to that.
  bool RestoredToNormal() {
    Wm("remove");
    if (::testing::Test::HasFatalFailure()) return false;
    return Until([this] { return !win_->isMaximized() && Placed() == kNormal; }, kWait);
  }
  QRect Placed() const { return QRect(win_->pos(), win_->size()); }
  // Qt knows the window manager's frame: until then it takes the window's
  // own area for its frame, at the place the window was given.
  bool Framed() const { return win_->frameGeometry() != win_->geometry(); }
  // The user's own resize or move, through the window manager, once the window shows it.
  void Resize(QSize size) {
    Xdo({QStringLiteral("windowsize"), QString::number(win_->winId()), QString::number(size.width()),
         QString::number(size.height())});
    ASSERT_TRUE(Until([&] { return win_->size() == size; }, kWait)) << "not resized";
  }
  void MoveTo(QPoint corner) {
    Xdo({QStringLiteral("windowmove"), QString::number(win_->winId()), QString::number(corner.x()),
         QString::number(corner.y())});
    ASSERT_TRUE(Until([&] { return win_->pos() == corner; }, kWait))
        << "moved to " << win_->pos().x() << "," << win_->pos().y();
  }
  void Minimise() {
    Xdo({QStringLiteral("windowminimize"), QString::number(win_->winId())});
    ASSERT_TRUE(Until([this] { return win_->isMinimized(); }, kWait)) << "not minimised";
  }
  // Closed by the window manager's close button.
  void Close() {
    ASSERT_NO_FATAL_FAILURE(Wmctrl(win_, {QStringLiteral("-c")}));
    ASSERT_TRUE(Until([this] { return !win_->isVisible(); }, kWait)) << "not closed";
    program_.reset();
    win_ = nullptr;
  }

  // The directions in which the last news of the window's state that Qt has
  // read said the window manager holds it maximised. Qt reads the state as
  // it stands when it reads the news: a restore asked for before Qt has read
  // the news of the maximise finds the state unchanged since Qt last read it,
  // and Qt keeps the window maximised for good. A move or resize made before
  // the news of a maximise in one direction is read is taken for one of the
  // window in the normal state.
  Qt::Orientations held_;
  WindowStateFilter news_{[this] { return win_ ? static_cast<std::uint32_t>(win_->internalWinId()) : 0u; },
                          [this](Qt::Orientations held) { held_ = held; }};
};

// Started maximised, the window restores to the stored placement, and that
// is what it stores again, closed maximised or restored.
TEST_F(WindowPlacement, AWindowStoredMaximisedRestoresToItsStoredPlacement) {
  ASSERT_NO_FATAL_FAILURE(Store("2"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Maximised()) << "not started maximised";
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Stored(), Expected("2"));

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Maximised()) << "not started maximised";
  EXPECT_TRUE(RestoredToNormal()) << "restored to " << Placed().x() << "," << Placed().y() << " "
                                  << Placed().width() << "x" << Placed().height();
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Stored(), Expected("0"));
}

// The resize that comes with the maximised state is the window manager's,
// not the user's: the normal size stays.
TEST_F(WindowPlacement, AWindowMaximisedAndRestoredKeepsItsNormalSize) {
  ASSERT_NO_FATAL_FAILURE(Store("0"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return Placed() == kNormal; }, kWait));
  ASSERT_NO_FATAL_FAILURE(Maximise());
  EXPECT_TRUE(RestoredToNormal());
  ASSERT_NO_FATAL_FAILURE(Maximise());
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Stored(), Expected("2"));
}

// Closed minimised, the window keeps the place its frame had, start after start.
TEST_F(WindowPlacement, AWindowClosedMinimisedKeepsItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Store("0"));
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(Until([this] { return Placed() == kNormal; }, kWait))
        << "opened at " << Placed().x() << "," << Placed().y();
    ASSERT_NO_FATAL_FAILURE(Minimise());
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(Stored(), Expected("1"));
  }
}

// A resize or a move just before the window is maximised or minimised is
// the user's, however soon the new state follows and however late the window
// manager tells it: it is what the window stores.
TEST_F(WindowPlacement, WhatTheUserDidJustBeforeAMaximiseOrMinimiseIsKept) {
  struct Row {
    const char* what;
    bool resize;    // to 700 x 500, else a move to (200, 150), where it stays on the screen
    bool maximise;  // else minimise
    const char* stored;
  };
  const Row rows[] = {
      {"resized, then maximised", true, true, "WINDOWSTATE=2 HEIGHT=7500 WIDTH=10500 TOP=1200 LEFT=1500 "},
      {"resized, then minimised", true, false, "WINDOWSTATE=1 HEIGHT=7500 WIDTH=10500 TOP=1200 LEFT=1500 "},
      {"moved, then maximised", false, true, "WINDOWSTATE=2 HEIGHT=9000 WIDTH=13500 TOP=2250 LEFT=3000 "},
      {"moved, then minimised", false, false, "WINDOWSTATE=1 HEIGHT=9000 WIDTH=13500 TOP=2250 LEFT=3000 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(Store("0"));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Until([this] { return Placed() == kNormal; }, kWait));
    if (r.resize)
      ASSERT_NO_FATAL_FAILURE(Resize(QSize(700, 500)));
    else
      ASSERT_NO_FATAL_FAILURE(MoveTo(QPoint(200, 150)));
    if (r.maximise)
      ASSERT_NO_FATAL_FAILURE(Maximise());
    else
      ASSERT_NO_FATAL_FAILURE(Minimise());
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(Stored(), r.stored);
  }
}

// A maximise asked for from outside the window, as a pager, a task bar or a
// key binding asks it: fluxbox maximises one direction after the other, and
// the size half-way is the window manager's, whenever the news of it comes.
// A window maximised in one direction only is stored normal, at the user's
// placement.
TEST_F(WindowPlacement, AMaximiseAskedFromOutsideKeepsTheUsersPlacement) {
  struct Row {
    const char* what;
    std::vector<Qt::Orientations> asked;  // one request after the other
    const char* stored;
    // Under fluxbox, whose two steps race Qt's reading of the first: Qt may
    // frame the half step with the edges of the maximised window, which a
    // round seldom shows.
    int fluxboxRounds = 1;
  };
  const Qt::Orientations both = Qt::Horizontal | Qt::Vertical;
  const char* const maximised = "WINDOWSTATE=2 HEIGHT=7500 WIDTH=10500 TOP=1200 LEFT=1500 ";
  const Row rows[] = {
      {"both at once", {both}, maximised, 16},
      {"down, then across", {Qt::Vertical, both}, maximised},
      {"across, then down", {Qt::Horizontal, both}, maximised},
      {"down only", {Qt::Vertical}, "WINDOWSTATE=0 HEIGHT=7500 WIDTH=10500 TOP=1200 LEFT=1500 "},
  };
  const bool fluxbox = qEnvironmentVariable("KELMU_TEST_WM") == QLatin1String("fluxbox");
  for (const Row& r : rows) {
    for (int round = 1; round <= (fluxbox ? r.fluxboxRounds : 1); ++round) {
      SCOPED_TRACE(std::string(r.what) + ", round " + std::to_string(round));
      ASSERT_NO_FATAL_FAILURE(Store("0"));
      ASSERT_NO_FATAL_FAILURE(Start());
      ASSERT_TRUE(Until([this] { return Placed() == kNormal; }, kWait));
      ASSERT_NO_FATAL_FAILURE(Resize(QSize(700, 500)));
      for (const Qt::Orientations held : r.asked) {
        QStringList directions;
        if (held & Qt::Vertical) directions << QStringLiteral("maximized_vert");
        if (held & Qt::Horizontal) directions << QStringLiteral("maximized_horz");
        ASSERT_NO_FATAL_FAILURE(Wmctrl(
            win_, {QStringLiteral("-r"), QStringLiteral("-b"), QStringLiteral("add,") + directions.join(',')}));
        // Qt tells a window maximised in one direction as a normal one.
        ASSERT_TRUE(Until(
            [&] {
              return (held & Qt::Vertical ? win_->height() > kNormal.height() : win_->height() == 500) &&
                     (held & Qt::Horizontal ? win_->width() > kNormal.width() : win_->width() == 700) &&
                     win_->isMaximized() == (held == both);
            },
            kWait))
            << "not maximised: " << directions.join(',').toStdString();
      }
      ASSERT_NO_FATAL_FAILURE(Close());
      EXPECT_EQ(Stored(), r.stored);
    }
  }
}

// Maximised in one direction only, the window is the user's to move or
// resize in the other: that is its normal placement there, and the maximised
// direction keeps the normal placement from before.
TEST_F(WindowPlacement, AMoveOrResizeAcrossAWindowMaximisedDownIsKept) {
  struct Row {
    const char* what;
    // To 650 x 450, of which the window manager gives only the width; else a
    // move to x 200.
    bool resize;
    const char* stored;
  };
  const Row rows[] = {
      {"moved across", false, "WINDOWSTATE=0 HEIGHT=9000 WIDTH=13500 TOP=1200 LEFT=3000 "},
      {"resized", true, "WINDOWSTATE=0 HEIGHT=9000 WIDTH=9750 TOP=1200 LEFT=1500 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(Store("0"));
    ASSERT_NO_FATAL_FAILURE(Start());
    // Framed at its place, as the user first sees it: a window maximised
    // before fluxbox has framed it is framed around where it stood.
    ASSERT_TRUE(Until([this] { return Placed() == kNormal && Framed(); }, kWait));
    ASSERT_NO_FATAL_FAILURE(
        Wmctrl(win_, {QStringLiteral("-r"), QStringLiteral("-b"), QStringLiteral("add,maximized_vert")}));
    // The size at the old place comes before the move to the screen's top.
    ASSERT_TRUE(Until(
        [this] { return win_->height() > kNormal.height() && win_->pos().y() <= 0 && held_ == Qt::Vertical; },
        kWait))
        << "not maximised down";
    if (r.resize) {
      Xdo({QStringLiteral("windowsize"), QString::number(win_->winId()), QStringLiteral("650"),
           QStringLiteral("450")});
      ASSERT_TRUE(Until([this] { return win_->width() == 650; }, kWait)) << "not resized";
    } else {
      ASSERT_NO_FATAL_FAILURE(MoveTo(QPoint(200, win_->pos().y())));
    }
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_EQ(Stored(), r.stored);
  }
}

// A window restored and then resized stores its new size in the normal
// state, however the window manager told of the restore.
TEST_F(WindowPlacement, AWindowRestoredAndResizedStoresItsNewSize) {
  ASSERT_NO_FATAL_FAILURE(Store("0"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Until([this] { return Placed() == kNormal; }, kWait));
  ASSERT_NO_FATAL_FAILURE(Maximise());
  ASSERT_TRUE(RestoredToNormal()) << "still maximised: " << win_->isMaximized();
  ASSERT_NO_FATAL_FAILURE(Resize(QSize(1000, 650)));
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Stored(), "WINDOWSTATE=0 HEIGHT=9750 WIDTH=15000 TOP=1200 LEFT=1500 ");
}

}  // namespace
}  // namespace kelmu

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kelmu::InstallJapaneseFonts();
  return RUN_ALL_TESTS();
}
