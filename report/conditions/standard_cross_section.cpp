/*
 * Draws the dimensioned standard cross-section to scale in twips, with y growing downward.
 * MakeStandardCrossSectionFrame turns the case's metre dimensions into a scale and named
 * positions. StandardCrossSectionOutline builds the structure's closed outline from those
 * positions. DrawStandardSection fills nothing inside the outline, then has a Figure add the
 * extension and dimension lines, centre line, embankment, loads, water symbols and millimetre
 * labels in a fixed order. Each Figure step reads only the shared frame and dimensions; the steps
 * share only the document's pen, brush and text-angle state, which several of them set and
 * restore.
 */
#include "report/conditions/standard_cross_section.h"

#include <cmath>

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {

namespace {

// The inputs of the figure, in metres.
struct Dims {
  double B, HH, T1, T2, T3, X1, H0, m, HH1, T4, Tb, F;
};

// T4, Tb and F are read straight from the case; the other dimensions go through Value.
Dims ReadDims(const DesignCase& c) {
  return Dims{c.Value(B),  c.Value(HH), c.Value(T1), c.Value(T2), c.Value(T3), c.Value(X1),
              c.Value(H0), c.Value(m),  c.Value(HH1), c.T4,       c.Tb,        c.F};
}

// Holds references to the dimensions and the frame, so both must outlive the Figure.
// DrawStandardSection keeps both as locals for the whole drawing.
class Figure {
 public:
  Figure(const LayoutContext& ctx, const Dims& d, const StandardCrossSectionFrame& f, bool haunch, bool footing)
      : ctx_(ctx), doc_(ctx.doc), d_(d), f_(f), haunch_(haunch), footing_(footing) {}

  void Line(double x1, double y1, double x2, double y2) { doc_.DrawLine(x1, y1, x2, y2); }
  void Poly(std::vector<PointTw> points) { doc_.Polyline(points); }

  void Label(double x, double y, std::string_view symbol, double metres) {
    // A length that DimensionLabel cannot show prints nothing, not even its symbol.
    if (auto text = DimensionLabel(symbol, metres)) PrintAtTwip(ctx_, x, y, *text);
  }
  void CentredLabel(double a, double b, double y, std::string_view symbol, double metres) {
    if (auto text = DimensionLabel(symbol, metres)) PrintCentredTwips(ctx_, a, b, y, *text);
  }
  // Reads upward from (x, y); the caller has set the angle.
  void VerticalLabel(double x, double y, std::string_view symbol, double metres) { Label(x, y, symbol, metres); }
  // Reads upward and is centred on the stretch of `length` twips above y.
  void VerticalCentred(double x, double y, double length, std::string_view symbol, double metres) {
    // With the text turned 900, the text runs upward from its start point. Starting (length -
    // tw)/2 above y centres it on the stretch: for a length of 1000 twips and a text 400 wide, it
    // runs from 300 to 700 above y.
    auto text = DimensionLabel(symbol, metres);
    if (!text) return;
    const double tw = doc_.TextWidth(*text);
    PrintAtTwip(ctx_, x, y - (length - tw) / 2, *text);
  }

  void HaunchMarkLines();
  void CentreLine();
  void BottomRows();
  void RightColumnLines();
  void Embankment();
  void CrowdLoad(double qmValue);
  void SlopeLabel();
  void HatchedBand();
  void TopRowLines();
  void WaterLevels();
  void TopRowStrokesAndLabels();
  void VerticalLabels();
  void HaunchAndFootingLabels();

 private:
  void WaterSymbol(double y, double r);

  const LayoutContext& ctx_;
  PageDocument& doc_;
  const Dims& d_;
  const StandardCrossSectionFrame& f_;
  bool haunch_, footing_;
};

// Dimension marks for the haunch size t4s: one horizontal mark at a third of B from the left inner
// face, and one vertical mark at half the inner height. The 10-twip offsets are short ticks at the
// ends.
void Figure::HaunchMarkLines() {
  const double s = f_.s, t4s = f_.t4s, yS = f_.yS, xLi = f_.xLi;
  const double xT4 = xLi + d_.B * s / 3;
  const double yT4 = yS - d_.HH * s / 2;
  Poly({{xLi + t4s / 2, yS - t4s}, {xT4, yS - t4s}, {xT4, yS}});
  Poly({{xT4 + 10, yS - t4s}, {xT4 + 10, yS - t4s + t4s / 3}});
  Poly({{xT4 + 10, yS - t4s / 3}, {xT4 + 10, yS}});
  Poly({{xLi + t4s, yS - t4s / 2}, {xLi + t4s, yT4}, {xLi, yT4}});
  Poly({{xLi + t4s - t4s / 3, yT4 - 10}, {xLi + t4s, yT4 - 10}});
  Poly({{xLi, yT4 - 10}, {xLi + t4s / 3, yT4 - 10}});
}

void Figure::CentreLine() {
  // Dash-dot line through both walls' mid-planes (xAL, xAR) and the bottom slab's mid-plane yM;
  // the pen returns to solid afterwards.
  doc_.SetPenStyle(PenStyle::DashDot);
  Poly({{f_.xAR, f_.yT}, {f_.xAR, f_.yM}, {f_.xAL, f_.yM}, {f_.xAL, f_.yT}});
  doc_.SetPenStyle(PenStyle::Solid);
}

void Figure::BottomRows() {
  const double x0 = f_.x0, y0 = f_.y0, xLi = f_.xLi, xRi = f_.xRi, xRo = f_.xRo, tbs = f_.tbs;
  // Bottom row.
  for (double x : {x0, xLi, xRi, xRo}) Line(x, y0 + 100, x, y0 + 300);
  // With a footing, the bottom dimension line and its extension lines reach out by tbs on both
  // sides, to the footing edges.
  if (!footing_) {
    Line(x0, y0 + 300, xRo, y0 + 300);
  } else {
    Line(x0 - tbs, y0 + 100, x0 - tbs, y0 + 300);
    Line(xRo + tbs, y0 + 100, xRo + tbs, y0 + 300);
    Line(x0 - tbs, y0 + 300, xRo + tbs, y0 + 300);
  }
  Line(x0 - 100, y0 + 290, x0, y0 + 290);
  Line(xRo, y0 + 290, xRo + 100, y0 + 290);
  Line(xLi, y0 + 290, xLi + 100, y0 + 290);
  Line(xRi, y0 + 290, xRi - 100, y0 + 290);
  if (footing_) {
    Line(x0 - tbs - 100, y0 + 305, x0 - tbs, y0 + 305);
    Line(x0, y0 + 305, x0 + 100, y0 + 305);
    Line(xRo, y0 + 305, xRo - 100, y0 + 305);
    Line(xRo + tbs, y0 + 305, xRo + tbs + 100, y0 + 305);
  }
  CentredLabel(x0, xRo, y0 + 150, "B", d_.B);
  CentredLabel(x0, xLi, y0 + 350, "T2", d_.T2);
  CentredLabel(xRi, xRo, y0 + 350, "T2", d_.T2);
  // Axis row; its label comes later with the top row's.
  Line(f_.xAL, y0 + 500, f_.xAL, y0 + 700);
  Line(f_.xAR, y0 + 500, f_.xAR, y0 + 700);
  Line(f_.xAL, y0 + 700, f_.xAR, y0 + 700);
  Line(f_.xAL, y0 + 690, f_.xAL - 100, y0 + 690);
  Line(f_.xAR + 100, y0 + 690, f_.xAR, y0 + 690);
}

void Figure::RightColumnLines() {
  const double y0 = f_.y0, yS = f_.yS, yT = f_.yT, yE = f_.yE, yM = f_.yM, yG = f_.yG;
  const double xCr = f_.xCr, xRo = f_.xRo;
  // Main column.
  Line(xRo + 100, y0, xCr + 2000, y0);
  Line(xCr + 1710, yS, xCr + 2000, yS);
  Line(xCr + 2000, y0, xCr + 2000, yE);
  Line(xCr + 2010, y0, xCr + 2010, y0 + 100);
  Line(xCr + 2010, yS, xCr + 2010, yS - 100);
  Line(xCr + 2010, yT, xCr + 2010, yT + 100);
  Line(xCr + 2010, yT, xCr + 2010, yT - 100);
  Line(xCr + 2010, yE, xCr + 2010, yE + 100);
  // Ground-water column: strokes now, its line with the ground water.
  Line(xCr + 1710, yG, xCr + 1710, yG + 100);
  Line(xCr + 1710, y0 - 100, xCr + 1710, y0);
  // Columns H and H1 from the slab mid-plane.
  Line(xRo + 2600, yM, xCr + 3050, yM);
  Line(xRo + 2600, yG, xCr + 2650, yG);
  Line(xRo + 2600, yT, xCr + 3050, yT);
  Line(xCr + 3050, yM, xCr + 3050, yT);
  Line(xCr + 2650, yM, xCr + 2650, yG);
  Line(xCr + 3060, yM, xCr + 3060, yM - 100);
  Line(xCr + 3060, yT, xCr + 3060, yT + 100);
  Line(xCr + 2660, yG, xCr + 2660, yG + 100);
  Line(xCr + 2660, yM, xCr + 2660, yM - 100);
}

void Figure::Embankment() {
  // The slope rises H0·s from the toe to the crest and runs m·H0·s across, so it reads 1:m, as
  // SlopeLabel prints it.
  Line(f_.xRt, f_.yT, f_.xToe, f_.yT);
  Line(f_.xToe, f_.yT, f_.xCr, f_.yE);
  Line(f_.xToe + 100, f_.yT, f_.xCr + 2000, f_.yT);
}

void Figure::CrowdLoad(double qmValue) {
  const double xCr = f_.xCr, yE = f_.yE;
  // Six arrows, 250 twips apart from xCr to xCr + 1250, each with a 50-twip head stroke at the
  // surface. The closing edge at 1500 and the top bar frame them.
  for (int i = 0; i <= 5; ++i) {
    const double x = xCr + 250.0 * i;
    Line(x, yE - 200, x, yE);
    Line(x, yE, x + 50, yE - 50);
  }
  Line(xCr + 1500, yE - 200, xCr + 1500, yE);
  Line(xCr, yE - 200, xCr + 1500, yE - 200);
  const std::string value = FormatPattern(qmValue, "####0.0");
  // The value is skipped, label and all, when the pattern gives an empty text.
  if (!value.empty()) PrintCentredTwips(ctx_, xCr + 250, xCr + 1500, yE - 400, "qm = " + value + " kN/㎡");
}

void Figure::SlopeLabel() {
  const std::string value = FormatPattern(d_.m, "##0.00");
  if (!value.empty()) PrintAtTwip(ctx_, f_.xCr, f_.yT - 150, "1:" + value);
}

void Figure::HatchedBand() {
  // The band goes below the surface, 0.3·H0 deep at scale and 1500 twips wide. The pen is off so
  // the band has no outline. The hatch brush is left set afterwards.
  const double xCr = f_.xCr, yE = f_.yE, depth = 0.3 * d_.H0 * f_.s;
  doc_.SetPenStyle(PenStyle::None);
  doc_.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc_.Polygon(std::vector<PointTw>{{xCr, yE}, {xCr + 1500, yE}, {xCr + 1500, yE + depth}, {xCr, yE + depth}});
  doc_.SetPenStyle(PenStyle::Solid);
}

void Figure::TopRowLines() {
  const double yT = f_.yT;
  for (double x : {f_.xLt, f_.xLi, f_.xRi, f_.xRt, f_.xToe}) Line(x, yT - 100, x, yT - 600);
  Line(f_.xLt, yT - 600, f_.xToe, yT - 600);
}

void Figure::WaterSymbol(double y, double r) {
  const double x0 = f_.x0, s = f_.s, b = d_.B;
  // r is a distance in metres from x0, and k is a fraction of B. The symbol spans 0.1B to 0.4B
  // past r and scales with 0.1·HH, so it grows with the section.
  auto X = [&](double k) { return x0 + (r + k * b) * s; };
  const double d = 0.1 * d_.HH * s;
  Line(X(0.1), y, X(0.4), y);
  Line(X(0.15), y + d, X(0.35), y + d);
  Line(X(0.2), y + 2 * d, X(0.3), y + 2 * d);
  Line(X(0.2), y - d, X(0.25), y);
  Line(X(0.2), y - d, X(0.3), y - d);
  Line(X(0.25), y, X(0.3), y - d);
}

void Figure::WaterLevels() {
  // yF is F·s below the top yT: y0 - (T3 + HH - F)·s equals yT + F·s. With r = T2, this symbol
  // starts at the inner face of the left wall.
  WaterSymbol(f_.yF, d_.T2);
  WaterSymbol(f_.yG, 2 * d_.T2 + d_.B);
  // With r = 2·T2 + B, the ground-water symbol starts at the outer right face. This line starts
  // 0.1B past the symbol's right end, then runs to the ground-water column and down to the foot.
  Line(f_.x0 + (2 * d_.T2 + 1.5 * d_.B) * f_.s, f_.yG, f_.xCr + 1700, f_.yG);
  Line(f_.xCr + 1700, f_.yG, f_.xCr + 1700, f_.y0);
}

void Figure::TopRowStrokesAndLabels() {
  const double yT = f_.yT, y = yT - 610;
  // Short 100-twip strokes on the top dimension line, each pointing into its span.
  Line(f_.xLt - 100, y, f_.xLt, y);
  Line(f_.xLi + 100, y, f_.xLi, y);
  Line(f_.xRi - 100, y, f_.xRi, y);
  Line(f_.xRt + 100, y, f_.xRt, y);
  Line(f_.xToe - 100, y, f_.xToe, y);
  CentredLabel(f_.xLt, f_.xLi, yT - 600, "T1", d_.T1);
  CentredLabel(f_.xRi, f_.xRt, yT - 600, "T1", d_.T1);
  CentredLabel(f_.x0, f_.xRo, yT - 800, "B", d_.B);
  CentredLabel(f_.xRt, f_.xToe, yT - 800, "X1", d_.X1);
  CentredLabel(f_.x0, f_.xRo, f_.y0 + 550, "Bl", d_.B + d_.T2);
}

void Figure::VerticalLabels() {
  const double xCr = f_.xCr, s = f_.s;
  const double h = d_.HH + d_.T3 / 2;
  // The labels are turned to read upward and the angle is reset to 0, so later text prints level.
  doc_.SetTextAngle(900);
  VerticalLabel(xCr + 1800, f_.y0 + 600, "T3", d_.T3);
  VerticalCentred(xCr + 1800, f_.yS, d_.HH * s, "HH", d_.HH);
  VerticalLabel(xCr + 1800, f_.yT - 100, "H0", d_.H0);
  VerticalLabel(xCr + 1500, f_.y0 - 50, "HH1", d_.HH1);
  VerticalCentred(xCr + 2850, f_.yM, h * s, "H", h);
  // The H1 value is clamped at 0, so a water level below the slab mid-plane shows H1=0.
  VerticalLabel(xCr + 2450, f_.yM - 50, "H1", MaxOf(d_.HH1 - d_.T3 / 2, 0));
  doc_.SetTextAngle(0);
}

void Figure::HaunchAndFootingLabels() {
  if (haunch_) {
    // The label abscissae add plain metres to twips: the labels keep a near
    // fixed distance from the left foot whatever the scale.
    doc_.SetTextAngle(900);
    VerticalLabel(f_.x0 + 900 + (d_.T2 + d_.T4 + d_.B / 3), f_.yS - 50, "T4", d_.T4);
    doc_.SetTextAngle(0);
    PrintAtTwip(ctx_, f_.x0 + 300 + d_.T2, f_.yS - d_.HH * f_.s / 2 - 150, "T4");
  }
  // Only the right side carries the value. The left side repeats the bare symbol.
  if (footing_) {
    Label(f_.xRo + f_.tbs + 100, f_.y0 + 150, "Tb", d_.Tb);
    PrintAtTwip(ctx_, f_.x0 - f_.tbs - 200, f_.y0 + 150, "Tb");
  }
}

}  // namespace

std::optional<std::string> DimensionLabel(std::string_view symbol, double metres) {
  // An empty result from MillimetreText makes the whole label empty; the symbol is not printed
  // alone.
  const auto value = MillimetreText(metres);
  if (!value) return std::nullopt;
  return std::string(symbol) + "=" + *value;
}

std::optional<StandardCrossSectionFrame> MakeStandardCrossSectionFrame(const DesignCase& c, double xCm, double yCm,
                                                              double offsetXmm, double offsetYmm) {
  // A frame that cannot be scaled gives nullopt, and DrawStandardSection then draws nothing.
  const auto origin = MakeFigureFrame(c, kStandardCrossSectionExtentTwips, xCm, yCm, offsetXmm, offsetYmm);
  if (!origin) return std::nullopt;
  const Dims d = ReadDims(c);
  StandardCrossSectionFrame f;
  f.s = origin->s;
  f.x0 = origin->x0;
  f.y0 = origin->y0;
  // For example, with s = 1000, x0 = 0, T2 = 0.3, B = 2.0, T1 = 0.25, X1 = 1.0, m = 1.5 and H0 =
  // 2.0, the code gives xLi 300, xRi 2300, xRo 2600, xLt 50, xRt 2550, xToe 3550 and xCr 6550.
  const double s = f.s, x0 = f.x0, y0 = f.y0;
  f.tbs = d.Tb * s;
  f.t4s = d.T4 * s;
  f.xLi = x0 + d.T2 * s;
  f.xRi = x0 + (d.T2 + d.B) * s;
  f.xRo = x0 + (2 * d.T2 + d.B) * s;
  f.xLt = x0 + (d.T2 - d.T1) * s;
  f.xRt = x0 + (d.T2 + d.B + d.T1) * s;
  f.xToe = x0 + (d.T2 + d.B + d.T1 + d.X1) * s;
  f.xCr = x0 + (d.T2 + d.B + d.T1 + d.X1 + d.m * d.H0) * s;
  f.xAL = x0 + (d.T2 / 2) * s;
  f.xAR = x0 + (d.T2 + d.B + d.T2 / 2) * s;
  // y grows downward, so every level above the foot subtracts from y0.
  f.yS = y0 - d.T3 * s;
  f.yM = y0 - (d.T3 / 2) * s;
  f.yT = y0 - (d.T3 + d.HH) * s;
  f.yE = y0 - (d.T3 + d.HH + d.H0) * s;
  f.yG = y0 - d.HH1 * s;
  f.yF = y0 - (d.T3 + d.HH - d.F) * s;
  return f;
}

// The polygon has 11 points, 13 with either the haunch or the footing, and 15 with both.
std::vector<PointTw> StandardCrossSectionOutline(const StandardCrossSectionFrame& f, bool haunch, bool footing) {
  const PointTw c1{f.xRo, f.y0}, c2{f.xRo, f.yS}, c3{f.xRt, f.yT}, c4{f.xRi, f.yT};
  const PointTw c5{f.xRi, f.yS}, c6{f.xLi, f.yS}, c7{f.xLi, f.yT}, c8{f.xLt, f.yT};
  const PointTw c9{f.x0, f.yS}, c10{f.x0, f.y0};
  const double tbs = f.tbs, t4s = f.t4s;
  std::vector<PointTw> p;
  if (footing) {
    // The footing starts the outline tbs beyond the outer right face, so the projection is part of
    // the same polygon.
    p = {{c1.x + tbs, c1.y}, {c2.x + tbs, c2.y}, c2};
  } else {
    p = {c1, c2};
  }
  p.insert(p.end(), {c3, c4});
  if (haunch) {
    // The two inner corners at yS are replaced by chamfers t4s long along each face.
    p.insert(p.end(), {{f.xRi, f.yS - t4s}, {f.xRi - t4s, f.yS}, {f.xLi + t4s, f.yS}, {f.xLi, f.yS - t4s}});
  } else {
    p.insert(p.end(), {c5, c6});
  }
  p.insert(p.end(), {c7, c8, c9});
  if (footing) {
    p.insert(p.end(), {{c9.x - tbs, c9.y}, {c10.x - tbs, c10.y}});
  } else {
    p.push_back(c10);
  }
  // The first point is repeated so the outline closes even when drawn as a polyline.
  p.push_back(p.front());
  return p;
}

void DrawStandardSection(const LayoutContext& ctx, const DesignCase& c, const CalcOptions& options,
                         const SettingsValues& settings, double xCm, double yCm) {
  const auto frame = MakeStandardCrossSectionFrame(c, xCm, yCm, ctx.printOffsetX, ctx.printOffsetY);
  if (!frame) return;
  const Dims d = ReadDims(c);
  const double q = VehicleLoadOf(c.DesignInputs[TClass], settings);
  const double qmValue = c.Value(qm);
  PageDocument& doc = ctx.doc;
  // Every label in the figure uses this size.
  doc.SetFontSize(8);

  Figure fig(ctx, d, *frame, options.chk4, options.chk5);
  const StandardCrossSectionFrame& f = *frame;

  // Transparent brush, so the outline does not cover what is already on the page.
  doc.SetBrushStyle(BrushStyle::Transparent);
  doc.Polygon(StandardCrossSectionOutline(f, options.chk4, options.chk5));
  if (options.chk4) fig.HaunchMarkLines();
  fig.CentreLine();
  fig.BottomRows();
  doc.DrawLine(f.xLt - 300, f.yT, f.xLt, f.yT);
  fig.RightColumnLines();
  fig.Embankment();
  if (qmValue != 0) fig.CrowdLoad(qmValue);
  fig.SlopeLabel();
  fig.HatchedBand();
  doc.DrawLine(f.xCr, f.yE, f.xCr + 2000, f.yE);
  fig.TopRowLines();
  fig.WaterLevels();
  fig.TopRowStrokesAndLabels();
  // The vehicle load label sits 600 twips above the surface, clear of the crowd label at 400.
  if (q != 0) {
    const std::string value = FormatPattern(q, "##0.0");
    if (!value.empty()) PrintCentredTwips(ctx, f.xCr, f.xCr + 1250, f.yE - 600, "q = " + value + " kN/㎡");
  }
  fig.VerticalLabels();
  fig.HaunchAndFootingLabels();
}

}  // namespace kelmu
