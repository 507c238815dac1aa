// The keys typed while a command changes the window: as a dialog, message
// box or file dialog of the program opens or closes, and as a question is
// answered by its button's letter, which Qt presses a moment after the key.
// They reach, in order, the control that has the focus in the window the
// command leaves (the window it opens, or the one under the window it
// closed), as if typed a moment later. Neither the window manager nor Qt does
// this by itself: the window manager moves the focus only once it has heard
// of the change (openbox at times leaves it on its root window), and Qt drops
// a key it read for a window that another has opened over since.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <deque>
#include <memory>

#include <xcb/xcb.h>

class QKeyEvent;
class QWidget;

namespace kelmu {

class DialogFocus : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit DialogFocus(QWidget& mainWindow);
  ~DialogFocus() override;
  DialogFocus(const DialogFocus&) = delete;
  DialogFocus& operator=(const DialogFocus&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The modal window still open on top, else the main window; null when
  // that is hidden or minimised.
  QWidget* WindowBelow() const;
  // Takes the focus from the closing dialog to the window below at once, in
  // the X server as the dialog is about to go, and in Qt as it has gone, so
  // that no key of the user waits on the window manager.
  void GiveTheKeysBelow(QWidget* closing);
  void HandBack(QWidget* closing);
  // Sends a key through the X server to `to`, the window on top, telling
  // Qt first that `to` has the keys.
  void SendAgain(xcb_key_press_event_t key, QWidget& to);
  // A key Qt has given to a window: the keys read before it are no longer on their way.
  void Arrived(const QKeyEvent& key);
  // Sends the keys Qt has read and not yet given to a window to the window opening over it.
  void SendTheKeysOnTheirWay(QWidget& opening);
  void ActivateTheWindowBelow();
  // Whether a key reaching `window` is the user's for it now.
  bool TakesKeysNow(QWidget& window) const;
  // The main window, or a dialog, under the modal window on top.
  bool IsUnderTheModalWindow(const QWidget& window) const;
  // Holds a key that came while a command changed the window, and every key
  // after it, until the program is back in an event loop that waits for the
  // user, where the window the command leaves takes them.
  void Hold(const QKeyEvent& key);
  void DeliverHeldKeys();

  QWidget& main_;
  xcb_connection_t* connection_ = nullptr;  // null off X11
  // The time of the user's last key or click: the X server takes the focus
  // change only when no other was made since.
  std::uint32_t lastInputTime_ = 0;
  // Keys sent again through the server and not yet back, and the window
  // last said to have the keys.
  int resending_ = 0;
  xcb_window_t focusSent_ = XCB_NONE;
  // The keys Qt has read and not yet given to a window, with the turn of
  // the event loop they were read in.
  struct KeyOnItsWay {
    xcb_key_press_event_t event;
    unsigned readAt;
  };
  std::deque<KeyOnItsWay> onTheirWay_;
  unsigned loopTurns_ = 0;
  std::deque<std::unique_ptr<QKeyEvent>> held_;
};

}  // namespace kelmu
