// Every message box of the window goes through one hook, so that tests can
// answer them without a modal loop.
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "design/message_kinds.h"
#include "printing/message_box.h"

class QWidget;

namespace kelmu {

// One file dialog: what it is for and where it starts.
struct FileDialogRequest {
  bool save = false;
  QString caption;
  QStringList nameFilters;  // Qt filters, "desc (*.ext)"
  QString folder;           // the folder it opens in
  QString fileName;         // the name it proposes (save)
  QString defaultSuffix;    // added to a typed name without one (save)
};

class MessageHook {
 public:
  virtual ~MessageHook() = default;
  // Texts use CR (and LF where a message says so) as line breaks.
  virtual MessageAnswer Show(QWidget* parent, MessageIcon icon, const QString& caption,
                             const QString& text, MessageButtons buttons) = 0;
  virtual void Beep() = 0;
  // Waits with the event loop running.
  virtual void Wait(int seconds) = 0;
  // A stand-in for the file dialogs: true when it answered (out empty for a
  // cancelled dialog); false to show the real dialog.
  virtual bool ChooseFile(const FileDialogRequest& request, std::optional<std::string>& out) {
    (void)request;
    (void)out;
    return false;
  }
};

// Modal QMessageBox and the application beep.
class QtMessageHook : public MessageHook {
 public:
  MessageAnswer Show(QWidget* parent, MessageIcon icon, const QString& caption,
                     const QString& text, MessageButtons buttons) override;
  void Beep() override;
  void Wait(int seconds) override;
};

}  // namespace kelmu
