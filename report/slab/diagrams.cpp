#include "report/slab/diagrams.h"

#include <array>
#include <cmath>
#include <string>

#include "design/earth.h"
#include "design/engine.h"
#include "design/numtext.h"
#include "design/rounding.h"
#include "report/layout.h"
#include "report/slab/force_names.h"

namespace kelmu {

namespace {

constexpr const char* kFontName = "ＭＳ 明朝";

struct Pt {
  double x = 0, y = 0;
};

// A curve drawn segment by segment, each from the new point back to the one
// before.
class Chain {
 public:
  Chain(const LayoutContext& ctx, Pt start) : ctx_(ctx), last_(start) {}
  void To(Pt p) {
    DrawLineMm(ctx_, p.x, p.y, last_.x, last_.y);
    last_ = p;
  }

 private:
  const LayoutContext& ctx_;
  Pt last_;
};

// An arrow mark where an ordinate meets a wall axis, opening to the right
// (e = 1) or the left (e = -1), or on the slab axis opening downward
// (d = 0.5) or upward (d = -0.5).
void WallMark(const LayoutContext& ctx, double axis, double v, double e) {
  DrawLineMm(ctx, axis + 0.5 * e, v - 0.25, axis, v);
  DrawLineMm(ctx, axis, v, axis + 0.5 * e, v + 0.25);
}
void SlabMark(const LayoutContext& ctx, double x, double y0, double d) {
  DrawLineMm(ctx, x - 0.25, y0 + d, x, y0);
  DrawLineMm(ctx, x, y0, x + 0.25, y0 + d);
}

std::string ShearText(double v) { return FormatPattern(v, "####0.000"); }
std::string MomentText(double v) { return FormatPattern(v, "####0.00000"); }

// The largest absolute value at the points, the first on a tie.
double MaxAbs(const std::array<double, 13>& values, const int (&points)[6]) {
  double m = values[points[0]];
  for (int p : points)
    if (std::abs(values[p]) > std::abs(m)) m = values[p];
  return std::abs(m);
}

std::optional<double> ScaleFor(double maximum) {
  if (!(maximum > 0) || !std::isfinite(maximum)) return std::nullopt;
  const double scale = 20 / maximum;
  if (!std::isfinite(scale)) return std::nullopt;
  return scale;
}

enum class WallCurve { Empty, Full, PartialWater };

// The walls' curves: shear on the left wall axis, moment on the right, nine
// samples down from the wall top (or the inner water surface) to the slab
// axis, on the unrounded heights and without the frost-heave load.
void DrawWallCurves(ReportContext& ctx, const DiagramFrame& f, WallCurve kind) {
  const LayoutContext layout = ctx.Layout();
  const DesignCase& c = ctx.Case;
  const EngineResults& r = ctx.Results;
  const double H = DimH(c), F = c.F;
  const double xL = f.x0 - f.HalfWidth(), xR = f.x0 + f.HalfWidth(), yT = f.y0 - f.height;
  auto level = [&](double y) { return yT + f.height * y / H; };
  const bool full = kind != WallCurve::Empty;
  const bool partial = kind == WallCurve::PartialWater;

  WallEmptyLoad empty{H, DimH1(c), r.WallQ, c.Value(GammaT), r.Kappa, r.WaterFactor, c.P};
  WallFullLoad water{H, partial ? F : 0, c.Value(GammaW), c.Value(GammaT), !ctx.Options.CaseII, r.Kc, r.CosDelta1};

  std::array<double, 10> M{}, S{}, v{};
  std::array<Pt, 10> shearAt{}, momentAt{};
  const double top = partial ? level(F) : yT;
  Chain shearCurve(layout, {xL, top}), momentCurve(layout, {xR, top});
  for (int j = 1; j <= 9; ++j) {
    double y = H * j / 9;
    if (partial) y = F + (H - F) * j / 9;
    const SectionForces forces = full ? WallFullForces(water, y) : WallEmptyForces(empty, y, false);
    M[j] = RoundValue(forces.Moment, 45);
    S[j] = RoundValue(forces.Shear, 43);
    v[j] = level(y);
    // Case I outward, the full channel inward.
    if (f.shearScale) {
      shearAt[j] = {full ? xL + *f.shearScale * S[j] : xL - *f.shearScale * S[j], v[j]};
      DrawLineMm(layout, xL, v[j], shearAt[j].x, v[j]);
      shearCurve.To(shearAt[j]);
    }
    if (f.momentScale) {
      momentAt[j] = {full ? xR - *f.momentScale * M[j] : xR + *f.momentScale * M[j], v[j]};
      DrawLineMm(layout, xR, v[j], momentAt[j].x, v[j]);
      momentCurve.To(momentAt[j]);
    }
  }
  // No mark at the wall base.
  if (f.shearScale)
    for (int j = 1; j <= 8; ++j) {
      if (kind == WallCurve::Empty) WallMark(layout, xL, v[j], -1);
      if (kind == WallCurve::Full) WallMark(layout, xL, v[j], 1);
      if (partial && S[j] != 0) WallMark(layout, xL, v[j], S[j] > 0 ? 1 : -1);
    }
  if (f.momentScale)
    for (int j = 1; j <= 8; ++j) {
      if (kind == WallCurve::Empty) WallMark(layout, xR, v[j], 1);
      if (kind == WallCurve::Full) WallMark(layout, xR, v[j], -1);
      if (partial && M[j] != 0) WallMark(layout, xR, v[j], M[j] > 0 ? -1 : 1);
    }

  ctx.doc.SetFontSize(9);
  const bool extra = r.Depth[WallEmptyArbitrary] != 0;
  const CheckPoint base = full ? WallFullBase : WallEmptyBase;
  const CheckPoint twoThirds = full ? WallFullTwoThirds : WallEmptyTwoThirds;
  const CheckPoint extraPoint = full ? WallFullArbitrary : WallEmptyArbitrary;
  auto label = [&](double x, double y, CheckPoint p, bool moment) {
    const std::string value = moment ? MomentText(r.BendingMoments[p]) : ShearText(r.ShearForces[p]);
    PrintAtMm(layout, x, y, ForceName(p, moment, extra) + " = " + value);
  };
  label(xL - 46, f.Y + 115, base, false);
  label(xR + 26.5, f.Y + 115, base, true);
  label(xL - 51, f.Y + 109, twoThirds, false);
  label(xR + 31.5, f.Y + 109, twoThirds, true);
  if (extra) {
    const double ya = level(r.Depth[extraPoint]);
    label(xL - 56, ya, extraPoint, false);
    label(xR + 36.5, ya, extraPoint, true);
  }

  // Leaders: case I to 1 mm outside the curves, the full channel to 1 mm
  // outside the wall axes (and to the axis where a curve is left out).
  const double y23 = f.y0 - f.height / 3;
  const double m9 = !full && f.momentScale ? momentAt[9].x + 1 : xR + 1;
  const double m6 = !full && f.momentScale ? momentAt[6].x + 1 : xR + 1;
  const double s9 = !full && f.shearScale ? shearAt[9].x - 1 : xL - 1;
  const double s6 = !full && f.shearScale ? shearAt[6].x - 1 : xL - 1;
  DrawLineMm(layout, xR + 28, f.Y + 113, xR + 28, f.y0);
  DrawLineMm(layout, xR + 28, f.y0, m9, f.y0);
  DrawLineMm(layout, xR + 33, f.Y + 108, xR + 33, y23);
  DrawLineMm(layout, xR + 33, y23, m6, y23);
  DrawLineMm(layout, xL - 28, f.Y + 113, xL - 28, f.y0);
  DrawLineMm(layout, xL - 28, f.y0, s9, f.y0);
  DrawLineMm(layout, xL - 33, f.Y + 108, xL - 33, y23);
  DrawLineMm(layout, xL - 33, y23, s6, y23);
  ctx.doc.SetFontSize(11);
}

// The slab's curves over half the span, centre to the right wall axis: the
// shear plotted on the left half, the moment on the right.
void DrawSlabCurves(ReportContext& ctx, const DiagramFrame& f, bool full) {
  const LayoutContext layout = ctx.Layout();
  const DesignCase& c = ctx.Case;
  const EngineResults& r = ctx.Results;
  const double bl = DimBl(c), h = DimH(c);
  const double wr = SlabLoad(c.Value(T1), c.Value(T2), h, c.Value(GammaSc), full ? r.Pv2 : r.Pv1, bl);
  const double endMoment = r.BendingMoments[full ? WallFullBase : WallEmptyBase];
  const int sign = full ? 1 : -1;
  const double halfW = f.HalfWidth();
  // Case I draws a positive moment below the axis, the full channel above.
  const double down = full ? -1 : 1;

  std::array<double, 11> M{}, S{};
  for (int i = 1; i <= 10; ++i) {
    const double x = bl / 2 + (bl / 2) * i / 10;
    M[i] = RoundValue(SlabMoment(endMoment, wr, bl, x, sign), 45);
    S[i] = RoundValue(SlabShear(wr, bl, x), 43);
  }
  const double mc = RoundValue(SlabMoment(endMoment, wr, bl, bl / 2, sign), 45);
  std::array<Pt, 11> momentAt{};
  if (f.momentScale) momentAt[0] = {f.x0, f.y0 + down * *f.momentScale * mc};
  Chain shearCurve(layout, {f.x0, f.y0}), momentCurve(layout, momentAt[0]);
  for (int i = 1; i <= 10; ++i) {
    if (f.shearScale) {
      const Pt p{f.x0 - halfW * i / 10, f.y0 + *f.shearScale * S[i]};
      DrawLineMm(layout, p.x, f.y0, p.x, p.y);
      shearCurve.To(p);
    }
    if (f.momentScale) {
      momentAt[i] = {f.x0 + halfW * i / 10, f.y0 + down * *f.momentScale * M[i]};
      DrawLineMm(layout, momentAt[i].x, f.y0, momentAt[i].x, momentAt[i].y);
      momentCurve.To(momentAt[i]);
    }
  }
  // Each mark opens toward its curve point; none at the centre or the wall.
  if (f.shearScale)
    for (int i = 1; i <= 9; ++i) SlabMark(layout, f.x0 - halfW * i / 10, f.y0, !full || S[i] < 0 ? -0.5 : 0.5);
  if (f.momentScale)
    for (int i = 1; i <= 9; ++i) {
      const bool up = full ? M[i] > 0 : M[i] < 0;
      SlabMark(layout, f.x0 + halfW * i / 10, f.y0, up ? -0.5 : 0.5);
    }

  ctx.doc.SetFontSize(9);
  const bool extra = r.Depth[WallEmptyArbitrary] != 0;
  const CheckPoint points[] = {full ? SlabFullEnd : SlabEmptyEnd, full ? SlabFullQuarter : SlabEmptyQuarter,
                               full ? SlabFullCentre : SlabEmptyCentre};
  // Case I without an extra depth sets its shear labels a little further in
  // and higher.
  const bool shifted = !full && !extra;
  for (int row = 0; row < 3; ++row) {
    const CheckPoint p = points[row];
    const double y = f.Y + 131 + 6 * row;
    PrintAtMm(layout, shifted ? f.x0 - halfW - 29 : f.x0 - halfW - 30.5, shifted ? y - 1.5 : y,
              ForceName(p, false, extra) + " = " + ShearText(r.ShearForces[p]));
    PrintAtMm(layout, f.x0 + halfW + 10, y, ForceName(p, true, extra) + " = " + MomentText(r.BendingMoments[p]));
  }

  // Leaders: the moment side first, then the shear side; end, quarter, centre.
  const double reach[] = {halfW, halfW / 2, halfW / 4};
  const int momentPoint[] = {10, 5, 0};
  for (int row = 0; row < 3; ++row) {
    const double y = f.Y + 132.5 + 6 * row;
    const double xi = f.x0 + reach[row];
    DrawLineMm(layout, f.x0 + halfW + 8, y, xi, y);
    const double toX = row == 2 ? f.x0 + 1 : xi;
    const double toY = !full && f.momentScale ? momentAt[momentPoint[row]].y + 1 : f.y0 + 1;
    DrawLineMm(layout, xi, y, toX, toY);
  }
  for (int row = 0; row < 3; ++row) {
    const double y = f.Y + 132.5 + 6 * row;
    const double xi = f.x0 - reach[row];
    DrawLineMm(layout, f.x0 - halfW - 8, y, xi, y);
    DrawLineMm(layout, xi, y, row == 2 ? f.x0 - 1 : xi, f.y0 + 1);
  }
  ctx.doc.SetFontSize(11);
}

void DrawPageFrame(ReportContext& ctx, const DiagramFrame& f) {
  const LayoutContext layout = ctx.Layout();
  PrintCentred(layout, f.X + 75, f.X + 80, f.Y + 160, "せん断力図 (kN)");
  PrintCentred(layout, f.X + 139, f.X + 144, f.Y + 160, "曲げモーメント図 (kN・m)");
  ctx.doc.SetPenWidth(20);
  DrawLineMm(layout, f.x0 - f.HalfWidth(), f.y0, f.x0 + f.HalfWidth(), f.y0);
  DrawLineMm(layout, f.x0 - f.HalfWidth(), f.y0 - f.height, f.x0 - f.HalfWidth(), f.y0);
  DrawLineMm(layout, f.x0 + f.HalfWidth(), f.y0 - f.height, f.x0 + f.HalfWidth(), f.y0);
  // The chain line on the centre line: long and short strokes in turn.
  const double strokes[][2] = {{55, 65}, {66, 68}, {69, 79}, {80, 82}, {83, 93}, {94, 96},
                               {97, 107}, {108, 110}, {111, 121}, {122, 124}, {125, 135}};
  for (const auto& s : strokes) DrawLineMm(layout, f.x0, f.Y + s[0], f.x0, f.Y + s[1]);
  ctx.doc.SetPenWidth(0);
}

void SetFont(ReportContext& ctx) {
  ctx.doc.SetFontSize(11);
  ctx.doc.SetFontName(kFontName);
}

}  // namespace

DiagramFrame MakeDiagramFrame(const ReportContext& ctx, bool full) {
  DiagramFrame f;
  f.X = ctx.PrintOffsetX;
  f.Y = ctx.PrintOffsetY;
  f.x0 = f.X + 105;
  f.y0 = f.Y + 105;
  const double H = DimH(ctx.Case), Bl = DimBl(ctx.Case);
  // The longer of span and wall height is drawn 50 mm long.
  if (Bl >= H) {
    f.width = 50;
    f.height = 50 * H / Bl;
  } else {
    f.width = 50 * Bl / H;
    f.height = 50;
  }
  static const int kEmpty[6] = {1, 2, 3, 7, 8, 9};
  static const int kFull[6] = {4, 5, 6, 10, 11, 12};
  const auto& points = full ? kFull : kEmpty;
  f.momentScale = ScaleFor(MaxAbs(ctx.Results.BendingMoments, points));
  f.shearScale = ScaleFor(MaxAbs(ctx.Results.ShearForces, points));
  return f;
}

void PrintSec6Page6(ReportContext& ctx) {
  SetFont(ctx);
  const DiagramFrame f = MakeDiagramFrame(ctx, false);
  const LayoutContext layout = ctx.Layout();
  PrintAtMm(layout, f.X + 5, f.Y + 30, " 　　　　　５　せん断力 及び 曲げモーメント図");
  PrintAtMm(layout, f.X + 5, f.Y + 36, " 　　　　　　　ａ　ケースⅠ　空虚時");
  PrintAtMm(layout, f.X + 5, f.Y + 42, " 　　　　　　　　　　　　　側壁、底版の各部材の外側に最大曲げモーメントが生ずる場合");
  DrawPageFrame(ctx, f);
  DrawWallCurves(ctx, f, WallCurve::Empty);
  DrawSlabCurves(ctx, f, false);
}

void PrintSec6Page7(ReportContext& ctx) {
  SetFont(ctx);
  const DiagramFrame f = MakeDiagramFrame(ctx, true);
  const LayoutContext layout = ctx.Layout();
  PrintAtMm(layout, f.X + 5, f.Y + 36,
            ctx.Options.CaseII ? " 　　　　　　　ｂ　ケースⅡ　満水時（側壁の埋め戻し土の反力が期待できない場合）"
                               : " 　　　　　　　ｂ　ケースⅢ　満水時（側壁の埋め戻し土の反力が期待できる場合）");
  PrintAtMm(layout, f.X + 5, f.Y + 42, " 　　　　　　　　　　　　　側壁、底版の各部材の内側に最大モーメントが生ずる場合");
  DrawPageFrame(ctx, f);
  const double F = ctx.Case.F, HH = ctx.Case.Value(kelmu::HH);
  DrawWallCurves(ctx, f, F > 0 && F < HH ? WallCurve::PartialWater : WallCurve::Full);
  DrawSlabCurves(ctx, f, true);
}

}  // namespace kelmu
