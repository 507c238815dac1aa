/*
 * Checks the active earth pressure pages by reading back the texts and strokes that
 * PrintSec3Page1, PrintSec3Page2 and PrintSec3Page3 leave on a composed page. Each test takes a
 * PlainCaseFixture, changes its options or design inputs, and runs one page writer. LineAt, XmmOf,
 * YmmOf and HasLine then find texts and lines by position in millimetres, measured from kX0 and
 * kY0. Page 1 tests cover the choice between the Rankine and Coulomb formulas, the rule for the
 * second wall friction angle and the geometry of the drawn fractions and roots. Page 2 and 3 tests
 * compare line texts with hand-worked values and with option variants. The variant test sets
 * fx.results itself and calls Write; every other test calls Run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "design/engine.h"
#include "design/numtext.h"
#include "report/earth/sec3.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

// Every expected position below is an offset in mm from this origin, so a page writer that moves
// its origin shifts all checks together.
constexpr double kX0 = 5, kY0 = 20;  // page origin without print offsets

// Coulomb coefficient for a vertical back and level fill, written out here
// on its own.
double Coulomb(double phiDeg, double deltaDeg) {
  // Worked number for phi 30, delta 20: sin 50 × sin 30 / cos 20 = 0.40760, root 0.63844, and 0.75
  // / (0.93969 × 1.63844²) = 0.29731, which the page prints as 0.297.
  const double phi = phiDeg * kPi / 180, delta = deltaDeg * kPi / 180;
  const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi) / std::cos(delta));
  return std::cos(phi) * std::cos(phi) / (std::cos(delta) * (1 + root) * (1 + root));
}

// --- page 1 -------------------------------------------------------------

struct RuleCase {
  // Used as the suffix of the generated test name, so it must be unique and a valid identifier.
  const char* name;
  bool rankine;
  // t1, t2 and hh are stored as text and give the batter n = (t2 - t1) / hh that page 1 prints.
  const char* t1;
  const char* t2;
  const char* hh;
  // Footing width in m; together with n it decides between the two delta2 formulas.
  double tb;
  const char* phi;
  const char* batterLine;  // nullptr: no batter lines (Rankine)
  // Expected texts at kY0 + 31, + 67 and + 73: the batter line, the rule sentence and the
  // resulting delta2 line.
  const char* sentence;
  const char* delta2Line;
  // Offset of the coefficient block's title: 25 mm for Rankine, 85 mm for Coulomb, where the
  // friction-angle lines come first.
  double kaTitleY;          // the first title of the coefficient block
  const char* kaTitle;
};

class Sec3Page1Rule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Sec3Page1Rule, SentenceDeltaAndBlock) {
  // Each row sets only the rule, the three geometry texts, Tb and phi; everything else keeps the
  // fixture's plain case.
  const RuleCase& k = GetParam();
  PlainCaseFixture fx;
  fx.options.Rankine = k.rankine;
  fx.c.DesignInputs[T1] = k.t1;
  fx.c.DesignInputs[T2] = k.t2;
  fx.c.DesignInputs[HH] = k.hh;
  fx.c.Tb = k.tb;
  fx.c.DesignInputs[Phi] = k.phi;
  const Page& page = fx.Run(PrintSec3Page1);
  const double x = kX0 + 3;
  EXPECT_EQ(LineAt(page, kY0 + 1), k.rankine ? "　§３　主動土圧の算定" : "　§３　壁面摩擦角・主動土圧の算定");
  EXPECT_EQ(LineAt(page, kY0 + 7),
            k.rankine ? "　　　　　　［ランキン土圧公式による］" : "　　　　　　［クーロン土圧公式による］");
  // A null batterLine marks a Rankine row, whose page must carry no batter text at all.
  if (k.batterLine) {
    EXPECT_EQ(LineAt(page, kY0 + 31), k.batterLine);
    EXPECT_EQ(LineAt(page, kY0 + 67), k.sentence);
    EXPECT_EQ(LineAt(page, kY0 + 73), k.delta2Line);
  } else {
    EXPECT_TRUE(StartingWith(page, "　　　　壁面の傾斜").empty());
  }
  // The title's x is checked as well as its y, so a block that moves sideways also fails.
  EXPECT_NEAR(XmmOf(page, k.kaTitle), x, 1e-9);
  EXPECT_NEAR(YmmOf(page, k.kaTitle), kY0 + k.kaTitleY, 1e-9);
}

// The rows pin the delta2 rule: 2/3・φ only when n < 0.1 and Tb < 0.10, φ otherwise. The comparison
// uses n before rounding, so 0.09999 shown as 0.100 still takes the first branch. With phi 0 the
// title reads Ka rather than Ka1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sec3Page1Rule,
    ::testing::Values(
        RuleCase{"Rankine", true, "0.2", "0.3", "1.2", 0, "30", nullptr, nullptr, nullptr, 25,
                 "　　　　主動土圧係数　Ka"},
        // (0.3 - 0.2) / 1.2 = 0.083
        RuleCase{"CoulombSteep", false, "0.2", "0.3", "1.2", 0, "30",
                 "　　　　　　　　　　　　  = (0.300 - 0.200) / 1.200 = 0.083",
                 "　　　　　　　　　　n ＜ 0.1 かつ Tb ＜ 0.10 (m) より",
                 "　　　　　　　　　　　δ2 = 2/3・φ = 20.0 (°)", 85, "　　　　主動土圧係数（土とコンクリート）　Ka1"},
        // 0.11999 / 1.2 = 0.0999917: shown as 0.100, still below 0.1
        RuleCase{"CoulombJustUnder", false, "0.2", "0.31999", "1.2", 0, "30",
                 "　　　　　　　　　　　　  = (0.320 - 0.200) / 1.200 = 0.100",
                 "　　　　　　　　　　n ＜ 0.1 かつ Tb ＜ 0.10 (m) より",
                 "　　　　　　　　　　　δ2 = 2/3・φ = 20.0 (°)", 85, "　　　　主動土圧係数（土とコンクリート）　Ka1"},
        // (0.4 - 0.2) / 2 = 0.1 exactly
        RuleCase{"CoulombAtTheLimit", false, "0.2", "0.4", "2", 0, "30",
                 "　　　　　　　　　　　　  = (0.400 - 0.200) / 2.000 = 0.100",
                 "　　　　　　　　　　n ≧ 0.1 または Tb ≧ 0.10 (m) より",
                 "　　　　　　　　　　　δ2 = φ = 30.0 (°)", 85, "　　　　主動土圧係数（土とコンクリート）　Ka1"},
        // A footing of 0.1 m, a wall that narrows upward the other way
        RuleCase{"CoulombFooting", false, "0.3", "0.2", "1.2", 0.1, "30",
                 "　　　　　　　　　　　　  = (0.200 - 0.300) / 1.200 = -0.083",
                 "　　　　　　　　　　n ≧ 0.1 または Tb ≧ 0.10 (m) より",
                 "　　　　　　　　　　　δ2 = φ = 30.0 (°)", 85, "　　　　主動土圧係数（土とコンクリート）　Ka1"},
        // phi 0: no friction, the simple formula after the friction lines
        RuleCase{"CoulombNoFriction", false, "0.2", "0.3", "1.2", 0, "0",
                 "　　　　　　　　　　　　  = (0.300 - 0.200) / 1.200 = 0.083",
                 "　　　　　　　　　　n ＜ 0.1 かつ Tb ＜ 0.10 (m) より",
                 "　　　　　　　　　　　δ2 = 2/3・φ = 0.0 (°)", 85, "　　　　主動土圧係数　Ka"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sec3Page1, RankineShowsPhiAsStoredAndTheExactCoefficient) {
  PlainCaseFixture fx;
  // Phi is stored with surrounding spaces; the checked lines show it as 32.5.
  fx.c.DesignInputs[Phi] = " 32.5 ";
  const Page& page = fx.Run(PrintSec3Page1);
  EXPECT_EQ(LineAt(page, kY0 + 55), "1 - sinφ      1 - sin 32.5゜");
  EXPECT_EQ(LineAt(page, kY0 + 61), "1 + sinφ      1 + sin 32.5゜");
  // (1 - sin 32.5°) / (1 + sin 32.5°) = 0.46270 / 1.53730 = 0.30098
  EXPECT_EQ(LineAt(page, kY0 + 58), "Ka ===0.301");
  // The value is placed at a fixed column, 103 mm from the origin, after the "===" marks.
  EXPECT_NEAR(XmmOf(page, "0.301"), kX0 + 103, 1e-9);
  // The two fraction bars at y + 60 separate the numerator lines at + 55 from the denominator
  // lines at + 61: one under the symbolic fraction, one under the substituted one.
  EXPECT_TRUE(HasLine(page, kX0 + 42, kY0 + 60, kX0 + 63, kY0 + 60));
  EXPECT_TRUE(HasLine(page, kX0 + 71, kY0 + 60, kX0 + 96, kY0 + 60));

  fx.c.DesignInputs[Phi] = "30";
  // With phi 30: (1 - 0.5) / (1 + 0.5) = 1/3, printed 0.333.
  EXPECT_EQ(LineAt(fx.Run(PrintSec3Page1), kY0 + 58), "Ka ===0.333");

  // Coulomb with phi 0 takes the simple formula below the friction lines, so the value moves to +
  // 118 and equals 1.
  fx.c.DesignInputs[Phi] = "0";
  fx.options.Rankine = false;
  EXPECT_EQ(LineAt(fx.Run(PrintSec3Page1), kY0 + 118), "Ka ===1.000");
}

TEST(Sec3Page1, CoulombCoefficientsAndTheirSubstitution) {
  PlainCaseFixture fx;
  fx.options.Rankine = false;
  // Tb 0.2 ≥ 0.10 makes delta2 = phi = 30, while delta1 stays 2/3・φ = 20.
  fx.c.Tb = 0.2;  // delta2 = phi
  const Page& page = fx.Run(PrintSec3Page1);
  // Ka1 with delta 20, Ka2 with delta 30.
  EXPECT_EQ(LineAt(page, kY0 + 158), "= " + FormatPattern(Coulomb(30, 20), "###0.000"));
  EXPECT_EQ(LineAt(page, kY0 + 158), "= 0.297");
  // Coulomb(30, 30) = 0.75 / (0.86603 × 1.70711²) = 0.29717, so this line also reads 0.297.
  EXPECT_EQ(LineAt(page, kY0 + 233), "= " + FormatPattern(Coulomb(30, 30), "###0.000"));
  EXPECT_EQ(LineAt(page, kY0 + 109), "　　　　　　　　　　壁面摩擦角　　    δ1 = 20.0 (°)");
  EXPECT_EQ(LineAt(page, kY0 + 181), "　　　　主動土圧係数（土と土）　Ka2");
  EXPECT_EQ(LineAt(page, kY0 + 187), "　　　　　　　　　　壁面摩擦角　　    δ2 = 30.0 (°)");
  EXPECT_EQ(LineAt(page, kY0 + 124), " Ka1 = ");
  EXPECT_EQ(LineAt(page, kY0 + 199), " Ka2 = ");
  // The closing brace of the squared bracket stands on the same line.
  EXPECT_EQ(LineAt(page, kY0 + 149), "sin 90.0×cos 0.0×sin(90.0-0.0-20.0)×{1+}");
  EXPECT_EQ(LineAt(page, kY0 + 224), "sin 90.0×cos 0.0×sin(90.0-0.0-30.0)×{1 + }");
  EXPECT_EQ(LineAt(page, kY0 + 147), "sin(30.0 + 20.0)×sin(30.0-0.0-0.0)");
  EXPECT_EQ(LineAt(page, kY0 + 151), "sin(90.0-0.0-20.0)×sin(90.0+0.0)");
  EXPECT_EQ(LineAt(page, kY0 + 140), "sin (90.0 - 0.0 + 30.0)");
  EXPECT_EQ(LineAt(page, kY0 + 196), "sin (θ - θ0 + φ)");
  EXPECT_EQ(LineAt(page, kY0 + 205), "sin θ・cosθ0・sin(θ - θ0 - δ2)・{1 + }");
  EXPECT_EQ(LineAt(page, kY0 + 203), "sin(φ + δ2)・sin(φ - i - θ0)");
  // The page leaves the document at 10 pt, the size the stroke positions below assume.
  EXPECT_FLOAT_EQ(fx.doc.FontSize(), 10.0f);

  // The symbolic strokes stand where they are drawn for the report font.
  EXPECT_TRUE(HasLine(page, kX0 + 34, kY0 + 126, kX0 + 179, kY0 + 126));
  EXPECT_TRUE(HasLine(page, kX0 + 111, kY0 + 210, kX0 + 113, kY0 + 202.5));
}

// The one run on the line y (mm) that starts with prefix.
std::optional<TextRun> RunAt(const Page& page, std::string_view prefix, double ymm) {
  // Compares y in twips; if several runs match, the last one drawn wins, and none gives nullopt.
  std::optional<TextRun> found;
  for (const auto& t : StartingWith(page, prefix))
    if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6) found = t;
  return found;
}

// The root of a substitution line spans its radicand: it starts where the
// text before it ends, its bar and the fraction bar under it end with the
// wider of the two lines under it (the upper one on a tie), the main bar
// 5 mm further. With the report font's fixed advances the lower line is never
// the wider: with phi 5 the two are as wide.
TEST(Sec3Page1, SubstitutionRootSpansTheWiderLineUnderIt) {
  struct Row {
    const char* phi;
    const char* radicand;
    bool tie;
  };
  // With phi 5, delta = 2/3 × 5 = 3.3, and the radicand line and the line under it come out
  // equally wide.
  for (const Row& row : {Row{"30", "sin(30.0 + 20.0)", false}, Row{"5", "sin(5.0 + 3.3)", true}}) {
    SCOPED_TRACE(row.phi);
    PlainCaseFixture fx;
    fx.options.Rankine = false;
    fx.c.DesignInputs[Phi] = row.phi;
    const Page& page = fx.Run(PrintSec3Page1);
    const auto before = RunAt(page, "90.0-0.0-", kY0 + 149);
    const auto radicand = RunAt(page, row.radicand, kY0 + 147);
    const auto top = RunAt(page, "×sin(", kY0 + 147);
    const auto bottom = RunAt(page, "×sin(90.0+0.0)", kY0 + 151);
    ASSERT_TRUE(before && radicand && top && bottom);
    // s is where the text before the root ends; a and b are the right ends of the upper and lower
    // lines under the root.
    const double s = RightEnd(*before), a = RightEnd(*top), b = RightEnd(*bottom);
    EXPECT_EQ(a == b, row.tie);
    const double e = std::max(a, b);
    EXPECT_NEAR(radicand->x / kTwipsPerMm, s + 7, 1e-9);
    // The root sign is drawn as a short tick from (s, 154) up to (s + 1, 152), then a long stroke
    // from s + 2 up to the bar height 146.5.
    EXPECT_TRUE(HasLine(page, s, kY0 + 154, s + 1, kY0 + 152));
    EXPECT_TRUE(HasLine(page, s + 2, kY0 + 154, s + 4, kY0 + 146.5));
    EXPECT_TRUE(HasLine(page, s + 4, kY0 + 146.5, e, kY0 + 146.5));
    // The inner fraction bar starts 1 mm right of the root's corner and ends with the root bar.
    EXPECT_TRUE(HasLine(page, s + 5, kY0 + 150.5, e, kY0 + 150.5));
    // The main fraction bar runs from a fixed start 27 mm in to 5 mm past the root's end.
    EXPECT_TRUE(HasLine(page, kX0 + 27, kY0 + 145, e + 5, kY0 + 145));
    // The numerator is centred over the main bar.
    const auto numerator = RunAt(page, "sin (90.0 - 0.0 + ", kY0 + 140);
    ASSERT_TRUE(numerator);
    // Centring is checked as equal gaps: the numerator's left gap from the bar start equals its
    // right gap to the bar end.
    EXPECT_NEAR(numerator->x / kTwipsPerMm - (kX0 + 27), e + 5 - RightEnd(*numerator), 1e-9);
  }
}

// Refused before any report; should a case reach the page all the same, no
// coefficient is shown as a number.
TEST(Sec3Page1, CoefficientThatCannotBeComputedIsNotPrinted) {
  PlainCaseFixture fx;
  fx.options.Rankine = false;
  // Phi 120 leaves CoefficientsComputed false; the lines keep their "= " label with no number
  // after it.
  fx.c.DesignInputs[Phi] = "120";
  const Page& page = fx.Run(PrintSec3Page1);
  ASSERT_FALSE(fx.results.CoefficientsComputed);
  EXPECT_EQ(LineAt(page, kY0 + 158), "= ");
  EXPECT_EQ(LineAt(page, kY0 + 233), "= ");
  fx.options.Rankine = true;
  // The Rankine denominator becomes zero here, so the "Ka ===" line ends with no value.
  fx.c.DesignInputs[Phi] = "-90";  // 1 + sin(-90) = 0
  EXPECT_EQ(LineAt(fx.Run(PrintSec3Page1), kY0 + 58), "Ka ===");
}

TEST(Sec3Page1, RenumberedHeading) {
  PlainCaseFixture fx;
  // When renumbering, the heading takes its number from SectionCounter, which starts this page at
  // §１ and leaves 1.
  fx.report.RenumberSections = 1;
  const Page& page = fx.Run(PrintSec3Page1);
  EXPECT_EQ(LineAt(page, kY0 + 1), "　§１　主動土圧の算定");
  EXPECT_EQ(fx.report.SectionCounter, 1);
}

// --- pages 2 and 3 -------------------------------------------------------

// Rankine, Ka = 1/3. Over H' = 1.5 with HH1 = 0.5: P1 = 18 x 1^2 / 2 = 9,
// P2 = 0.5/2 x (18 + 18 + 0.5 x 9) = 10.125; Paq without water
// (18 x 1.5^2 / 2 + 6 x 1.5) / 3 = 9.75; Paf with Q = 0 (9 + 10.125) / 3 =
// 6.375. Over H = 1.35 with H1 = 0.35: P1' = 9, P2' = 0.175 x 39.15 =
// 6.85125, Pa1 = (15.85125 + 6 x 1.35) / 3 = 7.98375, Pa2 with Q = 0:
// 18 x 1.35^2 / 2 / 3 = 5.4675.
TEST(Sec3Page2, HandCalculatedRankineCase) {
  PlainCaseFixture fx;
  const Page& page = fx.Run(PrintSec3Page2);
  const std::vector<std::pair<double, std::string>> expected = {
      {1, "　　　　主動土圧"},
      {7, "　　　　　　鉛直震度  Kv = 0"},
      {19, "           H'  = HH + T3 = 1.200 + 0.300 = 1.500 (m)"},
      {31, "           P1  = 1/2・γt・(H' - HH1)"},
      {38, "               = 1/2×18.0×(1.500-0.500)"},
      {44, "               = 9.000"},
      {50, "           P2  = (HH1)/2・{(H' - HH1)・γt + (H' - HH1)・γt + HH1・γws}"},
      {56, "               = 0.500/2×{(1.500-0.500)×18.0+(1.500-0.500)×18.0+0.500×9.0}"},
      {62, "               = 10.125"},
      {74, "         (1)基礎地盤支持力の検討の場合"},
      {80, "           常時主動土圧  Paq = (1 - Kv){1/2・γt・H' + Q・H'・(sin θ/sin(θ + i))}・Ka"},
      {86, "                             = (1-0)×{1/2×18.0×1.500+6.000×1.500"},
      {92, "                             ×(sin 90.0/sin(90.0+0.0))}×0.333 = 9.750  (kN/m)"},
      {104, "           鉛直成分　　  Pvq = Paq・sin(δ + 90.0 - θ)"},
      {110, "           　　　　　　      = 9.750×sin(0.0+90.0-90.0) = 0.000  (kN/m)"},
      {124, "         (2)浮上に対する検討の場合 (Q = 0 として計算)"},
      {130, "           常時主動土圧  Paf = (1 - Kv){P1 + P2 + Q・H'・(sin θ/sin(θ + i))}・Ka"},
      {136, "                             = (1-0)×{9.000+10.125+0.000×1.500"},
      {142, "                             ×(sin 90.0/sin(90.0+0.0))}×0.333 = 6.375  (kN/m)"},
      {154, "           鉛直成分　　  Pvf = Paf・sin(δ + 90.0 - θ)"},
      {160, "           　　　　　　      = 6.375×sin(0.0+90.0-90.0) = 0.000  (kN/m)"},
  };
  for (const auto& [dy, text] : expected) EXPECT_EQ(LineAt(page, kY0 + dy), text) << dy;
  // Two lines go on after their power; four powers.
  EXPECT_EQ(page.Texts().size(), expected.size() + 2 + 4);
}

TEST(Sec3Page3, HandCalculatedRankineCase) {
  PlainCaseFixture fx;
  fx.c.Case3 = 0;  // the stored flag is not what counts
  const Page& page = fx.Run(PrintSec3Page3);
  // Page 3's lines sit 30 mm higher than page 2's, so offset 31 here falls on kY0 + 1.
  const double y0 = kY0 - 30;
  const std::vector<std::pair<double, std::string>> expected = {
      {31, "           P1' = 1/2・γt・(H - H1)"},
      {38, "               = 1/2×18.0×(1.350-0.350)"},
      {44, "               = 9.000"},
      {50, "           P2' = (H1)/2・{(H - H1)・γt + (H - H1)・γt + H1・γws}"},
      {56, "               = 0.350/2×{(1.350-0.350)×18.0+(1.350-0.350)×18.0+0.350×9.0}"},
      {62, "               = 6.851"},
      {74, "         (3)ケースⅠの場合"},
      {80, "           常時主動土圧  Pa1 = (1 - Kv){P1' + P2' + Q・H・(sin θ/sin(θ + i))}・Ka"},
      {86, "                             = (1-0)×{9.000+6.851+6.000×1.350"},
      {92, "                             ×(sin 90.0/sin(90.0+ 0.0))}×0.333 = 7.984  (kN/m)"},
      {104, "           鉛直成分　　  Pv1 = Pa1・sin(δ + 90.0 - θ)"},
      {110, "           　　　　　　      = 7.984×sin(0.0+90.0-90.0) = 0.000  (kN/m)"},
      {124, "         (4)ケースⅢの場合 (Q = 0 として計算)"},
      {130, "           常時主動土圧  Pa2 = (1 - Kv){1/2・γt・H + Q・H・(sin θ/sin(θ + i))}・Ka"},
      {136, "                             = (1-0)×{1/2×18.0×1.350+0.000×1.350"},
      {142, "                             ×(sin 90.0/sin(90.0+ 0.0))}×0.333 = 5.468  (kN/m)"},
      {154, "           鉛直成分　　  Pv2 = Pa2・sin(δ + 90.0 - θ)"},
      {160, "           　　　　　　      = 5.468×sin(0.0+90.0-90.0) = 0.000  (kN/m)"},
  };
  for (const auto& [dy, text] : expected) EXPECT_EQ(LineAt(page, y0 + dy), text) << dy;
  // The first line stands where page 2's does.
  EXPECT_NEAR(YmmOf(page, "           P1' ="), kY0 + 1, 1e-9);
}

// A power keeps the room of a full-size "2" before the next piece.
TEST(Sec3Page2, PowerSitsBetweenItsPieces) {
  PlainCaseFixture fx;
  const Page& page = fx.Run(PrintSec3Page2);
  const auto first = StartingWith(page, "           常時主動土圧  Paq");
  const auto next = StartingWith(page, " + Q・H'");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(next.size(), 1u);
  // Measured with the document's current 11 pt font; this is the room the next piece is moved
  // right by.
  const double two = fx.doc.TextWidth("2");  // 11 pt
  EXPECT_NEAR(next[0].x, first[0].x + first[0].width + two, 1e-6);
  bool power = false;
  for (const auto& t : page.Texts())
    if (t.text == "2" && t.size == 5.5f && t.x > first[0].x + first[0].width && t.x < next[0].x) power = true;
  EXPECT_TRUE(power);
}

struct VariantCase {
  const char* name;
  // One switch per option the variant pages read; coulomb is stored inverted into Rankine.
  bool coulomb, kisoKDry, fujoQZero, caseII, case3QZero;
  double qW;  // stored by an earlier page of the run
  // Expected line texts keyed by offset: page 2 from kY0, page 3 from kY0 - 30.
  std::vector<std::pair<double, std::string>> page2, page3;
};

class Sec3Variants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(Sec3Variants, LineTexts) {
  const VariantCase& k = GetParam();
  PlainCaseFixture fx;
  fx.options.Rankine = !k.coulomb;
  fx.options.KisoKDry = k.kisoKDry;
  fx.options.FujoQZero = k.fujoQZero;
  fx.options.CaseII = k.caseII;
  fx.options.Case3QZero = k.case3QZero;
  // The results are computed here and qW overwritten before Write, so the pages see qW as an
  // earlier page of a run would leave it.
  fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
  fx.results.qW = k.qW;
  const Page& p2 = fx.Write(PrintSec3Page2);
  for (const auto& [dy, text] : k.page2) EXPECT_EQ(LineAt(p2, kY0 + dy), text) << "page 2 at " << dy;
  const Page& p3 = fx.Write(PrintSec3Page3);
  for (const auto& [dy, text] : k.page3) EXPECT_EQ(LineAt(p3, kY0 - 30 + dy), text) << "page 3 at " << dy;
  // With CaseII, case (4) shrinks to two zero lines, so no page 3 text may lie below the Pv2 line
  // at offset 136.
  if (k.caseII) {
    for (const auto& t : p3.Texts()) EXPECT_LE(t.y, (kY0 - 30 + 136) * kTwipsPerMm + 1e-6) << t.text;
  }
}

// In the first row, Coulomb swaps in Ka2 and δ2, KisoKDry off puts P1 + P2 into Paq, and with
// FujoQZero and Case3QZero off Q is qW = 2.5. The second row turns all of these on.
INSTANTIATE_TEST_SUITE_P(
    Options, Sec3Variants,
    ::testing::Values(
        VariantCase{"WaterAndSurcharges", true, false, false, false, false, 2.5,
                    {{80, "           常時主動土圧  Paq = (1 - Kv){P1 + P2 + Q・H'・(sin θ/sin(θ + i))}・Ka2"},
                     {86, "                             = (1-0)×{9.000+10.125+6.000×1.500"},
                     {104, "           鉛直成分　　  Pvq = Paq・sin(δ2 + 90.0 - θ)"},
                     {124, "         (2)浮上に対する検討の場合 (Q = qW として計算)"},
                     {136, "                             = (1-0)×{9.000+10.125+2.500×1.500"}},
                    {{124, "         (4)ケースⅢの場合 (Q = qW として計算)"},
                     {136, "                             = (1-0)×{1/2×18.0×1.350+2.500×1.350"},
                     {154, "           鉛直成分　　  Pv2 = Pa2・sin(δ2 + 90.0 - θ)"}}},
        VariantCase{"CaseII", true, true, true, true, true, 2.5,
                    {{124, "         (2)浮上に対する検討の場合 (Q = 0 として計算)"}},
                    {{124, "         (4)ケースⅡの場合"},
                     {130, "           常時主動土圧　Pa2 = 0  (kN/m)"},
                     {136, "           鉛直成分　　　Pv2 = 0  (kN/m)"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Coulomb, phi 30, batter 0.083 without footing: delta2 = 20, Ka2 = 0.29731.
// Pvq = Paq sin 20 with Paq = (20.25 + 9) x 0.29731 = 8.69631: 2.974.
TEST(Sec3Page2, CoulombVerticalComponentByHand) {
  PlainCaseFixture fx;
  fx.options.Rankine = false;
  const Page& page = fx.Run(PrintSec3Page2);
  const double ka2 = Coulomb(30, 20);
  // The braces hold 1/2 × 18 × 1.5² = 20.25 plus Q・H' = 6 × 1.5 = 9, giving 29.25 before Ka2.
  const double paq = 29.25 * ka2;
  EXPECT_EQ(LineAt(page, kY0 + 92), "                             ×(sin 90.0/sin(90.0+0.0))}×0.297 = " +
                                        FormatPattern(paq, "#0.000") + "  (kN/m)");
  EXPECT_EQ(LineAt(page, kY0 + 110), "           　　　　　　      = 8.696×sin(20.0+90.0-90.0) = " +
                                         FormatPattern(paq * std::sin(20 * kPi / 180), "#0.000") + "  (kN/m)");
  // sin 20 = 0.34202, so 8.69631 × 0.34202 = 2.974; this pins the number apart from the page text.
  EXPECT_EQ(FormatPattern(paq * std::sin(20 * kPi / 180), "#0.000"), "2.974");
}

}  // namespace
}  // namespace kelmu::testing
