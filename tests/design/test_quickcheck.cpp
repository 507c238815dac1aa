#include <gtest/gtest.h>

#include "design/quickcheck.h"
#include "tests/design/typical_case.h"

namespace kelmu {
namespace {

using testing::SetInput;
using testing::TypicalCase;
using testing::TypicalSettings;

// Typical case under Rankine (no vertical earth pressure), by hand:
// W = (2.6 x 0.3 + 0.5 x 2) x 24.5 = 43.61; Qmax = (43.61 + 2 x 2 x 9.8) / 2.6
// = 31.850; U = 2.6 x 1 x 9.8 = 25.48, Fs = 43.61 / 25.48 = 1.712;
// for Fa = 2: tb = (9.8 x 2 x 1 x 2.6 - 43.61) / (2 (4.9 x 0.3 + 1.3 x 18 + 0.7 x 10))
// = 7.35 / 63.74 = 0.115.
class QuickCheckTest : public ::testing::Test {
 protected:
  DesignCase c = TypicalCase();
  CalcOptions o;
  CalcSettings calc;
  QuickCheckResult Run() { return RunQuickCheck(c, o, calc, TypicalSettings()); }
};

TEST_F(QuickCheckTest, BearingLines) {
  struct Row {
    double qa;
    const char* caption;
    bool red;
  } rows[] = {
      {0, "最大地盤反力度 Qmax = 31.850", false},
      {50, "最大地盤反力度 Qmax = 31.850 ≦ qa = 50.000 OK", false},
      {31.85, "最大地盤反力度 Qmax = 31.850 ≦ qa = 31.850 OK", false},
      {30, "最大地盤反力度 Qmax = 31.850 ＞ qa = 30.000 OUT", true},
  };
  for (const auto& row : rows) {
    c.qa = row.qa;
    const QuickCheckResult r = Run();
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(r.Bearing.Caption, row.caption);
    EXPECT_EQ(r.Bearing.Red, row.red);
    EXPECT_EQ(r.Bearing.Beep, row.red);
  }
}

TEST_F(QuickCheckTest, UpliftLines) {
  struct Row {
    const char* fa;
    bool needTb;
    const char* caption;
    bool red;
  } rows[] = {
      {"1.2", false, "浮上 Fs = 1.712 ≧ Fa = 1.200 OK", false},
      {"1.712", false, "浮上 Fs = 1.712 ≧ Fa = 1.712 OK", false},
      {"0", false, "浮上 Fs = 1.712", false},
      {"2", false, "浮上 Fs = 1.712 ＜ Fa = 2.000 OUT", true},
      {"2", true, "浮上 Fs = 1.712 ＜ Fa = 2.000 OUT (必要Tb > 0.115)", true},
  };
  for (const auto& row : rows) {
    c.DesignInputs[Fa] = row.fa;
    calc.NeedTb = row.needTb;
    const QuickCheckResult r = Run();
    EXPECT_EQ(r.Uplift.Caption, row.caption);
    EXPECT_EQ(r.Uplift.Red, row.red);
    EXPECT_EQ(r.Uplift.Beep, row.red);
  }
}

TEST_F(QuickCheckTest, NoGroundWaterIsSafe) {
  SetInput(c, HH1, 0);
  const QuickCheckResult r = Run();
  EXPECT_EQ(r.Fs, 0);
  EXPECT_EQ(r.Uplift.Caption, "浮上 HH1 = 0.000 のため浮力は作用しない OK");
  EXPECT_FALSE(r.Uplift.Red);
  EXPECT_FALSE(r.Uplift.Beep);
}

TEST_F(QuickCheckTest, InnerWaterAndCoulomb) {
  c.F = 0.5;  // water 1.5 m deep: (43.61 + 2 x 1.5 x 9.8) / 2.6 = 28.081
  EXPECT_EQ(Run().Bearing.Caption, "最大地盤反力度 Qmax = 28.081");
  c.F = 2.0;  // at the base: no inner water level, refused
  EXPECT_EQ(Run().Message, "内水位 F = 2 (m) では計算できません。\r0 以上 HH = 2 (m) 未満の値を入力してください。");
  c.F = 0;
  // Coulomb, delta 20, Ka 0.297314: Paq = (18 x 2.3^2/2 + 10.808 x 2.3) Ka
  // = 21.5459, Pvq = Paq sin 20 = 7.3691; Qmax = (82.81 + 14.7382) / 2.6 = 37.519
  o.Rankine = false;
  EXPECT_EQ(Run().Bearing.Caption, "最大地盤反力度 Qmax = 37.519");
}

// Coulomb, Ka2 = 0.297314, delta2 = 20; soil terms over H' = 2.3 with HH1 = 1:
// P1 + P2 = 15.21 + 28.4 = 43.61.
TEST_F(QuickCheckTest, CoulombGroundWaterAndSurchargeOptions) {
  o.Rankine = false;
  // Ground water in the bearing pressure: Paq = (10.808 x 2.3 + 43.61) Ka2
  // = 20.3566, Pvq = 6.9624; Qmax = (82.81 + 13.9248) / 2.6 = 37.206.
  o.KisoKDry = false;
  EXPECT_EQ(Run().Bearing.Caption, "最大地盤反力度 Qmax = 37.206");
  // Uplift without surcharge: Paf = 43.61 Ka2 = 12.9659, Pvf = 4.4346;
  // Fs = (43.61 + 4.4346) / 25.48 = 1.886.
  EXPECT_EQ(Run().Uplift.Caption, "浮上 Fs = 1.886 ≧ Fa = 1.200 OK");
  // With the embankment surcharge: Paf = (7.578 x 2.3 + 43.61) Ka2 = 18.1479,
  // Pvf = 6.2069; Fs = 49.8169 / 25.48 = 1.955.
  o.FujoQZero = false;
  EXPECT_EQ(Run().Uplift.Caption, "浮上 Fs = 1.955 ≧ Fa = 1.200 OK");
}

TEST_F(QuickCheckTest, RefusedInputs) {
  c.DesignInputs[B] = "";
  QuickCheckResult r = Run();
  EXPECT_EQ(r.Message, "すべてのデータを入力してください");
  EXPECT_EQ(r.Caption, "VQ-MRL ケルマ Ver.3");
  EXPECT_EQ(r.Bearing.Caption, "");

  c = TypicalCase();
  for (const char* phi : {"90", "120", "-1"}) {
    c.DesignInputs[Phi] = phi;
    for (bool rankine : {true, false}) {
      o.Rankine = rankine;
      r = Run();
      EXPECT_EQ(r.Message.rfind("内部摩擦角 φ = " + std::string(phi), 0), 0u) << r.Message;
      EXPECT_EQ(r.Caption, "VQ-MRL ケルマ Ver.3");
      EXPECT_EQ(r.Uplift.Caption, "");
    }
  }
}

}  // namespace
}  // namespace kelmu
