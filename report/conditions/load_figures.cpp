#include "report/conditions/load_figures.h"

#include <cmath>

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {

namespace {

// Fixed lengths of the figures, twips: the crest beyond the slope, the
// barbs, the dimension-mark strokes.
constexpr double kCrest = 2000.0;
constexpr double kBarb = 50.0;
constexpr double kMark = 100.0;

struct Dims {
  double B, HH, T1, T2, T3, X1, H0, m;
};

Dims ReadDims(const DesignCase& c) {
  return Dims{c.Value(B), c.Value(HH), c.Value(T1), c.Value(T2), c.Value(T3), c.Value(X1), c.Value(H0), c.Value(m)};
}

// What both figures draw, and the pieces that differ.
class LoadFigure {
 public:
  LoadFigure(const LayoutContext& ctx, const Dims& d, const FigureFrame& f)
      : ctx_(ctx), doc_(ctx.doc), d_(d), f_(f) {
    mH0 = d.m * d.H0;
    uW = d.T2 + d.B + d.T1;
    uT = uW + d.X1;
    uC = uW + d.X1 + mH0;
    uD = d.T2 + 0.7 * d.B;
    vW = d.T3 + d.HH;
    vE = d.T3 + d.HH + d.H0;
    vL = d.T3 + d.HH + 0.7 * d.H0;
    a = ((d.X1 + mH0) * f.s + kCrest) / 8;
  }

  // Section, embankment, the equivalent load on the wall-top level and the
  // X1, m·H0, H and H0 dimensions.
  void DrawCommon();
  // The dimension from the wall to u (X2 or X3) and its label; `riser`
  // draws the extension line up from the wall-top level at u.
  void DrawDistance(double u, std::string_view symbol, double metres, bool riser);
  // The tag of the equivalent load among the arrows beyond the crest.
  void DrawTag(std::string_view tag);
  // The surface load's value above the crest.
  void DrawLoadLabel(std::string_view text);
  // Eight shafts over the crest, the first seven with a barb.
  void DrawCrestArrows();

 private:
  double X(double u) const { return f_.X(u); }
  double Y(double v) const { return f_.Y(v); }
  void Line(double x1, double y1, double x2, double y2) { doc_.DrawLine(x1, y1, x2, y2); }
  void Segment(double u1, double v1, double u2, double v2) { Line(X(u1), Y(v1), X(u2), Y(v2)); }

  const LayoutContext& ctx_;
  PageDocument& doc_;
  const Dims d_;
  const FigureFrame f_;
  double mH0, uW, uT, uC, uD, vW, vE, vL, a;
};

void LoadFigure::DrawCommon() {
  // Outline of the right wall and the slab; the left wall is left out.
  doc_.SetPenStyle(PenStyle::Solid);
  const double outline[][2] = {{d_.T2, 0},        {2 * d_.T2 + d_.B, 0}, {2 * d_.T2 + d_.B, d_.T3}, {uW, vW},
                               {d_.T2 + d_.B, vW}, {d_.T2 + d_.B, d_.T3}, {d_.T2, d_.T3}};
  for (int i = 0; i < 6; ++i) Segment(outline[i][0], outline[i][1], outline[i + 1][0], outline[i + 1][1]);

  // Centre lines of the wall and the slab.
  const double uAxis = d_.T2 + d_.B + d_.T2 / 2;
  doc_.SetPenStyle(PenStyle::DashDot);
  Segment(uAxis, vW, uAxis, d_.T3 / 2);
  Segment(uAxis, d_.T3 / 2, d_.T2, d_.T3 / 2);

  // Ground at the wall top and the slope.
  doc_.SetPenStyle(PenStyle::Solid);
  Line(X(uW), Y(vW), X(uC) + kCrest, Y(vW));
  Segment(uT, vW, uC, vE);

  // Hatched band under the crest, filled without an outline.
  doc_.SetPenStyle(PenStyle::None);
  doc_.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc_.Polygon(std::vector<PointTw>{
      {X(uC), Y(vE)}, {X(uC) + kCrest, Y(vE)}, {X(uC) + kCrest, Y(vL)}, {X(uC), Y(vL)}});
  doc_.SetPenStyle(PenStyle::Solid);

  // Crest.
  Line(X(uC), Y(vE), X(uC) + kCrest, Y(vE));

  // The equivalent load: nine arrows down onto the wall-top level and the
  // line over them; their height follows H0, not the load.
  for (int i = 0; i <= 8; ++i) {
    const double xi = X(uW) + i * a;
    Line(xi, Y(vW), xi, Y(vL));
    Line(xi, Y(vW), xi + kBarb, Y(vW) - kBarb);
  }
  Line(X(uW), Y(vL), X(uW) + (d_.X1 + mH0) * f_.s + kCrest, Y(vL));

  // Height dimension inside the channel with its extension lines and marks.
  Segment(uD, d_.T3 / 2, uD, vE);
  Segment(uD, vW, d_.T2 + 0.9 * d_.B, vW);
  Segment(uD, vE, uT, vE);
  const double xm = X(uD) - 10;
  Line(xm, Y(d_.T3 / 2), xm, Y(d_.T3 / 2) - kMark);
  Line(xm, Y(vW), xm, Y(vW) + kMark);
  Line(xm, Y(vW), xm, Y(vW) - kMark);
  Line(xm, Y(vE), xm, Y(vE) + kMark);

  // Width dimension of X1 and m·H0.
  const double yDim = Y(vE) - 250;
  Line(X(uW), Y(d_.T3 + d_.HH + 0.8 * d_.H0), X(uW), yDim);
  Line(X(uT), Y(d_.T3 + d_.HH + 0.8 * d_.H0), X(uT), yDim);
  Line(X(uC), Y(d_.T3 + d_.HH + 1.1 * d_.H0), X(uC), yDim);
  Line(X(uW), yDim, X(uC), yDim);
  const double yMark = Y(vE) - 260;
  Line(X(uW), yMark, X(uW) + kMark, yMark);
  Line(X(uT), yMark, X(uT) - kMark, yMark);
  Line(X(uT), yMark, X(uT) + kMark, yMark);
  Line(X(uC), yMark, X(uC) - kMark, yMark);

  // X1 below the dimension line, m·H0 above it, each centred on its stretch.
  if (const auto t = MillimetreText(d_.X1)) {
    const double w = doc_.TextWidth(*t);
    PrintAtTwip(ctx_, X(uW) + (d_.X1 * f_.s - w) / 2, Y(vE) - 200, *t);
  }
  if (const auto t = MillimetreText(mH0)) {
    const double w = doc_.TextWidth(*t);
    PrintAtTwip(ctx_, X(uT) + (mH0 * f_.s - w) / 2, Y(vE) - 400, *t);
  }

  // H and H0 read upward beside the height dimension. The H label gives the
  // depth to the slab centre while it stands centred on the drawn wall.
  doc_.SetTextAngle(900);
  if (const auto v = MillimetreText(d_.T3 / 2 + d_.HH)) {
    const std::string t = "H=" + *v;
    const double w = doc_.TextWidth(t);
    PrintAtTwip(ctx_, X(uD) - 200, Y(d_.T3) - (d_.HH * f_.s - w) / 2, t);
  }
  if (const auto v = MillimetreText(d_.H0)) {
    const std::string t = "H0=" + *v;
    const double w = doc_.TextWidth(t);
    PrintAtTwip(ctx_, X(uD) - 200, Y(vW) - (d_.H0 * f_.s - w) / 2, t);
  }
  doc_.SetTextAngle(0);
}

void LoadFigure::DrawDistance(double u, std::string_view symbol, double metres, bool riser) {
  const double yExt = Y(vE) - 250, yDim = Y(vE) - 500, yMark = Y(vE) - 510;
  Line(X(uW), yExt, X(uW), yDim);
  if (riser)
    Line(X(u), Y(vW), X(u), yDim);
  else
    Line(X(u), yExt, X(u), yDim);
  Line(X(uW), yDim, X(u), yDim);
  Line(X(uW), yMark, X(uW) + kMark, yMark);
  Line(X(u), yMark, X(u) - kMark, yMark);
  if (const auto v = MillimetreText(metres))
    PrintCentredTwips(ctx_, X(uW), X(u), Y(vE) - 700, std::string(symbol) + " = " + *v);
}

void LoadFigure::DrawTag(std::string_view tag) { PrintCentredTwips(ctx_, X(uC), X(uC) + kCrest, Y(vW) - 170, tag); }

void LoadFigure::DrawLoadLabel(std::string_view text) {
  // Centred by the spacing of the arrows below, not of the crest arrows.
  PrintCentredTwips(ctx_, X(uC) + a, X(uC) + 6 * a, Y(vE) - 400, text);
}

void LoadFigure::DrawCrestArrows() {
  const double c = kCrest / 7;
  const double top = Y(vE) - 200;
  for (int i = 0; i <= 6; ++i) {
    const double xi = X(uC) + i * c;
    Line(xi, top, xi, Y(vE));
    Line(xi, Y(vE), xi + kBarb, Y(vE) - kBarb);
  }
  Line(X(uC) + 7 * c, top, X(uC) + 7 * c, Y(vE));
  Line(X(uC), top, X(uC) + 7 * c, top);
}

// The state both figures leave behind, also when there is nothing to draw.
void LeaveFigureState(PageDocument& doc) {
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetPenStyle(PenStyle::Solid);
  doc.SetTextAngle(0);
}

}  // namespace

void DrawEmbankmentLoad(const LayoutContext& ctx, const DesignCase& c, double xCm, double yCm) {
  ctx.doc.SetFontSize(8);
  const auto frame =
      MakeFigureFrame(c, kEmbankmentLoadExtentTwips, xCm, yCm, ctx.printOffsetX, ctx.printOffsetY);
  if (frame) {
    const Dims d = ReadDims(c);
    LoadFigure fig(ctx, d, *frame);
    fig.DrawCommon();
    const double x2 = d.X1 + d.m * d.H0 / 2;
    fig.DrawDistance(d.T2 + d.B + d.T1 + x2, "X2", d.m * d.H0 / 2 + d.X1, true);
    fig.DrawTag("qW");
  }
  LeaveFigureState(ctx.doc);
}

void DrawSurfaceLoad(const LayoutContext& ctx, const DesignCase& c, const SettingsValues& settings, double xCm,
                     double yCm, SurfaceLoadKind kind) {
  ctx.doc.SetFontSize(8);
  const auto frame = MakeFigureFrame(c, kSurfaceLoadExtentTwips, xCm, yCm, ctx.printOffsetX, ctx.printOffsetY);
  if (frame) {
    const Dims d = ReadDims(c);
    LoadFigure fig(ctx, d, *frame);
    fig.DrawCommon();
    const double x3 = d.X1 + d.m * d.H0;
    fig.DrawDistance(d.T2 + d.B + d.T1 + x3, "X3", x3, false);

    const bool vehicle = kind == SurfaceLoadKind::Vehicle;
    const double load = vehicle ? VehicleLoadOf(c.DesignInputs[TClass], settings) : c.Value(qm);
    // No load on the crest (a class missing from the table): no value and
    // no arrows, rather than "0.0 kN/㎡" over arrows.
    const bool loaded = load != 0;
    const std::string value = FormatPattern(load, "####0.0");
    if (loaded && !value.empty()) fig.DrawLoadLabel(std::string(vehicle ? "q = " : "qm = ") + value + " kN/㎡");
    fig.DrawTag(vehicle ? "qQ" : "qM");
    if (loaded) fig.DrawCrestArrows();
  }
  LeaveFigureState(ctx.doc);
}

}  // namespace kelmu
