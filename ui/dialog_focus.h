// The keys after a dialog: when a dialog, message box or file dialog of the
// program closes, the window under it is activated again, with the control
// that had the focus there. A window manager need not do this by itself
// (openbox at times leaves the focus on its root window, and the next key
// is lost).
#pragma once

#include <QObject>

class QWidget;

namespace kelmu {

class DialogFocus : public QObject {
 public:
  explicit DialogFocus(QWidget& mainWindow);
  ~DialogFocus() override;
  DialogFocus(const DialogFocus&) = delete;
  DialogFocus& operator=(const DialogFocus&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The modal window still open on top, else the main window.
  void ActivateTheWindowBelow();

  QWidget& main_;
};

}  // namespace kelmu
