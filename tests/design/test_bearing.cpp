#include <gtest/gtest.h>

#include "design/bearing.h"
#include "design/checks.h"
#include "design/engine.h"
#include "design/quickcheck.h"
#include "tests/design/typical_case.h"

namespace kelmu {
namespace {

using testing::SetInput;
using testing::TypicalCase;
using testing::TypicalSettings;

// B 2, T1 0.2, T2 0.3, T3 0.3, HH 2, haunch 0.15, inner water 0.5 below the
// top, HH1 0.2, unit weights 24.5 / 18 / 10 / 9.8, Fa 1.2; Pvq 5, Pvf 3.
// Width 2.6, concrete (0.5 x 2 + 2.6 x 0.3 + 0.0225) x 24.5 = 44.16125.
DesignCase HandCase() {
  DesignCase c = TypicalCase();
  SetInput(c, HH1, 0.2);
  c.T4 = 0.15;
  c.F = 0.5;
  return c;
}

TEST(BearingUplift, HandCalculatedWithInnerWaterAndHaunch) {
  const BearingUplift r = ComputeBearingUplift(HandCase(), 5, 3);
  EXPECT_TRUE(r.InnerWater);
  EXPECT_DOUBLE_EQ(r.h, 1.5);
  EXPECT_DOUBLE_EQ(r.Width, 2.6);
  EXPECT_NEAR(r.Concrete, 44.16125, 1e-9);
  // V = 44.16125 + 2 x 1.5 x 9.8 + 2 x 5 = 83.56125; / 2.6 = 32.13894
  EXPECT_NEAR(r.V, 83.56125, 1e-9);
  ASSERT_TRUE(r.QmaxComputed);
  EXPECT_DOUBLE_EQ(r.Qmax, 32.139);
  // W = 47.16125 against U = 0.2 x 9.8 x 2.6 = 5.096: 9.25456
  EXPECT_NEAR(r.U, 5.096, 1e-12);
  ASSERT_TRUE(r.FsComputed);
  EXPECT_DOUBLE_EQ(r.Fs, 9.255);
  // N = 6.1152 - 47.16125, D = 2 (12.74 x 0.3 + 2.1 x 18 + 0 x 10) = 83.244:
  // the ground water below the slab top adds no submerged soil.
  EXPECT_NEAR(r.TbNumerator, -41.04605, 1e-9);
  EXPECT_NEAR(r.TbDenominator, 83.244, 1e-9);
  EXPECT_DOUBLE_EQ(r.tb, -0.493);
  EXPECT_FALSE(r.TbIsWidth());
}

// The submerged soil over the footing is never of negative depth: without
// haunch and earth pressure (-37.4948 / 83.244) tb is -0.450, where a
// negative depth would give -37.4948 / 81.244 = -0.462.
TEST(BearingUplift, SubmergedSoilAboveTheFootingIsNotNegative) {
  DesignCase c = HandCase();
  c.T4 = 0;
  const BearingUplift r = ComputeBearingUplift(c, 0, 0);
  EXPECT_DOUBLE_EQ(r.tb, -0.45);
}

TEST(BearingUplift, FootingWidthOnlyWhenAFootingResists) {
  struct Row {
    const char* name;
    double hh1, fa;
    double tb;
    bool width;
  } rows[] = {
      // N = 1.5 x 9.8 x 1.5 x 2.6 - 47.16125 = 10.16875,
      // D = 2 (9.8 x 0.3 + 0.8 x 18 + 1.2 x 10) = 58.68
      {"needed", 1.5, 1.5, 0.173, true},
      // D = 2 (-51.45 + 2.25 x 18) = -21.9 and N = 25.48 - 47.16125: a
      // positive quotient, but a footing adds to the uplift
      {"footing lifts", 0.05, 20, 0.99, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DesignCase c = HandCase();
    SetInput(c, HH1, row.hh1);
    SetInput(c, Fa, row.fa);
    const BearingUplift r = ComputeBearingUplift(c, 5, 3);
    ASSERT_TRUE(r.TbComputed);
    EXPECT_DOUBLE_EQ(r.tb, row.tb);
    EXPECT_EQ(r.TbIsWidth(), row.width);
  }
}

TEST(BearingUplift, NoBuoyancyNoFs) {
  DesignCase c = HandCase();
  SetInput(c, HH1, 0);
  const BearingUplift r = ComputeBearingUplift(c, 5, 3);
  EXPECT_FALSE(r.FsComputed);
  EXPECT_EQ(r.Fs, 0);
  EXPECT_TRUE(r.QmaxComputed);
}

// The window's verdict lines are the same computation on the engine's
// earth pressures.
TEST(BearingUplift, QuickCheckShowsTheSameValues) {
  DesignCase c = HandCase();
  SetInput(c, HH1, 1.5);
  SetInput(c, Fa, 1.5);
  CalcOptions o;
  o.Rankine = false;
  CalcSettings calc;
  calc.NeedTb = true;
  const SettingsValues s = TypicalSettings();
  const QuickCheckResult q = RunQuickCheck(c, o, calc, s);
  ASSERT_EQ(q.Message, "");
  const EngineResults e = CalcLoadsAndForces(c, o, calc, s);
  const BearingUplift r = ComputeBearingUplift(c, e.Pvq, e.Pvf);
  EXPECT_EQ(q.Qmax, r.Qmax);
  EXPECT_EQ(q.Fs, r.Fs);
  EXPECT_EQ(q.Tb, r.tb);
  EXPECT_GT(e.Pvf, 0);
}

// Water up to the wall top, Fa 10: Fs = 44.16125 / 58.604 = 0.754 < Fa, and
// D = 2 (24.5 - 98) x 0.3 + 2 x 2 x 10 = -4.1: no footing width helps.
TEST(BearingUplift, QuickCheckNeverShowsANonWidth) {
  DesignCase c = HandCase();
  c.T4 = 0;
  SetInput(c, HH1, 2.3);
  SetInput(c, Fa, 10);
  CalcSettings calc;
  calc.NeedTb = true;
  const QuickCheckResult q = RunQuickCheck(c, CalcOptions{}, calc, TypicalSettings());
  ASSERT_EQ(q.Message, "");
  EXPECT_NE(q.Uplift.Caption.find(" OUT (フーチングの再検討が必要)"), std::string::npos) << q.Uplift.Caption;
  EXPECT_EQ(q.Uplift.Caption.find("必要Tb"), std::string::npos);
  EXPECT_TRUE(q.Uplift.Red);
}

// Each refusal names the value and the range; a value in range passes.
TEST(InputRanges, WaterLevelsAndExtraDepth) {
  struct Row {
    const char* name;
    double hh1, f, depth;
    const char* message;  // of CheckInputsForCalculation, else of the depth check
  } rows[] = {
      {"in range", 1, 1.999, 2.15, ""},
      {"no water", 0, 0, 0, ""},
      {"HH1 below the base", -0.5, 0, 0,
       "地下水位 HH1 = -0.5 (m) では計算できません。\r0 以上の値を入力してください。"},
      {"F at HH", 1, 2, 0, "内水位 F = 2 (m) では計算できません。\r0 以上 HH = 2 (m) 未満の値を入力してください。"},
      {"F negative", 1, -0.1, 0,
       "内水位 F = -0.1 (m) では計算できません。\r0 以上 HH = 2 (m) 未満の値を入力してください。"},
      {"depth below H", 1, 0, 2.151,
       "側壁の任意の値 = 2.151 (m) では計算できません。\r0 以上 HH + T3/2 = 2.15 (m) 以下の値を「断面計算の入力」で入力してください。"},
      {"depth negative", 1, 0, -0.2,
       "側壁の任意の値 = -0.2 (m) では計算できません。\r0 以上 HH + T3/2 = 2.15 (m) 以下の値を「断面計算の入力」で入力してください。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DesignCase c = TypicalCase();
    SetInput(c, HH1, row.hh1);
    c.F = row.f;
    c.ArbitraryDepth = row.depth;
    const DesignCase before = c;
    std::string message = CheckInputsForCalculation(c, CalcOptions{}, TypicalSettings());
    if (message.empty()) message = CheckArbitraryDepth(c);
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(c.F, before.F);
    EXPECT_EQ(c.ArbitraryDepth, before.ArbitraryDepth);
  }
}

}  // namespace
}  // namespace kelmu
