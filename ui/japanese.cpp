#include "ui/japanese.h"

#include <clocale>
#include <cstdlib>

#include <QLocale>

namespace kelmu {

namespace {

constexpr const char* kJapaneseLocaleName = "ja_JP.UTF-8";

}  // namespace

JapaneseLocale::JapaneseLocale() {
  // The C library takes the machine's locale now; the QApplication's own
  // setlocale then fails on a machine without the Japanese locale and
  // changes nothing.
  std::setlocale(LC_ALL, "");
  // Qt takes the machine's language from LC_MESSAGES, numbers from
  // LC_NUMERIC and dates from LC_TIME; LC_ALL, when set, stands for all.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME"}) {
    const char* value = std::getenv(name);
    if (std::string(name) == "LC_ALL" && (!value || !*value)) continue;
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    setenv(name, kJapaneseLocaleName, 1);
  }
}

void JapaneseLocale::Settle() {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  (void)QLocale::system();  // read now, while the environment says Japanese
  for (const auto& [name, value] : saved_) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  saved_.clear();
}

}  // namespace kelmu
