// The settings that start-up reads (and writes back), the take-over of the
// previous version's settings file, and where the settings file lives.
#pragma once

#include <string>
#include <string_view>

#include "design/case.h"
#include "design/settings_file.h"

namespace kelmu {

inline constexpr std::string_view kSettingsFileName = "VUZOVERI3.INI";
inline constexpr std::string_view kOldSettingsFileName = "VUZOVERI.INI";

// Shown (information icon, OK only) when TakeOverOldSettings returns true.
inline constexpr std::string_view kTakeOverMessage =
    "旧バージョン(Ver.2以前)から設定の一部を移行します";
inline constexpr std::string_view kTakeOverCaption = "ケルマ(Ver.3)";

// The per-user settings folder: $KELMU_CONFIG_DIR, else $XDG_CONFIG_HOME/kelmu,
// else $HOME/.config/kelmu; created when missing (a failure to create it shows
// later as settings that cannot be written).
std::string DefaultSettingsFolder();

// folder + "/" + name.
std::string SettingsFileIn(const std::string& folder,
                           std::string_view name = kSettingsFileName);

// When the folder holds the previous version's settings file and no current
// one, copies it to the current name and resets its window placement to the
// defaults. True when that happened (the caller shows kTakeOverMessage);
// false when nothing was to be done or the copy failed (no file is left
// half-written).
bool TakeOverOldSettings(const std::string& folder);

// Writes the window-placement defaults (FORM WINDOWSTATE "0", HEIGHT "8115",
// WIDTH "12345", TOP "0", LEFT "0"). False when a write failed.
bool WriteFormDefaults(const std::string& settingsPath);

// A key of the settings: from the bytes in memory when there are any, else from
// the settings file (ReadSetting, WriteSetting on the path).
std::string ReadSetting(const SettingsValues& settings, std::string_view section,
                        std::string_view key, std::string_view defaultValue);
bool WriteSetting(SettingsValues& settings, std::string_view section, std::string_view key,
                  std::string_view value);

// Start-up's reading of the settings: rounding codes (written back as the
// number read), the standard lists (written back as read), the print offsets
// ("0" written when empty) and the rounding switch. Sets out.SettingsPath.
// Writes the FORM defaults when the file still does not exist afterwards.
// A failed write is not reported: the values read are used all the same.
// Settings already in memory (out.InMemory) are read and written there alone. A
// file larger than kMaxSettingsFileBytes is not read: the settings are then in
// memory, empty, for the rest of the run, so every key has its default and nothing
// is written to that file; false then, for the caller to say so
// (SettingsFileTooLargeText).
bool LoadStartupSettings(const std::string& settingsPath, SettingsValues& out);

// That the settings file is too large to be read, and what follows.
std::string SettingsFileTooLargeText(const std::string& settingsPath);

// That a choice made with the settings in memory lasts for this run only.
std::string SettingsForThisRunOnlyText(const std::string& settingsPath);

}  // namespace kelmu
