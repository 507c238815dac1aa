#include "report/walls/wall_figure.h"

#include <string>
#include <vector>

#include "design/numtext.h"
#include "report/conditions/figure_frame.h"

namespace kelmu {

namespace {

// Fixed lengths, twips: the spacing of the arrows, their barbs and shafts,
// the dimension marks.
constexpr double kStep = 150.0;
constexpr double kBarb = 50.0;
constexpr double kShaft = 200.0;
constexpr double kMark = 100.0;

struct Dims {
  double B, HH, T2, T3, HH1;
};

// The state the page expects after the figure, also when nothing was drawn.
void LeaveFigureState(PageDocument& doc) {
  doc.SetTextAngle(0);
  doc.SetPenStyle(PenStyle::Solid);
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetBrushColor(kRgbBlack);
}

// Text reading upward from (x, yBase), centred on a drawn length.
void PrintUpward(const LayoutContext& ctx, double x, double yBase, double drawnLength, const std::string& text) {
  ctx.doc.SetTextAngle(900);
  const double w = ctx.doc.TextWidth(text);
  PrintAtTwip(ctx, x, yBase - (drawnLength - w) / 2, text);
  ctx.doc.SetTextAngle(0);
}

void DrawFigure(const LayoutContext& ctx, const DesignCase& c, double q, const FigureFrame& f) {
  PageDocument& doc = ctx.doc;
  const Dims sec{c.Value(B), c.Value(HH), c.Value(T2), c.Value(T3), c.Value(HH1)};
  const double s = f.s, d = kStep;
  auto X = [&](double u) { return f.X(u); };
  auto Y = [&](double v) { return f.Y(v); };
  auto line = [&](double x1, double y1, double x2, double y2) { doc.DrawLine(x1, y1, x2, y2); };
  auto seg = [&](double u1, double v1, double u2, double v2) { line(X(u1), Y(v1), X(u2), Y(v2)); };

  // The wall is drawn up to T3/2 + HH and the ground water T3/2 + HH1 above
  // the underside, so H spans HH·s but reads HH + T3/2 and H1 spans HH1·s but
  // reads HH1 - T3/2: the labels give the design heights, the drawing keeps
  // the figure's established proportions.
  const double vA = sec.T3 / 2, vT = sec.T3 / 2 + sec.HH, vW = sec.T3 / 2 + sec.HH1;
  const double uD = sec.T2 + 0.7 * sec.B, uAxis = sec.B + sec.T2 / 2;
  const double xw = X(sec.T2 + sec.B), xm = X(2 * sec.T2 + sec.B);
  const double ya = Y(vA), yt = Y(vT), yw = Y(vW);
  const double p = vT * s / 10;

  // Outline in the pen the page left (solid).
  seg(0, 0, sec.T2 + sec.B, 0);
  seg(sec.T2 + sec.B, 0, sec.T2 + sec.B, vT);
  doc.SetPenStyle(PenStyle::DashDot);
  seg(0, vA, uAxis, vA);
  seg(uAxis, vA, uAxis, vT);
  doc.SetPenStyle(PenStyle::Solid);
  seg(0, sec.T3, sec.B, sec.T3);
  seg(sec.B, sec.T3, sec.B, vT);

  // Height H from the slab centre line to the wall top.
  seg(uD, vA, uD, vT);
  seg(uD, vT, sec.T2 + 0.9 * sec.B, vT);
  const double xk = X(uD) - 10;
  line(xk, ya, xk, ya - kMark);
  line(xk, yt, xk, yt + kMark);
  if (const auto v = MillimetreText(DimH(c))) PrintUpward(ctx, X(uD) - 200, ya, sec.HH * s, "H=" + *v);

  // Ground-water mark beyond the wall.
  line(xm, yw, xm + 300, yw);
  line(xm + 50, yw + 100, xm + 250, yw + 100);
  line(xm + 100, yw + 200, xm + 200, yw + 200);
  line(xm + 150, yw, xm + 100, yw - 50);
  line(xm + 100, yw - 50, xm + 200, yw - 50);
  line(xm + 150, yw, xm + 200, yw - 50);

  // Surcharge: ten arrows down onto the wall-top level.
  for (int i = 0; i <= 9; ++i) {
    const double xi = xw + i * d;
    line(xi, yt, xi, yt - kShaft);
    line(xi, yt, xi + kBarb, yt - kBarb);
  }
  line(xw, yt - kShaft, xw + 9 * d, yt - kShaft);
  line(xw, yt, xw + 9 * d, yt);

  // Pressure arrows drawn as a full grid; the mask below cuts them back to
  // the outline.
  for (int k = 8; k <= 10; ++k) line(xw + k * d, ya, xw + k * d, yt);
  for (int j = 0; j <= 8; ++j) {
    const double yj = ya - j * p;
    line(xw + 8 * d, yj, xw + 12 * d, yj);
    for (int k = 8; k <= 10; ++k) line(xw + k * d, yj, xw + k * d + kBarb, yj - kBarb);
  }
  line(xw + 11 * d, ya, xw + 11 * d + kBarb, ya - kBarb);

  doc.SetBrushStyle(BrushStyle::Solid);
  doc.SetBrushColor(kRgbWhite);
  doc.SetPenStyle(PenStyle::None);
  doc.Polygon(std::vector<PointTw>{{xw + 9 * d, yt}, {xw + 10 * d, yw}, {xw + 12.05 * d, ya}, {xw + 12.05 * d, yt}});
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetPenStyle(PenStyle::Solid);
  doc.SetBrushColor(kRgbBlack);

  // Height H1 of the ground water above the slab centre line.
  line(xw + 10 * d, yw, xw + 15 * d, yw);
  line(xw + 11 * d, ya, xw + 15 * d, ya);
  line(xw + 15 * d, yw, xw + 15 * d, ya);

  // Outline of the pressure, kinked at the ground water.
  line(xw + 9 * d, yt, xw + 10 * d, yw);
  line(xw + 10 * d, yw, xw + 10 * d, ya);
  line(xw + 10 * d, yw, xw + 11 * d, ya);
  line(xw + 10 * d, yw, xw + 12 * d, ya);

  if (const std::string v = FormatPattern(q, "####0.000"); !v.empty())
    PrintCentredTwips(ctx, xw + d, xw + 8 * d, Y(sec.T3 + sec.HH) - 300, "Q = " + v);
  if (const auto v = MillimetreText(DimH1(c))) PrintUpward(ctx, xw + 15 * d, ya, sec.HH1 * s, "H1=" + *v);
}

}  // namespace

void DrawWallLoadCaseI(const LayoutContext& ctx, const DesignCase& c, double q, double xCm, double yCm) {
  ctx.doc.SetFontSize(8);
  if (const auto frame = MakeCrossSectionFigureFrame(c, kWallLoadExtentTwips, xCm, yCm, ctx.printOffsetX,
                                                ctx.printOffsetY))
    DrawFigure(ctx, c, q, *frame);
  LeaveFigureState(ctx.doc);
}

}  // namespace kelmu
