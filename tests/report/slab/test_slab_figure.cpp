#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "design/case.h"
#include "design/numtext.h"
#include "report/layout.h"
#include "report/page_document.h"
#include "report/slab/slab_figure.h"

namespace kelmu::testing {
namespace {

// The worked example: B 0.6, HH 0.8, T1 0.15, T2 0.2, T3 0.2. The outer width
// 2·0.2 + 0.6 and the height 0.8 + 0.2 are both 1.0 m, drawn 1134 twips
// (20 mm) long; the origin (4 cm, 8 cm) is (40 mm, 80 mm).
constexpr double kMm = 56.7;
constexpr double kK = 1134;
constexpr double kX0 = 40 * kMm, kY0 = 80 * kMm;

struct Dimensions {
  double b, hh, t1, t2, t3;
};
constexpr Dimensions kWorked{0.6, 0.8, 0.15, 0.2, 0.2};

PointTw Mm(double x, double y) { return {x * kMm, y * kMm}; }

double Width(const std::string& text) { return MeasureTextWidth("ＭＳ 明朝", 8, text); }

struct SlabFigure : ::testing::Test {
  DesignCase c;
  PageDocument doc;
  double offsetX = 0, offsetY = 0;

  SlabFigure() {
    Set(kWorked);
    doc.SetFontName("ＭＳ 明朝");
  }
  void Set(const Dimensions& d) {
    c.DesignInputs[B] = NumberText(d.b);
    c.DesignInputs[HH] = NumberText(d.hh);
    c.DesignInputs[T1] = NumberText(d.t1);
    c.DesignInputs[T2] = NumberText(d.t2);
    c.DesignInputs[T3] = NumberText(d.t3);
  }
  const Page& Draw() {
    doc.StartDoc();
    DrawSlabSection(LayoutContext(doc, offsetX, offsetY), c);
    return doc.PageAt(0);
  }
  void ExpectLeftState() {
    EXPECT_EQ(doc.FontSize(), 8.0f);
    EXPECT_EQ(doc.TextAngle(), 0);
    EXPECT_EQ(doc.GetPenStyle(), PenStyle::Solid);
    EXPECT_EQ(doc.GetBrushStyle(), BrushStyle::Transparent);
  }
};

void ExpectPoints(const std::vector<PointTw>& actual, const std::vector<PointTw>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << i;
  }
}

TEST_F(SlabFigure, WorkedExampleOutlineAndAxes) {
  const Page& page = Draw();
  EXPECT_EQ(doc.Rejected().Total(), 0);
  const std::vector<ShapeOp> shapes = page.Shapes();
  ASSERT_EQ(shapes.size(), 2u);

  const ShapeOp& outline = shapes[0];
  EXPECT_EQ(outline.kind, ShapeKind::Polygon);
  EXPECT_EQ(outline.pen.style, PenStyle::Solid);
  EXPECT_EQ(outline.brush.style, BrushStyle::Transparent);
  // P1..P10 and back to P1.
  ExpectPoints(outline.points, {Mm(60, 80), Mm(60, 76), Mm(59, 60), Mm(56, 60), Mm(56, 76), Mm(44, 76),
                                Mm(44, 60), Mm(41, 60), Mm(40, 76), Mm(40, 80), Mm(60, 80)});

  const ShapeOp& axes = shapes[1];
  EXPECT_EQ(axes.kind, ShapeKind::Polyline);
  EXPECT_EQ(axes.pen.style, PenStyle::DashDot);
  ExpectPoints(axes.points, {Mm(58, 60), Mm(58, 78), Mm(42, 78), Mm(42, 60)});
}

TEST_F(SlabFigure, WorkedExampleLabelsInOrderAtTheirDimensions) {
  const std::vector<TextRun> texts = Draw().Texts();
  ASSERT_EQ(texts.size(), 6u);
  const std::vector<std::string> order = {"Bl = 800", "T2=200", "T2=200", "T1=150", "T1=150", "H=900"};
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, order[i]) << i;
    EXPECT_EQ(texts[i].size, 8.0f) << i;
    EXPECT_EQ(texts[i].fontName, "ＭＳ 明朝") << i;
    EXPECT_EQ(texts[i].angle, i == 5 ? 900 : 0) << i;
  }
  // Bl centred under the whole section (40 to 60 mm), 50 twips below it.
  const double wBl = Width("Bl = 800");
  EXPECT_NEAR(texts[0].x, kX0 + (kK - wBl) / 2, 1e-6);
  EXPECT_NEAR(texts[0].y, kY0 + 50, 1e-6);
  // T2 centred on a span reaching 100 twips plus the digits' width beyond
  // each outer face, 300 twips below the slab.
  const double wT2 = Width("T2=200"), n = Width("200");
  EXPECT_NEAR(texts[1].x, kX0 + (-100 - n - wT2) / 2, 1e-6);
  EXPECT_NEAR(texts[2].x, 60 * kMm + (100 + n - wT2) / 2, 1e-6);
  EXPECT_NEAR(texts[1].y, kY0 + 300, 1e-6);
  EXPECT_NEAR(texts[2].y, kY0 + 300, 1e-6);
  // T1 centred on the wall tops (41 to 44 mm, 56 to 59 mm), 480 twips above
  // the wall-top level at 60 mm.
  const double wT1 = Width("T1=150");
  EXPECT_NEAR(texts[3].x, 41 * kMm + (3 * kMm - wT1) / 2, 1e-6);
  EXPECT_NEAR(texts[4].x, 56 * kMm + (3 * kMm - wT1) / 2, 1e-6);
  EXPECT_NEAR(texts[3].y, 60 * kMm - 480, 1e-6);
  EXPECT_NEAR(texts[4].y, 60 * kMm - 480, 1e-6);
  // H reads upward 430 twips right of the wall top's outer edge (59 mm),
  // centred on the drawn HH (16 mm) above the slab top (76 mm).
  const double wH = Width("H=900");
  EXPECT_NEAR(texts[5].x, 59 * kMm + 430, 1e-6);
  EXPECT_NEAR(texts[5].y, 76 * kMm - (16 * kMm - wH) / 2, 1e-6);
}

struct ScaleCase {
  const char* name;
  Dimensions d;
  double k;          // twips per metre
  double p8OffsetTw; // P8 right of the origin, k·(T2 - T1)
};

TEST_F(SlabFigure, TheLargerOfOuterWidthAndHeightSetsTheScale) {
  const ScaleCase cases[] = {
      // 0.7 m across, 1.8 m high: 1134 / 1.8; T1 = T2 keeps the outer faces vertical.
      {"tall, T1 = T2", {0.4, 1.5, 0.15, 0.15, 0.3}, 630, 0},
      // 2.5 m across, 1.25 m high: 1134 / 2.5.
      {"wide", {2.0, 1.0, 0.2, 0.25, 0.25}, 453.6, 22.68},
      // 1.2 m across, 1.1 m high: 1134 / 1.2; the wall top overhangs by 0.1 m.
      {"T1 > T2", {0.8, 0.9, 0.3, 0.2, 0.2}, 945, -94.5},
  };
  for (const ScaleCase& k : cases) {
    SCOPED_TRACE(k.name);
    Set(k.d);
    const Page& page = Draw();
    const std::vector<ShapeOp> shapes = page.Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    const std::vector<PointTw>& p = shapes[0].points;
    ASSERT_EQ(p.size(), 11u);
    const double outer = 2 * k.d.t2 + k.d.b, top = kY0 - k.k * (k.d.hh + k.d.t3);
    EXPECT_NEAR(p[0].x, kX0 + k.k * outer, 1e-6);                              // P1
    EXPECT_NEAR(p[1].y, kY0 - k.k * k.d.t3, 1e-6);                            // P2
    EXPECT_NEAR(p[2].x, kX0 + k.k * outer - k.p8OffsetTw, 1e-6);             // P3, mirror of P8
    EXPECT_NEAR(p[2].y, top, 1e-6);
    EXPECT_NEAR(p[7].x, kX0 + k.p8OffsetTw, 1e-6);                            // P8
    EXPECT_NEAR(p[7].y, top, 1e-6);
    // H centred on the drawn HH above the slab top.
    const TextRun h = page.Texts().back();
    EXPECT_NEAR(h.y, kY0 - k.k * k.d.t3 - (k.k * k.d.hh - h.width) / 2, 1e-6);
  }
  // A vertical outer face: P3 above P1 and P8 above P9.
  Set(cases[0].d);
  const std::vector<PointTw> p = Draw().Shapes()[0].points;
  EXPECT_NEAR(p[2].x, p[0].x, 1e-6);
  EXPECT_NEAR(p[7].x, p[8].x, 1e-6);
}

struct LabelCase {
  Dimensions d;
  std::vector<std::string> labels;
};

TEST_F(SlabFigure, LabelsReadWholeMillimetres) {
  const LabelCase cases[] = {
      // Bl = 0.6 + 0.25, H = 0.8 + 0.1.
      {{0.6, 0.8, 0.15, 0.25, 0.2}, {"Bl = 850", "T2=250", "T2=250", "T1=150", "T1=150", "H=900"}},
      // H = 0.5 + 0.125.
      {{0.6, 0.5, 0.15, 0.2, 0.25}, {"Bl = 800", "T2=200", "T2=200", "T1=150", "T1=150", "H=625"}},
      // 125.4 mm and 900.6 mm round to the nearest millimetre.
      {{0.6, 0.8006, 0.1254, 0.2, 0.2}, {"Bl = 800", "T2=200", "T2=200", "T1=125", "T1=125", "H=901"}},
  };
  for (const LabelCase& k : cases) {
    Set(k.d);
    std::vector<std::string> got;
    for (const TextRun& t : Draw().Texts()) got.push_back(t.text);
    EXPECT_EQ(got, k.labels);
  }
}

struct OffsetCase {
  double offsetX, offsetY;
  double dx, dy;  // twips
};

TEST_F(SlabFigure, PrintOffsetsMoveTheWholeFigure) {
  const Page base = Draw();
  const OffsetCase cases[] = {{5, 0, 283.5, 0}, {0, -10, 0, -567}};
  for (const OffsetCase& k : cases) {
    offsetX = k.offsetX;
    offsetY = k.offsetY;
    const Page& moved = Draw();
    ASSERT_EQ(moved.operations.size(), base.operations.size());
    for (size_t i = 0; i < base.operations.size(); ++i) {
      const PageOperation& a = base.operations[i];
      const PageOperation& m = moved.operations[i];
      ASSERT_EQ(a.index(), m.index()) << i;
      if (const auto* t = std::get_if<TextRun>(&a)) {
        const auto& u = std::get<TextRun>(m);
        EXPECT_EQ(u.text, t->text);
        EXPECT_NEAR(u.x - t->x, k.dx, 1e-6) << t->text;
        EXPECT_NEAR(u.y - t->y, k.dy, 1e-6) << t->text;
      } else if (const auto* l = std::get_if<LineOp>(&a)) {
        const auto& u = std::get<LineOp>(m);
        EXPECT_NEAR(u.x1 - l->x1, k.dx, 1e-6) << i;
        EXPECT_NEAR(u.x2 - l->x2, k.dx, 1e-6) << i;
        EXPECT_NEAR(u.y1 - l->y1, k.dy, 1e-6) << i;
        EXPECT_NEAR(u.y2 - l->y2, k.dy, 1e-6) << i;
      } else {
        const auto& s = std::get<ShapeOp>(a);
        const auto& u = std::get<ShapeOp>(m);
        ASSERT_EQ(u.points.size(), s.points.size());
        for (size_t j = 0; j < s.points.size(); ++j) {
          EXPECT_NEAR(u.points[j].x - s.points[j].x, k.dx, 1e-6) << i << "/" << j;
          EXPECT_NEAR(u.points[j].y - s.points[j].y, k.dy, 1e-6) << i << "/" << j;
        }
      }
    }
  }
}

struct Stroke {
  double x1, y1, x2, y2;
};

// The 28 dimension lines of the worked example, in millimetres from the page
// corner: faces at 40, 44, 56, 60 mm, wall-top edges at 41 and 59 mm, axes at
// 42 and 58 mm; slab underside 80 mm, slab axis 78 mm, wall tops 60 mm.
std::vector<Stroke> ExpectedStrokes() {
  const double t = 1 / kMm;  // a twip in millimetres
  const double yDim = 80 + 500 * t, yArrow = 80 + 490 * t, yGap = 80 + 100 * t;
  const double ySpan = 80 + 250 * t, ySpanArrow = 80 + 240 * t;
  const double yUp = 60 - 300 * t, yUpArrow = 60 - 310 * t, m = 100 * t;
  const double xH = 59 + 600 * t;
  std::vector<Stroke> mm = {
      {40, yGap, 40, yDim}, {44, yGap, 44, yDim}, {56, yGap, 56, yDim}, {60, yGap, 60, yDim},
      {40, yDim, 44, yDim}, {56, yDim, 60, yDim},
      {40 - m, yArrow, 40, yArrow}, {60, yArrow, 60 + m, yArrow}, {44, yArrow, 44 + m, yArrow},
      {56, yArrow, 56 - m, yArrow},
      {42, yGap, 42, ySpan}, {58, yGap, 58, ySpan}, {42, ySpan, 58, ySpan},
      {42, ySpanArrow, 42 + m, ySpanArrow}, {58, ySpanArrow, 58 - m, ySpanArrow},
      {41, 60, 41, yUp}, {44, 60, 44, yUp}, {41, yUp, 44, yUp},
      {56, 60, 56, yUp}, {59, 60, 59, yUp}, {56, yUp, 59, yUp},
      {41, yUpArrow, 41 - m, yUpArrow}, {44, yUpArrow, 44 + m, yUpArrow},
      {59, yUpArrow, 59 + m, yUpArrow}, {56, yUpArrow, 56 - m, yUpArrow},
      {60 + m, 78, xH, 78}, {59 + m, 60, xH, 60}, {xH, 78, xH, 60},
  };
  for (Stroke& s : mm) s = {s.x1 * kMm, s.y1 * kMm, s.x2 * kMm, s.y2 * kMm};
  return mm;
}

TEST_F(SlabFigure, TwentyEightSolidDimensionLinesInOrder) {
  const std::vector<Stroke> expected = ExpectedStrokes();
  const std::vector<LineOp> lines = Draw().Lines();
  ASSERT_EQ(lines.size(), 28u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].x1, expected[i].x1, 1e-6) << i + 1;
    EXPECT_NEAR(lines[i].y1, expected[i].y1, 1e-6) << i + 1;
    EXPECT_NEAR(lines[i].x2, expected[i].x2, 1e-6) << i + 1;
    EXPECT_NEAR(lines[i].y2, expected[i].y2, 1e-6) << i + 1;
    EXPECT_EQ(lines[i].pen.style, PenStyle::Solid) << i + 1;
  }
}

TEST_F(SlabFigure, OutlineThenAxesThenLinesThenLabels) {
  std::string kinds;
  for (const PageOperation& op : Draw().operations) {
    if (const auto* s = std::get_if<ShapeOp>(&op))
      kinds += s->kind == ShapeKind::Polygon ? 'P' : 'A';
    else
      kinds += std::holds_alternative<LineOp>(op) ? 'l' : 't';
  }
  EXPECT_EQ(kinds, "PA" + std::string(28, 'l') + std::string(6, 't'));
  ExpectLeftState();
}

TEST_F(SlabFigure, OutlineDoesNotInheritTheCallersPenOrBrush) {
  doc.SetPenStyle(PenStyle::DashDot);
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetFontSize(11);
  const Page& page = Draw();
  const std::vector<ShapeOp> shapes = page.Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].pen.style, PenStyle::Solid);
  EXPECT_EQ(shapes[0].brush.style, BrushStyle::Transparent);
  EXPECT_EQ(shapes[1].pen.style, PenStyle::DashDot);
  for (const LineOp& l : page.Lines()) EXPECT_EQ(l.pen.style, PenStyle::Solid);
  const std::vector<TextRun> texts = page.Texts();
  ASSERT_EQ(texts.size(), 6u);
  for (const TextRun& t : texts) EXPECT_EQ(t.size, 8.0f) << t.text;
  ExpectLeftState();
}

TEST_F(SlabFigure, NothingToScaleDrawsNothingAndStillLeavesTheState) {
  Set({0, 0, 0, 0, 0});
  doc.SetFontSize(11);
  doc.SetTextAngle(450);
  doc.SetPenStyle(PenStyle::Dash);
  doc.SetBrushStyle(BrushStyle::Cross);
  EXPECT_TRUE(Draw().operations.empty());
  EXPECT_EQ(doc.Rejected().Total(), 0);
  ExpectLeftState();
}

}  // namespace
}  // namespace kelmu::testing
