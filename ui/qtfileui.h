// FileUi on Qt: the file dialogs and the hourglass. The parts that touch the
// input window (its boxes, title, messages, beep and a save's wait) stay
// abstract; the main window derives from QtFileUi and fills them in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "design/filecommands.h"
#include "printing/window_helpers.h"
#include "ui/messages.h"

class QWidget;

namespace kelmu {

struct SettingsValues;

// Runs a dialog's writes of its settings (`write`: false when one failed)
// and tells the user what became of them: a warning that names the settings
// file when they could not be written, a notice that they last for this run
// only when they changed the settings in memory, nothing when they went to the
// file.
// The result of `write`.
bool WriteDialogSettings(QWidget* parent, const SettingsValues& settings,
                         const std::function<bool()>& write);

// The Qt name filters of a dialog filter list ("desc(*.kl3)", ...).
QStringList NameFilters(const std::vector<DialogFilter>& filter);

// Where a file dialog starts: the folder of the current design file, else the
// folder last chosen in a dialog, else the home folder.
QString DialogStartFolder(const std::string& designFile, const QString& lastFolder);

// The arrow pointer while a window waits for an answer, when an hourglass is
// on: the hourglass must not hide that the program waits for the user.
class ArrowWhileAsking {
 public:
  ArrowWhileAsking();

 private:
  std::optional<ScopedCursor> arrow_;
};

class QtFileUi : public FileUi {
 public:
  explicit QtFileUi(QWidget* parent) : parent_(parent) {}

  std::optional<std::string> ChooseOpenPath(const std::vector<DialogFilter>& filter) override;
  std::optional<std::string> ChooseSavePath(const std::vector<DialogFilter>& filter) override;
  // The PDF file a report goes to when printing makes a file: a save dialog
  // for "*.pdf" proposing the file named in the printer setup, else the
  // design file's name beside it, with "_2", "_3", ... for the later jobs of
  // one request (the summary after the report), so that none is proposed
  // over another. nullopt when cancelled.
  std::optional<std::string> ChoosePdfPath(int job = 1);
  // The printer setup's output file: the one the user named there, else the
  // first job's proposal.
  QString SetupPdfFile() const;
  // The output file the user named in the printer setup, for the prints of
  // this run; "" when none.
  void NamePdfFile(const QString& path) { pdfFileNamed_ = path; }
  void SetBusyCursor(bool busy) override;

 protected:
  // The current design file; "" when there is none.
  virtual std::string DesignFilePath() const { return {}; }
  // Answers a dialog in its place (tests): true when it did, with out empty
  // for a cancelled dialog.
  virtual bool AnswerFileDialog(const FileDialogRequest& request, std::optional<std::string>& out) {
    (void)request;
    (void)out;
    return false;
  }

 private:
  std::optional<std::string> Choose(const FileDialogRequest& request);
  FileDialogRequest PdfFileRequest(int job) const;

  QWidget* parent_;
  std::optional<ScopedCursor> busy_;
  QString lastFolder_;  // the folder last chosen in a dialog, for this run
  QString pdfFileNamed_;
};

}  // namespace kelmu
