#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/case.h"
#include "design/numtext.h"
#include "report/conditions/figure_frame.h"
#include "report/layout.h"
#include "report/page_document.h"
#include "report/walls/wall_figure.h"

namespace kelmu::testing {
namespace {

// The worked example: B 2.0, T2 0.3, T3 0.3, HH 2.0, HH1 1.0, q 10.5. The
// outer width 2·0.3 + 2.0 = 2.6 m exceeds the height 2.0 + 0.3 = 2.3 m, so
// 2.6 m is drawn 1701 twips long; the origin (4 cm, 9 cm) is (2268, 5103).
constexpr double kS = 1701 / 2.6;
constexpr double kX0 = 4 * 567.0, kY0 = 9 * 567.0;

struct WallFigure : ::testing::Test {
  DesignCase c;
  PageDocument doc;
  double offsetX = 0, offsetY = 0;
  double q = 10.5;

  WallFigure() {
    Set(2.0, 0.3, 0.3, 2.0, 1.0);
    doc.SetFontName("ＭＳ 明朝");
  }
  void Set(double b, double t2, double t3, double hh, double hh1) {
    c.DesignInputs[B] = NumberText(b);
    c.DesignInputs[T2] = NumberText(t2);
    c.DesignInputs[T3] = NumberText(t3);
    c.DesignInputs[HH] = NumberText(hh);
    c.DesignInputs[HH1] = NumberText(hh1);
  }
  const Page& Draw() {
    doc.StartDoc();
    DrawWallLoadCaseI(LayoutContext(doc, offsetX, offsetY), c, q, 4, 9);
    return doc.PageAt(0);
  }
  void ExpectLeftState() {
    EXPECT_EQ(doc.FontSize(), 8.0f);
    EXPECT_EQ(doc.TextAngle(), 0);
    EXPECT_EQ(doc.GetPenStyle(), PenStyle::Solid);
    EXPECT_EQ(doc.GetBrushStyle(), BrushStyle::DownwardDiagonal);
    EXPECT_EQ(doc.BrushColor(), kRgbBlack);
  }
};

TextRun One(const Page& page, const std::string& text) {
  const auto runs = page.FindText(text);
  EXPECT_EQ(runs.size(), 1u) << text;
  return runs.empty() ? TextRun{} : runs[0];
}

bool HasLine(const Page& page, double x1, double y1, double x2, double y2) {
  for (const auto& l : page.Lines())
    if (std::abs(l.x1 - x1) < 1e-6 && std::abs(l.y1 - y1) < 1e-6 && std::abs(l.x2 - x2) < 1e-6 &&
        std::abs(l.y2 - y2) < 1e-6)
      return true;
  return false;
}

TEST_F(WallFigure, WorkedExampleLabelsStandBesideTheirDimensions) {
  const Page& page = Draw();
  EXPECT_EQ(doc.Rejected().Total(), 0);
  ASSERT_EQ(page.Texts().size(), 3u);
  const TextRun h = One(page, "H=2150"), h1 = One(page, "H1=850"), load = One(page, "Q = 10.500");
  for (const TextRun& t : {h, h1, load}) EXPECT_EQ(t.size, 8.0f) << t.text;
  EXPECT_EQ(h.angle, 900);
  EXPECT_EQ(h1.angle, 900);
  EXPECT_EQ(load.angle, 0);

  // H: 200 twips left of the dimension at u = 0.3 + 0.7·2.0 = 1.7, centred
  // on the drawn 2.0 m above the slab centre line (v = 0.15).
  const double ya = kY0 - 0.15 * kS;
  EXPECT_NEAR(h.x, kX0 + 1.7 * kS - 200, 1e-6);
  EXPECT_NEAR(h.y, ya - (2.0 * kS - h.width) / 2, 1e-6);
  // H1: on its dimension 15 steps beyond the wall face (u = 2.3), centred on
  // the drawn 1.0 m.
  const double xw = kX0 + 2.3 * kS;
  EXPECT_NEAR(h1.x, xw + 2250, 1e-6);
  EXPECT_NEAR(h1.y, ya - (1.0 * kS - h1.width) / 2, 1e-6);
  // Q: centred between the second and the ninth surcharge arrow, 300 twips
  // above the section's top (v = 2.3).
  EXPECT_NEAR(load.x, xw + 150 + (1050 - load.width) / 2, 1e-6);
  EXPECT_NEAR(load.y, kY0 - 2.3 * kS - 300, 1e-6);
}

struct ScaleCase {
  const char* name;
  double b, t2, t3, hh;
  double extent;  // metres drawn 1701 twips long
};

TEST_F(WallFigure, TheLargerOfOuterWidthAndHeightSetsTheScale) {
  const ScaleCase cases[] = {
      {"wide", 3.0, 0.25, 0.3, 1.5, 3.5},   // 3.5 m across, 1.8 m high
      {"tall", 0.8, 0.2, 0.25, 2.5, 2.75},  // 1.2 m across, 2.75 m high
      {"equal", 1.6, 0.2, 0.3, 1.7, 2.0},   // 2.0 m both ways
  };
  for (const ScaleCase& k : cases) {
    Set(k.b, k.t2, k.t3, k.hh, 1.0);
    const double s = 1701 / k.extent;
    const auto f = MakeCrossSectionFigureFrame(c, kWallLoadExtentTwips, 4, 9, 0, 0);
    ASSERT_TRUE(f) << k.name;
    EXPECT_NEAR(f->s, s, 1e-9) << k.name;
    const std::vector<LineOp> lines = Draw().Lines();
    ASSERT_GE(lines.size(), 2u) << k.name;
    // Slab underside, then the wall's outer face up to T3/2 + HH.
    EXPECT_NEAR(lines[0].x2 - lines[0].x1, (k.t2 + k.b) * s, 1e-6) << k.name;
    EXPECT_NEAR(lines[1].y1 - lines[1].y2, (k.t3 / 2 + k.hh) * s, 1e-6) << k.name;
    EXPECT_NEAR(lines[1].x1, kX0 + (k.t2 + k.b) * s, 1e-6) << k.name;
  }
}

TEST_F(WallFigure, PrintOffsetsMoveTheOrigin) {
  offsetX = 10;
  offsetY = -5;
  const auto f = MakeCrossSectionFigureFrame(c, kWallLoadExtentTwips, 4, 9, offsetX, offsetY);
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->x0, kX0 + 567, 1e-9);
  EXPECT_NEAR(f->y0, kY0 - 283.5, 1e-9);
  // The slab underside starts at the moved origin.
  const Page& page = Draw();
  EXPECT_TRUE(HasLine(page, kX0 + 567, kY0 - 283.5, kX0 + 567 + 2.3 * kS, kY0 - 283.5));
  EXPECT_NEAR(One(page, "Q = 10.500").y, kY0 - 283.5 - 2.3 * kS - 300, 1e-6);
}

struct GroundWaterCase {
  double hh1;
  const char* label;
};

TEST_F(WallFigure, GroundWaterAtOrBelowTheSlabCentreReadsH1Zero) {
  // T3 0.3: the slab centre line is at v = 0.15; the mark stands at
  // v = 0.15 + HH1 wherever the label is clamped.
  const GroundWaterCase cases[] = {{0.0, "H1=0"}, {0.1, "H1=0"}, {1.0, "H1=850"}};
  const double d = 150, xw = kX0 + 2.3 * kS, xm = kX0 + 2.6 * kS, ya = kY0 - 0.15 * kS;
  for (const GroundWaterCase& k : cases) {
    Set(2.0, 0.3, 0.3, 2.0, k.hh1);
    const Page& page = Draw();
    const double yw = kY0 - (0.15 + k.hh1) * kS;
    EXPECT_TRUE(HasLine(page, xm, yw, xm + 300, yw)) << k.hh1;
    // The knee of the pressure outline and the H1 dimension.
    EXPECT_TRUE(HasLine(page, xw + 10 * d, yw, xw + 10 * d, ya)) << k.hh1;
    EXPECT_TRUE(HasLine(page, xw + 15 * d, yw, xw + 15 * d, ya)) << k.hh1;
    const TextRun h1 = One(page, k.label);
    EXPECT_NEAR(h1.y, ya - (k.hh1 * kS - h1.width) / 2, 1e-6) << k.hh1;
  }
}

// Every stroke of the worked example in drawing order.
struct Stroke {
  double x1, y1, x2, y2;
  PenStyle pen = PenStyle::Solid;
};

std::vector<Stroke> ExpectedStrokes() {
  auto X = [](double u) { return kX0 + u * kS; };
  auto Y = [](double v) { return kY0 - v * kS; };
  std::vector<Stroke> e;
  auto seg = [&](double u1, double v1, double u2, double v2, PenStyle pen = PenStyle::Solid) {
    e.push_back({X(u1), Y(v1), X(u2), Y(v2), pen});
  };
  auto tw = [&](double x1, double y1, double x2, double y2) { e.push_back({x1, y1, x2, y2}); };
  // Slab underside, wall outer face up to v = 0.15 + 2.0.
  seg(0, 0, 2.3, 0);
  seg(2.3, 0, 2.3, 2.15);
  // Centre lines of the slab and the wall (u = 2.0 + 0.15).
  seg(0, 0.15, 2.15, 0.15, PenStyle::DashDot);
  seg(2.15, 0.15, 2.15, 2.15, PenStyle::DashDot);
  // Slab top and wall inner face.
  seg(0, 0.3, 2.0, 0.3);
  seg(2.0, 0.3, 2.0, 2.15);
  // H at u = 1.7, extension to u = 0.3 + 1.8, marks 10 twips left of it.
  seg(1.7, 0.15, 1.7, 2.15);
  seg(1.7, 2.15, 2.1, 2.15);
  const double xk = X(1.7) - 10, ya = Y(0.15), yt = Y(2.15), yw = Y(1.15);
  tw(xk, ya, xk, ya - 100);
  tw(xk, yt, xk, yt + 100);
  // Ground-water mark at u = 2.6, v = 1.15.
  const double xm = X(2.6);
  tw(xm, yw, xm + 300, yw);
  tw(xm + 50, yw + 100, xm + 250, yw + 100);
  tw(xm + 100, yw + 200, xm + 200, yw + 200);
  tw(xm + 150, yw, xm + 100, yw - 50);
  tw(xm + 100, yw - 50, xm + 200, yw - 50);
  tw(xm + 150, yw, xm + 200, yw - 50);
  // Surcharge arrows from the wall face, 150 twips apart.
  const double xw = X(2.3);
  for (int i = 0; i <= 9; ++i) {
    tw(xw + i * 150, yt, xw + i * 150, yt - 200);
    tw(xw + i * 150, yt, xw + i * 150 + 50, yt - 50);
  }
  tw(xw, yt - 200, xw + 1350, yt - 200);
  tw(xw, yt, xw + 1350, yt);
  // Pressure grid: three verticals, nine rows 2.15·s/10 apart with barbs.
  for (double x : {xw + 1200, xw + 1350, xw + 1500}) tw(x, ya, x, yt);
  const double p = 2.15 * kS / 10;
  for (int j = 0; j <= 8; ++j) {
    const double y = ya - j * p;
    tw(xw + 1200, y, xw + 1800, y);
    for (double x : {xw + 1200, xw + 1350, xw + 1500}) tw(x, y, x + 50, y - 50);
  }
  tw(xw + 1650, ya, xw + 1700, ya - 50);
  // H1 dimension.
  tw(xw + 1500, yw, xw + 2250, yw);
  tw(xw + 1650, ya, xw + 2250, ya);
  tw(xw + 2250, yw, xw + 2250, ya);
  // Pressure outline.
  tw(xw + 1350, yt, xw + 1500, yw);
  tw(xw + 1500, yw, xw + 1500, ya);
  tw(xw + 1500, yw, xw + 1650, ya);
  tw(xw + 1500, yw, xw + 1800, ya);
  return e;
}

TEST_F(WallFigure, EveryStrokeInTheOrderOfDrawing) {
  const std::vector<Stroke> expected = ExpectedStrokes();
  const std::vector<LineOp> lines = Draw().Lines();
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].x1, expected[i].x1, 1e-6) << i;
    EXPECT_NEAR(lines[i].y1, expected[i].y1, 1e-6) << i;
    EXPECT_NEAR(lines[i].x2, expected[i].x2, 1e-6) << i;
    EXPECT_NEAR(lines[i].y2, expected[i].y2, 1e-6) << i;
    EXPECT_EQ(lines[i].pen.style, expected[i].pen) << i;
  }
}

TEST_F(WallFigure, OutlineKeepsThePenInForce) {
  doc.SetPenStyle(PenStyle::Dot);
  const std::vector<LineOp> lines = Draw().Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].pen.style, PenStyle::Dot);
  EXPECT_EQ(lines[1].pen.style, PenStyle::Dot);
  EXPECT_EQ(lines[2].pen.style, PenStyle::DashDot);
  ExpectLeftState();
}

TEST_F(WallFigure, MaskIsAWhitePolygonWithoutOutlineAfterThePressureGrid) {
  const Page& page = Draw();
  const auto shapes = page.Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  const ShapeOp& mask = shapes[0];
  EXPECT_EQ(mask.kind, ShapeKind::Polygon);
  EXPECT_EQ(mask.pen.style, PenStyle::None);
  EXPECT_EQ(mask.brush.style, BrushStyle::Solid);
  EXPECT_EQ(mask.brush.colour, kRgbWhite);
  const double xw = kX0 + 2.3 * kS, ya = kY0 - 0.15 * kS, yt = kY0 - 2.15 * kS, yw = kY0 - 1.15 * kS;
  const std::vector<PointTw> corners = {{xw + 1350, yt}, {xw + 1500, yw}, {xw + 1807.5, ya}, {xw + 1807.5, yt}};
  ASSERT_EQ(mask.points.size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(mask.points[i].x, corners[i].x, 1e-6) << i;
    EXPECT_NEAR(mask.points[i].y, corners[i].y, 1e-6) << i;
  }
  // Drawn over the 78 strokes up to the grid's last barb, under the H1
  // dimension and the outline; the texts H before it, Q and H1 after it.
  std::vector<char> kinds;
  int linesBefore = 0;
  bool seen = false;
  for (const PageOperation& op : page.operations) {
    if (std::holds_alternative<ShapeOp>(op)) seen = true;
    if (std::holds_alternative<LineOp>(op) && !seen) ++linesBefore;
    if (std::holds_alternative<TextRun>(op)) kinds.push_back(seen ? 'a' : 'b');
  }
  EXPECT_EQ(linesBefore, 78);
  EXPECT_EQ(kinds, (std::vector<char>{'b', 'a', 'a'}));
  ExpectLeftState();
}

TEST_F(WallFigure, NothingToScaleDrawsNothingAndStillLeavesTheState) {
  Set(0, 0, 0, 0, 1.0);
  EXPECT_FALSE(MakeCrossSectionFigureFrame(c, kWallLoadExtentTwips, 4, 9, 0, 0));
  doc.SetFontSize(11);
  doc.SetTextAngle(450);
  doc.SetPenStyle(PenStyle::Dash);
  doc.SetBrushStyle(BrushStyle::Cross);
  doc.SetBrushColor(kRgbWhite);
  EXPECT_TRUE(Draw().operations.empty());
  ExpectLeftState();
}

}  // namespace
}  // namespace kelmu::testing
