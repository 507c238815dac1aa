// The rules of the input boxes that do not depend on widgets: which value a
// box holds, how its text is cleaned and formatted, the vehicle-class lookup
// and the keyboard order from box to box.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "design/case.h"
#include "design/window_values.h"

namespace kelmu {

inline constexpr int kInputBoxCount = 31;  // txt_s(0..30), there is no box 25
inline constexpr int kNoBox = 25;
inline bool IsInputBox(int box) { return box >= 0 && box < kInputBoxCount && box != kNoBox; }

// Decimals a box is formatted with.
int BoxDecimals(int box);

// Whole text, blanks around it allowed, is a number.
bool IsNumberText(std::string_view text);

// Cleaning before the focus moves on Enter, Up or Down.
std::string CleanOnKey(int box, std::string_view text);

// Cleaning when the focus leaves the box (any way). Box 19 is not cleaned
// here beyond the not-a-number rule; it goes through VehicleCheck.
std::string CleanOnLeave(int box, std::string_view text);

// The vehicle class typed in box 19, looked up in the settings' table.
struct VehicleOutcome {
  std::string boxText;     // what the box shows afterwards
  std::string labelText;   // the vehicle surcharge label
  bool refused = false;    // not in the table: message, focus back to box 19
  std::string message;     // the message text when refused
};
VehicleOutcome VehicleCheck(std::string_view boxText, const SettingsValues& settings);

// The surcharge label for a class, "" when it is 0 or not in the table.
std::string VehicleSurchargeLabel(double vehicleClass, const SettingsValues& settings);

inline constexpr std::string_view kVehicleCaption = "自動車荷重";

// Which optional boxes are switched on.
struct BoxTicks {
  bool chk1 = false, chk2 = false, chk3 = false, chk4 = false, chk5 = false, chk6 = false;
};
// The ticks of the window's check boxes.
BoxTicks TicksOf(const WindowValues& v);

// Targets of a focus move that are not boxes.
inline constexpr int kFormulaOption = 100;  // the selected formula option
inline constexpr int kCaseOption = 101;     // the selected case option

enum class NavKey { Forward, Back };  // Enter/Down, Up
// The box (or option) the focus goes to from `box`.
int NextFocus(int box, NavKey key, const BoxTicks& ticks);

}  // namespace kelmu
