#include "ui/qtfileui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "report/layout.h"
#include "ui/messages.h"
#include "ui/qtext.h"

namespace kelmu {

namespace {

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
  return ToMessageAnswer(
      ExecMessageBox(parent, ToMsgIcon(icon), Q(caption), Q(text), ToMsgButtons(buttons)));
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

void QtFileUi::WaitSeconds(int seconds) { kelmu::WaitSeconds(seconds); }

}  // namespace kelmu
