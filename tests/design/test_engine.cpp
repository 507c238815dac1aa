#include <cmath>

#include <gtest/gtest.h>

#include "design/window_values.h"
#include "design/earth.h"
#include "design/engine.h"
#include "design/rounding.h"
#include "tests/design/typical_case.h"

namespace kelmu {
namespace {

using testing::SetInput;
using testing::TypicalCase;
using testing::TypicalSettings;

EngineResults RunEngine(const DesignCase& c, const CalcOptions& o, const CalcSettings& calc = {},
                  const SettingsValues& s = TypicalSettings()) {
  return CalcLoadsAndForces(c, o, calc, s);
}

// A dry channel without embankment, vehicle or snow: the wall is a cantilever
// under the triangular earth pressure and the crowd load as a uniform one.
TEST(Engine, CantileverWallAndSlabByHand) {
  DesignCase c = TypicalCase();
  SetInput(c, H0, 0);
  SetInput(c, X1, 0);
  SetInput(c, HH1, 0);
  c.DesignInputs[TClass] = "0";
  SetInput(c, qm, 10);
  const EngineResults r = RunEngine(c, CalcOptions{});
  const double ka = 1.0 / 3.0, h = 2.15, gt = 18, q = 10;
  EXPECT_EQ(r.qW, 0);
  EXPECT_EQ(r.Q, 10);  // the crowd load right at the wall, influence 1
  // M = (q H^2/2 + gamma H^3/6) Ka, S = (q H + gamma H^2/2) Ka
  EXPECT_NEAR(r.BendingMoments[1], (q * h * h / 2 + gt * h * h * h / 6) * ka, 5e-6);
  EXPECT_NEAR(r.ShearForces[1], (q * h + gt * h * h / 2) * ka, 5e-4);
  const double y2 = h * 2 / 3;
  EXPECT_NEAR(r.BendingMoments[2], (q * y2 * y2 / 2 + gt * y2 * y2 * y2 / 6) * ka, 5e-6);

  // Slab of case I: a beam on two supports with the end moment M(1) and the
  // uniform load of the two walls spread over the span Bl = 2.3.
  const double bl = 2.3, wr = (0.2 + 0.3) * h * 24.5 / bl;
  const double m1 = r.BendingMoments[1];
  EXPECT_EQ(r.BendingMoments[8], m1);
  EXPECT_NEAR(r.BendingMoments[7], m1 - wr * bl * bl / 8, 1e-5);
  EXPECT_NEAR(r.BendingMoments[9], m1 - 3 * wr * bl * bl / 32, 1e-5);
  EXPECT_NEAR(r.ShearForces[8], wr * bl / 2, 1e-3);
  EXPECT_NEAR(r.ShearForces[9], wr * bl / 4, 1e-3);
  EXPECT_EQ(r.ShearForces[7], 0);
  EXPECT_EQ(r.ShearForces[10], 0);

  // Full channel, case III: water inside less the capped backfill reaction.
  const double gw = 9.8;
  EXPECT_NEAR(r.BendingMoments[4], gw * h * h * h / 6 - gt * h * h * h / 6 * ka, 1e-5);
  EXPECT_NEAR(r.ShearForces[4], gw * h * h / 2 - gt * h * h / 2 * ka, 1e-3);
  EXPECT_NEAR(r.BendingMoments[10], r.BendingMoments[4] + wr * bl * bl / 8, 1e-5);
}

struct Row {
  const char* name;
  double expected[14];  // qW Q Ka1 Ka2 Ka30 Paq Pvq Paf Pvf Pa1 Pv1 Pa2 Pv2 Q
  double M[12];
  double S[12];
};

// Reference numbers worked out independently of this code.
const Row kRows[] = {
#include "tests/design/engine_rows.inc"
};

// The same combinations as the rows, applied to the typical case.
void Apply(const std::string& name, DesignCase& c, CalcOptions& o, SettingsValues& s,
           CalcSettings& calc) {
  if (name == "CoulombAllSurchargesWet") {
    o.Rankine = false;
    o.KisoKDry = false;
    o.FujoQZero = false;
    o.Case3QZero = false;
  } else if (name == "CaseIIInnerWaterExtraDepth") {
    c.Case3 = 0;
    o.CaseII = true;
    c.F = 0.5;
    c.ArbitraryDepth = 1.2;
  } else if (name == "CoulombFootingFrostDryRounded") {
    o.Rankine = false;
    c.Tb = 0.2;
    c.P = 10;
    c.Toujo23 = -1;
    SetInput(c, HH1, 0);
    s.RoundIntermediates = -1;
  } else if (name == "HighWaterSnowRule3") {
    SetInput(c, HH1, 2.0);
    SetInput(c, qs1, 2.5);
    c.qs2 = 6;
    c.ArbitraryDepth = 0.5;
    o.chk3 = o.chk6 = true;
    calc.Compq = 3;
  } else if (name == "RoundedOddDims" || name == "RoundedOffOddDims") {
    SetInput(c, HH, 1.8333);
    SetInput(c, T3, 0.2667);
    SetInput(c, HH1, 0.4);
    c.ArbitraryDepth = 1.0;
    c.F = 0.3;
    o.Rankine = false;
    if (name == "RoundedOddDims") s.RoundIntermediates = -1;
  } else if (name == "CoulombWeakSoilCapped") {
    SetInput(c, Phi, 25);
    c.ArbitraryDepth = 0.7;
    o.Rankine = false;
  }
}

TEST(Engine, OptionCombinations) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    DesignCase c = TypicalCase();
    CalcOptions o;
    SettingsValues s = TypicalSettings();
    CalcSettings calc;
    Apply(row.name, c, o, s, calc);
    const EngineResults r = RunEngine(c, o, calc, s);
    const double got[14] = {r.qW,  r.Q,   r.Ka1, r.Ka2, r.Ka30, r.Paq, r.Pvq,
                            r.Paf, r.Pvf, r.Pa1, r.Pv1, r.Pa2,  r.Pv2, r.Q};
    const char* names[14] = {"qW",  "Q",   "Ka1", "Ka2", "Ka30", "Paq", "Pvq",
                             "Paf", "Pvf", "Pa1", "Pv1", "Pa2",  "Pv2", "Q"};
    for (int i = 0; i < 14; ++i) EXPECT_NEAR(got[i], row.expected[i], 1e-9) << names[i];
    for (int k = 1; k <= 12; ++k) {
      EXPECT_NEAR(r.BendingMoments[k], row.M[k - 1], 1e-9) << "M" << k;
      EXPECT_NEAR(r.ShearForces[k], row.S[k - 1], 1e-9) << "S" << k;
    }
  }
}

// Each surcharge and ground-water option on its own, typical case, Rankine
// (Ka 1/3), H' 2.3, H 2.15, Q 10.808, qW 7.578. Soil terms over H' with
// HH1 = 1: P1 = 18 x 1.3^2 / 2 = 15.21, P2 = (2 x 18 x 1.3 + 10) x 1 / 2 = 28.4.
TEST(Engine, EachEarthPressureOptionAlone) {
  struct OptionRow {
    const char* name;
    bool kisoKDry, fujoQZero, case3QZero;
    double paq, paf, pa2;
  } rows[] = {
      // Paq = (18 x 2.3^2/2 + 10.808 x 2.3)/3, Paf = (15.21 + 28.4)/3,
      // Pa2 = 18 x 2.15^2/2/3
      {"defaults", true, true, true, 72.4684 / 3, 43.61 / 3, 41.6025 / 3},
      // Paq = (10.808 x 2.3 + 15.21 + 28.4)/3
      {"KisoK", false, true, true, 68.4684 / 3, 43.61 / 3, 41.6025 / 3},
      // Paf = (7.578 x 2.3 + 43.61)/3
      {"FujoQ", true, false, true, 72.4684 / 3, 61.0394 / 3, 41.6025 / 3},
      // Pa2 = (41.6025 + 7.578 x 2.15)/3
      {"Case3Q", true, true, false, 72.4684 / 3, 43.61 / 3, 57.8952 / 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CalcOptions o;
    o.KisoKDry = row.kisoKDry;
    o.FujoQZero = row.fujoQZero;
    o.Case3QZero = row.case3QZero;
    const EngineResults r = RunEngine(TypicalCase(), o);
    EXPECT_NEAR(r.P1, 15.21, 1e-12);
    EXPECT_NEAR(r.P2, 28.4, 1e-12);
    EXPECT_NEAR(r.Paq, row.paq, 1e-9);
    EXPECT_NEAR(r.Paf, row.paf, 1e-9);
    EXPECT_NEAR(r.Pa2, row.pa2, 1e-9);
    EXPECT_EQ(r.Pvq, 0);
    EXPECT_EQ(r.Pvf, 0);
    EXPECT_EQ(r.Pv2, 0);
  }
}

TEST(Engine, LabelsAndAngles) {
  const DesignCase c = TypicalCase();
  EngineResults r = RunEngine(c, CalcOptions{});
  EXPECT_EQ(r.Ka1Label, "Ka");
  EXPECT_EQ(r.Delta2Label, "δ");
  EXPECT_EQ(r.Delta1, 0);
  EXPECT_EQ(r.WallSlopeN, 0);

  CalcOptions coulomb;
  coulomb.Rankine = false;
  r = RunEngine(c, coulomb);
  EXPECT_EQ(r.Ka1Label, "Ka1");
  EXPECT_EQ(r.Ka2Label, "Ka2");
  EXPECT_EQ(r.Delta1Label, "δ1");
  EXPECT_EQ(r.Delta2Label, "δ2");
  EXPECT_DOUBLE_EQ(r.Delta1, 20);
  EXPECT_DOUBLE_EQ(r.WallSlopeN, 0.05);

  // Coulomb with phi 0 falls back to the Rankine formulas and labels.
  DesignCase zero = c;
  SetInput(zero, Phi, 0);
  r = RunEngine(zero, coulomb);
  EXPECT_EQ(r.Ka1Label, "Ka");
  EXPECT_DOUBLE_EQ(r.Ka1, 1);
  EXPECT_EQ(r.Pv1, 0);
}

// The wall shear is the derivative of the wall moment: checked through the
// extra check point, dry, under ground water, and in the full channel.
TEST(Engine, WallShearIsDerivativeOfMoment) {
  DesignCase c = TypicalCase();
  c.P = 5;
  c.F = 0.4;
  CalcOptions o;
  o.Rankine = false;
  const double eps = 1e-3;
  for (double y : {0.3, 0.9, 1.3, 1.8, 2.1}) {
    SCOPED_TRACE(y);
    c.ArbitraryDepth = y;
    const EngineResults mid = RunEngine(c, o);
    c.ArbitraryDepth = y + eps;
    const EngineResults up = RunEngine(c, o);
    c.ArbitraryDepth = y - eps;
    const EngineResults down = RunEngine(c, o);
    for (int point : {WallEmptyArbitrary, WallFullArbitrary}) {
      const double slope =
          (up.BendingMoments[point] - down.BendingMoments[point]) / (2 * eps);
      // Frost heave never acts at the extra point.
      EXPECT_NEAR(slope, mid.ShearForces[point], 0.02) << point;
    }
  }
}

TEST(Engine, FrostHeaveAndExtraDepth) {
  DesignCase c = TypicalCase();
  const EngineResults plain = RunEngine(c, CalcOptions{});
  EXPECT_EQ(plain.BendingMoments[3], 0);
  EXPECT_EQ(plain.ShearForces[6], 0);

  c.P = 10;
  EngineResults r = RunEngine(c, CalcOptions{});
  EXPECT_NEAR(r.ShearForces[1] - plain.ShearForces[1], 10, 1e-9);
  EXPECT_NEAR(r.BendingMoments[1] - plain.BendingMoments[1], 10 * 2.15, 1e-9);
  EXPECT_EQ(r.ShearForces[2], plain.ShearForces[2]);  // Toujo23 off
  c.Toujo23 = -1;
  r = RunEngine(c, CalcOptions{});
  EXPECT_NEAR(r.ShearForces[2] - plain.ShearForces[2], 10, 1e-9);
}

TEST(Engine, FullChannelWallForcesFollowTheCaseOption) {
  // One source for the full-channel case: the option, whatever flag is stored.
  const double h = 2.15, water = 9.8 * h * h / 2, backfill = 18 * h * h / 2 / 3;
  DesignCase c = TypicalCase();
  ASSERT_EQ(c.Case3, 1);
  CalcOptions o;
  o.CaseII = true;
  const EngineResults caseII = RunEngine(c, o);
  EXPECT_EQ(caseII.Pa2, 0);
  EXPECT_EQ(caseII.ShearForces[4], RoundValue(water, 43));
  EXPECT_EQ(caseII.BendingMoments[4], RoundValue(9.8 * h * h * h / 6, 45));

  // A file's Case3 = 2 shows case III in the window; the wall forces agree.
  c.Case3 = 2;
  const EngineResults caseIII = RunEngine(c, OptionsAsWindowHolds(c));
  EXPECT_EQ(caseIII.ShearForces[4], RoundValue(water - backfill, 43));
  EXPECT_DOUBLE_EQ(caseIII.BendingMoments[4], 6.2943);  // (9.8 - 18/3) * 2.15^3 / 6
}

TEST(Engine, ResultsAreClearedAndNeverNotFinite) {
  DesignCase good = TypicalCase();
  CalcOptions coulomb;
  coulomb.Rankine = false;
  const EngineResults first = RunEngine(good, coulomb);
  ASSERT_GT(first.Ka2, 0);

  // phi 120 under Coulomb: the coefficients cannot be computed.
  DesignCase bad = good;
  SetInput(bad, Phi, 120);
  const EngineResults r = RunEngine(bad, coulomb);
  EXPECT_EQ(r.Ka1, 0);
  EXPECT_EQ(r.Ka2, 0);
  const double all[] = {r.qW, r.Q, r.WallSlopeN, r.Delta1, r.Delta2, r.Ka1, r.Ka2, r.Ka30,
                        r.P1, r.P2, r.Paq, r.Pvq, r.Paf, r.Pvf, r.P1Prime, r.P2Prime,
                        r.Pa1, r.Pv1, r.Pa2, r.Pv2};
  for (double v : all) EXPECT_TRUE(std::isfinite(v));
  for (int k = 1; k <= 12; ++k) {
    EXPECT_TRUE(std::isfinite(r.BendingMoments[k]));
    EXPECT_TRUE(std::isfinite(r.ShearForces[k]));
  }

  // A case with no dimensions at all: nothing but zeros and finite values.
  DesignCase empty;
  const EngineResults z = RunEngine(empty, coulomb);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(z.BendingMoments[k]));
  EXPECT_EQ(z.Q, 0);
}

}  // namespace
}  // namespace kelmu

namespace kelmu {
namespace {

// HH 1.8333, T3 0.2667, HH1 0.4: H = 1.96665, H1 = 0.26665, H' = 2.1.
TEST(Engine, WorkingHeightsFollowTheRoundingSwitch) {
  DesignCase c = TypicalCase();
  SetInput(c, HH, 1.8333);
  SetInput(c, T3, 0.2667);
  SetInput(c, HH1, 0.4);
  SettingsValues s = TypicalSettings();
  const EngineResults raw = RunEngine(c, CalcOptions{}, {}, s);
  EXPECT_NEAR(raw.H, 1.96665, 1e-12);
  EXPECT_NEAR(raw.H1, 0.26665, 1e-12);
  EXPECT_NEAR(raw.HPrime, 2.1, 1e-12);
  s.RoundIntermediates = -1;
  const EngineResults rounded = RunEngine(c, CalcOptions{}, {}, s);
  EXPECT_DOUBLE_EQ(rounded.H, 1.967);
  EXPECT_DOUBLE_EQ(rounded.H1, 0.267);
  EXPECT_NEAR(rounded.HPrime, 2.1, 1e-12);

  // Ground water below the slab centre line: no water height.
  SetInput(c, HH1, 0.1);
  EXPECT_EQ(RunEngine(c, CalcOptions{}, {}, s).H1, 0);
}

// HH 1.2 and T3 0.325: H = 1.3625. The forces take point a at two thirds
// of it, 0.90833 (0.908 rounded); two thirds of the rounded H 1.363 is
// 0.90867 (0.909). Unrounded, both are two thirds of the same H.
TEST(Engine, FullTwoThirdsDepthOfTheSumOrOfTheRoundedH) {
  DesignCase c = TypicalCase();
  SetInput(c, HH, 1.2);
  SetInput(c, T3, 0.325);
  SettingsValues s = TypicalSettings();
  s.RoundIntermediates = -1;
  const EngineResults rounded = RunEngine(c, CalcOptions{}, {}, s);
  EXPECT_EQ(rounded.H, 1.363);
  EXPECT_EQ(rounded.Depth[WallFullTwoThirds], 0.908);
  EXPECT_EQ(WallFullTwoThirdsDepth(rounded.H, true), 0.909);
  s.RoundIntermediates = 0;
  const EngineResults raw = RunEngine(c, CalcOptions{}, {}, s);
  EXPECT_NEAR(raw.Depth[WallFullTwoThirds], 0.9083333333, 1e-9);
  EXPECT_EQ(WallFullTwoThirdsDepth(raw.H, false), raw.Depth[WallFullTwoThirds]);
  EXPECT_EQ(WallFullTwoThirdsDepth(1e308, false), 0);  // 2/3 of it overflows on the way
}

TEST(Engine, FrictionRuleAndCoefficientsComputed) {
  DesignCase c = TypicalCase();  // batter (0.3 - 0.2) / 2 = 0.05
  CalcOptions coulomb;
  coulomb.Rankine = false;
  EngineResults r = RunEngine(c, coulomb);
  EXPECT_TRUE(r.Delta2Reduced);
  EXPECT_DOUBLE_EQ(r.Delta2, 20);
  EXPECT_TRUE(r.CoefficientsComputed);
  c.Tb = 0.1;
  r = RunEngine(c, coulomb);
  EXPECT_FALSE(r.Delta2Reduced);
  EXPECT_EQ(r.Delta2, 30);
  EXPECT_FALSE(RunEngine(c, CalcOptions{}).Delta2Reduced);  // Rankine has no rule
  EXPECT_TRUE(RunEngine(c, CalcOptions{}).CoefficientsComputed);
  SetInput(c, Phi, 120);
  EXPECT_FALSE(RunEngine(c, coulomb).CoefficientsComputed);
}

}  // namespace
}  // namespace kelmu

namespace kelmu {
namespace {

// Typical case, Rankine: H 2.15, Bl 2.3, Wr1 = 0.5 x 2.15 x 24.5 / 2.3 (no
// vertical earth pressure) = 11.45109; with F 0.5 the inner water at the
// base stands 1.65 deep.
TEST(Engine, WorkingValuesOfTheSectionForces) {
  DesignCase c = TypicalCase();
  c.F = 0.5;
  c.ArbitraryDepth = 0.4;
  const EngineResults r = RunEngine(c, CalcOptions{});
  EXPECT_DOUBLE_EQ(r.Depth[WallEmptyBase], 2.15);
  EXPECT_NEAR(r.Depth[WallEmptyTwoThirds], 2.15 * 2 / 3, 1e-12);
  EXPECT_EQ(r.Depth[WallEmptyArbitrary], 0.4);
  EXPECT_EQ(r.Depth[WallFullArbitrary], 0.4);
  // HH1 1 - 0.15 = 0.85 above the slab centre: below 1.3 m from the top is wet.
  EXPECT_TRUE(r.Wet[WallEmptyBase]);
  EXPECT_TRUE(r.Wet[WallEmptyTwoThirds]);  // 1.433 > 1.3
  EXPECT_FALSE(r.Wet[WallEmptyArbitrary]);
  EXPECT_EQ(r.CosDelta1, 1);
  EXPECT_EQ(r.Kappa, r.Ka1);
  EXPECT_DOUBLE_EQ(r.WaterFactor, 9.8 - 8 * r.Ka1);
  EXPECT_NEAR(r.InnerDepth[WallFullBase], 1.65, 1e-12);
  EXPECT_EQ(r.InnerDepth[WallFullArbitrary], 0);  // above the inner water
  EXPECT_DOUBLE_EQ(r.Bl, 2.3);
  EXPECT_NEAR(r.Wr1, 11.45109, 5e-6);
  EXPECT_NEAR(r.WallQ, 10.808, 1e-12);

  // Weak soil under Coulomb: Ka1 above Ka30, the case III factor is capped.
  SetInput(c, Phi, 25);
  CalcOptions coulomb;
  coulomb.Rankine = false;
  const EngineResults w = RunEngine(c, coulomb);
  EXPECT_TRUE(w.KcCapped);
  EXPECT_EQ(w.Kc, w.Ka30);
  EXPECT_NEAR(w.CosDelta1, std::cos(25.0 * 2 / 3 * 3.14159265358979 / 180), 1e-15);
  EXPECT_FALSE(RunEngine(TypicalCase(), coulomb).KcCapped);
}

}  // namespace
}  // namespace kelmu
