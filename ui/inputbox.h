// One input box of the input window (txt_s(index)): a one-line box that
// reports focus, key-down, key-press, change and leave to the window in that
// order. When a menu, message box or dialog borrows the focus, the box reports
// the lending instead of a leave; the window decides, when the focus comes
// back, whether that was a visit of its own.
#pragma once

#include <QLineEdit>

namespace kelmu {

class InputBoxEvents {
 public:
  virtual ~InputBoxEvents() = default;
  // The focus arrives in the box. True when it only comes back to the box
  // that lent it, with nothing done meanwhile: not a new visit, and the box
  // gets back the cursor and selection it lent the focus with.
  virtual bool BoxFocusReturns(int box) = 0;
  // A new visit: the box's text is trimmed and selected already.
  virtual void BoxGotFocus(int box) = 0;
  // The focus went to a menu, message box or dialog for a while.
  virtual void BoxLentFocus(int box) = 0;
  // Key codes as the window knows them: 8 Backspace, 13 Enter, 38 Up,
  // 40 Down, 46 Delete, other keys 0. True when the key was used up (the
  // focus moved) and the box must not see it.
  virtual bool BoxKeyDown(int box, int keyCode) = 0;
  // A typed character other than Enter and Esc.
  virtual void BoxKeyPress(int box) = 0;
  // The text changed (by typing or by the program).
  virtual void BoxChanged(int box) = 0;
  // The user changed the text by other means than a key (paste by mouse,
  // undo from the context menu).
  virtual void BoxEdited(int box) = 0;
  virtual void BoxLostFocus(int box) = 0;
};

class InputBox : public QLineEdit {
  Q_OBJECT
 public:
  InputBox(int index, InputBoxEvents& events, QWidget* parent);
  int index() const { return index_; }
  // White while switched on, button face while switched off; keeps its text.
  void SetSwitchedOn(bool on);
  QColor Background() const;
  // A new visit of the box that has the focus already (its text was
  // replaced under the user's cursor).
  void Revisit();
  // The window is going: Qt's teardown still moves the focus through the
  // box after the window's own part is gone, so the box reports no more.
  void Detach() { events_ = nullptr; }

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  int index_;
  InputBoxEvents* events_;
  bool inKey_ = false;
  bool clickFocus_ = false;  // the focus came with a click not yet released
  // The cursor and selection when the box lent the focus; Qt drops the
  // selection when the menu bar takes the keys.
  bool lent_ = false;
  int lentAnchor_ = 0;
  int lentCursor_ = 0;
};

// Colours of a switched-on and a switched-off box.
QColor BoxOnColour();
QColor BoxOffColour();

}  // namespace kelmu
