/*
 * Implements the input-box rules that need no widgets: how many decimals each box uses, how typed
 * text is cleaned, the check of a typed vehicle class against the settings' tables, and the focus
 * order between boxes. Both cleaning functions follow the same steps. Text that is not a number
 * becomes empty, and some boxes keep their text exactly as typed. A value of zero becomes empty;
 * any other value is formatted to the box's decimals.
 */
#include "ui/boxrules.h"

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {

// Any box not listed gets 3 decimals, including box 25. For example, box 9 gives 2 and box 5 gives
// 3.
int BoxDecimals(int box) {
  switch (box) {
    case 9: case 18: return 2;
    case 12: case 13: case 14: case 15: case 20: case 21: case 22: case 28: case 30: return 1;
    case 16: case 17: case 19: case 26: case 27: case 29: return 0;
    default: return 3;
  }
}

bool IsNumberText(std::string_view text) { return StrictNumber(text).has_value(); }

namespace {

// Any count other than 3, 2 or 1 uses the whole-number pattern.
std::string Formatted(double value, int decimals) {
  switch (decimals) {
    case 3: return FormatPattern(value, "#####0.000");
    case 2: return FormatPattern(value, "#####0.00");
    case 1: return FormatPattern(value, "######0.0");
    default: return FormatPattern(value, "######0");
  }
}

}  // namespace

// Boxes 10 and 30 are kept as typed here but formatted by CleanOnLeave. Box 11 is the other way
// round: formatted here with 3 decimals, kept as typed on leaving.
std::string CleanOnKey(int box, std::string_view text) {
  if (!IsNumberText(text)) return {};
  if (box == 10 || box == 30) return std::string(text);
  const double v = NumericValue(text);
  // A zero clears the box rather than showing, say, 0.000.
  if (v == 0) return {};
  const int decimals = (box == 17 || box == 27) ? 0 : (box == 11 ? 3 : BoxDecimals(box));
  return Formatted(v, decimals);
}

std::string CleanOnLeave(int box, std::string_view text) {
  if (!IsNumberText(text)) return {};
  // Box 19's text is left for VehicleCheck, which formats it only when the class is found.
  if (box == 11 || box == 17 || box == 27 || box == 19) return std::string(text);
  const double v = NumericValue(text);
  if (v == 0) return {};
  return Formatted(v, BoxDecimals(box));
}

std::string VehicleSurchargeLabel(double vehicleClass, const SettingsValues& s) {
  if (vehicleClass == 0) return {};
  const std::optional<int> slot = VehicleClassSlot(vehicleClass, s);
  if (!slot) return {};
  // Falls back to code 0 when the setting does not convert to an int16.
  const int code = ToInt16(s.RoundingCodes[1]).value_or(0);
  return FormatPattern(RoundValue(s.VehicleLoads[*slot], code), "###0.0") + "(kN/m2)";
}

// Text that is blank, not a number or zero returns an empty outcome that is not refused, so the
// box and label both clear.
VehicleOutcome VehicleCheck(std::string_view boxText, const SettingsValues& s) {
  VehicleOutcome out;
  if (!IsNumberText(boxText)) return out;
  const double v = NumericValue(boxText);
  if (v == 0) return out;
  if (VehicleClassSlot(v, s)) {
    out.boxText = FormatPattern(v, "######0");
    out.labelText = VehicleSurchargeLabel(v, s);
    return out;
  }
  std::string list;
  // Only slots 1 to 20 are listed, and zero slots are skipped. For example, nonzero classes in
  // slots 1 and 3 give two entries joined by " , ".
  for (int i = 1; i <= 20; ++i) {
    if (s.VehicleClasses[i] == 0) continue;
    if (!list.empty()) list += " , ";
    list += NumberText(s.VehicleClasses[i]);
  }
  out.refused = true;
  out.message = "入力可能な自動車荷重(T)は以下の通りです。\n\n" + list;
  return out;
}

BoxTicks TicksOf(const WindowValues& v) {
  return {.chk1 = v.chk1, .chk2 = v.chk2, .chk3 = v.chk3, .chk4 = v.chk4, .chk5 = v.chk5, .chk6 = v.chk6};
}

// Forward moves skip an optional box whose tick is off, and Back mirrors this. The box pairs are
// chk4/5, chk5/6, chk1/11, chk3/21, chk6/30 and chk2/22. For example, Forward from 20 with chk3
// off and chk6 on gives 30. Box 28 sits between 18 and 19. Anything else, including 25 and the
// options, stays where it is.
int NextFocus(int box, NavKey key, const BoxTicks& t) {
  const bool fwd = key == NavKey::Forward;
  switch (box) {
    case 0: return fwd ? 1 : kCaseOption;
    case 1: case 2: case 3: return fwd ? box + 1 : box - 1;
    case 4: return fwd ? (t.chk4 ? 5 : t.chk5 ? 6 : 7) : 3;
    case 5: return fwd ? (t.chk5 ? 6 : 7) : 4;
    case 6: return fwd ? 7 : (t.chk4 ? 5 : 4);
    case 7: return fwd ? 8 : (t.chk5 ? 6 : t.chk4 ? 5 : 4);
    case 8: case 9: return fwd ? box + 1 : box - 1;
    case 10: return fwd ? (t.chk1 ? 11 : 12) : 9;
    case 11: return fwd ? 12 : 10;
    case 12: return fwd ? 13 : (t.chk1 ? 11 : 10);
    case 13: case 14: case 15: case 16: case 17: return fwd ? box + 1 : box - 1;
    case 18: return fwd ? 28 : 17;
    case 28: return fwd ? 19 : 18;
    case 19: return fwd ? 20 : 28;
    case 20: return fwd ? (t.chk3 ? 21 : t.chk6 ? 30 : t.chk2 ? 22 : 23) : 19;
    case 21: return fwd ? (t.chk6 ? 30 : t.chk2 ? 22 : 23) : 20;
    case 30: return fwd ? (t.chk2 ? 22 : 23) : (t.chk3 ? 21 : 20);
    case 22: return fwd ? 23 : (t.chk6 ? 30 : t.chk3 ? 21 : 20);
    case 23: return fwd ? 24 : (t.chk2 ? 22 : t.chk6 ? 30 : t.chk3 ? 21 : 20);
    case 24: return fwd ? 26 : 23;
    case 26: return fwd ? kFormulaOption : 24;
    case 27: return fwd ? 29 : kFormulaOption;
    case 29: return fwd ? kCaseOption : 27;
    default: return box;
  }
}

}  // namespace kelmu
