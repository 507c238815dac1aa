// The keys typed while a command changes the window: as a dialog, message
// box or file dialog of the program opens or closes, and as a question is
// answered by its button's letter, which Qt presses a moment after the key.
// They reach, in order, the control that has the focus in the window the
// command leaves (the window it opens, or the one under the window it
// closed), as if typed a moment later. Neither the window manager nor Qt does
// this by itself: the window manager moves the focus only once it has heard
// of the change (openbox at times leaves it on its root window), and Qt drops
// a key it read for a window that another has opened over since.
//
// Every key takes one road, Qt's own: it is taken as Qt is about to give it
// to a window, and either goes on there or waits, whole, to be given later to
// the window the command leaves. No key is copied or sent again. Clicks and
// wheel turns wait as keys do, in their place, and act where they were made
// as the screen is when they are given: one made on a window that has closed
// since (a menu, a dialog, a question) acts on the window now under its point.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>

#include <xcb/xcb.h>

class QWidget;
class QWindow;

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
  class InputGate;
  // A key, click or wheel turn as Qt read it from the window system, not yet
  // given to a window.
  struct HeldInput;

  // The modal window still open on top, else the main window; null when
  // that is hidden or minimised.
  QWidget* WindowBelow() const;
  // Takes the focus from the closing dialog to the window below at once, in
  // the X server as the dialog is about to go, and in Qt as it has gone, so
  // that no key of the user waits on the window manager.
  void GiveTheKeysBelow(QWidget* closing);
  // The window that `closing` was opened over, while it is on the screen.
  QWidget* Below(const QWidget& closing) const;
  // The X input focus back on `below` from another window of the program, or
  // from none, at once.
  void TakeTheFocusBack(QWidget& below);
  void HandBack(QWidget* closing);
  void ActivateTheWindowBelow();
  // The one rule for the user's input, keys, clicks, wheel turns and moves
  // alike, as Qt reads it and, once it has waited, as its turn comes
  // (`inTurn`): none while it waits, else the window it is given to. Input
  // waits behind input that waits, and after a dialog has closed until the
  // program is back in an event loop that waits for the user; a key also
  // until the window below is active with no button pressed from the
  // keyboard about to act there. In its turn a key goes to the window the
  // command leaves; a click or wheel turn acts where it was made, as the
  // screen is when it is given (on none where no window of the program
  // shows).
  template <typename Input>
  std::optional<QWindow*> GivenTo(const Input& input, bool inTurn) const;
  // Whether `window` takes a key now, with `below` the window below: Qt's
  // other windows, menus and lists, take theirs.
  bool TakesTheKeyNow(QWindow* window, QWidget* below) const;
  // Input waits now, in its place: some waits before it, or a dialog has
  // closed and the command that opened it has not yet left the window.
  bool InputWaits() const { return !held_.empty() || closing_; }
  void DeliverHeldInput();

  QWidget& main_;
  xcb_connection_t* connection_ = nullptr;  // null off X11
  // The time of the user's last key or click: the X server takes the focus
  // change only when no other was made since.
  std::uint32_t lastInputTime_ = 0;
  // A dialog has closed, and the program has not yet waited for the user
  // since: the command that opened it goes on.
  bool closing_ = false;
  // The X input extension's event code; 0 off X11 or without it.
  std::uint8_t xinputCode_ = 0;
  // The X windows the program has destroyed and whose end the X server has
  // not yet told: input it sent for them before may still come.
  std::set<xcb_window_t> destroyed_;
  // Never shown: Qt reads the input of a destroyed window for it, which it
  // would drop otherwise, and the gate knows that input by it.
  std::unique_ptr<QWindow> goneWindowStandIn_;
  std::unique_ptr<InputGate> gate_;
  std::deque<std::unique_ptr<HeldInput>> held_;
};

}  // namespace kelmu
