#include "ui/dialog_focus.h"

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

namespace kelmu {

namespace {

// Marks a key the program sends itself again; the server passes the byte on.
constexpr std::uint8_t kSentAgain = 0x4b;

// Every window the program opens over the main window is modal; menus,
// tooltips and completer lists never are.
bool IsModalWindow(const QObject* o, const QWidget& main) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w != &main && w->isWindow() && w->isModal();
}

// The windows that commands open and close, as opposed to menus and lists.
bool IsMainOrModalWindow(const QWidget& w, const QWidget& main) { return &w == &main || IsModalWindow(&w, main); }

bool IsKeyEvent(const QEvent* e) {
  return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
         e->type() == QEvent::ShortcutOverride;
}

xcb_connection_t* XConnection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The program's window with the X window `id`, while it is on the screen; a
// closed dialog's window is hidden or already gone.
QWidget* ShownWindow(xcb_window_t id) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() == id) return w->isVisible() ? w : nullptr;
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

// What Qt does with a key typed into a window: the control with the focus
// may claim the key, else an enabled action of the window with that
// shortcut runs. False when the key is the control's.
bool RunShortcut(QWidget& to, const QKeyEvent& key) {
  QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                  key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
  claim.ignore();
  QApplication::sendEvent(&to, &claim);
  if (claim.isAccepted()) return false;
  const QKeySequence typed(key.keyCombination());
  for (QAction* action : to.window()->findChildren<QAction*>()) {
    if (action->isEnabled() && action->shortcuts().contains(typed)) {
      action->trigger();
      return true;
    }
  }
  return false;
}

}  // namespace

DialogFocus::DialogFocus(QWidget& mainWindow) : main_(mainWindow) {
  qApp->installEventFilter(this);
  connection_ = XConnection();
  if (connection_) qApp->installNativeEventFilter(this);
  // Back in an event loop that waits for the user: the command that the
  // held keys came during has left the window as it is.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
    // A key read a whole turn of the loop ago has been given to its window,
    // or dropped with a window that opened since.
    ++loopTurns_;
    while (!onTheirWay_.empty() && loopTurns_ - onTheirWay_.front().readAt > 2) onTheirWay_.pop_front();
    if (!held_.empty()) DeliverHeldKeys();
  });
}

DialogFocus::~DialogFocus() {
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
      // One of the keys sent again below, back from the server.
      const bool resent = (event->response_type & 0x80) != 0 && key->pad0 == kSentAgain;
      if (!resent)
        lastInputTime_ = key->time;
      else if (resending_ > 0)
        --resending_;
      const QWidget* to = ShownWindow(key->event);
      // Qt drops a key for a window that the program has opened another over,
      // as the keys typed right after the command that opens it are. It goes
      // to the window on top instead, by the server, so that it comes after
      // the word that that window has the keys; the keys after it take the
      // same road until it is back, so that none overtakes another.
      if ((to && IsUnderTheModalWindow(*to)) || (!resent && resending_ > 0)) {
        if (QWidget* top = WindowBelow()) SendAgain(*key, *top);
        return true;
      }
      // Qt drops a key whose window is gone; the window below takes it.
      if (!to)
        if (QWidget* below = WindowBelow()) key->event = static_cast<xcb_window_t>(below->winId());
      onTheirWay_.push_back({*key, loopTurns_});
      return false;
    }
    default:
      return false;
  }
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
  if (IsKeyEvent(event) && event->spontaneous() && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    Arrived(*static_cast<QKeyEvent*>(event));
    // A key that comes while a command changes the window (for a dialog
    // that has closed, or a question whose button a key has pressed), or one
    // after such a key, waits for the window the command leaves. Parents see
    // the same key as it goes up unused; it is held once.
    if (held_.empty() && TakesKeysNow(*w->window())) return QObject::eventFilter(watched, event);
    QWidget* first = w->window()->focusWidget();
    if (w == (first ? first : w->window())) {
      // A shortcut waits with its key, behind the keys typed before it.
      if (event->type() != QEvent::ShortcutOverride) Hold(*static_cast<QKeyEvent*>(event));
      event->accept();
    }
    return true;
  }
  // Keys Qt has read for the window below, and not yet given to it, are
  // dropped once this window is up over it.
  if (event->type() == QEvent::Show && !event->spontaneous() && IsModalWindow(watched, main_) && connection_)
    SendTheKeysOnTheirWay(*static_cast<QWidget*>(watched));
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
  if (event->type() == QEvent::Hide && !event->spontaneous() && IsModalWindow(watched, main_))
    QTimer::singleShot(0, this, [this] { ActivateTheWindowBelow(); });
  return QObject::eventFilter(watched, event);
}

bool DialogFocus::TakesKeysNow(QWidget& window) const {
  if (!window.isVisible()) return false;
  if (!IsMainOrModalWindow(window, main_)) return true;  // a menu or a list
  return !AboutToAct(window);
}

bool DialogFocus::IsUnderTheModalWindow(const QWidget& window) const {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal && &window != modal && IsMainOrModalWindow(window, main_);
}

void DialogFocus::Hold(const QKeyEvent& key) { held_.emplace_back(static_cast<QKeyEvent*>(key.clone())); }

void DialogFocus::DeliverHeldKeys() {
  // A key may open a window of its own (Ctrl+O): that window's event loop
  // takes the keys after it from here, in order.
  while (!held_.empty()) {
    QWidget* below = WindowBelow();
    if (!below) {
      held_.clear();  // no window of the program to type into
      return;
    }
    // The command goes on once the pressed button has acted.
    if (AboutToAct(*below)) return;
    // The window manager may not have activated a window that is opening,
    // or may have given a closed dialog the focus back.
    if (QApplication::activeWindow() != below) QApplication::setActiveWindow(below);
    const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
    held_.pop_front();
    QWidget* to = below->focusWidget() ? below->focusWidget() : below;
    if (key->type() != QEvent::KeyPress || !RunShortcut(*to, *key)) QApplication::sendEvent(to, key.get());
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

void DialogFocus::GiveTheKeysBelow(QWidget* closing) {
  // The window below is the one the dialog was opened over; the dialog is
  // still the top modal window here.
  QWidget* below = closing->parentWidget() ? closing->parentWidget()->window() : &main_;
  if (!below->isVisible() || below->isMinimized()) return;
  // The program may move the focus between its own windows while one of
  // them has it. The time of the user's key keeps a focus the user gave to
  // another program since; and it must come before the dialog's window goes,
  // whose going moves the focus at a later time.
  if (!connection_ || lastInputTime_ == 0) return;
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(below->winId()),
                      lastInputTime_);
  xcb_flush(connection_);
}

void DialogFocus::Arrived(const QKeyEvent& key) {
  const std::uint8_t type = key.type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
  const auto it = std::find_if(onTheirWay_.begin(), onTheirWay_.end(), [&](const KeyOnItsWay& k) {
    return (k.event.response_type & 0x7f) == type && k.event.detail == key.nativeScanCode() &&
           k.event.time == key.timestamp();
  });
  // The keys before it went elsewhere (an input method took them).
  if (it != onTheirWay_.end()) onTheirWay_.erase(onTheirWay_.begin(), it + 1);
}

void DialogFocus::SendTheKeysOnTheirWay(QWidget& opening) {
  for (const KeyOnItsWay& k : onTheirWay_) SendAgain(k.event, opening);
  onTheirWay_.clear();
}

void DialogFocus::SendAgain(xcb_key_press_event_t key, QWidget& to) {
  const auto window = static_cast<xcb_window_t>(to.winId());
  // Qt gives a key to the window it last heard has the keys, whatever
  // window the key names; the window manager tells of the new window only
  // once it has framed it.
  if (resending_ == 0 || focusSent_ != window) {
    focusSent_ = window;
    xcb_focus_in_event_t focus{};
    focus.response_type = XCB_FOCUS_IN;
    focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focus.event = window;
    focus.mode = XCB_NOTIFY_MODE_NORMAL;
    // No mask: the event goes to the client that made the window, this one.
    xcb_send_event(connection_, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&focus));
  }
  key.event = window;
  key.child = XCB_NONE;
  key.pad0 = kSentAgain;
  xcb_send_event(connection_, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
  xcb_flush(connection_);
  ++resending_;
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
