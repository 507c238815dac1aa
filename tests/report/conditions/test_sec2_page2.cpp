/*
 * Tests for section 2, page 2, which picks the governing live surcharge qL and totals Q.
 * TellLiveSurcharge takes the vehicle, crowd and snow loads and a rule number, and returns both
 * the explanation lines and qL; a table covers each rule and tie, and a full sweep checks qL
 * against GoverningLiveSurcharge. The page tests write PrintSec2Page2 through Sec1Fixture and
 * check how the crowd and snow items move every later line. Page 2 reads qW from fx.results, so
 * each test either sets it or prints page 1 first in the same document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/earth.h"
#include "report/conditions/sec2_page1.h"
#include "report/conditions/sec2_page2.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

// Tolerance in millimetres for the YmmOf checks.
constexpr double kTol = 1e-9;
// Page origin in millimetres with no print offsets; item lines start 3 mm to the right of kX0.
constexpr double kX0 = 7, kY0 = 20;

// H = 1.35, X3 = 2.0, Iw(X3) = 0.264: qQ = 10 x 0.264 + 1 = 3.640 with the
// compacted snow ticked, qM = 3.5 x 0.264 = 0.924, qS2 = 2; qW 6.030.
void UseReachableCase(Sec1Fixture& fx) {
  fx.c.DesignInputs[m] = "1.0";
  // Page 2 reads qW from results rather than computing it, so setting it here lets the page be
  // written on its own.
  fx.results.qW = 6.03;  // as page 1 stores it
}

// Texts that start at x and stand on y (millimetres), joined.
std::string At(const Page& page, double xmm, double ymm) {
  // Runs must match both coordinates within 1e-6 twips and are joined in drawing order; an empty
  // result is how the tests assert that nothing stands at a place.
  std::string found;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6 && std::abs(t.x - xmm * kTwipsPerMm) < 1e-6) found += t.text;
  return found;
}
// Every item line begins at the common text column, x0 + 3 mm.
std::string Line(const Page& page, double ymm) { return At(page, kX0 + 3, ymm); }

// One call to TellLiveSurcharge with its expected explanation lines and the qL it must choose.
struct RuleCase {
  double qQ, qM, qS2;
  bool snow;
  int rule;
  std::vector<std::string> lines;
  double qL;
};

class TellLiveSurchargeTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TellLiveSurchargeTest, LinesAndChoice) {
  const RuleCase& k = GetParam();
  // The lines are compared as a whole vector, so an extra or missing second line fails the case.
  const LiveSurchargeLines told = TellLiveSurcharge(k.qQ, k.qM, k.qS2, k.snow, k.rule);
  EXPECT_EQ(told.lines, k.lines);
  EXPECT_DOUBLE_EQ(told.qL, k.qL);
}

// With snow off, only qQ and qM are compared and one line results whatever the rule; a tie names
// both loads, as in qL = qM = qQ.
INSTANTIATE_TEST_SUITE_P(
    Rules, TellLiveSurchargeTest,
    ::testing::Values(
        RuleCase{3, 2, 9, false, 1, {"        qQ > qM　従って　qL = qQ = 3.000 (kN/㎡)"}, 3},
        RuleCase{2, 3, 9, false, 3, {"        qM > qQ　従って　qL = qM = 3.000 (kN/㎡)"}, 3},
        RuleCase{2, 2, 9, false, 4, {"        qM = qQ　従って　qL = qM = qQ = 2.000 (kN/㎡)"}, 2},
        // Rule 1: the larger of qM and qS2, then qQ when it is larger still.
        RuleCase{5, 4, 9, true, 1,
                 {"        qS2 > qM　従って　qL = qS2 = 9.000 (kN/㎡)", "        また qL > qQ　従って　qL = 9.000 (kN/㎡)"},
                 9},
        RuleCase{6, 4, 2, true, 1,
                 {"        qM > qS2　従って　qL = qM = 4.000 (kN/㎡)", "        また qQ > qL　従って　qL = qQ = 6.000 (kN/㎡)"},
                 6},
        RuleCase{5, 5, 5, true, 1,
                 {"        qM = qS2　従って　qL = qM = qS2 = 5.000 (kN/㎡)",
                  "        また qL = qQ　従って　qL = qQ = 5.000 (kN/㎡)"},
                 5},
        // Outside 1..4 the rule is 1.
        RuleCase{5, 4, 9, true, 0,
                 {"        qS2 > qM　従って　qL = qS2 = 9.000 (kN/㎡)", "        また qL > qQ　従って　qL = 9.000 (kN/㎡)"},
                 9},
        // Rule 2: the larger of qQ and qM, then qS2 when it is larger still.
        RuleCase{5, 4, 9, true, 2,
                 {"        qQ > qM　従って　qL = qQ = 5.000 (kN/㎡)", "        また qS2 > qL　従って　qL = qS2 = 9.000 (kN/㎡)"},
                 9},
        RuleCase{2, 6, 1, true, 2,
                 {"        qM > qQ　従って　qL = qM = 6.000 (kN/㎡)", "        また qL > qS2　従って　qL = 6.000 (kN/㎡)"},
                 6},
        RuleCase{4, 4, 4, true, 2,
                 {"        qQ = qM　従って　qL = qQ = qM = 4.000 (kN/㎡)",
                  "        また qL = qS2　従って　qL = qS2 = 4.000 (kN/㎡)"},
                 4},
        // Rules 3 and 4: qQ above qM wins whatever qS2.
        RuleCase{5, 4, 9, true, 3, {"        qQ > qM　従って　qL = qQ = 5.000 (kN/㎡)"}, 5},
        RuleCase{2, 4, 1, true, 4, {"        qM > qQ　また　qM > qS2 従って　qL = qM = 4.000 (kN/㎡)"}, 4},
        RuleCase{2, 4, 9, true, 3, {"        qM > qQ　また　qS2 > qM 従って　qL = qS2 = 9.000 (kN/㎡)"}, 9},
        RuleCase{2, 4, 4, true, 3, {"        qM > qQ　また　qM = qS2 従って　qL = qM = qS2 = 4.000 (kN/㎡)"}, 4},
        RuleCase{5, 5, 1, true, 3, {"        qQ = qM　また　qM > qS2 従って　qL = qQ = qM = 5.000 (kN/㎡)"}, 5},
        RuleCase{5, 5, 9, true, 3, {"        qQ = qM　また　qS2 > qM 従って　qL = qS2 = 9.000 (kN/㎡)"}, 9},
        RuleCase{5, 5, 5, true, 3,
                 {"        qQ = qM　また　qM = qS2 従って　qL = qQ = qM = qS2 = 5.000 (kN/㎡)"}, 5},
        RuleCase{5, 5, 9, true, 4, {"        qQ = qM　従って　qL = qQ = qM = 5.000 (kN/㎡)"}, 5}));

// Rules 0 and 5 lie outside 1..4, and the values 0, 1 and 2 give every order and tie of three
// loads: 6 × 2 × 27 = 324 calls. The printed choice must never differ from the design value.
TEST(TellLiveSurcharge, AgreesWithTheSurchargeRuleEverywhere) {
  const double values[] = {0, 1, 2};
  for (int rule = 0; rule <= 5; ++rule)
    for (bool snow : {false, true})
      for (double qQ : values)
        for (double qM : values)
          for (double qS2 : values)
            EXPECT_DOUBLE_EQ(TellLiveSurcharge(qQ, qM, qS2, snow, rule).qL,
                             GoverningLiveSurcharge(qQ, qM, qS2, snow, rule))
                << rule << snow << qQ << qM << qS2;
}

// y values are millimetres below kY0. snowHeading and snowLine are 0 when the snow item is absent,
// ruleLines pairs with ruleTexts, and sum is the row of the Q = qW + qL line.
struct LayoutCase {
  const char* name;
  const char* qm;
  bool snow;
  int rule;
  // y from the page origin; 0: not printed.
  double snowHeading, snowLine;
  std::vector<double> ruleLines;
  double total, sum;
  std::vector<std::string> ruleTexts;
};

class Page2Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Page2Layout, LinesFollowTheCrowdLoadAndTheSnow) {
  const LayoutCase& k = GetParam();
  Sec1Fixture fx;
  UseReachableCase(fx);
  // A crowd input of "0" shortens the crowd item to one line, which moves every later line up by
  // 75 mm, for example the rule line from 101 to 26 and the snow heading from 109 to 34.
  fx.c.DesignInputs[qm] = k.qm;
  fx.options.chk6 = k.snow;
  fx.calc.Compq = k.rule;
  const Page& page = fx.Write(PrintSec2Page2);
  // Only the exact string "0" counts as no crowd here; the cases use nothing but "3.5" and "0".
  const bool crowd = std::string(k.qm) != "0";

  EXPECT_EQ(Line(page, kY0 + 7), "　　ｃ　群集荷重(qM)");
  EXPECT_EQ(Line(page, kY0 + 13), crowd ? "" : "        qM = 0.000 (kN/㎡)");
  EXPECT_EQ(Line(page, kY0 + 66), crowd ? "             X3 = X1 + H0・m = 1.000 + 1.000 × 1.00 = 2.000 (m)" : "");
  EXPECT_EQ(Line(page, kY0 + 90), crowd ? "        qM = qm・Iw = 3.5 × 0.264 = 0.924 (kN/㎡)" : "");
  if (k.snow) {
    EXPECT_EQ(Line(page, kY0 + k.snowHeading), "　　 ｄ 雪荷重(積雪荷重)(qS2)");
    EXPECT_EQ(Line(page, kY0 + k.snowLine), "　　    qS2 = 2.0 (kN/㎡)");
  } else {
    EXPECT_TRUE(StartingWith(page, "　　    qS2").empty());
  }
  ASSERT_EQ(k.ruleLines.size(), k.ruleTexts.size());
  for (size_t i = 0; i < k.ruleLines.size(); ++i) EXPECT_EQ(Line(page, kY0 + k.ruleLines[i]), k.ruleTexts[i]);
  // When the snow item takes letter ｄ, the total moves on to ｅ.
  EXPECT_EQ(Line(page, kY0 + k.total), k.snow ? "　　 ｅ 換算載荷重の合計" : "　　 ｄ 換算載荷重の合計");
  // The sum is three runs at fixed x positions: the formula at 20.5 mm, the operands at 48 mm and
  // the result at 77 mm.
  EXPECT_EQ(At(page, kX0 + 20.5, kY0 + k.sum), "Q = qW + qL = ");
  EXPECT_EQ(At(page, kX0 + 48, kY0 + k.sum), "6.030 + 3.640");
  EXPECT_EQ(At(page, kX0 + 77, kY0 + k.sum), " = 9.670 (kN/㎡)");
  // Every case lets the vehicle govern, so Q = 6.030 + 3.640 = 9.670 in each. In SnowRule1, qS2 =
  // 2 first beats qM = 0.924, and then qQ beats qS2.
  EXPECT_DOUBLE_EQ(fx.results.Q, 9.67);
  // The crowd figure with its hatched band.
  EXPECT_EQ(page.Shapes().size(), crowd ? 1u : 0u);
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

// The vehicle governs because qQ = 3.640 is larger than qM = 0.924, or than 0 with no crowd.
const char* kQQWins = "        qQ > qM　従って　qL = qQ = 3.640 (kN/㎡)";

INSTANTIATE_TEST_SUITE_P(
    Cases, Page2Layout,
    ::testing::Values(LayoutCase{"NoSnow", "3.5", false, 1, 0, 0, {101}, 121, 127, {kQQWins}},
                      LayoutCase{"SnowRule1",
                                 "3.5",
                                 true,
                                 1,
                                 109,
                                 115,
                                 {129, 136},
                                 149,
                                 155,
                                 {"        qS2 > qM　従って　qL = qS2 = 2.000 (kN/㎡)",
                                  "        また qQ > qL　従って　qL = qQ = 3.640 (kN/㎡)"}},
                      LayoutCase{"SnowRule2",
                                 "3.5",
                                 true,
                                 2,
                                 109,
                                 115,
                                 {129, 136},
                                 149,
                                 155,
                                 {kQQWins, "        また qL > qS2　従って　qL = 3.640 (kN/㎡)"}},
                      LayoutCase{"SnowRule3", "3.5", true, 3, 109, 115, {129}, 142, 148, {kQQWins}},
                      LayoutCase{"SnowRule4", "3.5", true, 4, 109, 115, {129}, 142, 148, {kQQWins}},
                      LayoutCase{"NoCrowdNoSnow", "0", false, 1, 0, 0, {26}, 46, 52,
                                 {"        qQ > qM　従って　qL = qQ = 3.640 (kN/㎡)"}},
                      LayoutCase{"NoCrowdSnowRule1",
                                 "0",
                                 true,
                                 1,
                                 34,
                                 40,
                                 {54, 61},
                                 74,
                                 80,
                                 {"        qS2 > qM　従って　qL = qS2 = 2.000 (kN/㎡)",
                                  "        また qQ > qL　従って　qL = qQ = 3.640 (kN/㎡)"}},
                      LayoutCase{"NoCrowdSnowRule3", "0", true, 3, 34, 40, {54}, 67, 73, {kQQWins}}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 1 and page 2 share one context, so page 2 totals the qW that page 1 stored.
// ComputeSurcharges, run on the same inputs, must agree with both stored results and with the
// printed sum.
TEST(Sec2Page2, QIsTheSurchargeComputationsOwnAfterPage1) {
  Sec1Fixture fx;
  fx.c.DesignInputs[m] = "1.0";
  fx.options.chk3 = false;  // qQ 2.640
  fx.c.qs2 = 9;             // snow wins under rule 1 ...
  fx.calc.Compq = 3;        // ... but not under rule 3: qQ > qM
  // StartDoc opens the first page; NewPage puts page 2 on PageAt(1), which the last check reads.
  fx.doc.StartDoc();
  ReportContext ctx = fx.Context();
  PrintSec2Page1(ctx);
  fx.doc.NewPage();
  PrintSec2Page2(ctx);
  const Surcharges s = ComputeSurcharges(fx.c, fx.options, fx.calc, fx.settings);
  EXPECT_DOUBLE_EQ(s.Q, 8.67);  // 6.030 + 2.640
  EXPECT_DOUBLE_EQ(fx.results.qW, s.qW);
  EXPECT_DOUBLE_EQ(fx.results.Q, s.Q);
  // The fixture's defaults put the snow item in and use rule 3 here, so the sum row falls at 148,
  // as in the SnowRule3 layout.
  EXPECT_EQ(At(fx.doc.PageAt(1), kX0 + 77, kY0 + 148), " = 8.670 (kN/㎡)");
}

TEST(Sec2Page2, CrowdItemTypesetsIwAtX3AndDrawsItsFigureAt4And8) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  const Page& page = fx.Write(PrintSec2Page2);
  // Symbol line at y0 + 74 with X3 over H, its six strokes at y0 + 76.
  EXPECT_EQ(At(page, kX0 + 18.5, kY0 + 74), "Iw = 1 + (");
  EXPECT_EQ(At(page, kX0 + 84, kY0 + 74), "}・tan (");
  EXPECT_EQ(At(page, kX0 + 40, kY0 + 74 - 2), "X3");
  EXPECT_EQ(At(page, kX0 + 126, kY0 + 74 - 2), "X3");
  int strokes = 0;
  for (const auto& l : page.Lines())
    if (std::abs(l.y1 - (kY0 + 76) * kTwipsPerMm) < 1e-6 && l.y1 == l.y2) ++strokes;
  EXPECT_EQ(strokes, 6 + 4 + 2);  // with the bars of 4 x X3/H and 2 x 2/π
  // Numbers at y0 + 82: 2.000 over 1.350, Iw = 0.264.
  EXPECT_EQ(Line(page, kY0 + 82), "           = 1 + (");
  EXPECT_EQ(StartingWith(page, "  ) = 0.264").size(), 1u);
  EXPECT_NEAR(YmmOf(page, "  ) = 0.264"), kY0 + 82, kTol);
  // The crowd figure: slab underside from 0.3 m to 2.1 m on y = 8 cm.
  const double s = 1701 / 4.1;
  bool underside = false;
  for (const auto& l : page.Lines())
    underside |= std::abs(l.x1 - (2268 + 0.3 * s)) < 1e-6 && std::abs(l.x2 - (2268 + 2.1 * s)) < 1e-6 &&
                 std::abs(l.y1 - 8 * 567) < 1e-6 && std::abs(l.y2 - 8 * 567) < 1e-6;
  EXPECT_TRUE(underside);
  EXPECT_EQ(page.FindText("qm = 3.5 kN/㎡").size(), 1u);
}

TEST(Sec2Page2, TotalOfTheWorkedFigures) {
  // qW 4.428 stored by page 1, qL 10.000 from the vehicle alone.
  Sec1Fixture fx;
  UseReachableCase(fx);
  fx.results.qW = 4.428;
  fx.c.DesignInputs[qm] = "0";
  fx.options.chk6 = false;
  fx.options.chk3 = false;
  fx.c.DesignInputs[X1] = "0";
  // With X1 = H0 = 0, X3 = X1 + H0·m = 0 whatever m is.
  fx.c.DesignInputs[H0] = "0";  // X3 = 0: Iw = 1, qQ = 10 x 1
  const Page& page = fx.Write(PrintSec2Page2);
  EXPECT_EQ(Line(page, kY0 + 26), "        qQ > qM　従って　qL = qQ = 10.000 (kN/㎡)");
  EXPECT_EQ(At(page, kX0 + 48, kY0 + 52), "4.428 + 10.000");
  EXPECT_EQ(At(page, kX0 + 77, kY0 + 52), " = 14.428 (kN/㎡)");
  EXPECT_DOUBLE_EQ(fx.results.Q, 14.428);
}

// Here X3 = 1.0 + 1.0 × 1.4 = 2.4 reaches past H + H0 = 2.35, so qQ enters as 0 and the crowd load
// alone governs.
TEST(Sec2Page2, VehicleBeyondReachEntersAsZero) {
  Sec1Fixture fx;
  fx.c.DesignInputs[m] = "1.4";  // X3 = 2.4 >= 1.35 + 1.0
  fx.results.qW = 0;
  // Without snow, the rule line keeps its no-snow row at 101.
  fx.options.chk6 = false;
  const Page& page = fx.Write(PrintSec2Page2);
  // qM = 3.5 x Iw(2.4 / 1.35) = 3.5 x 0.225
  EXPECT_EQ(Line(page, kY0 + 101), "        qM > qQ　従って　qL = qM = 0.788 (kN/㎡)");
}

// The SEKIS key in the [NAMES] section supplies the text between "ｄ " and "(qS2)"; an empty value
// leaves nothing between them.
TEST(Sec2Page2, SnowLabelComesFromTheSettings) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  fx.WriteSettings({"[NAMES]", "SEKIS=Snow"});
  EXPECT_EQ(Line(fx.Write(PrintSec2Page2), kY0 + 109), "　　 ｄ Snow(qS2)");
  fx.WriteSettings({"[NAMES]", "SEKIS="});
  EXPECT_EQ(Line(fx.Write(PrintSec2Page2), kY0 + 109), "　　 ｄ (qS2)");
}

TEST(Sec2Page2, CrowdLoadRoundingToZeroGetsTheShortFormAndTheFigure) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  // qM = 0.001 × 0.264 is printed as 0.000, so the item takes its one-line form. The figure is
  // still drawn, and it prints qm to one decimal as 0.0.
  fx.c.DesignInputs[qm] = "0.001";
  const Page& page = fx.Write(PrintSec2Page2);
  EXPECT_EQ(Line(page, kY0 + 13), "        qM = 0.000 (kN/㎡)");
  EXPECT_EQ(page.Shapes().size(), 1u);
  EXPECT_EQ(page.FindText("qm = 0.0 kN/㎡").size(), 1u);
}

}  // namespace
}  // namespace kelmu::testing
