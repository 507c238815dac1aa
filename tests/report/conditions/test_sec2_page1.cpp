#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/conditions/load_figures.h"
#include "report/conditions/sec2_page1.h"
#include "report/typeset.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

constexpr double kTol = 1e-9;
// Page origin with no print offsets, millimetres.
constexpr double kX0 = 7, kY0 = 20;

// The example of the surcharge rule: H = 1.3, X2 = 2.5, X3 = 4.0 >= H + H0.
void UseWorkedExample(Sec1Fixture& fx) {
  fx.c.DesignInputs[HH] = "1.2";
  fx.c.DesignInputs[T3] = "0.2";
  fx.c.DesignInputs[X1] = "1.0";
  fx.c.DesignInputs[H0] = "2.0";
  fx.c.DesignInputs[m] = "1.5";
  fx.c.DesignInputs[GammaT] = "18";
}

// H = 1.35, X2 = 1.5, X3 = 2.0 < H + H0 = 2.35; class 25 carries 10 kN/m2.
void UseReachableCase(Sec1Fixture& fx) { fx.c.DesignInputs[m] = "1.0"; }

std::string Line(const Page& page, double ymm) {
  std::string found;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6 && std::abs(t.x - (kX0 + 3) * kTwipsPerMm) < 1e-6) found += t.text;
  return found;
}

TEST(Sec2Page1, WorkedExampleGivesIw0210AndQw7560) {
  Sec1Fixture fx;
  UseWorkedExample(fx);
  const Page& page = fx.Write(PrintSec2Page1);
  EXPECT_DOUBLE_EQ(fx.results.qW, 7.56);
  EXPECT_EQ(Line(page, kY0 + 73),
            "             X2 = X1 + 1/2・(H0・m) = 1.000 + 1/2 × (2.000 × 1.50) = 2.500 (m)");
  // The qW line is built piece by piece on one line.
  const std::string pieces[] = {"        qW = γt・H0・Iw = ", "18.0", " × 2.000", " × 0.210", " = 7.560", " (kN/  )"};
  double x = (kX0 + 3) * kTwipsPerMm;
  for (const auto& p : pieces) {
    const auto runs = page.FindText(p);
    ASSERT_EQ(runs.size(), 1u) << p;
    EXPECT_NEAR(runs[0].x, x, 1e-6) << p;
    EXPECT_NEAR(runs[0].y, (kY0 + 101) * kTwipsPerMm, 1e-6) << p;
    x += runs[0].width;
  }
  // m with its square fills the blanks after " (kN/".
  const auto mRuns = page.FindText("m");
  ASSERT_FALSE(mRuns.empty());
  EXPECT_NEAR(mRuns.back().x, x - page.FindText(" (kN/  )")[0].width + MeasureTextWidth("ＭＳ 明朝", 11, " (tf/"), 1e-6);
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

TEST(Sec2Page1, VehicleBeyondReachShowsTheProductThenTakesZero) {
  Sec1Fixture fx;
  UseWorkedExample(fx);  // X3 = 4.000 >= 1.300 + 2.000
  fx.options.chk3 = true;
  const Page& page = fx.Write(PrintSec2Page1);
  EXPECT_EQ(Line(page, kY0 + 176), "             X3 = X1 + H0・m = 1.000 + 2.000 × 1.50 = 4.000 (m)");
  EXPECT_EQ(Line(page, kY0 + 200), "        qQ = q・Iw + qS1 = 10.0 × 0.135 + 1.000 = 2.350 (kN/㎡)");
  EXPECT_EQ(Line(page, kY0 + 210), "       ただし、(H + H0) = 1.300 + 2.000 = 3.300 (m)");
  EXPECT_EQ(Line(page, kY0 + 218), "        X3 ≧ (H + H0) となるので");
  EXPECT_EQ(Line(page, kY0 + 226), "        qQ = 0.000 (kN/㎡)");
}

TEST(Sec2Page1, ReachableVehicleLoadWithAndWithoutCompactedSnow) {
  for (bool chk3 : {false, true}) {
    Sec1Fixture fx;
    UseReachableCase(fx);
    fx.options.chk3 = chk3;
    const Page& page = fx.Write(PrintSec2Page1);
    EXPECT_DOUBLE_EQ(fx.results.qW, 6.03);  // 18 x 1 x Iw(1.5 / 1.35) = 18 x 0.335
    EXPECT_EQ(Line(page, kY0 + 200), chk3 ? "        qQ = q・Iw + qS1 = 10.0 × 0.264 + 1.000 = 3.640 (kN/㎡)"
                                          : "        qQ = q・Iw = 10.0 × 0.264 = 2.640 (kN/㎡)");
    EXPECT_EQ(Line(page, kY0 + 210), "");
    EXPECT_EQ(Line(page, kY0 + 226), "");
    EXPECT_EQ(Line(page, kY0 + 130), "");
    // Embankment and vehicle figures.
    EXPECT_EQ(page.Shapes().size(), 2u);
  }
}

TEST(Sec2Page1, X3EqualToHPlusH0CountsAsBeyondReach) {
  Sec1Fixture fx;
  fx.c.DesignInputs[HH] = "2.0";
  fx.c.DesignInputs[T3] = "0.5";
  fx.c.DesignInputs[X1] = "1.25";
  fx.c.DesignInputs[H0] = "1.0";
  fx.c.DesignInputs[m] = "2";
  fx.options.chk3 = false;
  const Page& page = fx.Write(PrintSec2Page1);
  EXPECT_EQ(Line(page, kY0 + 200), "        qQ = q・Iw = 10.0 × 0.270 = 2.700 (kN/㎡)");
  EXPECT_EQ(Line(page, kY0 + 210), "       ただし、(H + H0) = 2.250 + 1.000 = 3.250 (m)");
  EXPECT_EQ(Line(page, kY0 + 226), "        qQ = 0.000 (kN/㎡)");
}

struct ShortItemCase {
  const char* tclass;
  size_t shapes;  // 1: the embankment figure only
};

TEST(Sec2Page1, NoVehicleOrAnUnlistedClassGivesTheShortItem) {
  for (const ShortItemCase k : {ShortItemCase{"0", 1}, ShortItemCase{"", 1}, ShortItemCase{"99", 2}}) {
    Sec1Fixture fx;
    UseReachableCase(fx);
    fx.c.DesignInputs[TClass] = k.tclass;
    const Page& page = fx.Write(PrintSec2Page1);
    EXPECT_EQ(Line(page, kY0 + 117), "　　ｂ　自動車荷重(qQ)") << k.tclass;
    EXPECT_EQ(Line(page, kY0 + 130), "        qQ = 0.000 (kN/㎡)") << k.tclass;
    EXPECT_TRUE(StartingWith(page, "             X3").empty()) << k.tclass;
    EXPECT_TRUE(StartingWith(page, "        qQ = q").empty()) << k.tclass;
    EXPECT_EQ(page.Shapes().size(), k.shapes) << k.tclass;
    // The unlisted class's figure carries no load value.
    EXPECT_TRUE(StartingWith(page, "q = ").empty()) << k.tclass;
  }
}

TEST(Sec2Page1, NumericInfluenceLineRunsPieceAfterPieceOnOneLine) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  const Page& page = fx.Write(PrintSec2Page1);
  const double y = (kY0 + 93) * kTwipsPerMm;
  // The texts of the line at its y, in drawing order.
  std::vector<TextRun> runs;
  for (const auto& t : page.Texts())
    if (std::abs(t.y - y) < 1e-6) runs.push_back(t);
  const char* texts[] = {"           = 1 + (", "    - ", " { 1 + (", "     }・tan (", "  ) - ", "(", "  ) = 0.335"};
  // Then the bases of the two squares.
  ASSERT_EQ(runs.size(), 9u);
  runs.resize(7);
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].text, texts[i]);

  // Between two texts stands a fraction (its width + 1) or 2/π (4 mm).
  const double fraction = MeasureTextWidth("ＭＳ 明朝", 11, "1.500") / kTwipsPerMm + 1;  // 1.500 over 1.350
  const double gaps[] = {fraction, 4, fraction, fraction, 4, fraction};
  double x = kX0 + 3;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(runs[i].x / kTwipsPerMm, x, 1e-9) << runs[i].text;
    x += runs[i].width / kTwipsPerMm + (i < 6 ? gaps[i] : 0);
  }
  // Four fractions, X2 over H, and the squares 3.5 mm after the first two.
  auto at = [&](std::string_view text, double ymm) {
    std::vector<double> xs;
    for (const auto& t : page.FindText(text))
      if (std::abs(t.y - ymm * kTwipsPerMm) < 1e-6) xs.push_back(t.x / kTwipsPerMm);
    return xs;
  };
  EXPECT_EQ(at("1.500", kY0 + 93 - 2).size(), 4u);
  EXPECT_EQ(at("1.350", kY0 + 93 + 2).size(), 4u);
  const auto squares = at(")", kY0 + 93);
  ASSERT_EQ(squares.size(), 2u);
  const double afterFirst = kX0 + 3 + runs[0].width / kTwipsPerMm + fraction;
  EXPECT_NEAR(squares[0], afterFirst + 3.5, 1e-9);
  EXPECT_NEAR(squares[1], (runs[2].x + runs[2].width) / kTwipsPerMm + fraction + 3.5, 1e-9);
  // The power of tan starts 5 mm back from the end of "     }・tan (", moved
  // right by a tenth of its own width.
  const double s3 = (runs[3].x + runs[3].width) / kTwipsPerMm - 5;
  bool power = false;
  for (const auto& t : page.FindText("-1"))
    power |= std::abs(t.x / kTwipsPerMm - (s3 + 0.1 * MeasureTextWidth("ＭＳ 明朝", 11, "-1") / kTwipsPerMm)) < 1e-9 &&
             t.y < y && t.y > y - kTwipsPerMm;
  EXPECT_TRUE(power);
}

TEST(Sec2Page1, SymbolicInfluenceLineStandsAtFixedPlaces) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  const Page& page = fx.Write(PrintSec2Page1);
  struct Piece {
    const char* text;
    double dx, dy;
  };
  // Row 3a at y0 + 83 (X2 over H), row 8 at y0 + 184 (X3 over H).
  for (const auto& [y, symbol] : {std::pair{kY0 + 83, "X2"}, std::pair{kY0 + 184, "X3"}}) {
    const Piece pieces[] = {{"Iw = 1 + (", 18.5, 0}, {"-    { 1 + (", 50, 0}, {"}・tan (", 84, 0},
                            {") -", 108, 0},         {"(    )", 122, 0},      {symbol, 40, -2},
                            {symbol, 75, -2},        {symbol, 102, -2},      {symbol, 126, -2}};
    for (const Piece& p : pieces) {
      bool found = false;
      for (const auto& t : page.FindText(p.text))
        found |= std::abs(t.x - (kX0 + p.dx) * kTwipsPerMm) < 1e-6 && std::abs(t.y - (y + p.dy) * kTwipsPerMm) < 1e-6;
      EXPECT_TRUE(found) << p.text << " at " << p.dx << " on " << y;
    }
  }
  // Squares after the first two fractions, 2/π centred over 4 mm at 54 and 116.5.
  for (const double y : {kY0 + 83, kY0 + 184}) {
    for (const double dx : {46.0, 80.5}) {
      bool found = false;
      for (const auto& t : page.FindText(")"))
        found |= std::abs(t.x - (kX0 + dx) * kTwipsPerMm) < 1e-6 && std::abs(t.y - y * kTwipsPerMm) < 1e-6;
      EXPECT_TRUE(found) << "square at " << dx << " on " << y;
    }
    for (const double dx : {54.0, 116.5}) {
      bool two = false, pi = false;
      for (const auto& t : page.FindText("2"))
        two |= std::abs(t.x + t.width / 2 - (kX0 + dx + 2) * kTwipsPerMm) < 1e-6 &&
               std::abs(t.y - (y - 2) * kTwipsPerMm) < 1e-6;
      for (const auto& t : page.FindText("π"))
        pi |= std::abs(t.x + t.width / 2 - (kX0 + dx + 2) * kTwipsPerMm) < 1e-6 &&
              std::abs(t.y - (y + 2) * kTwipsPerMm) < 1e-6;
      EXPECT_TRUE(two && pi) << "2/π at " << dx << " on " << y;
    }
    // The power of tan, half size, right of x0 + 94.5.
    bool power = false;
    for (const auto& t : page.FindText("-1"))
      power |= t.size == 5.5f && t.x > (kX0 + 94.5) * kTwipsPerMm && t.x < (kX0 + 96) * kTwipsPerMm &&
               t.y < y * kTwipsPerMm && t.y > (y - 1) * kTwipsPerMm;
    EXPECT_TRUE(power) << y;
  }
  // Row 9: the six strokes at their own ends.
  const double ends[][2] = {{38.5, 44.5}, {54, 58}, {73.5, 79.5}, {101, 107}, {116, 120}, {124.5, 130.5}};
  for (const auto& e : ends) {
    bool found = false;
    for (const auto& l : page.Lines())
      found |= std::abs(l.x1 - (kX0 + e[0]) * kTwipsPerMm) < 1e-6 && std::abs(l.x2 - (kX0 + e[1]) * kTwipsPerMm) < 1e-6 &&
               std::abs(l.y1 - (kY0 + 186) * kTwipsPerMm) < 1e-6 && l.y1 == l.y2;
    EXPECT_TRUE(found) << e[0];
  }
  // The six strokes lengthen the bars of row 8 only.
  int strokes = 0;
  for (const auto& l : page.Lines())
    if (std::abs(l.y1 - (kY0 + 186) * kTwipsPerMm) < 1e-6 && l.y1 == l.y2) ++strokes;
  // Row 8's own bars (4 x X3/H, 2 x 2/pi) lie on y0 + 186 as well.
  EXPECT_EQ(strokes, 6 + 4 + 2);
}

TEST(Sec2Page1, HeadingAndOrigin) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  const Page& fixed = fx.Write(PrintSec2Page1);
  EXPECT_NEAR(XmmOf(fixed, "　§２　荷重計算"), 15, kTol);
  EXPECT_NEAR(YmmOf(fixed, "　§２　荷重計算"), 21, kTol);

  fx.report.RenumberSections = 1;
  fx.report.SectionCounter = 0;
  const Page& renumbered = fx.Write(PrintSec2Page1);
  EXPECT_EQ(renumbered.FindText("　§１　荷重計算").size(), 1u);
  EXPECT_EQ(fx.report.SectionCounter, 1);

  fx.report.RenumberSections = 0;
  fx.offsetX = 2;
  fx.offsetY = -3;
  const Page& moved = fx.Write(PrintSec2Page1);
  EXPECT_NEAR(YmmOf(moved, "　　ｂ　自動車荷重(qQ)"), 20 - 3 + 117, kTol);
  EXPECT_NEAR(XmmOf(moved, "　　ｂ　自動車荷重(qQ)"), 7 + 2 + 3, kTol);
}

// The slab underside of a figure, from the left wall's inner face (0.3 m)
// to the right outer corner (2.1 m), lies on the figure's origin line.
bool HasSlabUnderside(const Page& page, double xCm, double yCm, double extentTwips) {
  const double s = extentTwips / 4.1;  // 2 x 0.3 + 1.5 + 1.0 + 1.0 x 1.0 across
  for (const auto& l : page.Lines())
    if (std::abs(l.x1 - (xCm * 567 + 0.3 * s)) < 1e-6 && std::abs(l.x2 - (xCm * 567 + 2.1 * s)) < 1e-6 &&
        std::abs(l.y1 - yCm * 567) < 1e-6 && std::abs(l.y2 - yCm * 567) < 1e-6)
      return true;
  return false;
}

TEST(Sec2Page1, FiguresStandAtTheirOriginsMovedByATenthOfTheOffsets) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  const Page& page = fx.Write(PrintSec2Page1);
  EXPECT_TRUE(HasSlabUnderside(page, 4, 8.3, 2268));
  EXPECT_TRUE(HasSlabUnderside(page, 4, 19, 1701));

  fx.offsetX = 10;
  fx.offsetY = -5;
  const Page& moved = fx.Write(PrintSec2Page1);
  EXPECT_TRUE(HasSlabUnderside(moved, 5, 7.8, 2268));
  EXPECT_TRUE(HasSlabUnderside(moved, 5, 18.5, 1701));
}

TEST(Sec2Page1, QwThatCannotBeComputedIsNeitherStoredNorPrinted) {
  Sec1Fixture fx;
  UseReachableCase(fx);
  // Rounded to 3 decimals the depth vanishes.
  fx.c.DesignInputs[HH] = "0.0001";
  fx.c.DesignInputs[T3] = "0.0001";
  fx.settings.RoundIntermediates = -1;
  fx.results.qW = 1.234;
  const Page& page = fx.Write(PrintSec2Page1);
  EXPECT_DOUBLE_EQ(fx.results.qW, 1.234);
  EXPECT_TRUE(StartingWith(page, " = ").empty());
  EXPECT_TRUE(StartingWith(page, " × 0.").empty());
  for (const auto& t : page.Texts()) {
    EXPECT_EQ(t.text.find("nan"), std::string::npos) << t.text;
    EXPECT_EQ(t.text.find("inf"), std::string::npos) << t.text;
  }
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

}  // namespace
}  // namespace kelmu::testing
