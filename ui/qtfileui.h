// FileUi on Qt: message boxes with Japanese buttons and the file dialogs.
// The parts that touch the input window stay abstract; the main window
// derives from QtFileUi and fills them in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "design/filecommands.h"

class QWidget;

namespace kelmu {

// A modal QMessageBox: "\r", "\r\n" and "\n" in the text become line breaks;
// the buttons read "OK", "キャンセル", "はい(&Y)", "いいえ(&N)". Closing the box
// without a button counts as Cancel, or as No / OK when there is no Cancel.
MessageAnswer ShowMessageBox(QWidget* parent, std::string_view text, std::string_view caption,
                             MessageButtons buttons, MessageIcon icon);

// The Qt name filters of a dialog filter list ("desc(*.kl3)", ...).
QStringList NameFilters(const std::vector<DialogFilter>& filter);

class QtFileUi : public FileUi {
 public:
  explicit QtFileUi(QWidget* parent) : parent_(parent) {}
  ~QtFileUi() override;

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                            MessageButtons buttons, MessageIcon icon) override;
  std::optional<std::string> ChooseOpenPath(const std::vector<DialogFilter>& filter) override;
  std::optional<std::string> ChooseSavePath(const std::vector<DialogFilter>& filter) override;
  void Beep() override;
  void SetBusyCursor(bool busy) override;
  void WaitSeconds(int seconds) override;

 private:
  QWidget* parent_;
  bool busy_ = false;
  QString lastFolder_;
};

}  // namespace kelmu
