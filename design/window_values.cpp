/*
 * Converts a design case to and from the values the input window's controls hold, and derives the
 * calculation options from those values. WindowValuesOf formats each boxed input through its
 * pattern and sets the ticks and option buttons. CollectWindowValues parses the texts back into
 * the case and stores an unticked input as 0. OptionsFromWindowValues turns the option buttons
 * into flags. CaseAsWindowHolds and OptionsAsWindowHolds chain these steps, so a case passes
 * through the same show-and-collect round trip the window gives it.
 */
#include "design/window_values.h"

#include "design/numtext.h"

namespace kelmu {

namespace {

// qs1 is both linked and switched by a check box, so its box must be the same in both places;
// collecting writes the linked value into it first and the ticked value after.
static_assert(BoxOf(qs1) == kQs1Box);
constexpr int kHHBox = BoxOf(HH);

// Reads a box's text as a number, so any value is what the shown text parses to.
double BoxValue(const WindowValues& v, int box) { return NumericValue(v.box[box]); }

// Only a positive value ticks the box and shows it; 0 or a negative value, for example T4 = -0.2,
// leaves the box empty and unticked and collects back as 0.
void ShowOptional(WindowValues& v, bool& ticked, int box, double value, const char* pattern) {
  ticked = value > 0;
  v.box[box] = ticked ? FormatPattern(value, pattern) : std::string();
}

}  // namespace

WindowValues WindowValuesOf(const DesignCase& c) {
  WindowValues v;
  for (const auto& link : kInputBoxLinks) {
    if (link.input == qs1) continue;  // switched, below
    // An input of 0 shows as an empty box.
    const double value = NumericValue(TrimBlanks(c.DesignInputs[link.input]));
    v.box[link.box] = value == 0 ? std::string() : FormatPattern(value, link.pattern);
  }
  v.opt1 = c.PressureFormula != 0 ? 1 : 0;
  v.opt2 = c.Case3 != 0 ? 1 : 0;
  ShowOptional(v, v.chk4, kT4Box, c.T4, "#####0.000");
  ShowOptional(v, v.chk5, kTbBox, c.Tb, "#####0.000");
  // qa has no check box: it is shown only when positive, but collected from its box whatever it
  // holds.
  v.box[kQaBox] = c.qa > 0 ? FormatPattern(c.qa, "######0.000") : std::string();
  ShowOptional(v, v.chk3, kQs1Box, c.Value(qs1), "######0.0");
  ShowOptional(v, v.chk6, kQs2Box, c.qs2, "######0.0");
  ShowOptional(v, v.chk1, kFBox, c.F, "#####0.000");
  // The window empties an inner water level at or above HH as soon as it is
  // shown; the box stays ticked.
  if (!v.box[kFBox].empty() && BoxValue(v, kFBox) >= BoxValue(v, kHHBox)) v.box[kFBox].clear();
  ShowOptional(v, v.chk2, kPBox, c.P, "#####0.0");
  // Toujo23 holds -1 for ticked.
  v.chkToujo23 = c.Toujo23 == -1;
  v.optFujoQ = c.FujoQ != 0 ? 1 : 0;
  v.optCase3Q = c.Case3Q != 0 ? 1 : 0;
  v.optKisoK = c.KisoK != 0 ? 1 : 0;
  return v;
}

void CollectWindowValues(const WindowValues& v, DesignCase& c) {
  // Every linked input, qs1 included, is rewritten from its box's text.
  for (const auto& link : kInputBoxLinks)
    c.DesignInputs[link.input] = NumberText(NumericValue(TrimBlanks(v.box[link.box])));
  c.PressureFormula = v.opt1 == 0 ? 0.0 : 1.0;
  c.T4 = v.chk4 ? BoxValue(v, kT4Box) : 0;
  c.Tb = v.chk5 ? BoxValue(v, kTbBox) : 0;
  c.F = v.chk1 ? BoxValue(v, kFBox) : 0;
  // Overrides the qs1 text the loop just wrote: unticked gives "0" even if the box still shows a
  // number.
  c.DesignInputs[qs1] = v.chk3 ? NumberText(BoxValue(v, kQs1Box)) : std::string("0");
  c.qs2 = v.chk6 ? BoxValue(v, kQs2Box) : 0;
  c.P = v.chk2 ? BoxValue(v, kPBox) : 0;
  c.Toujo23 = v.chkToujo23 ? -1 : 0;
  c.qa = BoxValue(v, kQaBox);
  c.Case3 = v.opt2 == 0 ? 0 : 1;
  c.FujoQ = v.optFujoQ == 0 ? 0 : 1;
  c.Case3Q = v.optCase3Q == 0 ? 0 : 1;
  c.KisoK = v.optKisoK == 0 ? 0 : 1;
}

CalcOptions OptionsFromWindowValues(const WindowValues& v) {
  CalcOptions o;
  // An option value of 0 means item 0 is selected, so Rankine, case II and the other flags are
  // true at 0; note that opt2 starts at 1.
  o.Rankine = v.opt1 == 0;
  o.CaseII = v.opt2 == 0;
  o.KisoKDry = v.optKisoK == 0;
  o.FujoQZero = v.optFujoQ == 0;
  o.Case3QZero = v.optCase3Q == 0;
  o.chk1 = v.chk1;
  o.chk2 = v.chk2;
  o.chk3 = v.chk3;
  o.chk4 = v.chk4;
  o.chk5 = v.chk5;
  o.chk6 = v.chk6;
  o.chkToujo23 = v.chkToujo23;
  return o;
}

DesignCase CaseAsWindowHolds(const DesignCase& c) {
  DesignCase held = c;
  // Shows the case and collects it back into a copy, so the inputs and fields that have no box
  // keep the copy's values.
  CollectWindowValues(WindowValuesOf(c), held);
  return held;
}

CalcOptions OptionsAsWindowHolds(const DesignCase& c) {
  return OptionsFromWindowValues(WindowValuesOf(c));
}

}  // namespace kelmu
