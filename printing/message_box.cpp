/*
 * Shows a modal QMessageBox for the program's own icon and button kinds, and maps the pressed
 * button back to a MessageAnswer. Line breaks are normalised to "\n" and the text is set as plain
 * text; then the buttons get their captions, a default and, for Yes/No, an escape button.
 */
#include "printing/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace kelmu {

MessageAnswer ExecMessageBox(QWidget* parent, MessageIcon icon, const QString& caption,
                             const QString& text, MessageButtons buttons) {
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  QString shown = text;
  // "\r\n" must be replaced before a lone "\r", or "a\r\nb" would become "a\n\nb" with an empty
  // line in it.
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Plain text keeps characters such as "<" and "&" in messages from being read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // button() returns null for a button not in the chosen set, so each caption only touches the
  // buttons actually present.
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("キャンセル"));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ(&N)"));
  // The first button is the default, as in the system's boxes.
  if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
    box.setDefaultButton(QMessageBox::Yes);
  else
    box.setDefaultButton(QMessageBox::Ok);
  // With Yes/No, Esc answers No.
  if (buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);

  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Covers an exec result that is none of the four buttons: the answer is OK when OK is the only
    // button, No for Yes/No, and Cancel otherwise.
    default:
      if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
      if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
      return MessageAnswer::Cancel;
  }
}

}  // namespace kelmu
