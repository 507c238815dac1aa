// Access to the settings file: a profile file ([section], key=value) in CP932
// with CR LF line ends. Texts in and out of these functions are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelmu {

// A real settings file is a few kB. One larger than this is never read nor
// written over: its keys read as their defaults and writes to it fail.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The value of section/key, or `defaultValue` when the file, section or key is
// missing; "" for a key present with an empty value. At most 254 CP932 bytes are
// read, never cutting a double-byte character. Section and key match without
// regard to ASCII case. Trimmed of blanks; NULs become blanks.
std::string ReadSetting(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view defaultValue);
// The same on the bytes of a settings file.
std::string ReadSettingIn(std::string_view bytes, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

// Sets section/key to value, creating file, section and key as needed; other
// lines stay byte for byte. Written through a temporary file and a rename.
// Returns false when the file could not be written (the old file is then kept).
bool WriteSetting(const std::string& path, std::string_view section,
                  std::string_view key, std::string_view value);
// The same on the bytes of a settings file; false, with the bytes as they
// were, for a section, key or value that cannot be written.
bool WriteSettingIn(std::string& bytes, std::string_view section, std::string_view key,
                    std::string_view value);

// Every NUL replaced by a blank, then leading and trailing blanks removed.
std::string CleanSettingText(std::string_view text);

// The text without everything up to and including its first ","; unchanged
// when it holds no ",".
std::string DropFirstField(std::string_view text);

// Splits a list value ("6,10,14,") into at most 20 entries; entry i (1-based)
// is passed to `store(i, entryText)`. An entry after the last "," (no trailing
// ",") is passed too, as far as it goes.
template <typename Store>
void ReadSettingList(std::string_view value, Store&& store) {
  std::string s(value);
  for (int i = 1; i <= 20 && !s.empty(); ++i) {
    const auto comma = s.find(',');
    store(i, std::string_view(s).substr(0, comma));
    if (comma == std::string::npos) break;
    s = DropFirstField(s);
  }
}

}  // namespace kelmu
