#include "ui/inputbox.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <utility>

#include "ui/fullwidth.h"

namespace kelmu {

namespace {

bool IsBorrowReason(Qt::FocusReason r) {
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
         r == Qt::MenuBarFocusReason;
}

}  // namespace

QColor BoxOnColour() { return QColor(0xFF, 0xFF, 0xFF); }
QColor BoxOffColour() { return QColor(0xF0, 0xF0, 0xF0); }

InputBox::InputBox(int index, InputBoxEvents& events, QWidget* parent)
    : QLineEdit(parent), index_(index), events_(&events) {
  setObjectName(QStringLiteral("box_%1").arg(index));
  SetSwitchedOn(true);
  ReadFullWidthNumbers(this);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (events_) events_->BoxChanged(index_);
  });
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (events_ && !inKey_) events_->BoxEdited(index_);
  });
}

void InputBox::SetSwitchedOn(bool on) {
  setEnabled(on);
  QPalette p = palette();
  const QColor c = on ? BoxOnColour() : BoxOffColour();
  p.setColor(QPalette::Active, QPalette::Base, c);
  p.setColor(QPalette::Inactive, QPalette::Base, c);
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  setPalette(p);
}

QColor InputBox::Background() const { return palette().color(QPalette::Inactive, QPalette::Base); }

void InputBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  const bool lent = std::exchange(lent_, false);
  if (!events_) return;
  if (events_->BoxFocusReturns(index_)) {
    if (lent && lentAnchor_ == lentCursor_)
      setCursorPosition(lentCursor_);
    else if (lent)
      setSelection(lentAnchor_, lentCursor_ - lentAnchor_);
    return;
  }
  // The click that brought the focus places the cursor when it is pressed;
  // its release selects all again unless the user dragged a selection.
  clickFocus_ = e->reason() == Qt::MouseFocusReason;
  Revisit();
}

void InputBox::Revisit() {
  const QString trimmed = text().trimmed();
  if (trimmed != text()) setText(trimmed);
  selectAll();
  if (events_) events_->BoxGotFocus(index_);
}

void InputBox::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (clickFocus_ && e->button() == Qt::LeftButton && !hasSelectedText()) selectAll();
  clickFocus_ = false;
}

void InputBox::focusOutEvent(QFocusEvent* e) {
  const bool lend = IsBorrowReason(e->reason()) && isVisible();
  // Only the first of the lend's focus changes sees the box as the user left
  // it (a menu opened from the keyboard takes the focus twice).
  if (lend && !lent_) {
    lent_ = true;
    lentCursor_ = cursorPosition();
    lentAnchor_ = !hasSelectedText()           ? lentCursor_
                  : selectionStart() == lentCursor_ ? selectionEnd()
                                                    : selectionStart();
  }
  QLineEdit::focusOutEvent(e);
  clickFocus_ = false;
  if (!events_) return;
  if (lend) {
    events_->BoxLentFocus(index_);
  } else {
    lent_ = false;
    events_->BoxLostFocus(index_);
  }
}

bool InputBox::event(QEvent* e) {
  // A key of a menu command (Ctrl+A is Save As) goes to the menu, not to the
  // box's own editing (Ctrl+A would select all): the focus is nearly always
  // in a box.
  if (e->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
    for (const QAction* a : window()->findChildren<QAction*>()) {
      if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
        e->ignore();
        return true;
      }
    }
  }
  return QLineEdit::event(e);
}

void InputBox::keyPressEvent(QKeyEvent* e) {
  if (!events_) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  int code = 0;
  switch (e->key()) {
    case Qt::Key_Backspace: code = 8; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_Up: code = 38; break;
    case Qt::Key_Down: code = 40; break;
    case Qt::Key_Delete: code = 46; break;
    default: break;
  }
  if (events_->BoxKeyDown(index_, code)) {
    e->accept();
    return;
  }
  const QString t = e->text();
  if (!t.isEmpty() && t[0] != QChar(13) && t[0] != QChar(27)) events_->BoxKeyPress(index_);
  if (code == 13 || code == 38 || code == 40) {
    e->accept();
    return;
  }
  inKey_ = true;
  QLineEdit::keyPressEvent(e);
  inKey_ = false;
}

}  // namespace kelmu
