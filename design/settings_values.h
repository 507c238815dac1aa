// The settings that start-up reads (and writes back), the take-over of the
// previous version's settings file, and where the settings file lives.
#pragma once

#include <string>
#include <string_view>

#include "design/case.h"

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

// Start-up's reading of the settings: rounding codes (written back as the
// number read), the standard lists (written back as read), the print offsets
// ("0" written when empty) and the rounding switch. Sets out.SettingsPath.
// Writes the FORM defaults when the file still does not exist afterwards.
// A failed write is not reported: the values read are used all the same.
void LoadStartupSettings(const std::string& settingsPath, SettingsValues& out);

}  // namespace kelmu
