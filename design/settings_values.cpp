#include "design/settings_values.h"

#include <array>
#include <filesystem>

#include "design/filecommands.h"
#include "design/fileio.h"
#include "design/numtext.h"
#include "design/settings_file.h"

namespace kelmu {
namespace {

namespace fs = std::filesystem;

struct Setting {
  std::string_view key;
  std::string_view defaultValue;
};

constexpr std::array<Setting, 11> kRoundingKeys{{
    {"Car", "41"}, {"Gun", "41"}, {"Snow", "41"}, {"Toujo", "41"},
    {"concrete", "41"}, {"Tuti_1", "41"}, {"Tuti_2", "41"}, {"Water", "41"},
    {"S_K", "40"}, {"K_S", "42"}, {"K_H", "41"},
}};

constexpr std::array<Setting, 5> kFormDefaults{{
    {"WINDOWSTATE", "0"}, {"HEIGHT", "8115"}, {"WIDTH", "12345"}, {"TOP", "0"}, {"LEFT", "0"},
}};

template <std::size_t N>
void ReadNumberList(SettingsValues& settings, std::string_view key, std::string_view defaultValue,
                    std::array<double, N>& target) {
  const std::string text = ReadSetting(settings, "Hyojun", key, defaultValue);
  WriteSetting(settings, "Hyojun", key, text);
  ReadSettingList(text, [&](int i, std::string_view entry) {
    if (static_cast<std::size_t>(i) < N) target[static_cast<std::size_t>(i)] = NumericValue(entry);
  });
}

std::string ReadPrintOffset(SettingsValues& settings, std::string_view key) {
  std::string text = ReadSetting(settings, "Print", key, "");
  if (text.empty()) {
    text = "0";
    WriteSetting(settings, "Print", key, text);
  }
  return text;
}

}  // namespace

std::string DefaultSettingsFolder() {
  return UserFolder("KELMU_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::string SettingsFileIn(const std::string& folder, std::string_view name) {
  return (fs::path(folder) / fs::path(std::string(name))).string();
}

bool WriteFormDefaults(const std::string& settingsPath) {
  bool ok = true;
  for (const Setting& s : kFormDefaults) {
    ok = WriteSetting(settingsPath, "FORM", s.key, s.defaultValue) && ok;
  }
  return ok;
}

bool TakeOverOldSettings(const std::string& folder) {
  const std::string oldPath = SettingsFileIn(folder, kOldSettingsFileName);
  const std::string newPath = SettingsFileIn(folder, kSettingsFileName);
  // Only into a missing file: one that is there but cannot be reached is no
  // room for the copy.
  if (KindOfPath(oldPath) != PathKind::RegularFile || KindOfPath(newPath) != PathKind::Missing) return false;
  // A new file through the one writer: its mode is that of a new file, so a
  // read-only old file still gives settings that can be written.
  std::string bytes;
  if (ReadWholeFile(oldPath, bytes, kMaxSettingsFileBytes) != FileIoError::None) return false;
  if (WriteFileReplacing(newPath, bytes) != FileIoError::None) return false;
  WriteFormDefaults(newPath);
  return true;
}

std::string ReadSetting(const SettingsValues& settings, std::string_view section,
                        std::string_view key, std::string_view defaultValue) {
  if (settings.InMemory) return ReadSettingIn(*settings.InMemory, section, key, defaultValue);
  return ReadSetting(settings.SettingsPath, section, key, defaultValue);
}

bool WriteSetting(SettingsValues& settings, std::string_view section, std::string_view key,
                  std::string_view value) {
  if (settings.InMemory) return WriteSettingIn(*settings.InMemory, section, key, value);
  return WriteSetting(settings.SettingsPath, section, key, value);
}

bool LoadStartupSettings(const std::string& settingsPath, SettingsValues& out) {
  out.SettingsPath = settingsPath;
  bool tooLarge = false;
  if (!out.InMemory) {
    // Found out once: the many reads and writes below, and every later one,
    // then keep away from the file.
    std::string bytes;
    tooLarge = ReadWholeFile(settingsPath, bytes, kMaxSettingsFileBytes) == FileIoError::TooLarge;
    if (tooLarge) out.InMemory.emplace();
  }

  for (std::size_t i = 0; i < kRoundingKeys.size(); ++i) {
    const Setting& s = kRoundingKeys[i];
    const std::string text = ReadSetting(out, "Marume", s.key, s.defaultValue);
    // An empty or non-numeric code would silently mean "round to 0 decimals
    // by no known method", and one beyond the 16-bit range cannot be used as a
    // code at all; the default is the safe reading for both.
    const bool usable = HasLeadingNumber(text) && ToInt16(NumericValue(text)).has_value();
    const double code = NumericValue(usable ? std::string_view(text) : s.defaultValue);
    out.RoundingCodes[i + 1] = code;
    WriteSetting(out, "Marume", s.key, NumberText(code));
  }

  {
    const std::string text = ReadSetting(out, "Hyojun", "JK_T", "6,10,14,20,25,");
    WriteSetting(out, "Hyojun", "JK_T", text);
    ReadSettingList(text, [&](int i, std::string_view entry) {
      // A class beyond the 32-bit range is skipped; its element keeps its value.
      if (const auto n = ToInt32(NumericValue(entry))) {
        out.VehicleClasses[static_cast<std::size_t>(i)] = *n;
      }
    });
  }
  ReadNumberList(out, "JK_Q", "3.0,5.0,7.0,10.0,10.0,", out.VehicleLoads);
  ReadNumberList(out, "KH", "137,157,176,", out.HyojunKH);
  ReadNumberList(out, "K_A", "6,7,8,9,10,", out.HyojunKA);
  ReadNumberList(out, "Concrete", "24.5,", out.HyojunConcrete);

  out.PrintOffsetX = ReadPrintOffset(out, "X");
  out.PrintOffsetY = ReadPrintOffset(out, "Y");

  if (!out.InMemory && KindOfPath(settingsPath) == PathKind::Missing) WriteFormDefaults(settingsPath);

  out.RoundIntermediates = NumericValue(ReadSetting(out, "Qarvel", "Marue", "0")) == 1 ? -1 : 0;
  return !tooLarge;
}

std::string SettingsFileTooLargeText(const std::string& settingsPath) {
  return LoadFailedText(settingsPath, " は大きすぎます。",
                        "設定ﾌｧｲﾙは " + NumberText(double(kMaxSettingsFileBytes)) +
                            " ﾊﾞｲﾄ以下です。既定の設定を使い、このﾌｧｲﾙには書き込みません。");
}

std::string SettingsForThisRunOnlyText(const std::string& settingsPath) {
  return "この設定はﾌﾟﾛｸﾞﾗﾑを終了するまで使いますが、設定ﾌｧｲﾙには書き込みません。\r\r" +
         settingsPath;
}

}  // namespace kelmu
