#include "ui/dialog_focus.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>
#include <xcb/xcb.h>

#include <cstdlib>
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

// A key, or a click or wheel turn made after a key that waits.
struct DialogFocus::HeldInput {
  std::variant<WindowSystemKey, WindowSystemMouse, WindowSystemWheel> event;
  QWindowSystemInterfacePrivate::UserEvent& Event() {
    return std::visit([](auto& e) -> QWindowSystemInterfacePrivate::UserEvent& { return e; }, event);
  }
};

// Sees each event Qt reads from the window system as Qt is about to act on
// it: the user's input then is either given on at once, or held whole.
class DialogFocus::KeyGate : public QWindowSystemEventHandler {
 public:
  explicit KeyGate(DialogFocus& focus) : focus_(focus) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
  }
  ~KeyGate() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }
  KeyGate(const KeyGate&) = delete;
  KeyGate& operator=(const KeyGate&) = delete;

  bool sendEvent(WindowSystemEvent* event) override {
    switch (event->type) {
      case QWindowSystemInterfacePrivate::Key: {
        const auto& key = *static_cast<WindowSystemKey*>(event);
        if (focus_.GoesOnNow(key.window)) break;
        return Hold(key);
      }
      // The pointer acts where it is, but never before a key typed before
      // it: a click would take the focus that key was typed into.
      case QWindowSystemInterfacePrivate::Mouse:
        if (focus_.held_.empty()) break;
        return Hold(*static_cast<WindowSystemMouse*>(event));
      case QWindowSystemInterfacePrivate::Wheel:
        if (focus_.held_.empty()) break;
        return Hold(*static_cast<WindowSystemWheel*>(event));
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
  // What Qt does with the event: gives a key to its window, and runs a
  // shortcut or a dialog's button by its letter on the way; gives a click to
  // the window it was made in, unless a modal window now covers that.
  bool Give(WindowSystemEvent* event) { return QWindowSystemEventHandler::sendEvent(event); }

 private:
  // A copy waits in its place; Qt's own is done with.
  template <typename Input>
  bool Hold(const Input& input) {
    focus_.held_.push_back(std::make_unique<HeldInput>(HeldInput{input}));
    return true;
  }

  DialogFocus& focus_;
};

DialogFocus::DialogFocus(QWidget& mainWindow) : main_(mainWindow), gate_(std::make_unique<KeyGate>(*this)) {
  qApp->installEventFilter(this);
  connection_ = XConnection();
  if (connection_) qApp->installNativeEventFilter(this);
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
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
      lastInputTime_ = key->time;
      // Qt reads no key for a window that is gone; the window below takes it.
      if (!ShownWindow(key->event))
        if (QWidget* below = WindowBelow()) key->event = static_cast<xcb_window_t>(below->winId());
      return false;
    }
    default:
      return false;
  }
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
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

bool DialogFocus::GoesOnNow(const QWindow* window) const {
  // A key never overtakes one typed before it, nor reaches the window below
  // a closed dialog before the command that opened the dialog has gone on:
  // that command may open the next window of its own (Save As its question).
  if (!held_.empty() || closing_) return false;
  QWidget* w = window ? WidgetOf(window) : nullptr;
  // Qt's own choice: its window with the focus.
  if (!w) return true;
  if (!IsMainOrModalWindow(*w, main_)) return w->isVisible();  // a menu or a list
  // A window that another has opened over, or one that has closed.
  if (w != WindowBelow()) return false;
  // A window that Qt has not yet heard is active: typed slowly, the key would
  // find it active, and the focus it took from the window under it.
  if (QApplication::activeWindow() != w) return false;
  return !AboutToAct(*w);
}

void DialogFocus::DeliverHeldInput() {
  // A key may open a window of its own (Ctrl+O): that window's event loop
  // takes the keys after it from here, in order.
  while (!held_.empty()) {
    // Keys wait for a window to take them, and for a pressed button to act:
    // the command goes on once it has.
    QWidget* below = WindowBelow();
    if (!below || AboutToAct(*below)) return;
    // The window manager may not have activated a window that is opening,
    // or may have given a closed dialog the focus back.
    if (QApplication::activeWindow() != below) QApplication::setActiveWindow(below);
    const std::unique_ptr<HeldInput> input = std::move(held_.front());
    held_.pop_front();
    auto& event = input->Event();
    if (std::holds_alternative<WindowSystemKey>(input->event)) {
      event.window = below->windowHandle();
      event.flags &= ~WindowSystemEvent::NullWindow;
    } else if (!event.window) {
      continue;  // a click in a window that is gone, lost as it would be had it come then
    }
    gate_->Give(&event);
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
