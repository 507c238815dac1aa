#include "ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "report/layout.h"

namespace kelmu {

MsgAnswer ExecMessageBox(QWidget* parent, MsgIcon icon, const QString& caption,
                         const QString& text, MsgButtons buttons) {
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
  }
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("キャンセル"));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ(&N)"));
  // The first button is the default, as in the system's boxes.
  if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel)
    box.setDefaultButton(QMessageBox::Yes);
  else
    box.setDefaultButton(QMessageBox::Ok);
  if (buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);

  switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default:
      if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
      if (buttons == MsgButtons::YesNo) return MsgAnswer::No;
      return MsgAnswer::Cancel;
  }
}

MsgIcon ToMsgIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return MsgIcon::Information;
    case MessageIcon::Question: return MsgIcon::Question;
    default: return MsgIcon::Exclamation;
  }
}

MsgButtons ToMsgButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return MsgButtons::Ok;
    case MessageButtons::OkCancel: return MsgButtons::OkCancel;
    case MessageButtons::YesNo: return MsgButtons::YesNo;
    default: return MsgButtons::YesNoCancel;
  }
}

MessageAnswer ToMessageAnswer(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok: return MessageAnswer::Ok;
    case MsgAnswer::Yes: return MessageAnswer::Yes;
    case MsgAnswer::No: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
  }
}

MsgAnswer QtMessageHook::Show(QWidget* parent, MsgIcon icon, const QString& caption,
                              const QString& text, MsgButtons buttons) {
  return ExecMessageBox(parent, icon, caption, text, buttons);
}

void QtMessageHook::Beep() { QApplication::beep(); }

void QtMessageHook::Wait(int seconds) { WaitSeconds(seconds); }

}  // namespace kelmu
