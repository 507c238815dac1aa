/*
 * Implements the Qt file dialogs behind FileUi, plus helpers shared with other dialogs. Each
 * request is first built as a FileDialogRequest (caption, filters, start folder, proposed name).
 * Choose then either lets AnswerFileDialog answer it, or runs a QFileDialog with Japanese labels
 * and its own overwrite question. lastFolder_ records the folder of each chosen path and feeds
 * DialogStartFolder on later requests. pdfFileNamed_, set through NamePdfFile from the printer
 * setup, overrides the PDF proposals.
 */
#include "ui/qtfileui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "design/fileio.h"
#include "design/numtext.h"
#include "design/settings_values.h"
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

bool WriteDialogSettings(QWidget* parent, const SettingsValues& settings,
                         const std::function<bool()>& write) {
  // Copied before the write, so settings that only now went into memory can be told apart from
  // settings that were already held there.
  const std::optional<std::string> inMemoryBefore = settings.InMemory;
  const bool written = write();
  std::string text;
  // A failure takes precedence over the this-run-only notice, so at most one box is shown.
  if (!written)
    text = "設定ファイルに書き込めませんでした。\r\r" + settings.SettingsPath;
  else if (settings.InMemory && settings.InMemory != inMemoryBefore)
    text = SettingsForThisRunOnlyText(settings.SettingsPath);
  if (!text.empty())
    ExecMessageBox(parent, MessageIcon::Exclamation, Q(kProgramTitle), Q(text), MessageButtons::Ok);
  return written;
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

QString DialogStartFolder(const std::string& designFile, const QString& lastFolder) {
  if (!designFile.empty()) {
    const QFileInfo file(QString::fromStdString(designFile));
    // Only the design file's folder must exist, not the file itself.
    if (file.absoluteDir().exists()) return file.absolutePath();
  }
  if (!lastFolder.isEmpty() && QDir(lastFolder).exists()) return lastFolder;
  return QDir::homePath();
}

ArrowWhileAsking::ArrowWhileAsking() {
  // Pushed only when an override cursor is on; with none, nothing is changed.
  if (QApplication::overrideCursor()) arrow_.emplace(Qt::ArrowCursor);
}

std::optional<std::string> QtFileUi::ChooseOpenPath(const std::vector<DialogFilter>& filter) {
  FileDialogRequest r;
  r.caption = QStringLiteral("開く");
  r.nameFilters = NameFilters(filter);
  r.folder = DialogStartFolder(DesignFilePath(), lastFolder_);
  return Choose(r);
}

std::optional<std::string> QtFileUi::ChooseSavePath(const std::vector<DialogFilter>& filter) {
  FileDialogRequest r;
  r.save = true;
  r.caption = QStringLiteral("名前を付けて保存");
  r.nameFilters = NameFilters(filter);
  r.folder = DialogStartFolder(DesignFilePath(), lastFolder_);
  return Choose(r);
}

std::optional<std::string> QtFileUi::ChoosePdfPath(int job) { return Choose(PdfFileRequest(job)); }

QString QtFileUi::SetupPdfFile() const {
  if (!pdfFileNamed_.isEmpty()) return pdfFileNamed_;
  // With no name given in the setup, this is the first job's proposal joined to its folder, for
  // example the design's folder with "<design>.pdf".
  const FileDialogRequest r = PdfFileRequest(1);
  return QDir(r.folder).filePath(r.fileName);
}

FileDialogRequest QtFileUi::PdfFileRequest(int job) const {
  FileDialogRequest r;
  r.save = true;
  r.caption = QStringLiteral("PDF ファイルに印刷");
  r.nameFilters = NameFilters({{"PDF ﾌｧｲﾙ (*.pdf)", "*.pdf"}});
  r.defaultSuffix = QStringLiteral("pdf");
  // Job 1 gets no suffix; job 2 gets "_2" before ".pdf", job 3 gets "_3".
  const QString later = job > 1 ? QStringLiteral("_") + Q(NumberText(job)) : QString();
  const std::string design = DesignFilePath();
  r.folder = DialogStartFolder(design, lastFolder_);
  if (!pdfFileNamed_.isEmpty()) {
    const QFileInfo named(pdfFileNamed_);
    if (named.absoluteDir().exists()) r.folder = named.absolutePath();
    // For later jobs a named "out.pdf" gives "out_2.pdf", while a named "out.txt" keeps its suffix
    // and gives "out.txt_2.pdf".
    if (later.isEmpty()) {
      r.fileName = named.fileName();
    } else {
      const bool pdf = named.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
      r.fileName = (pdf ? named.completeBaseName() : named.fileName()) + later + QStringLiteral(".pdf");
    }
    return r;
  }
  // With no design file, the proposal is "計算書.pdf" (or "計算書_2.pdf" and so on) in the start folder.
  r.fileName = (design.empty() ? QStringLiteral("計算書")
                               : QFileInfo(QString::fromStdString(design)).completeBaseName()) +
               later + QStringLiteral(".pdf");
  return r;
}

std::optional<std::string> QtFileUi::Choose(const FileDialogRequest& request) {
  std::optional<std::string> answer;
  if (AnswerFileDialog(request, answer)) {
    // A stubbed answer still updates lastFolder_, so later dialogs start where a real one would; a
    // cancel, with the answer left empty, leaves it unchanged.
    if (answer) lastFolder_ = QFileInfo(QString::fromStdString(*answer)).absolutePath();
    return answer;
  }
  const ArrowWhileAsking arrow;
  // Over the window that is waiting, which may be a dialog of the report.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent_;
  QFileDialog dlg(parent, request.caption, request.folder);
  dlg.setObjectName(request.save ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
  dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Asked below in Japanese.
  if (request.save) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setNameFilters(request.nameFilters);
  if (!request.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(request.defaultSuffix);
  if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
  JapaneseLabels(dlg, request.save);
  // The name box's completion list is a window of its own that outlives the
  // dialog closed by a Return typed into it, and would feed the keys typed
  // after the Return to the closed dialog's name box; gone with the dialog,
  // it leaves them to the window that comes next.
  if (auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && name->completer())
    QObject::connect(&dlg, &QDialog::finished, name->completer()->popup(), &QWidget::hide);
  for (;;) {
    // A rejected dialog, or one with nothing selected, ends as cancelled.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dlg.selectedFiles().constFirst();
    const QFileInfo fi(path);
    // Recorded before the overwrite question, so even a declined name moves later dialogs to its
    // folder.
    lastFolder_ = fi.absolutePath();
    // Nothing to replace where no file can be: the writer tells why.
    if (!request.save || HoldsNoFile(KindOfPath(path.toStdString()))) return path.toStdString();
    const std::string text =
        (fi.fileName() + QStringLiteral(" は既に存在します。\r上書きしますか？")).toStdString();
    // Only No keeps the loop going; Yes returns the path to be overwritten.
    if (ShowMessage(text, request.caption.toStdString(), MessageButtons::YesNo,
                    MessageIcon::Exclamation) == MessageAnswer::Yes)
      return path.toStdString();
    // Not over that file: the dialog again, where it was, for another name.
    dlg.setDirectory(fi.absolutePath());
    dlg.selectFile(fi.fileName());
  }
}

void QtFileUi::SetBusyCursor(bool busy) {
  // Not busy always clears the cursor, and a second busy call keeps the one already set, so calls
  // need not come in pairs.
  if (!busy)
    busy_.reset();
  else if (!busy_)
    busy_.emplace();
}

}  // namespace kelmu
