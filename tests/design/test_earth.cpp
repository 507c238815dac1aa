#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "design/checks.h"
#include "design/earth.h"
#include "design/quickcheck.h"
#include "tests/design/typical_case.h"

namespace kelmu {
namespace {

using testing::SetInput;
using testing::TypicalCase;
using testing::TypicalSettings;

TEST(Earth, WallFrictionAngleAndBatter) {
  EXPECT_DOUBLE_EQ(WallFrictionAngle(0.05, 0, 30), 20);
  EXPECT_EQ(WallFrictionAngle(0.1, 0, 30), 30);  // the limit counts as steep
  EXPECT_EQ(WallFrictionAngle(0, 0.1, 30), 30);  // a footing too
  EXPECT_EQ(WallBatter(0.3, 0.3, 2.0), 0);
  EXPECT_DOUBLE_EQ(WallBatter(0.2, 0.4, 2.0), 0.1);
  EXPECT_DOUBLE_EQ(WallBatter(0.4, 0.2, 2.0), -0.1);
}

TEST(Earth, ActivePressureCoefficients) {
  // Rankine (1 - sin 30)/(1 + sin 30) = 1/3, also for Coulomb with delta 0.
  EXPECT_NEAR(ActivePressureCoefficient(0, 0, 30), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(ActivePressureCoefficient(0, 1, 30), 1.0 / 3.0, 1e-12);
  // Coulomb, vertical back, level fill, phi 30, delta 20: 0.2973 (textbook).
  EXPECT_NEAR(ActivePressureCoefficient(20, 1, 30), 0.297314, 1e-6);
  // Rankine for phi 0 is 1 (fluid pressure).
  EXPECT_NEAR(ActivePressureCoefficient(0, 0, 0), 1.0, 1e-12);
  // Coulomb beyond 90 degrees has no real value: the caller gets NaN, not a number.
  EXPECT_FALSE(std::isfinite(ActivePressureCoefficient(20, 1, 170)));
}

TEST(Earth, ResultantsAndSoilTerms) {
  // gamma 18, H 2, q 10, Ka 1/3: (36 + 20)/3
  EXPECT_NEAR(PressureResultant(18, 2, 10, 1.0 / 3), 56.0 / 3, 1e-12);
  // Soil 1 m above water: 18 * 1 / 2 = 9; below: (2*18*1 + 10*1)*1/2 = 23.
  EXPECT_DOUBLE_EQ(SoilTermAboveWater(18, 2, 1), 9);
  EXPECT_DOUBLE_EQ(SoilTermBelowWater(18, 10, 2, 1), 23);
  EXPECT_NEAR(PressureResultantWithWater(9, 23, 2, 10, 0.5), 26, 1e-12);
  EXPECT_NEAR(VerticalComponent(10, 30), 5, 1e-12);
}

TEST(Earth, InnerWaterDepth) {
  EXPECT_DOUBLE_EQ(InnerWaterDepth(2.0, 1.5, 0.5), 1.0);
  EXPECT_EQ(InnerWaterDepth(2.0, 0.3, 0.5), 0);
  EXPECT_EQ(InnerWaterDepth(2.0, 1.5, 0), 1.5);
  EXPECT_EQ(InnerWaterDepth(2.0, 1.5, 2.0), 1.5);  // level at or below the base: full
}

TEST(Earth, VehicleLoadOf) {
  const SettingsValues s = TypicalSettings();
  EXPECT_EQ(VehicleLoadOf(25, s), 10.0);
  EXPECT_EQ(VehicleLoadOf("25.0", s), 10.0);
  EXPECT_EQ(VehicleLoadOf(6, s), 3.0);
  EXPECT_EQ(VehicleLoadOf(12, s), 0);
  EXPECT_EQ(VehicleLoadOf("", s), 0);  // the first empty slot, load 0
}

TEST(Earth, InfluenceFactor) {
  EXPECT_EQ(*InfluenceFactor(0, 2), 1.0);
  // r = 1: 2 - (2/pi)*2*(pi/4) - 2/pi = 1 - 0.63662 = 0.363
  EXPECT_EQ(*InfluenceFactor(2.15, 2.15), 0.363);
  // r = 1.75/2.15 = 0.81395: 1.66251 - 0.72293 - 0.51818 = 0.421
  EXPECT_EQ(*InfluenceFactor(1.75, 2.15), 0.421);
  EXPECT_FALSE(InfluenceFactor(1, 0).has_value());
}

struct LiveRuleRow {
  double qQ, qM, qS2;
  bool snow;
  int compq;
  double expected;
};

TEST(Earth, GoverningLiveSurchargeRules) {
  const LiveRuleRow rows[] = {
      {3, 2, 9, false, 1, 3},  // snow not ticked: qQ or qM only
      {3, 2, 9, false, 4, 3},
      {3, 2, 9, true, 1, 9},
      {3, 2, 9, true, 2, 9},
      {3, 2, 1, true, 2, 3},
      {3, 2, 9, true, 3, 3},  // qQ > qM wins outright
      {3, 2, 9, true, 4, 3},
      {2, 3, 9, true, 3, 9},
      {2, 3, 1, true, 3, 3},
      {2, 3, 9, true, 4, 9},
      {4, 4, 9, true, 3, 9},  // tie: rule 3 takes the snow
      {4, 4, 9, true, 4, 4},  // tie: rule 4 keeps qQ
      {2, 3, 9, true, 7, 9},  // out of range behaves as rule 1
      {2, 3, 9, true, 0, 9},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(GoverningLiveSurcharge(r.qQ, r.qM, r.qS2, r.snow, r.compq), r.expected)
        << r.qQ << " " << r.qM << " " << r.qS2 << " " << r.snow << " rule " << r.compq;
  }
}

TEST(Earth, SurchargesOfTypicalCase) {
  const DesignCase c = TypicalCase();
  const SettingsValues s = TypicalSettings();
  CalcOptions o;
  const Surcharges r = ComputeSurcharges(c, o, CalcSettings{}, s);
  EXPECT_DOUBLE_EQ(r.H, 2.15);
  EXPECT_DOUBLE_EQ(r.X2, 1.75);
  EXPECT_DOUBLE_EQ(r.X3, 2.5);
  EXPECT_EQ(r.Iw2, 0.421);
  EXPECT_EQ(r.Iw3, 0.323);
  EXPECT_EQ(r.qW, 7.578);   // 18 * 1 * 0.421
  EXPECT_EQ(r.qQ, 3.23);    // 10 * 0.323
  EXPECT_EQ(r.qM, 1.615);   // 5 * 0.323
  EXPECT_EQ(r.qL, 3.23);
  EXPECT_EQ(r.Q, 10.808);
  EXPECT_EQ(SurchargeLoad("QW", c, o, CalcSettings{}, s), 7.578);
  EXPECT_EQ(SurchargeLoad("Q", c, o, CalcSettings{}, s), 10.808);

  // Compacted snow adds to the vehicle load; accumulated snow competes.
  DesignCase snow = c;
  SetInput(snow, qs1, 2.5);
  snow.qs2 = 6;
  o.chk3 = true;
  o.chk6 = true;
  const Surcharges withSnow = ComputeSurcharges(snow, o, CalcSettings{}, s);
  EXPECT_EQ(withSnow.qQ, 5.73);  // 3.23 + 2.5
  EXPECT_EQ(withSnow.qS2, 6);
  EXPECT_EQ(withSnow.Q, 13.578);
  o.chk6 = false;
  EXPECT_EQ(ComputeSurcharges(snow, o, CalcSettings{}, s).Q, 13.308);
}

// The rule reaches the surcharge computation: crowd load 10 like the vehicle
// load, so qQ = qM = 10 x 0.323 = 3.23, and accumulated snow 6 above both.
// Rules 1 to 3 take the snow (Q = 7.578 + 6), rule 4 keeps qQ on the tie
// (Q = 7.578 + 3.23); without the snow box every rule gives qQ.
TEST(Earth, CompqRuleInSurcharges) {
  DesignCase c = TypicalCase();
  SetInput(c, qm, 10);
  c.qs2 = 6;
  const double withSnow[] = {0, 13.578, 13.578, 13.578, 10.808};
  for (int rule = 1; rule <= 4; ++rule) {
    SCOPED_TRACE(rule);
    CalcSettings calc;
    calc.Compq = rule;
    CalcOptions o;
    o.chk6 = true;
    const Surcharges s = ComputeSurcharges(c, o, calc, TypicalSettings());
    EXPECT_EQ(s.qQ, 3.23);
    EXPECT_EQ(s.qM, 3.23);
    EXPECT_EQ(s.Q, withSnow[rule]);
    o.chk6 = false;
    EXPECT_EQ(ComputeSurcharges(c, o, calc, TypicalSettings()).Q, 10.808);
  }
}

TEST(Earth, SurchargeEdges) {
  const SettingsValues s = TypicalSettings();
  DesignCase c = TypicalCase();
  SetInput(c, H0, 0);
  Surcharges r = ComputeSurcharges(c, CalcOptions{}, CalcSettings{}, s);
  EXPECT_EQ(r.qW, 0);
  EXPECT_EQ(r.X2, 1.0);
  EXPECT_EQ(r.X3, 1.0);

  // Slope top exactly at H + H0 (1.75 + 1.5 = 2.25 + 1): no vehicle load.
  c = TypicalCase();
  SetInput(c, T3, 0.5);
  SetInput(c, X1, 1.75);
  r = ComputeSurcharges(c, CalcOptions{}, CalcSettings{}, s);
  EXPECT_EQ(r.X3, 3.25);
  EXPECT_EQ(r.qQ, 0);
  EXPECT_GT(r.qM, 0);
}

// The load pages leave out what could not be computed, while the engine goes
// on from the 0 a failed step leaves behind.
TEST(Earth, SurchargesTellWhatWasComputed) {
  const SettingsValues s = TypicalSettings();
  DesignCase c = TypicalCase();
  Surcharges r = ComputeSurcharges(c, CalcOptions{}, CalcSettings{}, s);
  EXPECT_TRUE(r.computed.H && r.computed.X2 && r.computed.X3);
  EXPECT_TRUE(r.computed.Iw2 && r.computed.Iw3 && r.computed.qW);

  // X1 + H0*m/2 and X1 + H0*m overflow; X2 stays 0, so Iw(0/H) = 1 and the
  // engine's qW is 18 x 1 x 1 = 18, built on that stand-in.
  SetInput(c, X1, 1.79e308);
  SetInput(c, m, 1e308);
  r = ComputeSurcharges(c, CalcOptions{}, CalcSettings{}, s);
  EXPECT_TRUE(r.computed.H);
  EXPECT_FALSE(r.computed.X2);
  EXPECT_FALSE(r.computed.X3);
  EXPECT_FALSE(r.computed.Iw2);
  EXPECT_FALSE(r.computed.Iw3);
  EXPECT_EQ(r.qW, 18);
  EXPECT_FALSE(r.computed.qW);

  // No depth: no influence factor, no qW.
  c = TypicalCase();
  SetInput(c, HH, 0);
  SetInput(c, T3, 0);
  r = ComputeSurcharges(c, CalcOptions{}, CalcSettings{}, s);
  EXPECT_TRUE(r.computed.H);
  EXPECT_FALSE(r.computed.Iw2);
  EXPECT_FALSE(r.computed.qW);
  EXPECT_EQ(r.qW, 0);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("kelmu_calc_" + std::to_string(::getpid()) + ".ini"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  CalcSettings Load() const {
    SettingsValues settings;
    settings.SettingsPath = path_;
    return LoadCalcSettings(settings);
  }
  std::string path_;
};

TEST_F(SettingsFileTest, CalcSettingsRules) {
  CalcSettings s = Load();  // no file: defaults
  EXPECT_EQ(s.Compq, 1);
  EXPECT_FALSE(s.BondStressCheck);
  EXPECT_FALSE(s.NeedTb);

  Write("[ETC]\r\nCOMPQ=3\r\nNEEDTB=1\r\n[DANMEN]\r\nTo=1\r\n");
  s = Load();
  EXPECT_EQ(s.Compq, 3);
  EXPECT_TRUE(s.BondStressCheck);
  EXPECT_TRUE(s.NeedTb);

  Write("[ETC]\r\nCOMPQ=7\r\nNEEDTB=x\r\n[DANMEN]\r\nTo=\r\n");
  s = Load();
  EXPECT_EQ(s.Compq, 1);
  EXPECT_FALSE(s.NeedTb);
  EXPECT_TRUE(s.BondStressCheck);  // unreadable switch: the stricter check

  Write("[ETC]\r\nCOMPQ=abc\r\n[DANMEN]\r\nTo=0\r\n");
  s = Load();
  EXPECT_EQ(s.Compq, 1);
  EXPECT_FALSE(s.BondStressCheck);
}

TEST(Checks, InputsComplete) {
  DesignCase c = TypicalCase();
  EXPECT_EQ(CheckInputsComplete(c), 0);
  c.DesignInputs[X1] = "0";
  EXPECT_EQ(CheckInputsComplete(c), 0);
  c.DesignInputs[HH1] = "";
  EXPECT_EQ(CheckInputsComplete(c), 0);
  c.DesignInputs[X1] = "";
  EXPECT_EQ(CheckInputsComplete(c), 1);
  c = TypicalCase();
  c.DesignInputs[GammaW] = "0";
  EXPECT_EQ(CheckInputsComplete(c), 1);
  c = TypicalCase();
  c.DesignInputs[m] = "-1";
  EXPECT_EQ(CheckInputsComplete(c), 1);
  c = TypicalCase();
  c.DesignInputs[n] = "abc";
  EXPECT_EQ(CheckInputsComplete(c), 1);
}

// Every input the check refuses is named, in the order of the design inputs,
// not only the first.
TEST(Checks, IncompleteInputsNamesEachOne) {
  DesignCase c = TypicalCase();
  EXPECT_TRUE(IncompleteInputs(c).empty());
  c.DesignInputs[n] = "abc";
  c.DesignInputs[HH] = "0";
  c.DesignInputs[X1] = "";
  c.DesignInputs[H0] = "0";  // 0 is an input here
  c.DesignInputs[GammaWs] = "-0.1";
  c.DesignInputs[HH1] = "";  // not required
  EXPECT_EQ(IncompleteInputs(c), (std::vector<DesignInputIndex>{HH, X1, GammaWs, n}));
  EXPECT_EQ(CheckInputsComplete(c), 1);
}

TEST(Checks, FrictionAngleOutsideRangeIsRefusedByName) {
  DesignCase c = TypicalCase();
  CalcOptions coulomb;
  coulomb.Rankine = false;
  for (const char* phi : {"90", "95", "-5", "1E+300"}) {
    c.DesignInputs[Phi] = phi;
    for (const CalcOptions& o : {CalcOptions{}, coulomb}) {
      const std::string message = CheckInputsForCalculation(c, o, TypicalSettings());
      EXPECT_NE(message.find("内部摩擦角 φ = "), std::string::npos) << phi;
    }
  }
  c.DesignInputs[Phi] = "89.9";
  EXPECT_EQ(CheckInputsForCalculation(c, coulomb, TypicalSettings()), "");
  c.DesignInputs[Phi] = "0";
  EXPECT_EQ(CheckInputsForCalculation(c, coulomb, TypicalSettings()), "");
  c.DesignInputs[B] = "0";
  EXPECT_EQ(CheckInputsForCalculation(c, coulomb, TypicalSettings()), "すべてのデータを入力してください");
}

// Influence factors that cannot be computed refuse the case by name instead
// of leaving the surcharges at 0. X2 = 1 + 1 x 1.5 / 2 = 1.75 (m).
TEST(Checks, SurchargeThatCannotBeComputedIsRefusedByName) {
  struct Row {
    const char* name;
    bool rounding;
    double hh, t3, x1, slope;
    const char* message;
  };
  const Row rows[] = {
      {"H = 0.00015 rounds to 0", true, 0.0001, 0.0001, 1, 1.5,
       "上載荷重の影響係数 Iw を X2 = 1.75 (m), H = HH + T3/2 = 0 (m) では計算できません。\r"
       "H が 0 にならないよう HH と T3 を入力してください。"},
      {"unrounded H = 0.00015", false, 0.0001, 0.0001, 1, 1.5, ""},
      {"H = 0.0005 rounds up to 0.001", true, 0.0004, 0.0002, 1, 1.5, ""},
      {"X2 / H beyond the double range", false, 1e-300, 1e-300, 1, 1.5,
       "上載荷重の影響係数 Iw を X2 = 1.75 (m), H = HH + T3/2 = 1.5E-300 (m) では計算できません。\r"
       "HH、T3 と盛土の値を見直してください。"},
      {"X2 overflows", true, 2, 0.3, 1.79e308, 1e308,
       "X2 = X1 + H0・m/2 を計算できません。\rX1、H0、m の値を見直してください。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DesignCase c = TypicalCase();
    SetInput(c, HH, r.hh);
    SetInput(c, T3, r.t3);
    SetInput(c, X1, r.x1);
    SetInput(c, m, r.slope);
    SettingsValues s = TypicalSettings();
    s.RoundIntermediates = r.rounding ? -1 : 0;
    EXPECT_EQ(CheckInputsForCalculation(c, CalcOptions{}, s), r.message);
    EXPECT_EQ(RunQuickCheck(c, CalcOptions{}, CalcSettings{}, s).Message, r.message);
  }
}

TEST(Checks, SectionTable) {
  DesignCase c = TypicalCase();
  WorkingState w;
  for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {16, 200, 5};
  c.ArbitraryDepth = 1.2;
  EXPECT_EQ(CheckSectionTable(c, w), 0);
  EXPECT_EQ(c.ArbitraryDepth, 1.2);

  c.SectionTable[3].Pitch = 50;  // only an extra row: report without it
  EXPECT_EQ(CheckSectionTable(c, w), 0);
  EXPECT_EQ(c.ArbitraryDepth, 0);
  EXPECT_EQ(w.ArbitraryDepthStash, 1.2);

  c.ArbitraryDepth = 1.2;
  c.SectionTable[1].BarSize = 11;  // a fixed row's size ends the check at once
  EXPECT_EQ(CheckSectionTable(c, w), 1);
  EXPECT_EQ(c.ArbitraryDepth, 1.2);

  c.SectionTable[1].BarSize = 16;
  c.SectionTable[3].Pitch = 200;
  c.SectionTable[2].Cover = 0;
  c.SectionTable[6].Pitch = 2000;
  EXPECT_EQ(CheckSectionTable(c, w), 1);
  EXPECT_EQ(c.ArbitraryDepth, 0);
}

}  // namespace
}  // namespace kelmu
