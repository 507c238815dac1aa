#include "ui/dialog_focus.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <optional>
#include <type_traits>
#include <variant>

namespace kelmu {

namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using WindowSystemKey = QWindowSystemInterfacePrivate::KeyEvent;
using WindowSystemMouse = QWindowSystemInterfacePrivate::MouseEvent;
using WindowSystemWheel = QWindowSystemInterfacePrivate::WheelEvent;

// Every window the program opens over the main window is modal; menus,
// tooltips and completer lists never are.
bool IsModalWindow(const QObject* o, const QWidget& main) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w != &main && w->isWindow() && w->isModal();
}

// The windows that commands open and close, as opposed to menus and lists.
bool IsMainOrModalWindow(const QWidget& w, const QWidget& main) { return &w == &main || IsModalWindow(&w, main); }

xcb_connection_t* XConnection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The code of the X input extension's events, through which Qt reads the
// mouse; 0 without it.
std::uint8_t XInputCode(xcb_connection_t* connection) {
  static constexpr char kName[] = "XInputExtension";
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
  const std::uint8_t code = reply && reply->present ? reply->major_opcode : 0;
  std::free(reply);
  return code;
}

// The program's window with the X window `id`, shown or not.
QWidget* ProgramWindow(xcb_window_t id) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() == id) return w;
  return nullptr;
}

// The same while it is on the screen; a closed dialog's window is hidden or
// already gone.
QWidget* ShownWindow(xcb_window_t id) {
  QWidget* w = ProgramWindow(id);
  return w && w->isVisible() ? w : nullptr;
}

// The window the X server gives the keys to now; `otherwise` when it cannot tell.
xcb_window_t XFocus(xcb_connection_t* connection, xcb_window_t otherwise) {
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const xcb_window_t has = focus ? focus->focus : otherwise;
  std::free(focus);
  return has;
}

// The program's window that has the X server's keys, while it shows.
QWindow* WindowWithTheKeys(xcb_connection_t* connection) {
  QWidget* w = connection ? ShownWindow(XFocus(connection, XCB_NONE)) : nullptr;
  return w ? w->windowHandle() : nullptr;
}

// Whether input reaches `w`: the program's modal windows are modal for all of
// its windows, but for the top one and the windows it opens.
bool NoModalWindowBlocks(const QWindow& w) {
  const QWindow* modal = QGuiApplication::modalWindow();
  return !modal || &w == modal || modal->isAncestorOf(&w, QWindow::IncludeTransients);
}

// The program's window that shows at the screen point `at` now, as the user
// sees the screen: a menu or list over the windows, the window that no modal
// window blocks over the ones it blocks. Null where none shows.
QWindow* WindowShowingAt(const QPointF& at) {
  QWindow* found = nullptr;
  int foundRank = 0;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible() || w->type() == Qt::ToolTip || (w->windowStates() & Qt::WindowMinimized) ||
        !w->geometry().contains(at.toPoint()))
      continue;
    const int rank = w->type() == Qt::Popup ? 3 : NoModalWindowBlocks(*w) ? 2 : 1;
    if (rank > foundRank) {
      found = w;
      foundRank = rank;
    }
  }
  return found;
}

// A click or wheel turn acts on the window it was made on while that still
// shows. One made on a window that has closed or hidden since (a menu, a
// dialog or a question closed by a key typed before it, or by the command
// that key ran) acts as had the user made it once that window was gone: on
// the window that shows at its screen point now, at that point; on none
// where no window of the program shows there, though Qt still learns which
// buttons are down.
template <typename Pointer>
QWindow* WindowActedOn(const Pointer& pointer) {
  if (pointer.flags & WindowSystemEvent::NullWindow) return nullptr;  // Qt finds the window itself
  if (pointer.window && pointer.window->isVisible()) return pointer.window;
  return WindowShowingAt(pointer.globalPos);
}

// The program's window that Qt's window `window` shows.
QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

// A button pressed from the keyboard (its letter, or Alt and its letter)
// acts a moment later, while its window still shows it down; one held by the
// mouse or by the space bar runs no timer, and one that repeats is no answer.
bool AboutToAct(QWidget& window) {
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return false;
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (b->isDown() && !b->autoRepeat() && !dispatcher->registeredTimers(b).isEmpty()) return true;
  return false;
}

}  // namespace

// A key, click or wheel turn that waits.
struct DialogFocus::HeldInput {
  std::variant<WindowSystemKey, WindowSystemMouse, WindowSystemWheel> event;
};

// Sees each event Qt reads from the window system as Qt is about to act on
// it: the user's input then either goes on at once, to the window the one
// rule names, or waits whole.
class DialogFocus::InputGate : public QWindowSystemEventHandler {
 public:
  explicit InputGate(DialogFocus& focus) : focus_(focus) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
  }
  ~InputGate() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;

  bool sendEvent(WindowSystemEvent* event) override {
    switch (event->type) {
      case QWindowSystemInterfacePrivate::Key:
        return Pass(*static_cast<WindowSystemKey*>(event));
      case QWindowSystemInterfacePrivate::Mouse:
        return Pass(*static_cast<WindowSystemMouse*>(event));
      case QWindowSystemInterfacePrivate::Wheel:
        return Pass(*static_cast<WindowSystemWheel*>(event));
      // Qt reads the news of the focus ahead of the input it has yet to act
      // on, and decides on it as the windows were then: a focus it asked for
      // a dialog that has closed since comes back for the hidden dialog, and
      // that dialog's end deactivates the program, though the window below
      // has the keys and no news of that will come. Such news gives way to
      // where the keys are now, so that the window's shortcuts still run.
      case QWindowSystemInterfacePrivate::ActivatedWindow: {
        auto& activated = static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent&>(*event).activated;
        if (!activated || !activated->isVisible())
          if (QWindow* withTheKeys = WindowWithTheKeys(focus_.connection_)) activated = withTheKeys;
        break;
      }
      default:
        break;
    }
    return Give(event);
  }
  // What Qt does with the input, given to `to`: a key goes to that window
  // and runs a shortcut or a dialog's button by its letter on the way; a
  // click or wheel turn acts there at its screen point.
  template <typename Input>
  bool GiveTo(Input& input, QWindow* to) {
    if (input.window != to) {
      input.window = to;
      input.flags &= ~WindowSystemEvent::NullWindow;
      if constexpr (!std::is_same_v<Input, WindowSystemKey>)
        if (to) input.localPos = to->mapFromGlobal(input.globalPos);
    }
    return Give(&input);
  }

 private:
  bool Give(WindowSystemEvent* event) { return QWindowSystemEventHandler::sendEvent(event); }
  // A copy waits in its place; Qt's own is done with.
  template <typename Input>
  bool Pass(Input& input) {
    const std::optional<QWindow*> to = focus_.GivenTo(input, false);
    if (to) return GiveTo(input, *to);
    focus_.held_.push_back(std::make_unique<HeldInput>(HeldInput{input}));
    return true;
  }

  DialogFocus& focus_;
};

DialogFocus::DialogFocus(QWidget& mainWindow) : main_(mainWindow), gate_(std::make_unique<InputGate>(*this)) {
  qApp->installEventFilter(this);
  connection_ = XConnection();
  if (connection_) {
    xinputCode_ = XInputCode(connection_);
    goneWindowStandIn_ = std::make_unique<QWindow>();
    goneWindowStandIn_->setFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
    goneWindowStandIn_->create();
    qApp->installNativeEventFilter(this);
  }
  // Back in an event loop that waits for the user: the command that the
  // held keys came during has left the window as it is.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
    closing_ = false;
    if (!held_.empty()) DeliverHeldInput();
  });
}

DialogFocus::~DialogFocus() {
  gate_.reset();
  if (connection_) qApp->removeNativeEventFilter(this);
  qApp->removeEventFilter(this);
}

bool DialogFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      lastInputTime_ = reinterpret_cast<xcb_button_press_event_t*>(event)->time;
      return false;
    case XCB_GE_GENERIC: {
      // A click or wheel turn on a window that the program has destroyed
      // since (a dialog closed by a key typed before it): Qt reads none for a
      // window that is gone, so it is read for the stand-in, and the gate aims
      // it where the screen is as it is given.
      if (xinputCode_ == 0 || reinterpret_cast<xcb_ge_generic_event_t*>(event)->extension != xinputCode_)
        return false;
      // The button events' layout is the motion's too; a wheel turn comes as
      // a motion of the wheel's axis, or as a button.
      auto* pointer = reinterpret_cast<xcb_input_button_press_event_t*>(event);
      if (pointer->event_type != XCB_INPUT_BUTTON_PRESS && pointer->event_type != XCB_INPUT_BUTTON_RELEASE &&
          pointer->event_type != XCB_INPUT_MOTION)
        return false;
      if (!destroyed_.contains(pointer->event)) return false;
      const QPoint origin = goneWindowStandIn_->geometry().topLeft();
      pointer->event = static_cast<xcb_window_t>(goneWindowStandIn_->winId());
      pointer->event_x = pointer->root_x - static_cast<xcb_input_fp1616_t>(origin.x() * 65536);
      pointer->event_y = pointer->root_y - static_cast<xcb_input_fp1616_t>(origin.y() * 65536);
      return false;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
      lastInputTime_ = key->time;
      // Qt reads no key for a window that is gone either.
      if (destroyed_.contains(key->event)) key->event = static_cast<xcb_window_t>(goneWindowStandIn_->winId());
      return false;
    }
    case XCB_DESTROY_NOTIFY:
      // The server sends nothing for the window after this.
      destroyed_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
      return false;
    default:
      return false;
  }
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
  if (connection_ && event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
    destroyed_.insert(static_cast<xcb_window_t>(static_cast<QWindow*>(watched)->winId()));
  // The X server is told before the window goes: its going would move the
  // focus to where the window manager left it, and the user's next keys
  // with it. A close from the title bar may be refused.
  if (event->type() == QEvent::Close && !event->spontaneous() && IsModalWindow(watched, main_) &&
      static_cast<QWidget*>(watched)->isVisible())
    GiveTheKeysBelow(static_cast<QWidget*>(watched));
  // Only a window closed by the program is handed back at once; one that
  // is minimised hides spontaneously and sends no HideToParent. The window
  // manager may have taken the focus away already as it closes the window
  // before, while the user's keys still come.
  if (event->type() == QEvent::HideToParent && IsModalWindow(watched, main_)) {
    auto* closing = static_cast<QWidget*>(watched);
    const QWidget* active = QApplication::activeWindow();
    if (!active || active == closing) HandBack(closing);
  }
  // Activated again through the window manager once the closing has
  // finished: the next dialog of the same command may be opening.
  if (event->type() == QEvent::Hide && !event->spontaneous() && IsModalWindow(watched, main_)) {
    closing_ = true;
    // Gone from the screen by now: a focus the window manager gave it has
    // gone with it, to no window.
    if (QWidget* below = Below(*static_cast<QWidget*>(watched))) TakeTheFocusBack(*below);
    QTimer::singleShot(0, this, [this] { ActivateTheWindowBelow(); });
  }
  return QObject::eventFilter(watched, event);
}

template <typename Input>
std::optional<QWindow*> DialogFocus::GivenTo(const Input& input, bool inTurn) const {
  QWidget* below = WindowBelow();
  if (inTurn) {
    // Input that waited waits on for a window to take it, and for a button
    // pressed from the keyboard to act: the command goes on once it has.
    if (!below || AboutToAct(*below)) return std::nullopt;
  } else if (InputWaits()) {
    // Input never overtakes input made before it, nor reaches the window
    // below a closed dialog before the command that opened the dialog has
    // gone on: that command may open the next window of its own (Save As its
    // question). A click would take the focus that a key before it was typed
    // into.
    return std::nullopt;
  }
  if constexpr (std::is_same_v<Input, WindowSystemKey>) {
    // The window the command leaves.
    if (inTurn) return below->windowHandle();
    if (TakesTheKeyNow(input.window, below)) return input.window;
    return std::nullopt;
  } else {
    return WindowActedOn(input);
  }
}

bool DialogFocus::TakesTheKeyNow(QWindow* window, QWidget* below) const {
  QWidget* w = window ? WidgetOf(window) : nullptr;
  // Qt's own choice: its window with the focus; a key of a destroyed window
  // is the window below's, as one of a closed window.
  if (!w) return !window || window->isVisible();
  if (!IsMainOrModalWindow(*w, main_)) return w->isVisible();  // a menu or a list
  // A window that another has opened over, or one that has closed.
  if (w != below) return false;
  // A window that Qt has not yet heard is active: typed slowly, the key would
  // find it active, and the focus it took from the window under it.
  if (QApplication::activeWindow() != w) return false;
  return !AboutToAct(*w);
}

void DialogFocus::DeliverHeldInput() {
  // A key may open a window of its own (Ctrl+O): that window's event loop
  // takes the input after it from here, in order.
  while (!held_.empty()) {
    const std::optional<QWindow*> to =
        std::visit([this](const auto& event) { return GivenTo(event, true); }, held_.front()->event);
    if (!to) return;
    // The window manager may not have activated a window that is opening,
    // or may have given a closed dialog the focus back.
    QWidget* below = WindowBelow();
    if (QApplication::activeWindow() != below) QApplication::setActiveWindow(below);
    const std::unique_ptr<HeldInput> input = std::move(held_.front());
    held_.pop_front();
    std::visit([this, to](auto& event) { gate_->GiveTo(event, *to); }, input->event);
    // A key that closed its window: the command that opened it goes on first.
    if (WindowBelow() != below) return;
  }
}

QWidget* DialogFocus::WindowBelow() const {
  QWidget* below = QApplication::activeModalWidget();
  if (!below) below = &main_;
  if (!below->isVisible() || below->isMinimized()) return nullptr;
  return below;
}

QWidget* DialogFocus::Below(const QWidget& closing) const {
  // The one the dialog was opened over, whether or not the dialog is still
  // the top modal window.
  QWidget* below = closing.parentWidget() ? closing.parentWidget()->window() : &main_;
  if (!below->isVisible() || below->isMinimized()) return nullptr;
  return below;
}

void DialogFocus::GiveTheKeysBelow(QWidget* closing) {
  QWidget* below = Below(*closing);
  if (!below) return;
  // The program may move the focus between its own windows while one of
  // them has it. The time of the user's key keeps a focus the user gave to
  // another program since; and it must come before the dialog's window goes,
  // whose going moves the focus at a later time.
  if (!connection_ || lastInputTime_ == 0) return;
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below->winId()),
                      lastInputTime_);
  TakeTheFocusBack(*below);
}

void DialogFocus::TakeTheFocusBack(QWidget& below) {
  if (!connection_ || lastInputTime_ == 0) return;
  // The window manager may have moved the focus between the program's
  // windows at a time later than the last key the program has read (icewm
  // gives it to the dialog under a closing message at the server's current
  // time, with no window to revert to), and the server then refused the
  // change made with the key's time; or the window that had it has gone
  // since, and the focus with it, to no window. Either way the user's next
  // keys would reach no window until the window manager has caught up. Only
  // a focus of the program's own, or none, is taken; one the user gave
  // another program stays.
  const xcb_window_t has = XFocus(connection_, below.winId());
  if (has == below.winId()) return;
  if (has != XCB_NONE && !ProgramWindow(has)) return;
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below.winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

void DialogFocus::HandBack(QWidget* closing) {
  QWidget* below = WindowBelow();
  if (below && below != closing) QApplication::setActiveWindow(below);
}

void DialogFocus::ActivateTheWindowBelow() {
  if (QApplication::activePopupWidget()) return;
  if (QWidget* below = WindowBelow()) below->activateWindow();
}

}  // namespace kelmu
