/*
 * Tests for the standard cross-section figure of a channel under an embankment.
 * MakeStandardCrossSectionFrame scales the larger of the figure's width and height to 2835 twips
 * and derives every corner and level in twips from the origin in centimetres. DrawStandardSection
 * then records onto page 0, in a fixed order: the outline, the haunch marks, the centre line, the
 * dimension rows and columns, the load arrows, the hatch and the labels. The constants below are
 * worked by hand from Sec1Fixture's channel. The Drawn helper applies one change to the fixture,
 * draws, and keeps the page for lookups by text or by exact line ends.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <variant>

#include "report/conditions/standard_cross_section.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

// Tolerance in twips.
constexpr double kTol = 1e-6;

// The fixture's channel: Wfig = 2*0.3 + 1.5 + 1.0 + 1.4*1.0 = 4.5 m is the
// larger extent (Hfig = 2.5 m), so s = 2835 / 4.5 = 630 twips per metre.
// Origin (4 cm, 23.5 cm): x0 = 2268, y0 = 13324.5.
constexpr double x0 = 2268, y0 = 13324.5;
// xLi = x0 + T2·s = 2268 + 189, xRi = xLi + B·s = 2457 + 945, xRo = xRi + 189, xLt = xLi − T1·s =
// 2457 − 126 and xRt = xRo − 63. Then xToe = xRt + X1·s = 3528 + 630 and the crest xCr = xToe +
// m·H0·s = 4158 + 882.
constexpr double xLi = 2457, xRi = 3402, xRo = 3591, xLt = 2331, xRt = 3528, xToe = 4158, xCr = 5040;
// These are the wall axes, half of T2 from each outer face: x0 + 94.5 and xRi + 94.5.
constexpr double xAL = 2362.5, xAR = 3496.5;
// yS = y0 − T3·s = y0 − 189, yM is half of that, yT = yS − HH·s = yS − 756, and yE = yT − H0·s =
// yT − 630.
constexpr double yS = 13135.5, yM = 13230, yT = 12379.5, yE = 11749.5;
// T4 = 0.15 m and Tb = 0.2 m at 630 twips per metre.
constexpr double t4s = 94.5, tbs = 126;

// Each Drawn owns a fresh fixture and draws once; page points into that fixture's document.
struct Drawn {
  Sec1Fixture fx;
  const Page* page = nullptr;
  // The setup runs before StartDoc, so its inputs and offsets are in force when the figure is
  // drawn.
  explicit Drawn(void (*setup)(Sec1Fixture&) = nullptr) {
    if (setup) setup(fx);
    fx.doc.StartDoc();
    DrawStandardSection(LayoutContext(fx.doc, fx.offsetX, fx.offsetY), fx.c, fx.options, fx.settings, 4, 23.5);
    page = &fx.doc.PageAt(0);
  }
  // Returns the index-th run with exactly this text, or nullopt when there are fewer.
  std::optional<TextRun> Text(std::string_view text, size_t index = 0) const {
    const auto runs = page->FindText(text);
    if (runs.size() <= index) return std::nullopt;
    return runs[index];
  }
};

// The point count must match before any point is compared, so a missing vertex stops the check at
// once.
void ExpectPoints(const std::vector<PointTw>& got, const std::vector<PointTw>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, kTol) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, kTol) << "point " << i;
  }
}

// yG lies at HH1 = 0.5 m and yF at 1.2 m above the slab underside: 13324.5 − 315 and 13324.5 −
// 756.
TEST(StandardCrossSection, FrameFromHandCalculation) {
  Sec1Fixture fx;
  const auto f = MakeStandardCrossSectionFrame(fx.c, 4, 23.5, 0, 0);
  // The frame is optional; it is absent when there is no extent to scale.
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->s, 630, kTol);
  EXPECT_NEAR(f->x0, x0, kTol);
  EXPECT_NEAR(f->y0, y0, kTol);
  EXPECT_NEAR(f->xCr, xCr, kTol);
  EXPECT_NEAR(f->xAR, xAR, kTol);
  EXPECT_NEAR(f->yE, yE, kTol);
  EXPECT_NEAR(f->yG, y0 - 0.5 * 630, kTol);
  EXPECT_NEAR(f->yF, y0 - 1.2 * 630, kTol);
}

struct OutlineCase {
  const char* name;
  bool haunch, footing;
  std::vector<PointTw> points;
};
// Gives the case's name in gtest failure messages.
void PrintTo(const OutlineCase& k, std::ostream* os) { *os << k.name; }

class StandardCrossSectionOutline : public ::testing::TestWithParam<OutlineCase> {};

// The outline is always the first shape: a transparent polygon closed by repeating its first
// point.
TEST_P(StandardCrossSectionOutline, PointsOfEachVariant) {
  const OutlineCase& k = GetParam();
  Sec1Fixture fx;
  fx.options.chk4 = k.haunch;
  fx.options.chk5 = k.footing;
  fx.doc.StartDoc();
  DrawStandardSection(LayoutContext(fx.doc), fx.c, fx.options, fx.settings, 4, 23.5);
  const auto shapes = fx.doc.PageAt(0).Shapes();
  ASSERT_FALSE(shapes.empty());
  EXPECT_EQ(shapes[0].kind, ShapeKind::Polygon);
  EXPECT_EQ(shapes[0].brush.style, BrushStyle::Transparent);
  ExpectPoints(shapes[0].points, k.points);
  // Haunch marks are six polylines besides the centre line.
  int polylines = 0;
  for (const auto& s : shapes) polylines += s.kind == ShapeKind::Polyline;
  // The centre line is the only polyline when there is no haunch.
  EXPECT_EQ(polylines, k.haunch ? 7 : 1);
}

// The plain outline: from the right outer foot up to the slab level, then slanting to the top of
// the right wall, down its inner face, across the slab top, up the left wall and down to the left
// foot.
const PointTw C1{xRo, y0}, C2{xRo, yS}, C3{xRt, yT}, C4{xRi, yT}, C5{xRi, yS}, C6{xLi, yS}, C7{xLi, yT},
    C8{xLt, yT}, C9{x0, yS}, C10{x0, y0};

// The footing widens the base by Tb·s on each side, and the haunch cuts the two inner corners C5
// and C6 into 45° chamfers of T4·s.
INSTANTIATE_TEST_SUITE_P(
    Variants, StandardCrossSectionOutline,
    ::testing::Values(
        OutlineCase{"Plain", false, false, {C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C1}},
        OutlineCase{"Footing",
                    false,
                    true,
                    {{xRo + tbs, y0}, {xRo + tbs, yS}, C2, C3, C4, C5, C6, C7, C8, C9, {x0 - tbs, yS},
                     {x0 - tbs, y0}, {xRo + tbs, y0}}},
        OutlineCase{"Haunch",
                    true,
                    false,
                    {C1, C2, C3, C4, {xRi, yS - t4s}, {xRi - t4s, yS}, {xLi + t4s, yS}, {xLi, yS - t4s}, C7, C8,
                     C9, C10, C1}},
        OutlineCase{"HaunchFooting",
                    true,
                    true,
                    {{xRo + tbs, y0}, {xRo + tbs, yS}, C2, C3, C4, {xRi, yS - t4s}, {xRi - t4s, yS},
                     {xLi + t4s, yS}, {xLi, yS - t4s}, C7, C8, C9, {x0 - tbs, yS}, {x0 - tbs, y0},
                     {xRo + tbs, y0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The width is 2 × 0.2 + 0.5 + 0 + 0.5 × 1.2 = 1.5 m, so the 4.5 m height governs and s is again
// 2835 / 4.5 = 630.
TEST(StandardCrossSection, LargerExtentIsDrawn2835Twips) {
  // Tall and narrow: Hfig = 1.2 + 3.0 + 0.3 = 4.5 m over Wfig = 1.5 m.
  Drawn d([](Sec1Fixture& fx) {
    fx.c.DesignInputs[B] = "0.5";
    fx.c.DesignInputs[HH] = "3.0";
    fx.c.DesignInputs[T1] = "0.2";
    fx.c.DesignInputs[T2] = "0.2";
    fx.c.DesignInputs[X1] = "0";
    fx.c.DesignInputs[H0] = "1.2";
    fx.c.DesignInputs[m] = "0.5";
  });
  const auto f = MakeStandardCrossSectionFrame(d.fx.c, 4, 23.5, 0, 0);
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->y0 - f->yE, 2835, kTol);
  // The embankment top line runs from the crest, 2835 twips above the slab underside.
  bool top = false;
  for (const auto& l : d.page->Lines())
    if (std::abs(l.y1 - (y0 - 2835)) < kTol && std::abs(l.y2 - l.y1) < kTol && std::abs(l.x2 - l.x1 - 2000) < kTol)
      top = true;
  EXPECT_TRUE(top);

  // Wide: the fixture's 2 T2 + B + X1 + m H0 maps to 2835.
  Sec1Fixture wide;
  const auto w = MakeStandardCrossSectionFrame(wide.c, 4, 23.5, 0, 0);
  // The width is the sum of the walls and opening, the berm and the slope: 1323 + 882 + 630 =
  // 2835, or 4.5 m × 630.
  EXPECT_NEAR((w->xRo - w->x0) + (w->xCr - w->xToe) + (w->xToe - w->xRt), 2835, kTol);
}

// Metres become rounded whole millimetres, so 0.0004 m, which is 0.4 mm, prints as 0.
TEST(StandardCrossSection, DimensionLabelTexts) {
  EXPECT_EQ(DimensionLabel("B", 1.25), "B=1250");
  EXPECT_EQ(DimensionLabel("T2", 0.35), "T2=350");
  EXPECT_EQ(DimensionLabel("X1", 0.0004), "X1=0");
  EXPECT_EQ(DimensionLabel("HH1", 0), "HH1=0");
  EXPECT_EQ(DimensionLabel("H", 12345.678), "H=12345678");
  // NaN and values too large to convert give no label.
  EXPECT_FALSE(DimensionLabel("B", std::nan("")));
  EXPECT_FALSE(DimensionLabel("B", 1e308));
}

// Each label is centred on the span it measures and offset in twips from y0 or yT. B appears
// twice, once below the slab and once above the top row.
TEST(StandardCrossSection, HorizontalLabels) {
  Drawn d;
  auto centreOf = [](const TextRun& r) { return r.x + r.width / 2; };
  const auto bottomB = d.Text("B=1500", 0), topB = d.Text("B=1500", 1);
  ASSERT_TRUE(bottomB && topB);
  EXPECT_NEAR(centreOf(*bottomB), (x0 + xRo) / 2, kTol);
  EXPECT_NEAR(bottomB->y, y0 + 150, kTol);
  EXPECT_NEAR(centreOf(*topB), (x0 + xRo) / 2, kTol);
  EXPECT_NEAR(topB->y, yT - 800, kTol);
  const auto bl = d.Text("Bl=1800");
  ASSERT_TRUE(bl);
  EXPECT_NEAR(centreOf(*bl), (x0 + xRo) / 2, kTol);
  EXPECT_NEAR(bl->y, y0 + 550, kTol);
  const auto x1 = d.Text("X1=1000");
  ASSERT_TRUE(x1);
  EXPECT_NEAR(centreOf(*x1), (xRt + xToe) / 2, kTol);
  const auto t1 = d.Text("T1=200", 1);
  ASSERT_TRUE(t1);
  EXPECT_NEAR(centreOf(*t1), (xRi + xRt) / 2, kTol);
  EXPECT_NEAR(t1->y, yT - 600, kTol);
  const auto t2 = d.Text("T2=300", 0);
  ASSERT_TRUE(t2);
  EXPECT_NEAR(centreOf(*t2), (x0 + xLi) / 2, kTol);
  EXPECT_NEAR(t2->y, y0 + 350, kTol);
  const auto slope = d.Text("1:1.40");
  ASSERT_TRUE(slope);
  EXPECT_NEAR(slope->x, xCr, kTol);
  EXPECT_NEAR(slope->y, yT - 150, kTol);
  const auto crowd = d.Text("qm = 3.5 kN/㎡");
  ASSERT_TRUE(crowd);
  EXPECT_NEAR(centreOf(*crowd), xCr + 875, kTol);
  EXPECT_NEAR(crowd->y, yE - 400, kTol);
  const auto vehicle = d.Text("q = 10.0 kN/㎡");
  ASSERT_TRUE(vehicle);
  EXPECT_NEAR(centreOf(*vehicle), xCr + 625, kTol);
  EXPECT_NEAR(vehicle->y, yE - 600, kTol);
  // Every label on the figure is 8 pt.
  for (const auto& t : d.page->Texts()) EXPECT_FLOAT_EQ(t.size, 8.0f) << t.text;
}

TEST(StandardCrossSection, VerticalLabels) {
  Drawn d;
  // Centred on their dimension lines: a label reads upward from (x, y), so
  // its middle is at y - width / 2.
  const auto hh = d.Text("HH=1200");
  ASSERT_TRUE(hh);
  EXPECT_EQ(hh->angle, 900);
  EXPECT_NEAR(hh->x, xCr + 1800, kTol);
  EXPECT_NEAR(hh->y - hh->width / 2, (yS + yT) / 2, kTol);
  const auto h = d.Text("H=1350");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->angle, 900);
  EXPECT_NEAR(h->x, xCr + 2850, kTol);
  EXPECT_NEAR(h->y - h->width / 2, (yM + yT) / 2, kTol);

  struct Fixed {
    const char* text;
    double x, y;
  };
  // These five labels stand at fixed offsets from the crest or from x0 rather than centred.
  for (const Fixed& k : {Fixed{"T3=300", xCr + 1800, y0 + 600}, Fixed{"H0=1000", xCr + 1800, yT - 100},
                         Fixed{"HH1=500", xCr + 1500, y0 - 50}, Fixed{"H1=350", xCr + 2450, yM - 50},
                         // Plain metres added to twips: 900 + 0.3 + 0.15 + 0.5.
                         Fixed{"T4=150", x0 + 900.95, yS - 50}}) {
    const auto r = d.Text(k.text);
    ASSERT_TRUE(r) << k.text;
    EXPECT_EQ(r->angle, 900) << k.text;
    EXPECT_NEAR(r->x, k.x, kTol) << k.text;
    EXPECT_NEAR(r->y, k.y, kTol) << k.text;
  }
  // The bare T4 mark is horizontal at the middle of the wall height: yS − 1.2 × 630 / 2 − 150
  // twips.
  const auto t4 = d.Text("T4");
  ASSERT_TRUE(t4);
  EXPECT_EQ(t4->angle, 0);
  EXPECT_NEAR(t4->x, x0 + 300.3, kTol);
  EXPECT_NEAR(t4->y, yS - 1.2 * 630 / 2 - 150, kTol);
  // What the figure leaves set.
  EXPECT_EQ(d.fx.doc.TextAngle(), 0);
  EXPECT_FLOAT_EQ(d.fx.doc.FontSize(), 8.0f);
  EXPECT_EQ(d.fx.doc.GetBrushStyle(), BrushStyle::DownwardDiagonal);
  EXPECT_EQ(d.fx.doc.GetPenStyle(), PenStyle::Solid);
}

// Index of the first operation that is the line from (x1, y1) to (x2, y2)
// (a two-point polyline counts), or -1.
int LineIndex(const Page& page, double x1, double y1, double x2, double y2) {
  // Matching is directional: a line recorded from (x2, y2) to (x1, y1) is not found.
  for (size_t i = 0; i < page.operations.size(); ++i) {
    const auto* l = std::get_if<LineOp>(&page.operations[i]);
    if (l && std::abs(l->x1 - x1) < kTol && std::abs(l->y1 - y1) < kTol && std::abs(l->x2 - x2) < kTol &&
        std::abs(l->y2 - y2) < kTol)
      return int(i);
  }
  return -1;
}
int TextIndex(const Page& page, std::string_view text, int nth = 0) {
  for (size_t i = 0; i < page.operations.size(); ++i) {
    const auto* t = std::get_if<TextRun>(&page.operations[i]);
    // nth is counted down only on a matching text, so the nth match, counted from zero, is
    // returned.
    if (t && t->text == text && nth-- == 0) return int(i);
  }
  return -1;
}

TEST(StandardCrossSection, DrawingOrder) {
  Drawn d;  // haunch, footing, both loads, inner water
  const Page& p = *d.page;
  std::vector<std::string> texts;
  for (const auto& t : p.Texts()) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"B=1500", "T2=300", "T2=300", "qm = 3.5 kN/㎡", "1:1.40", "T1=200",
                                             "T1=200", "B=1500", "X1=1000", "Bl=1800", "q = 10.0 kN/㎡", "T3=300",
                                             "HH=1200", "H0=1000", "HH1=500", "H=1350", "H1=350", "T4=150", "T4",
                                             "Tb=200", "Tb"}));
  // Outline, the six haunch marks, then the centre line; the hatch later.
  const auto shapes = p.Shapes();
  // Nine shapes: the outline, six haunch polylines, the centre line and the hatch.
  ASSERT_EQ(shapes.size(), 9u);
  EXPECT_EQ(shapes[0].brush.style, BrushStyle::Transparent);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(shapes[i].pen.style, PenStyle::Solid) << i;
  EXPECT_EQ(shapes[7].pen.style, PenStyle::DashDot);
  EXPECT_EQ(shapes[8].brush.style, BrushStyle::DownwardDiagonal);
  int hatch = -1, centre = -1;
  for (size_t i = 0; i < p.operations.size(); ++i) {
    if (const auto* sh = std::get_if<ShapeOp>(&p.operations[i])) {
      if (sh->pen.style == PenStyle::DashDot) centre = int(i);
      if (sh->brush.style == BrushStyle::DownwardDiagonal) hatch = int(i);
    }
  }
  // One marker of each step, in the order of drawing.
  const double yF = y0 - 1.2 * 630, yG = y0 - 0.5 * 630;
  // Each marker must be present, and their indices must rise strictly, which fixes the relative
  // order of these drawing steps.
  const int steps[] = {
      centre,
      LineIndex(p, x0, y0 + 100, x0, y0 + 300),                   // bottom row
      LineIndex(p, xAL, y0 + 700, xAR, y0 + 700),                 // axis row
      LineIndex(p, xLt - 300, yT, xLt, yT),                       // left ground line
      LineIndex(p, xRo + 100, y0, xCr + 2000, y0),                // right columns
      LineIndex(p, xCr + 2660, yM, xCr + 2660, yM - 100),
      LineIndex(p, xRt, yT, xToe, yT),                            // berm
      LineIndex(p, xToe, yT, xCr, yE),                            // slope
      LineIndex(p, xToe + 100, yT, xCr + 2000, yT),               // wall-top extension
      LineIndex(p, xCr, yE - 200, xCr + 1500, yE - 200),          // crowd load
      TextIndex(p, "qm = 3.5 kN/㎡"),
      TextIndex(p, "1:1.40"),
      hatch,
      LineIndex(p, xCr, yE, xCr + 2000, yE),                      // embankment top
      LineIndex(p, xLt, yT - 600, xToe, yT - 600),                // top row
      LineIndex(p, x0 + 0.45 * 630, yF, x0 + 0.9 * 630, yF),      // inner water
      LineIndex(p, x0 + 2.25 * 630, yG, x0 + 2.7 * 630, yG),       // ground water
      LineIndex(p, x0 + (0.6 + 2.25) * 630, yG, xCr + 1700, yG),  // ground-water line
      LineIndex(p, xCr + 1700, yG, xCr + 1700, y0),               // HH1 line
      LineIndex(p, xLt - 100, yT - 610, xLt, yT - 610),           // top row strokes
      TextIndex(p, "Bl=1800"),
      TextIndex(p, "q = 10.0 kN/㎡"),
      TextIndex(p, "T3=300"),
      TextIndex(p, "T4=150"),
      TextIndex(p, "Tb=200"),
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_GE(steps[i], 0) << "marker " << i;
    if (i > 0) {
      EXPECT_LT(steps[i - 1], steps[i]) << "marker " << i;
    }
  }
}

// Lines of the top dimension row and the right-hand columns, found by their exact ends. The
// strokes stand 10 twips beyond the lines they mark.
TEST(StandardCrossSection, TopRowAndRightColumnLines) {
  Drawn d;
  const double yG = y0 - 0.5 * 630;
  struct L {
    double x1, y1, x2, y2;
  };
  const L lines[] = {
      // Top row: extension lines up to the dimension line, strokes 10 above it.
      {xLt, yT - 100, xLt, yT - 600}, {xToe, yT - 100, xToe, yT - 600},
      {xLt - 100, yT - 610, xLt, yT - 610}, {xLi + 100, yT - 610, xLi, yT - 610},
      {xRi - 100, yT - 610, xRi, yT - 610}, {xRt + 100, yT - 610, xRt, yT - 610},
      {xToe - 100, yT - 610, xToe, yT - 610},
      // Main column.
      {xCr + 1710, yS, xCr + 2000, yS}, {xCr + 2000, y0, xCr + 2000, yE},
      {xCr + 2010, y0, xCr + 2010, y0 + 100}, {xCr + 2010, yS, xCr + 2010, yS - 100},
      {xCr + 2010, yT, xCr + 2010, yT + 100}, {xCr + 2010, yT, xCr + 2010, yT - 100},
      {xCr + 2010, yE, xCr + 2010, yE + 100},
      // Ground-water column.
      {xCr + 1710, yG, xCr + 1710, yG + 100}, {xCr + 1710, y0 - 100, xCr + 1710, y0},
      // Columns H and H1.
      {xRo + 2600, yM, xCr + 3050, yM}, {xRo + 2600, yG, xCr + 2650, yG}, {xRo + 2600, yT, xCr + 3050, yT},
      {xCr + 3050, yM, xCr + 3050, yT}, {xCr + 2650, yM, xCr + 2650, yG},
      {xCr + 3060, yM, xCr + 3060, yM - 100}, {xCr + 3060, yT, xCr + 3060, yT + 100},
      {xCr + 2660, yG, xCr + 2660, yG + 100}, {xCr + 2660, yM, xCr + 2660, yM - 100},
      // Axis row strokes run outward.
      {xAL, y0 + 690, xAL - 100, y0 + 690}, {xAR + 100, y0 + 690, xAR, y0 + 690},
  };
  for (const L& l : lines)
    EXPECT_GE(LineIndex(*d.page, l.x1, l.y1, l.x2, l.y2), 0) << l.x1 << "," << l.y1 << " -> " << l.x2 << "," << l.y2;
}

TEST(StandardCrossSection, HaunchMarks) {
  Drawn d;
  // xT4 = xLi + B s / 3 = 2457 + 315; yT4 = yS - HH s / 2 = yS - 378.
  const double xT4 = 2772, yT4 = yS - 378;
  const auto shapes = d.page->Shapes();
  ASSERT_GE(shapes.size(), 7u);
  // The first three marks are the horizontal T4 leader and its two end ticks, 10 twips to the
  // right of xT4.
  ExpectPoints(shapes[1].points, {{xLi + t4s / 2, yS - t4s}, {xT4, yS - t4s}, {xT4, yS}});
  ExpectPoints(shapes[2].points, {{xT4 + 10, yS - t4s}, {xT4 + 10, yS - t4s + t4s / 3}});
  ExpectPoints(shapes[3].points, {{xT4 + 10, yS - t4s / 3}, {xT4 + 10, yS}});
  // The next three are the vertical leader at height yT4 and its ticks, 10 twips above.
  ExpectPoints(shapes[4].points, {{xLi + t4s, yS - t4s / 2}, {xLi + t4s, yT4}, {xLi, yT4}});
  ExpectPoints(shapes[5].points, {{xLi + t4s - t4s / 3, yT4 - 10}, {xLi + t4s, yT4 - 10}});
  ExpectPoints(shapes[6].points, {{xLi, yT4 - 10}, {xLi + t4s / 3, yT4 - 10}});
}

TEST(StandardCrossSection, GroundWaterBelowTheSlabCentreShowsH1AsZero) {
  // With HH1 = 0.1 m, the water lies below the slab centre: 0.1 − 0.3 / 2 = −0.05 m. H1 is then
  // printed as 0 rather than as a negative value.
  Drawn d([](Sec1Fixture& fx) { fx.c.DesignInputs[HH1] = "0.1"; });
  EXPECT_TRUE(d.Text("H1=0"));
  EXPECT_TRUE(d.Text("HH1=100"));
}

TEST(StandardCrossSection, FootingMarksOnlyWhenTicked) {
  // Counts level strokes exactly 100 twips long at one height.
  auto strokesAt = [](const Page& page, double y) {
    int count = 0;
    for (const auto& l : page.Lines())
      if (std::abs(l.y1 - y) < kTol && std::abs(l.y2 - y) < kTol && std::abs(std::abs(l.x2 - l.x1) - 100) < kTol)
        ++count;
    return count;
  };
  Drawn on;
  // The row at y0 + 290 is drawn with or without a footing; the row at y0 + 305 belongs to the
  // footing.
  EXPECT_EQ(strokesAt(*on.page, y0 + 290), 4);
  EXPECT_EQ(strokesAt(*on.page, y0 + 305), 4);
  const auto tb = on.Text("Tb=200");
  ASSERT_TRUE(tb);
  EXPECT_NEAR(tb->x, xRo + tbs + 100, kTol);
  EXPECT_NEAR(tb->y, y0 + 150, kTol);
  const auto tbMark = on.Text("Tb");
  ASSERT_TRUE(tbMark);
  EXPECT_NEAR(tbMark->x, x0 - tbs - 200, kTol);

  // Turning off both the footing and the haunch removes the Tb and T4 labels as well.
  Drawn off([](Sec1Fixture& fx) { fx.options.chk5 = fx.options.chk4 = false; });
  EXPECT_EQ(strokesAt(*off.page, y0 + 290), 4);
  EXPECT_EQ(strokesAt(*off.page, y0 + 305), 0);
  EXPECT_FALSE(off.Text("Tb"));
  EXPECT_FALSE(off.Text("Tb=200"));
  EXPECT_FALSE(off.Text("T4"));
  EXPECT_FALSE(off.Text("T4=150"));
}

TEST(StandardCrossSection, CentreLineAndHatch) {
  Drawn d;
  bool centre = false, hatch = false;
  for (const auto& s : d.page->Shapes()) {
    if (s.kind == ShapeKind::Polyline && s.pen.style == PenStyle::DashDot) {
      // The dash-dot centre line runs down the right wall axis to the slab middle, across it, and
      // up the left wall axis.
      ExpectPoints(s.points, {{xAR, yT}, {xAR, yM}, {xAL, yM}, {xAL, yT}});
      centre = true;
    }
    if (s.kind == ShapeKind::Polygon && s.brush.style == BrushStyle::DownwardDiagonal) {
      EXPECT_EQ(s.pen.style, PenStyle::None);
      // The hatch is a band with no pen, 1500 twips wide from the crest and 189 twips (0.3 m) deep
      // below the embankment top.
      ExpectPoints(s.points, {{xCr, yE}, {xCr + 1500, yE}, {xCr + 1500, yE + 189}, {xCr, yE + 189}});
      hatch = true;
    }
  }
  EXPECT_TRUE(centre);
  EXPECT_TRUE(hatch);
}

TEST(StandardCrossSection, LoadLabelsOnlyForLoads) {
  Drawn none([](Sec1Fixture& fx) {
    fx.c.DesignInputs[qm] = "0";
    fx.c.DesignInputs[TClass] = "0";
  });
  for (const auto& t : none.page->Texts()) {
    // rfind with position 0 is a starts-with test.
    EXPECT_NE(t.text.rfind("qm = ", 0), 0u) << t.text;
    EXPECT_NE(t.text.rfind("q = ", 0), 0u) << t.text;
  }
  Drawn vehicleOnly([](Sec1Fixture& fx) { fx.c.DesignInputs[qm] = "0"; });
  EXPECT_TRUE(vehicleOnly.Text("q = 10.0 kN/㎡"));
  // Seven shafts and six heads fewer without the crowd load, and its top line.
  EXPECT_EQ(Drawn().page->Lines().size() - vehicleOnly.page->Lines().size(), 14u);
}

TEST(StandardCrossSection, OffsetsMoveTheWholeFigure) {
  Drawn d([](Sec1Fixture& fx) {
    fx.offsetX = 10;
    fx.offsetY = -5;
  });
  // With the footing drawn, the first point is the right foot (xRo + tbs, y0). A 10 mm shift is
  // 567 twips, and −5 mm is −283.5 twips.
  const auto first = d.page->Shapes().at(0).points.at(0);
  EXPECT_NEAR(first.x, xRo + tbs + 567, kTol);
  EXPECT_NEAR(first.y, y0 - 283.5, kTol);
}

TEST(StandardCrossSection, NoExtentToScaleDrawsNothing) {
  Drawn zero([](Sec1Fixture& fx) {
    for (int i : {B, HH, T1, T2, T3, X1, H0, m}) fx.c.DesignInputs[i] = "0";
  });
  // With every extent zero there is no frame, so not even a label is recorded.
  EXPECT_TRUE(zero.page->operations.empty());
  Drawn negative([](Sec1Fixture& fx) {
    for (int i : {B, HH, T2, T3, X1, H0}) fx.c.DesignInputs[i] = "-1";
  });
  EXPECT_TRUE(negative.page->operations.empty());
  // Negative dimensions also draw nothing, and they leave no rejected operations.
  EXPECT_EQ(negative.fx.doc.Rejected().Total(), 0);
}

TEST(StandardCrossSection, EmptyEmbankment) {
  // X1 = H0 = 0: the crest is the right wall's top corner; nothing is rejected.
  Drawn d([](Sec1Fixture& fx) {
    fx.c.DesignInputs[X1] = "0";
    fx.c.DesignInputs[H0] = "0";
  });
  // A zero-height embankment still prints its zero labels.
  EXPECT_TRUE(d.Text("H0=0"));
  EXPECT_TRUE(d.Text("X1=0"));
  EXPECT_EQ(d.fx.doc.Rejected().Total(), 0);
}

}  // namespace
}  // namespace kelmu::testing
