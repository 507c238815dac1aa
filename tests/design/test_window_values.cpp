/*
 * Checks what the input window would hand back for a case. CaseAsWindowHolds and
 * OptionsAsWindowHolds are tested against TypicalCase with one field changed per row. Text inputs
 * are re-formatted through their display patterns. Optional values are tied to their check boxes.
 * Integer flags are reduced to the states the option buttons can show. Fields with no control pass
 * through untouched, and a case already in window form comes back unchanged.
 */
#include "design/window_values.h"

#include <gtest/gtest.h>

#include "tests/design/typical_case.h"

namespace kelmu::testing {
namespace {

TEST(CaseAsWindowHolds, BoxedInputsGoThroughTheirPatterns) {
  struct Row {
    DesignInputIndex input;
    const char* given;
    const char* held;
  };
  // Rounding is half away from zero, so 32.5 gives 33 and -32.5 gives -33. As a double, 1.505 lies
  // just below 1.505, so rounding the binary value would give 1.50 rather than 1.51. Surrounding
  // blanks are trimmed, and empty or non-numeric text is held as "0".
  const Row rows[] = {
      {Phi, "32.5", "33"},        // "######0", halves away from zero
      {Phi, "-32.5", "-33"},
      {TClass, "25.5", "26"},
      {B, "1.2345", "1.235"},     // "#####0.000"
      {HH, "2.0004", "2"},
      {m, "1.505", "1.51"},       // "#####0.00" on the decimal value, not the binary one
      {TauA, "0.385", "0.39"},
      {GammaT, " 18.25 ", "18.3"},  // "######0.0"
      {SigmaCk, "0", "0"},        // shown as an empty box
      {X1, "", "0"},
      {T1, "abc", "0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.given) + " -> " + r.held);
    DesignCase c = TypicalCase();
    c.DesignInputs[r.input] = r.given;
    // Only the changed input is compared; the other inputs of the typical case are left for the
    // tests that cover them.
    EXPECT_EQ(CaseAsWindowHolds(c).DesignInputs[r.input], r.held);
  }
}

TEST(CaseAsWindowHolds, OptionalInputsAreTickedOnlyWhenPositive) {
  // field nullptr: qs1, a design input; tick nullptr: qa, which has no check box.
  struct Row {
    const char* what;
    double DesignCase::*field;
    bool CalcOptions::*tick;
    double given;
    double held;
    bool ticked;
  };
  // The tick follows the sign of the given value, not the rounded one. For example, 0.0004 is held
  // as 0 but still ticked. A negative value is held as 0 with the box unticked. Values are rounded
  // to the box's decimals: 0.2345 gives 0.235 and 2.25 gives 2.3.
  const Row rows[] = {
      {"T4", &DesignCase::T4, &CalcOptions::chk4, 0.15, 0.15, true},
      {"T4 < 0", &DesignCase::T4, &CalcOptions::chk4, -0.1, 0, false},
      {"Tb", &DesignCase::Tb, &CalcOptions::chk5, 0.2345, 0.235, true},
      {"Tb 0", &DesignCase::Tb, &CalcOptions::chk5, 0, 0, false},
      {"F", &DesignCase::F, &CalcOptions::chk1, 0.3, 0.3, true},
      // Shown as 0.000: ticked, yet collected as 0.
      {"F tiny", &DesignCase::F, &CalcOptions::chk1, 0.0004, 0, true},
      // HH is 2: the window empties the box and leaves it ticked.
      {"F at HH", &DesignCase::F, &CalcOptions::chk1, 2, 0, true},
      {"P", &DesignCase::P, &CalcOptions::chk2, 2.25, 2.3, true},
      {"P < 0", &DesignCase::P, &CalcOptions::chk2, -1, 0, false},
      {"qs2", &DesignCase::qs2, &CalcOptions::chk6, 2.25, 2.3, true},
      {"qs1", nullptr, &CalcOptions::chk3, 0.75, 0.8, true},
      {"qs1 < 0", nullptr, &CalcOptions::chk3, -1, 0, false},
      {"qa", &DesignCase::qa, nullptr, 150, 150, false},
      {"qa < 0", &DesignCase::qa, nullptr, -5, 0, false},
      {"qa tiny", &DesignCase::qa, nullptr, 0.0004, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DesignCase c = TypicalCase();
    // qs1 lives as text in DesignInputs rather than as a member, so it is written with SetInput
    // and read back with Value.
    if (r.field)
      c.*r.field = r.given;
    else
      SetInput(c, qs1, r.given);
    const DesignCase held = CaseAsWindowHolds(c);
    EXPECT_EQ(r.field ? held.*r.field : held.Value(qs1), r.held);
    // Rows with no check box check only the held value, because there is no option member to
    // compare.
    if (r.tick) {
      EXPECT_EQ(OptionsAsWindowHolds(c).*r.tick, r.ticked);
    }
  }
}

TEST(CaseAsWindowHolds, FlagsAreWhatTheOptionButtonsShow) {
  struct Row {
    const char* what;
    int16_t DesignCase::*flag;
    int16_t given;
    int16_t held;
    bool CalcOptions::*option;
    bool selected;
  };
  // For Case3, FujoQ, Case3Q and KisoK, any nonzero value is held as 1 and 0 stays 0, with the
  // option selected only at 0. Toujo23 works the other way round: only -1 survives, and it is the
  // state that ticks chkToujo23.
  const Row rows[] = {
      {"Case3 2", &DesignCase::Case3, 2, 1, &CalcOptions::CaseII, false},
      {"Case3 -1", &DesignCase::Case3, -1, 1, &CalcOptions::CaseII, false},
      {"Case3 0", &DesignCase::Case3, 0, 0, &CalcOptions::CaseII, true},
      {"FujoQ 3", &DesignCase::FujoQ, 3, 1, &CalcOptions::FujoQZero, false},
      {"Case3Q 0", &DesignCase::Case3Q, 0, 0, &CalcOptions::Case3QZero, true},
      {"KisoK -1", &DesignCase::KisoK, -1, 1, &CalcOptions::KisoKDry, false},
      {"Toujo23 -1", &DesignCase::Toujo23, -1, -1, &CalcOptions::chkToujo23, true},
      {"Toujo23 1", &DesignCase::Toujo23, 1, 0, &CalcOptions::chkToujo23, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DesignCase c = TypicalCase();
    c.*r.flag = r.given;
    EXPECT_EQ(CaseAsWindowHolds(c).*r.flag, r.held);
    EXPECT_EQ(OptionsAsWindowHolds(c).*r.option, r.selected);
  }
  DesignCase coulomb = TypicalCase();
  // A formula value of 0.5 is snapped to 1.0, and the Rankine option is then not selected.
  coulomb.PressureFormula = 0.5;
  EXPECT_EQ(CaseAsWindowHolds(coulomb).PressureFormula, 1.0);
  EXPECT_FALSE(OptionsAsWindowHolds(coulomb).Rankine);
}

TEST(CaseAsWindowHolds, WhatHasNoControlComesThrough) {
  DesignCase c = TypicalCase();
  // These rows have no control, so even a non-ascending table, non-ASCII comment text and a
  // reserved input must come through exactly as given.
  c.SectionTable[5] = {16, 250, 6};
  c.SectionTable[6] = {99, 5, 0};
  c.ArbitraryDepth = 0.6;
  c.FileComment = "第1水路";
  c.DesignInputs[Reserved17] = "7.77";
  const DesignCase held = CaseAsWindowHolds(c);
  EXPECT_EQ(held.SectionTable, c.SectionTable);
  EXPECT_EQ(held.ArbitraryDepth, 0.6);
  EXPECT_EQ(held.FileComment, "第1水路");
  EXPECT_EQ(held.DesignInputs[Reserved17], "7.77");
}

// Every value here already fits its box's decimals and every flag is in a state the window can
// show, so the round trip must be a fixed point.
TEST(CaseAsWindowHolds, CaseTypedInTheWindowComesBackUnchanged) {
  DesignCase c = TypicalCase();
  c.T4 = 0.15;
  c.Tb = 0.2;
  c.F = 0.5;
  c.P = 5;
  c.qa = 200;
  c.qs2 = 2.5;
  SetInput(c, qs1, 1.5);
  c.Toujo23 = -1;
  c.FujoQ = c.Case3Q = c.KisoK = 1;
  c.PressureFormula = 1.0;
  const DesignCase held = CaseAsWindowHolds(c);
  EXPECT_EQ(held.DesignInputs, c.DesignInputs);
  EXPECT_EQ(held.T4, 0.15);
  EXPECT_EQ(held.Tb, 0.2);
  EXPECT_EQ(held.F, 0.5);
  EXPECT_EQ(held.P, 5);
  EXPECT_EQ(held.qa, 200);
  EXPECT_EQ(held.qs2, 2.5);
  EXPECT_EQ(held.Toujo23, -1);
  EXPECT_EQ(held.Case3, 1);
  EXPECT_EQ(held.FujoQ, 1);
  EXPECT_EQ(held.Case3Q, 1);
  EXPECT_EQ(held.KisoK, 1);
  EXPECT_EQ(held.PressureFormula, 1.0);
}

}  // namespace
}  // namespace kelmu::testing
