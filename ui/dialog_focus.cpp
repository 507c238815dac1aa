#include "ui/dialog_focus.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace kelmu {

namespace {

// Every window the program opens over the main window is modal; menus,
// tooltips and completer lists never are.
bool IsModalWindow(const QObject* o, const QWidget& main) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w != &main && w->isWindow() && w->isModal();
}

bool IsKeyEvent(const QEvent* e) {
  return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
         e->type() == QEvent::ShortcutOverride;
}

xcb_connection_t* XConnection() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Whether the X window is one of the program's windows on the screen; a
// closed dialog's window is hidden or already gone.
bool IsShownWindow(xcb_window_t id) {
  for (const QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && w->winId() == id) return w->isVisible();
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
      lastInputTime_ = key->time;
      // Qt drops a key whose window is gone; the window below takes it.
      if (IsShownWindow(key->event)) return false;
      if (QWidget* below = WindowBelow()) key->event = static_cast<xcb_window_t>(below->winId());
      return false;
    }
    default:
      return false;
  }
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
  if (IsKeyEvent(event) && event->spontaneous() && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // A key the closed dialog still gets, or one after such a key, waits for
    // the window that has the focus once the closing is over. Parents see
    // the same key as it goes up unused; it is held once.
    if (held_.empty() && w->window()->isVisible()) return QObject::eventFilter(watched, event);
    QWidget* first = w->window()->focusWidget();
    if (w == (first ? first : w->window())) {
      // A shortcut waits with its key, behind the keys typed before it.
      if (event->type() != QEvent::ShortcutOverride) Hold(*static_cast<QKeyEvent*>(event));
      event->accept();
    }
    return true;
  }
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

void DialogFocus::Hold(const QKeyEvent& key) {
  held_.emplace_back(static_cast<QKeyEvent*>(key.clone()));
  if (deliveryPosted_) return;
  deliveryPosted_ = true;
  QMetaObject::invokeMethod(this, [this] { DeliverHeldKeys(); }, Qt::QueuedConnection);
}

void DialogFocus::DeliverHeldKeys() {
  deliveryPosted_ = false;
  // A key may open a window of its own (Ctrl+O): the keys after it are
  // taken from here by that window's event loop, in order.
  while (!held_.empty()) {
    const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
    held_.pop_front();
    // The window manager may have given the closed dialog the focus back
    // meanwhile: the window below takes it, as it would have.
    const QWidget* active = QApplication::activeWindow();
    if (!active || !active->isVisible()) {
      QWidget* below = WindowBelow();
      if (!below) continue;
      QApplication::setActiveWindow(below);
    }
    QWidget* to = QApplication::focusWidget();
    if (!to) to = QApplication::activeWindow();
    if (!to) continue;
    if (key->type() == QEvent::KeyPress && RunShortcut(*to, *key)) continue;
    QApplication::sendEvent(to, key.get());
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

void DialogFocus::HandBack(QWidget* closing) {
  QWidget* below = WindowBelow();
  if (below && below != closing) QApplication::setActiveWindow(below);
}

void DialogFocus::ActivateTheWindowBelow() {
  if (QApplication::activePopupWidget()) return;
  if (QWidget* below = WindowBelow()) below->activateWindow();
}

}  // namespace kelmu
