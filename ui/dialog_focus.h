// The keys after a dialog: when a dialog, message box or file dialog of the
// program closes, the window under it is activated again, with the control
// that had the focus there, and the keys typed after the closing key reach
// that control in order, as if typed a moment later. A window manager need
// not do this by itself (openbox at times leaves the focus on its root
// window, and the next key is lost), and it moves the focus only once it has
// heard of the closing: keys typed meanwhile still go to the closed dialog.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <deque>
#include <memory>

class QKeyEvent;
class QWidget;
struct xcb_connection_t;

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
  void ActivateTheWindowBelow();
  // Holds a key the closed dialog got, and every key after it, until the
  // program is back in its event loop, where the focus has settled.
  void Hold(const QKeyEvent& key);
  void DeliverHeldKeys();


  QWidget& main_;
  xcb_connection_t* connection_ = nullptr;  // null off X11
  // The time of the user's last key or click: the X server takes the focus
  // change only when no other was made since.
  std::uint32_t lastInputTime_ = 0;
  std::deque<std::unique_ptr<QKeyEvent>> held_;
  bool deliveryPosted_ = false;
};

}  // namespace kelmu
