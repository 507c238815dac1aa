#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/numtext.h"
#include "report/slab/diagrams.h"
#include "tests/report/plain_case_fixture.h"

namespace kelmu::testing {
namespace {

// The fixture: Bl = 1.8, H = 1.35, so the slab axis is drawn 50 mm and the
// walls 37.5 mm; the centre line at 105 mm and the slab axis at 105 mm.
struct DiagramFixture : PlainCaseFixture {
  DiagramFixture() {
    c.P = 0;
    c.F = 0;
    c.ArbitraryDepth = 0;
  }
};

double Mm(double twips) { return twips / kTwipsPerMm; }

// Arrow marks on a wall axis at x (mm): the strokes that run from beside the
// axis onto it, by the side they open to.
struct Marks {
  int right = 0, left = 0;
};
Marks WallMarksAt(const Page& page, double x) {
  Marks m;
  for (const auto& l : page.Lines()) {
    if (std::abs(Mm(l.x2) - x) > 1e-6 || std::abs(Mm(l.y1) - Mm(l.y2) + 0.25) > 1e-6) continue;
    if (std::abs(Mm(l.x1) - x - 0.5) < 1e-6) ++m.right;
    if (std::abs(Mm(l.x1) - x + 0.5) < 1e-6) ++m.left;
  }
  return m;
}

TEST(Diagrams, FrameForWideAndTallChannels) {
  struct Row {
    const char* b;
    double width, height;
  } rows[] = {{"1.5", 50, 50 * 1.35 / 1.8}, {"0.5", 50 * 0.8 / 1.35, 50}, {"1.05", 50, 50}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.b);
    DiagramFixture fx;
    fx.c.DesignInputs[B] = row.b;  // Bl = B + 0.3; B 1.05 makes Bl = H
    fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
    const DiagramFrame f = MakeDiagramFrame(fx.Context(), false);
    EXPECT_NEAR(f.width, row.width, 1e-9);
    EXPECT_NEAR(f.height, row.height, 1e-9);
    EXPECT_EQ(f.x0, 105);
    EXPECT_EQ(f.y0, 105);
  }
}

// The largest absolute value of the case is drawn 20 mm: case I's is the
// slab end's shear or the wall foot's moment; the full channel scans its own
// points.
TEST(Diagrams, ScalesFromTheCasesLargestValues) {
  DiagramFixture fx;
  fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
  const EngineResults& r = fx.results;
  double m = 0, s = 0;
  for (int p : {1, 2, 3, 7, 8, 9}) {
    m = std::max(m, std::abs(r.BendingMoments[p]));
    s = std::max(s, std::abs(r.ShearForces[p]));
  }
  const DiagramFrame f = MakeDiagramFrame(fx.Context(), false);
  ASSERT_TRUE(f.momentScale && f.shearScale);
  EXPECT_DOUBLE_EQ(*f.momentScale, 20 / m);
  EXPECT_DOUBLE_EQ(*f.shearScale, 20 / s);
  const DiagramFrame full = MakeDiagramFrame(fx.Context(), true);
  EXPECT_DOUBLE_EQ(*full.shearScale, 20 / r.ShearForces[SlabFullEnd]);
}

// Case I, no frost heave: the wall's last sample is at the foot, where the
// curve's moment is the engine's M(1), drawn 20 mm when it is the largest.
// The slab's last sample is on the wall axis (the end moment M(1)), and its
// shear curve starts on the axis at the centre (shear 0).
TEST(Diagrams, CurveEndsMeetTheEnginesValues) {
  DiagramFixture fx;
  const Page& page = fx.Run(PrintSec6Page6);
  const DiagramFrame f = MakeDiagramFrame(fx.Context(), false);
  const double m1 = fx.results.BendingMoments[WallEmptyBase];
  const double xR = 105 + 25, wallFoot = 105;
  bool wallOrdinate = false, slabOrdinate = false;
  for (const auto& l : page.Lines()) {
    if (std::abs(Mm(l.x1) - xR) < 1e-6 && std::abs(Mm(l.y1) - wallFoot) < 1e-6 &&
        std::abs(Mm(l.x2) - (xR + *f.momentScale * m1)) < 1e-9 && std::abs(Mm(l.y2) - wallFoot) < 1e-6)
      wallOrdinate = true;
    if (std::abs(Mm(l.x1) - xR) < 1e-6 && std::abs(Mm(l.y1) - 105) < 1e-6 && std::abs(Mm(l.x2) - xR) < 1e-6 &&
        std::abs(Mm(l.y2) - (105 + *f.momentScale * m1)) < 1e-9)
      slabOrdinate = true;
  }
  EXPECT_TRUE(wallOrdinate);
  EXPECT_TRUE(slabOrdinate);
  EXPECT_EQ(StartingWith(page, "Ms0-2 = ").front().text, "Ms0-2 = " + FormatPattern(m1, "####0.00000"));
  EXPECT_EQ(StartingWith(page, "Mt0-3 = ").front().text, "Mt0-3 = " + FormatPattern(m1, "####0.00000"));
  EXPECT_EQ(StartingWith(page, "St0-5 = ").front().text, "St0-5 = 0.000");
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

struct MarkCase {
  const char* name;
  bool caseII;
  double f;
  Marks shear, moment;
};

class WallMarks : public ::testing::TestWithParam<MarkCase> {};

// Eight marks a side, none at the wall foot. Case I outward, the full channel
// inward; with the inner water inside the wall by the sign of each sample:
// case II all positive, case III (Rankine, F 0.3) all negative, since
// 4.9 d^2 < 3 y^2 and 1.633 d^3 < y^3 for y = 0.3 + d, d up to 1.05.
TEST_P(WallMarks, BySide) {
  const MarkCase& k = GetParam();
  DiagramFixture fx;
  fx.options.CaseII = k.caseII;
  fx.c.F = k.f;
  const bool empty = std::string(k.name) == "CaseI";
  const Page& page = fx.Run(empty ? PrintSec6Page6 : PrintSec6Page7);
  const Marks s = WallMarksAt(page, 80), m = WallMarksAt(page, 130);
  EXPECT_EQ(s.right, k.shear.right);
  EXPECT_EQ(s.left, k.shear.left);
  EXPECT_EQ(m.right, k.moment.right);
  EXPECT_EQ(m.left, k.moment.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallMarks,
                         ::testing::Values(MarkCase{"CaseI", false, 0, {0, 8}, {8, 0}},
                                           MarkCase{"Full", false, 0, {8, 0}, {0, 8}},
                                           MarkCase{"PartialCaseII", true, 0.3, {8, 0}, {0, 8}},
                                           MarkCase{"PartialCaseIII", false, 0.3, {0, 8}, {8, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A largest value of 0 would give no scale: the curves of that kind are
// left out, the frame and the labels stay, and nothing is dropped as not
// finite.
TEST(Diagrams, NoScaleNoCurves) {
  DiagramFixture fx;
  fx.results = CalcLoadsAndForces(fx.c, fx.options, fx.calc, fx.settings);
  const size_t withCurves = [&] {
    fx.doc.StartDoc();
    ReportContext ctx = fx.Context();
    PrintSec6Page6(ctx);
    return fx.doc.PageAt(0).Lines().size();
  }();
  for (int p = 1; p <= 12; ++p) fx.results.BendingMoments[p] = 0;
  const Page& page = fx.Write(PrintSec6Page6);
  EXPECT_FALSE(MakeDiagramFrame(fx.Context(), false).momentScale);
  EXPECT_LT(page.Lines().size(), withCurves);
  EXPECT_EQ(StartingWith(page, "Ms0-2 = ").front().text, "Ms0-2 = 0.00000");
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
  EXPECT_EQ(WallMarksAt(page, 130).right, 0);
  EXPECT_EQ(WallMarksAt(page, 80).left, 8);
}

}  // namespace
}  // namespace kelmu::testing
