// The program speaks Japanese whatever the machine's locale: Qt's dates,
// sizes and file types in the standard dialogs (the translations of Qt's
// texts are loaded by the start-up, ui/startup.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace kelmu
