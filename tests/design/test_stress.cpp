#include <cmath>

#include <gtest/gtest.h>

#include "design/stress.h"
#include "tests/design/typical_case.h"

namespace kelmu {
namespace {

using testing::SetInput;
using testing::TypicalCase;
using testing::TypicalSettings;

// Slab section t = 30 cm, cover 5 cm, D16 at 200 mm, M = 20 kN m, S = 30 kN.
// By hand: d = 25, As = 5 x 1.986 = 9.93, p = 0.003972, n p = 0.05958,
// k = sqrt(np^2 + 2np) - np = 0.29072, j = 0.90309, U = 5 x 5 = 25;
// sigma_s = 20000 / (9.93 j 25) = 89.21, sigma_c = 40000 / (k j 100 625) = 2.438,
// tau = 30000 / (j 100 25) / 100 = 0.1329, tau_o = 30000 / (25 j 25) / 100 = 0.5315,
// k0 = 1/(160/120 + 1) = 0.428571, j0 = 0.857143, d' = 0.825 sqrt(200) = 11.6673.
constexpr double kM = 20, kS = 30, kPitch = 200, kArea = 1.986, kCover = 5;

class StressTest : public ::testing::Test {
 protected:
  DesignCase c = TypicalCase();
  SettingsValues s = TypicalSettings();
  CalcSettings calc;
  CheckPointStress Summary(double M = kM, double S = kS, double cover = kCover,
                           double area = kArea, double pitch = kPitch) {
    return EvaluateCheckPoint(M, S, pitch, area, SlabEmptyEnd, cover, c, s, calc);
  }
  GridRowResult Grid(double M = kM, double S = kS, double cover = kCover, double area = kArea,
                     double pitch = kPitch) {
    return EvaluateGridRow(M, S, pitch, area, SlabEmptyEnd, cover, c, s);
  }
};

TEST_F(StressTest, SummaryByHand) {
  const CheckPointStress r = Summary();
  EXPECT_EQ(*r.d, 25);
  EXPECT_EQ(*r.As, 9.93);
  EXPECT_EQ(*r.U, 25);
  EXPECT_EQ(*r.p, 0.00397);
  EXPECT_EQ(*r.k, 0.291);
  EXPECT_EQ(*r.j, 0.903);
  EXPECT_NEAR(*r.dPrime, 0.825 * std::sqrt(200.0), 1e-12);
  EXPECT_EQ(*r.SigmaC, 2.4);
  EXPECT_EQ(*r.SigmaS, 89);
  EXPECT_NEAR(*r.Tau, 0.1329, 1e-12);
  EXPECT_NEAR(*r.TauO, 0.5315, 1e-12);
  EXPECT_EQ(r.Verdict, "OK");
}

TEST_F(StressTest, GridByHand) {
  const GridRowResult g = Grid();
  EXPECT_NEAR(*g.SigmaS, 89.21, 1e-12);
  EXPECT_NEAR(*g.SigmaC, 2.438, 1e-12);
  EXPECT_NEAR(*g.Tau, 0.1329, 1e-12);
  EXPECT_EQ(g.SigmaSText, "89");
  EXPECT_EQ(g.SigmaCText, "2.4");
  EXPECT_EQ(g.TauText, "0.13");
  EXPECT_EQ(g.VerdictText, "OK");
  EXPECT_FALSE(g.SigmaSRed || g.SigmaCRed || g.TauRed || g.VerdictRed);
  EXPECT_EQ(*g.As, 9.93);
}

struct AllowableRow {
  DesignInputIndex input;
  const char* value;
  const char* gridVerdict;
  const char* summaryVerdict;
};

// Equal passes, a hair above fails; the grid and the summary compare values
// carried to different decimals.
TEST_F(StressTest, StrictComparisonsGridAndSummary) {
  const AllowableRow rows[] = {
      {SigmaSa, "89.21", "OK", "OK"},
      {SigmaSa, "89.2", "OUT", "OK"},  // grid 89.21 > 89.2; summary 89
      {SigmaSa, "89", "OUT", "OK"},
      {SigmaSa, "88.9", "OUT", "OUT"},
      {SigmaCa, "2.438", "OK", "OK"},
      {SigmaCa, "2.4", "OUT", "OK"},
      {SigmaCa, "2.39", "OUT", "OUT"},
      {TauA, "0.1329", "OK", "OK"},
      {TauA, "0.1328", "OUT", "OUT"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.value));
    c = TypicalCase();
    c.DesignInputs[row.input] = row.value;
    const GridRowResult g = Grid();
    EXPECT_EQ(g.VerdictText, row.gridVerdict);
    EXPECT_EQ(g.VerdictRed, std::string(row.gridVerdict) == "OUT");
    EXPECT_EQ(Summary().Verdict, row.summaryVerdict);
  }
  c = TypicalCase();
  c.DesignInputs[SigmaSa] = "89.2";
  const GridRowResult g = Grid();
  EXPECT_EQ(g.SigmaSText, "89");  // same whole number as the allowable, but red
  EXPECT_TRUE(g.SigmaSRed);
  EXPECT_FALSE(g.SigmaCRed);
}

TEST_F(StressTest, BondStressCountsOnlyWithTheOption) {
  c.DesignInputs[TauOa] = "0.5";
  EXPECT_EQ(Summary().Verdict, "OK");
  calc.BondStressCheck = true;
  EXPECT_EQ(Summary().Verdict, "OUT");
  EXPECT_EQ(Grid().VerdictText, "OK");  // the grid never looks at it
  c.DesignInputs[TauOa] = "0.5315";
  EXPECT_EQ(Summary().Verdict, "OK");
}

TEST_F(StressTest, RoundIntermediates) {
  // D13 at 150 mm: U = 100/15 x 4 = 26.666..., 26.67 with the switch.
  EXPECT_NEAR(*Summary(kM, kS, kCover, 1.267, 150).U, 100.0 / 15 * 4, 1e-12);
  EXPECT_NEAR(*Grid().SigmaS, 89.21, 1e-12);
  s.RoundIntermediates = -1;
  EXPECT_EQ(*Summary(kM, kS, kCover, 1.267, 150).U, 26.67);
  // p, k, j rounded before use: sigma_s 20000*100/(9.93 x 0.903 x 25) -> 89.22
  EXPECT_NEAR(*Grid().SigmaS, 89.22, 1e-12);
  EXPECT_NEAR(*Summary().TauO, 0.5316, 1e-12);
}

TEST_F(StressTest, NegativeAndZeroForces) {
  const CheckPointStress neg = Summary(-kM);
  EXPECT_EQ(*neg.SigmaS, -89);
  EXPECT_EQ(*neg.SigmaC, -2.4);
  EXPECT_EQ(*neg.dPrime, *Summary().dPrime);
  EXPECT_EQ(neg.Verdict, "OK");
  EXPECT_EQ(Grid(-kM).SigmaSText, "-89");

  const CheckPointStress centre = Summary(kM, 0);
  EXPECT_EQ(*centre.Tau, 0);
  EXPECT_EQ(*centre.TauO, 0);
  const GridRowResult zero = Grid(0, 0);
  EXPECT_EQ(zero.SigmaSText, "0");
  EXPECT_EQ(zero.SigmaCText, "0.0");
  EXPECT_EQ(zero.TauText, "0.00");
  EXPECT_EQ(zero.VerdictText, "OK");
}

TEST_F(StressTest, MemberThickness) {
  // T1 0.2, T2 0.3, HH 2, T3 0.3: two thirds of H = 1.43333 is 0.71667 of HH.
  EXPECT_DOUBLE_EQ(MemberThickness(c, WallEmptyBase), 30);
  EXPECT_NEAR(MemberThickness(c, WallFullTwoThirds), 20 + 10 * 2.15 * 2 / 3 / 2, 1e-12);
  EXPECT_DOUBLE_EQ(MemberThickness(c, SlabFullQuarter), 30);
  c.ArbitraryDepth = 1.0;
  EXPECT_NEAR(MemberThickness(c, WallEmptyArbitrary), 25, 1e-12);
  c.ArbitraryDepth = 2.0;  // at the slab top
  EXPECT_DOUBLE_EQ(MemberThickness(c, WallFullArbitrary), 30);

  // Thinner at the foot: the section thins with depth, never thicker than T1.
  SetInput(c, T1, 0.3);
  SetInput(c, T2, 0.2);
  EXPECT_NEAR(MemberThickness(c, WallEmptyTwoThirds), 30 - 10 * 2.15 * 2 / 3 / 2, 1e-12);
  c.ArbitraryDepth = 1.0;
  EXPECT_NEAR(MemberThickness(c, WallEmptyArbitrary), 25, 1e-12);
}

TEST_F(StressTest, WallPointTwoThirdsByHand) {
  // t = 27.1667, d = 22.2; D13 at 250: As 5.068, U 16; M 6.64826, S 11.391.
  const CheckPointStress r =
      EvaluateCheckPoint(6.64826, 11.391, 250, 1.267, WallEmptyTwoThirds, 5, c, s, calc);
  EXPECT_EQ(*r.d, 22.2);
  EXPECT_EQ(*r.As, 5.068);
  EXPECT_EQ(*r.SigmaS, 64);
  EXPECT_EQ(*r.SigmaC, 1.3);
  EXPECT_NEAR(*r.Tau, 0.0556, 1e-12);
  const GridRowResult g =
      EvaluateGridRow(6.64826, 11.391, 250, 1.267, WallEmptyTwoThirds, 5, c, s);
  EXPECT_NEAR(*g.SigmaS, 63.99, 1e-12);
  EXPECT_NEAR(*g.SigmaC, 1.272, 1e-12);
}

TEST_F(StressTest, ThicknessRoundedWithTheSwitch) {
  // Two thirds of the wall: t = 20 + 10 x 1.43333 / 2 = 27.16667 cm. Cover
  // 5.04: d = 22.12667 -> 22.1; with the switch t = 27.2 first, d = 22.16 -> 22.2.
  auto d = [&] {
    return *EvaluateCheckPoint(kM, kS, kPitch, kArea, WallEmptyTwoThirds, 5.04, c, s, calc).d;
  };
  EXPECT_EQ(d(), 22.1);
  s.RoundIntermediates = -1;
  EXPECT_EQ(d(), 22.2);
  EXPECT_EQ(*EvaluateGridRow(kM, kS, kPitch, kArea, WallFullTwoThirds, 5.04, c, s).d, 22.2);
}

TEST_F(StressTest, UncheckableSectionIsOutWithEmptyTexts) {
  for (double cover : {30.0, 35.0}) {  // cover equal to and above the thickness
    SCOPED_TRACE(cover);
    const GridRowResult g = Grid(kM, kS, cover);
    EXPECT_EQ(g.VerdictText, "OUT");
    EXPECT_TRUE(g.VerdictRed);
    EXPECT_EQ(g.SigmaSText, "");
    EXPECT_EQ(g.SigmaCText, "");
    EXPECT_EQ(g.TauText, "");
    EXPECT_FALSE(g.SigmaS || g.SigmaC || g.Tau);

    // A good point first: nothing of it may be left in the next record.
    ASSERT_EQ(Summary().Verdict, "OK");
    const CheckPointStress r = Summary(kM, kS, cover);
    EXPECT_EQ(r.Verdict, "OUT");
    EXPECT_FALSE(r.SigmaC || r.SigmaS || r.Tau || r.TauO || r.k || r.j || r.p);
    EXPECT_EQ(*r.d, 30 - cover);
  }
  // Even with no forces at all.
  EXPECT_EQ(Grid(0, 0, 30).VerdictText, "OUT");
}

TEST_F(StressTest, AreaNotInBarTable) {
  const CheckPointStress r = Summary(kM, kS, kCover, 2.0);
  EXPECT_EQ(*r.U, 0);
  EXPECT_FALSE(r.TauO.has_value());
  EXPECT_EQ(r.Verdict, "OK");
  calc.BondStressCheck = true;
  EXPECT_EQ(Summary(kM, kS, kCover, 2.0).Verdict, "OUT");
}

}  // namespace
}  // namespace kelmu

namespace kelmu {
namespace {

// The same slab section (As j d = 224.192, k j b d^2 = 16409.4, b j d =
// 2257.725). The report says OK for a stress only when both roundings find it
// within: the summary's (sigma c 1, sigma s 0, tau 4 decimals) and the
// detail's (2 decimals).
TEST(ReportCheck, OneVerdictPerStress) {
  struct Row {
    const char* name;
    double M, S;
    const char* sigmaSa;
    bool sigmaC, sigmaS, tau;
  } rows[] = {
      // sigma s 160.398: the summary shows 160, the detail 160.40 > 160
      {"sigma s just over", 35.96, 30, "160", true, false, true},
      {"sigma s under", 35.85, 30, "160", true, true, true},
      // sigma c 8.039: the summary 8.0, the detail 8.04 > 8
      {"sigma c just over", 65.96, 30, "400", false, true, true},
      {"sigma c under", 65.5, 30, "400", true, true, true},
      // tau 0.390394: the summary 0.3904 > 0.39, the detail 0.39
      {"tau just over", 20, 88.14, "160", true, true, false},
      {"tau under", 20, 88.0, "160", true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DesignCase c = TypicalCase();
    c.DesignInputs[SigmaSa] = row.sigmaSa;
    const ReportCheck r =
        CheckForReport(row.M, row.S, kPitch, kArea, SlabEmptyEnd, kCover, c, TypicalSettings(), CalcSettings{});
    EXPECT_EQ(r.SigmaCOk, row.sigmaC);
    EXPECT_EQ(r.SigmaSOk, row.sigmaS);
    EXPECT_EQ(r.TauOk, row.tau);
    EXPECT_EQ(r.Verdict(), row.sigmaC && row.sigmaS && row.tau ? "OK" : "OUT");
  }
}

TEST(ReportCheck, DetailStressesByHand) {
  const ReportCheck r = CheckForReport(kM, kS, kPitch, kArea, SlabEmptyEnd, kCover, TypicalCase(),
                                       TypicalSettings(), CalcSettings{});
  EXPECT_DOUBLE_EQ(*r.detail.SigmaS, 89.21);
  EXPECT_DOUBLE_EQ(*r.detail.SigmaC, 2.44);
  EXPECT_DOUBLE_EQ(*r.detail.Tau, 0.13);
  EXPECT_DOUBLE_EQ(*r.detail.TauO, 0.5315);  // 53.15 N/cm2 to 2 decimals, then / 100
  EXPECT_DOUBLE_EQ(r.section.t, 30);
  EXPECT_DOUBLE_EQ(*r.section.bars, 5);
  EXPECT_DOUBLE_EQ(r.section.ctc, 20);
  EXPECT_EQ(r.Verdict(), "OK");
}

// A cover as thick as the member leaves no section: no stress, OUT.
TEST(ReportCheck, NoSectionIsOut) {
  const ReportCheck r =
      CheckForReport(kM, kS, kPitch, kArea, SlabEmptyEnd, 30, TypicalCase(), TypicalSettings(), CalcSettings{});
  EXPECT_FALSE(r.section.checkable);
  EXPECT_FALSE(r.detail.SigmaC);
  EXPECT_EQ(r.Verdict(), "OUT");
}

// The bond stress counts only with the bond check: 0.5315 against 0.5.
TEST(ReportCheck, BondStressOnlyWithTheCheck) {
  DesignCase c = TypicalCase();
  c.DesignInputs[TauOa] = "0.5";
  CalcSettings calc;
  EXPECT_EQ(CheckForReport(kM, kS, kPitch, kArea, SlabEmptyEnd, kCover, c, TypicalSettings(), calc).Verdict(), "OK");
  calc.BondStressCheck = true;
  EXPECT_EQ(CheckForReport(kM, kS, kPitch, kArea, SlabEmptyEnd, kCover, c, TypicalSettings(), calc).Verdict(),
            "OUT");
}

}  // namespace
}  // namespace kelmu
