// The program speaks Japanese whatever the machine's locale: Qt's dates,
// sizes and file types in the standard dialogs, and our Japanese for the Qt
// texts that Qt's own Japanese file leaves in English.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCoreApplication;

namespace kelmu {

// Made before the QApplication: Qt then reads the machine's locale as
// Japanese (it reads it once, from the environment). Settle() after the
// QApplication is made sets the default locale to Japanese and gives the
// environment back as it was, for the programs started from this one.
class JapaneseLocale {
 public:
  JapaneseLocale();
  void Settle();

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Loads the program's own Japanese for Qt's texts (built in); install it
// after Qt's, so that it is asked first. False when it cannot be loaded.
bool InstallProgramTranslations(QCoreApplication& app);

}  // namespace kelmu
