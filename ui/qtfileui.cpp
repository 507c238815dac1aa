#include "ui/qtfileui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace kelmu {

namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

void Label(QMessageBox& box, QMessageBox::StandardButton which, const char* text) {
  if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
}

void JapaneseLabels(QFileDialog& dlg, bool save) {
  dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("ファイルの場所:"));
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
  dlg.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類(&T):"));
  dlg.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)"));
  dlg.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}

}  // namespace

MessageAnswer ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                             MessageButtons buttons, MessageIcon icon) {
  QMessageBox box(parent);
  box.setWindowTitle(FromUtf8(caption));
  QString shown = FromUtf8(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  Label(box, QMessageBox::Ok, "OK");
  Label(box, QMessageBox::Cancel, "キャンセル");
  Label(box, QMessageBox::Yes, "はい(&Y)");
  Label(box, QMessageBox::No, "いいえ(&N)");
  // The first button is the default, as in the system's boxes.
  if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
    box.setDefaultButton(QMessageBox::Yes);
  else
    box.setDefaultButton(QMessageBox::Ok);
  if (buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);

  switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default:
      if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
      if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
      return MessageAnswer::Cancel;
  }
}

QStringList NameFilters(const std::vector<DialogFilter>& filter) {
  QStringList list;
  for (const auto& f : filter) {
    QString desc = QString::fromStdString(f.Description);
    const QString pattern = QString::fromStdString(f.Pattern);
    // Qt reads the patterns from the parentheses at the end of the entry.
    if (!desc.endsWith(QLatin1Char(')')) || !desc.contains(pattern))
      desc += QLatin1String(" (") + pattern + QLatin1Char(')');
    list << desc;
  }
  return list;
}

QtFileUi::~QtFileUi() {
  if (busy_) QApplication::restoreOverrideCursor();
}

MessageAnswer QtFileUi::ShowMessage(std::string_view text, std::string_view caption,
                                    MessageButtons buttons, MessageIcon icon) {
  // A box over the hourglass would leave the user unable to tell it waits.
  const bool wasBusy = busy_;
  if (wasBusy) SetBusyCursor(false);
  const MessageAnswer answer = ShowMessageBox(parent_, text, caption, buttons, icon);
  if (wasBusy) SetBusyCursor(true);
  return answer;
}

std::optional<std::string> QtFileUi::ChooseOpenPath(const std::vector<DialogFilter>& filter) {
  QFileDialog dlg(parent_, QStringLiteral("開く"), lastFolder_);
  dlg.setObjectName(QStringLiteral("openDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(NameFilters(filter));
  JapaneseLabels(dlg, false);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dlg.selectedFiles().constFirst();
  lastFolder_ = QFileInfo(path).absolutePath();
  return path.toStdString();
}

std::optional<std::string> QtFileUi::ChooseSavePath(const std::vector<DialogFilter>& filter) {
  QFileDialog dlg(parent_, QStringLiteral("名前を付けて保存"), lastFolder_);
  dlg.setObjectName(QStringLiteral("saveDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // Asked below in Japanese.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setNameFilters(NameFilters(filter));
  JapaneseLabels(dlg, true);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dlg.selectedFiles().constFirst();
  const QFileInfo fi(path);
  lastFolder_ = fi.absolutePath();
  if (fi.exists()) {
    const std::string text =
        (fi.fileName() + QStringLiteral(" は既に存在します。\r上書きしますか？")).toStdString();
    if (ShowMessage(text, "名前を付けて保存", MessageButtons::YesNo, MessageIcon::Exclamation) !=
        MessageAnswer::Yes)
      return std::nullopt;
  }
  return path.toStdString();
}

void QtFileUi::Beep() { QApplication::beep(); }

void QtFileUi::SetBusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtFileUi::WaitSeconds(int seconds) {
  if (seconds <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace kelmu
