#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "report/conditions/load_figures.h"
#include "sec1_fixture.h"

namespace kelmu::testing {
namespace {

// B 1.5, T1 0.2, T2 0.3, T3 0.2, HH 1.1, X1 0.5, H0 1.0, m 1.5: width
// 2·0.3 + 1.5 + 0.5 + 1.5 = 4.1 m, height 2.3 m.
struct FigureFixture : Sec1Fixture {
  FigureFixture() {
    c.DesignInputs[HH] = "1.1";
    c.DesignInputs[T3] = "0.2";
    c.DesignInputs[X1] = "0.5";
    c.DesignInputs[H0] = "1.0";
    c.DesignInputs[m] = "1.5";
    c.DesignInputs[qm] = "5";
  }
  const Page& Embankment(double x = 4, double y = 8.3) {
    doc.StartDoc();
    DrawEmbankmentLoad(LayoutContext(doc, offsetX, offsetY), c, x, y);
    return doc.PageAt(0);
  }
  const Page& Surface(SurfaceLoadKind kind, double x = 4, double y = 19) {
    doc.StartDoc();
    DrawSurfaceLoad(LayoutContext(doc, offsetX, offsetY), c, settings, x, y, kind);
    return doc.PageAt(0);
  }
};

bool HasLine(const Page& page, double x1, double y1, double x2, double y2) {
  for (const auto& l : page.Lines())
    if (std::abs(l.x1 - x1) < 1e-6 && std::abs(l.y1 - y1) < 1e-6 && std::abs(l.x2 - x2) < 1e-6 &&
        std::abs(l.y2 - y2) < 1e-6)
      return true;
  return false;
}

TEST(LoadFigures, TheLargerExtentIsDrawn2268Or1701TwipsLong) {
  FigureFixture fx;
  // Wide: 4.1 m across.
  const auto e = MakeFigureFrame(fx.c, kEmbankmentLoadExtentTwips, 4, 8.3, 0, 0);
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->s, 2268 / 4.1, 1e-9);
  EXPECT_DOUBLE_EQ(e->x0, 2268);
  EXPECT_DOUBLE_EQ(e->y0, 8.3 * 567);
  // The slab underside runs from the left wall's inner face to the right
  // outer corner, 0.3 m to 2.1 m.
  const Page& page = fx.Embankment();
  const double s = 2268 / 4.1;
  EXPECT_TRUE(HasLine(page, 2268 + 0.3 * s, 8.3 * 567, 2268 + 2.1 * s, 8.3 * 567));

  // Tall: H0 5 m with a steep slope, 6.3 m high against 4.6 m across.
  fx.c.DesignInputs[H0] = "5";
  fx.c.DesignInputs[m] = "0.4";
  const auto t = MakeFigureFrame(fx.c, kSurfaceLoadExtentTwips, 4, 19, 0, 0);
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->s, 1701 / 6.3, 1e-9);
  const Page& tall = fx.Surface(SurfaceLoadKind::Crowd);
  EXPECT_TRUE(HasLine(tall, 2268 + 0.3 * t->s, 19 * 567, 2268 + 2.1 * t->s, 19 * 567));
}

TEST(LoadFigures, PrintOffsetsMoveTheOrigin) {
  FigureFixture fx;
  const auto f = MakeFigureFrame(fx.c, kSurfaceLoadExtentTwips, 4, 19, 10, -5);
  ASSERT_TRUE(f);
  EXPECT_DOUBLE_EQ(f->x0, 5 * 567);
  EXPECT_DOUBLE_EQ(f->y0, 18.5 * 567);
  // Nothing to scale: no frame, and the figure draws nothing.
  fx.c.DesignInputs[B] = "0";
  fx.c.DesignInputs[T2] = "0";
  fx.c.DesignInputs[HH] = "0";
  fx.c.DesignInputs[T3] = "0";
  fx.c.DesignInputs[X1] = "0";
  fx.c.DesignInputs[H0] = "0";
  EXPECT_FALSE(MakeFigureFrame(fx.c, kSurfaceLoadExtentTwips, 4, 19, 0, 0));
  EXPECT_TRUE(fx.Surface(SurfaceLoadKind::Crowd).operations.empty());
  EXPECT_EQ(fx.doc.FontSize(), 8.0f);
}

TEST(LoadFigures, HatchedBandIsOneFilledPolygonWithoutOutline) {
  FigureFixture fx;
  for (int kind = 0; kind < 2; ++kind) {
    const Page& page = kind == 0 ? fx.Embankment() : fx.Surface(SurfaceLoadKind::Vehicle);
    const double s = (kind == 0 ? 2268 : 1701) / 4.1;
    const double x0 = 2268, y0 = (kind == 0 ? 8.3 : 19) * 567;
    // Crest from u = 0.3 + 1.5 + 0.2 + 0.5 + 1.5 = 4.0, at v = 2.3; band down to v = 2.0.
    const double xc = x0 + 4.0 * s, ye = y0 - 2.3 * s, yl = y0 - 2.0 * s;
    const auto shapes = page.Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, ShapeKind::Polygon);
    EXPECT_EQ(shapes[0].pen.style, PenStyle::None);
    EXPECT_EQ(shapes[0].brush.style, BrushStyle::DownwardDiagonal);
    const std::vector<PointTw> expected = {{xc, ye}, {xc + 2000, ye}, {xc + 2000, yl}, {xc, yl}};
    ASSERT_EQ(shapes[0].points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(shapes[0].points[i].x, expected[i].x, 1e-6);
      EXPECT_NEAR(shapes[0].points[i].y, expected[i].y, 1e-6);
    }
    // Left as the page writer expects it.
    EXPECT_EQ(fx.doc.FontSize(), 8.0f);
    EXPECT_EQ(fx.doc.GetBrushStyle(), BrushStyle::DownwardDiagonal);
    EXPECT_EQ(fx.doc.GetPenStyle(), PenStyle::Solid);
    EXPECT_EQ(fx.doc.TextAngle(), 0);
  }
}

TEST(LoadFigures, DimensionLabelsInMillimetresAndVerticalHeights) {
  FigureFixture fx;
  const Page& page = fx.Surface(SurfaceLoadKind::Crowd);
  const double s = 1701 / 4.1, x0 = 2268, y0 = 19 * 567;
  auto one = [&](const char* text) {
    const auto runs = page.FindText(text);
    EXPECT_EQ(runs.size(), 1u) << text;
    return runs.empty() ? TextRun{} : runs[0];
  };
  const TextRun x1 = one("500"), mh0 = one("1500"), h = one("H=1200"), h0 = one("H0=1000");
  const TextRun x3 = one("X3 = 2000"), load = one("qm = 5.0 kN/㎡"), tag = one("qM");
  for (const TextRun& t : {x1, mh0, x3, load, tag}) {
    EXPECT_EQ(t.angle, 0) << t.text;
    EXPECT_EQ(t.size, 8.0f) << t.text;
  }
  EXPECT_EQ(h.angle, 900);
  EXPECT_EQ(h0.angle, 900);
  // X1 centred on its stretch from the wall's outer top corner (u = 2.0).
  const double ye = y0 - 2.3 * s;
  EXPECT_NEAR(x1.x, x0 + 2.0 * s + (0.5 * s - x1.width) / 2, 1e-6);
  EXPECT_NEAR(x1.y, ye - 200, 1e-6);
  EXPECT_NEAR(mh0.x, x0 + 2.5 * s + (1.5 * s - mh0.width) / 2, 1e-6);
  EXPECT_NEAR(mh0.y, ye - 400, 1e-6);
  // H reads upward, centred on the wall between the slab top and the wall top.
  const double xd = x0 + (0.3 + 0.7 * 1.5) * s - 200;
  EXPECT_NEAR(h.x, xd, 1e-6);
  EXPECT_NEAR(h.y, y0 - 0.2 * s - (1.1 * s - h.width) / 2, 1e-6);
  EXPECT_NEAR(h0.x, xd, 1e-6);
  EXPECT_NEAR(h0.y, y0 - 1.3 * s - (1.0 * s - h0.width) / 2, 1e-6);
  // The load label between the second and the seventh equivalent-load arrow.
  const double a = (2.0 * s + 2000) / 8, xc = x0 + 4.0 * s;
  EXPECT_NEAR(load.x, xc + a + (5 * a - load.width) / 2, 1e-6);
  EXPECT_NEAR(load.y, ye - 400, 1e-6);
  EXPECT_NEAR(tag.x, xc + (2000 - tag.width) / 2, 1e-6);
  EXPECT_NEAR(tag.y, y0 - 1.3 * s - 170, 1e-6);
}

TEST(LoadFigures, EmbankmentFigureDimensionsX2AndTagsQw) {
  FigureFixture fx;
  const Page& page = fx.Embankment();
  const double s = 2268 / 4.1, x0 = 2268, y0 = 8.3 * 567;
  // X2 = 0.5 + 1.5 / 2 = 1.25 m from the wall (u = 2.0).
  ASSERT_EQ(page.FindText("X2 = 1250").size(), 1u);
  EXPECT_EQ(page.FindText("qW").size(), 1u);
  EXPECT_TRUE(page.FindText("X3 = 2000").empty());
  const double xq = x0 + 3.25 * s, ye = y0 - 2.1 * s - 0.2 * s;
  // The riser at X2 starts on the wall-top level.
  EXPECT_TRUE(HasLine(page, xq, y0 - 1.3 * s, xq, ye - 500));
  EXPECT_TRUE(HasLine(page, x0 + 2.0 * s, ye - 500, xq, ye - 500));
  // No surface load on the embankment figure.
  for (const auto& t : page.Texts()) EXPECT_EQ(t.text.find("kN"), std::string::npos);
}

TEST(LoadFigures, CrestLoadOnlyWhenTheLoadIsNotZero) {
  FigureFixture fx;
  const size_t loadedLines = fx.Surface(SurfaceLoadKind::Vehicle).Lines().size();
  const Page& loaded = fx.Surface(SurfaceLoadKind::Vehicle);
  EXPECT_EQ(loaded.FindText("q = 10.0 kN/㎡").size(), 1u);
  EXPECT_EQ(loaded.FindText("qQ").size(), 1u);

  fx.c.DesignInputs[TClass] = "99";  // not in the vehicle table
  const Page& empty = fx.Surface(SurfaceLoadKind::Vehicle);
  EXPECT_TRUE(StartingWith(empty, "q = ").empty());
  EXPECT_EQ(empty.FindText("qQ").size(), 1u);
  // Eight shafts, seven barbs and the line over them are left out.
  EXPECT_EQ(empty.Lines().size(), loadedLines - 16);

  fx.c.DesignInputs[qm] = "0";
  const Page& noCrowd = fx.Surface(SurfaceLoadKind::Crowd);
  EXPECT_TRUE(StartingWith(noCrowd, "qm = ").empty());
  EXPECT_EQ(noCrowd.Lines().size(), loadedLines - 16);
}

// Every stroke of a figure in drawing order, for the fixture's section:
// wall top corner uW = 2.0, slope toe uT = 2.5, crest uC = 4.0, dimension
// line uD = 0.3 + 0.7 x 1.5 = 1.35, wall axis 1.95; wall top vW = 1.3,
// crest vE = 2.3, top of the equivalent-load arrows vL = 2.0.
struct Stroke {
  double x1, y1, x2, y2;
  PenStyle pen = PenStyle::Solid;
};

std::vector<Stroke> ExpectedStrokes(bool surface) {
  const double s = (surface ? 1701 : 2268) / 4.1, x0 = 2268, y0 = (surface ? 19 : 8.3) * 567;
  auto X = [&](double u) { return x0 + u * s; };
  auto Y = [&](double v) { return y0 - v * s; };
  std::vector<Stroke> e;
  auto seg = [&](double u1, double v1, double u2, double v2, PenStyle pen = PenStyle::Solid) {
    e.push_back({X(u1), Y(v1), X(u2), Y(v2), pen});
  };
  auto tw = [&](double x1, double y1, double x2, double y2) { e.push_back({x1, y1, x2, y2}); };
  // Outline of the right wall and the slab.
  seg(0.3, 0, 2.1, 0);
  seg(2.1, 0, 2.1, 0.2);
  seg(2.1, 0.2, 2.0, 1.3);
  seg(2.0, 1.3, 1.8, 1.3);
  seg(1.8, 1.3, 1.8, 0.2);
  seg(1.8, 0.2, 0.3, 0.2);
  // Centre lines.
  seg(1.95, 1.3, 1.95, 0.1, PenStyle::DashDot);
  seg(1.95, 0.1, 0.3, 0.1, PenStyle::DashDot);
  // Bench, slope, crest.
  tw(X(2.0), Y(1.3), X(4.0) + 2000, Y(1.3));
  seg(2.5, 1.3, 4.0, 2.3);
  tw(X(4.0), Y(2.3), X(4.0) + 2000, Y(2.3));
  // Nine arrows down onto the wall top, 2000 twips past the crest at the last.
  const double a = (2.0 * s + 2000) / 8;
  for (int i = 0; i <= 8; ++i) {
    const double xi = X(2.0) + i * a;
    tw(xi, Y(1.3), xi, Y(2.0));
    tw(xi, Y(1.3), xi + 50, Y(1.3) - 50);
  }
  tw(X(2.0), Y(2.0), X(2.0) + 2.0 * s + 2000, Y(2.0));
  // Height dimension and its four marks 10 twips left of it.
  seg(1.35, 0.1, 1.35, 2.3);
  seg(1.35, 1.3, 1.65, 1.3);
  seg(1.35, 2.3, 2.5, 2.3);
  const double xm = X(1.35) - 10;
  tw(xm, Y(0.1), xm, Y(0.1) - 100);
  tw(xm, Y(1.3), xm, Y(1.3) + 100);
  tw(xm, Y(1.3), xm, Y(1.3) - 100);
  tw(xm, Y(2.3), xm, Y(2.3) + 100);
  // X1 and m·H0: extension lines from 0.8·H0 and 1.1·H0 above the wall top.
  const double ye = Y(2.3);
  tw(X(2.0), Y(2.1), X(2.0), ye - 250);
  tw(X(2.5), Y(2.1), X(2.5), ye - 250);
  tw(X(4.0), Y(2.4), X(4.0), ye - 250);
  tw(X(2.0), ye - 250, X(4.0), ye - 250);
  tw(X(2.0), ye - 260, X(2.0) + 100, ye - 260);
  tw(X(2.5), ye - 260, X(2.5) - 100, ye - 260);
  tw(X(2.5), ye - 260, X(2.5) + 100, ye - 260);
  tw(X(4.0), ye - 260, X(4.0) - 100, ye - 260);
  // X2 (to u = 3.25, its riser from the wall top) or X3 (to the crest).
  const double u = surface ? 4.0 : 3.25;
  tw(X(2.0), ye - 250, X(2.0), ye - 500);
  if (surface)
    tw(X(u), ye - 250, X(u), ye - 500);
  else
    tw(X(u), Y(1.3), X(u), ye - 500);
  tw(X(2.0), ye - 500, X(u), ye - 500);
  tw(X(2.0), ye - 510, X(2.0) + 100, ye - 510);
  tw(X(u), ye - 510, X(u) - 100, ye - 510);
  if (surface) {
    // Eight shafts 200 twips high over the crest, the last without a barb.
    const double c = 2000.0 / 7;
    for (int i = 0; i <= 6; ++i) {
      const double xi = X(4.0) + i * c;
      tw(xi, ye - 200, xi, ye);
      tw(xi, ye, xi + 50, ye - 50);
    }
    tw(X(4.0) + 7 * c, ye - 200, X(4.0) + 7 * c, ye);
    tw(X(4.0), ye - 200, X(4.0) + 7 * c, ye - 200);
  }
  return e;
}

TEST(LoadFigures, EveryStrokeInTheOrderOfDrawing) {
  for (bool surface : {false, true}) {
    FigureFixture fx;
    const Page& page = surface ? fx.Surface(SurfaceLoadKind::Crowd) : fx.Embankment();
    const std::vector<Stroke> expected = ExpectedStrokes(surface);
    const std::vector<LineOp> lines = page.Lines();
    ASSERT_EQ(lines.size(), expected.size()) << (surface ? "surface" : "embankment");
    for (size_t i = 0; i < lines.size(); ++i) {
      const Stroke& k = expected[i];
      EXPECT_NEAR(lines[i].x1, k.x1, 1e-6) << i << (surface ? " surface" : " embankment");
      EXPECT_NEAR(lines[i].y1, k.y1, 1e-6) << i << (surface ? " surface" : " embankment");
      EXPECT_NEAR(lines[i].x2, k.x2, 1e-6) << i << (surface ? " surface" : " embankment");
      EXPECT_NEAR(lines[i].y2, k.y2, 1e-6) << i << (surface ? " surface" : " embankment");
      EXPECT_EQ(lines[i].pen.style, k.pen) << i << (surface ? " surface" : " embankment");
    }
  }
}

TEST(LoadFigures, NoEmbankmentCollapsesToTheWallTopLevel) {
  FigureFixture fx;
  fx.c.DesignInputs[H0] = "0";
  const Page& page = fx.Surface(SurfaceLoadKind::Crowd);
  EXPECT_EQ(page.FindText("H0=0").size(), 1u);
  EXPECT_EQ(page.FindText("X3 = 500").size(), 1u);
  EXPECT_EQ(page.FindText("0").size(), 1u);  // m·H0
  EXPECT_EQ(fx.doc.Rejected().Total(), 0);
}

}  // namespace
}  // namespace kelmu::testing
