#include "report/slab/slab_figure.h"

#include <string>
#include <vector>

#include "report/conditions/figure_frame.h"

namespace kelmu {

namespace {

// Origin of the figure before the print offsets, centimetres.
constexpr double kOriginXCm = 4.0;
constexpr double kOriginYCm = 8.0;

// Fixed lengths, twips: the gap left between the section and an extension
// line, and the length of an arrow mark.
constexpr double kGap = 100.0;
constexpr double kMark = 100.0;

void LeaveFigureState(PageDocument& doc) {
  doc.SetFontSize(8);
  doc.SetTextAngle(0);
  doc.SetPenStyle(PenStyle::Solid);
  doc.SetBrushStyle(BrushStyle::Transparent);
}

void DrawFigure(const LayoutContext& ctx, const DesignCase& c, const FigureFrame& f) {
  PageDocument& doc = ctx.doc;
  const double b = c.Value(B), hh = c.Value(HH), t1 = c.Value(T1), t2 = c.Value(T2), t3 = c.Value(T3);
  auto X = [&](double u) { return f.X(u); };
  const double y0 = f.y0;

  // The walls taper on their outer faces, from T2 at the slab to T1 at the top.
  const double xL = X(0), xLi = X(t2), xRi = X(t2 + b), xR = X(2 * t2 + b);
  const double xLt = X(t2 - t1), xRt = X(t2 + b + t1);
  const double xLa = X(t2 / 2), xRa = X(t2 + b + t2 / 2);
  const double yTop = f.Y(t3 + hh), ySlab = f.Y(t3), yAxis = f.Y(t3 / 2);

  // The previous figure's pen is no guide here.
  doc.SetBrushStyle(BrushStyle::Transparent);
  doc.SetPenStyle(PenStyle::Solid);
  doc.Polygon(std::vector<PointTw>{{xR, y0}, {xR, ySlab}, {xRt, yTop}, {xRi, yTop}, {xRi, ySlab},
                                   {xLi, ySlab}, {xLi, yTop}, {xLt, yTop}, {xL, ySlab}, {xL, y0},
                                   {xR, y0}});

  doc.SetPenStyle(PenStyle::DashDot);
  doc.Polyline(std::vector<PointTw>{{xRa, yTop}, {xRa, yAxis}, {xLa, yAxis}, {xLa, yTop}});
  doc.SetPenStyle(PenStyle::Solid);

  auto line = [&](double x1, double y1, double x2, double y2) { doc.DrawLine(x1, y1, x2, y2); };

  // Wall thicknesses at the foot, below the slab.
  const double yDim = y0 + 500, yArrow = y0 + 490;
  for (double x : {xL, xLi, xRi, xR}) line(x, y0 + kGap, x, yDim);
  line(xL, yDim, xLi, yDim);
  line(xRi, yDim, xR, yDim);
  line(xL - kMark, yArrow, xL, yArrow);
  line(xR, yArrow, xR + kMark, yArrow);
  line(xLi, yArrow, xLi + kMark, yArrow);
  line(xRi, yArrow, xRi - kMark, yArrow);

  // Span between the wall axes.
  const double ySpan = y0 + 250, ySpanArrow = y0 + 240;
  line(xLa, y0 + kGap, xLa, ySpan);
  line(xRa, y0 + kGap, xRa, ySpan);
  line(xLa, ySpan, xRa, ySpan);
  line(xLa, ySpanArrow, xLa + kMark, ySpanArrow);
  line(xRa, ySpanArrow, xRa - kMark, ySpanArrow);

  // Wall thicknesses at the top, above the walls.
  const double yUp = yTop - 300, yUpArrow = yTop - 310;
  line(xLt, yTop, xLt, yUp);
  line(xLi, yTop, xLi, yUp);
  line(xLt, yUp, xLi, yUp);
  line(xRi, yTop, xRi, yUp);
  line(xRt, yTop, xRt, yUp);
  line(xRi, yUp, xRt, yUp);
  line(xLt, yUpArrow, xLt - kMark, yUpArrow);
  line(xLi, yUpArrow, xLi + kMark, yUpArrow);
  line(xRt, yUpArrow, xRt + kMark, yUpArrow);
  line(xRi, yUpArrow, xRi - kMark, yUpArrow);

  // Height from the slab axis to the wall top, right of the section.
  const double xH = xRt + 600;
  line(xR + kGap, yAxis, xH, yAxis);
  line(xRt + kGap, yTop, xH, yTop);
  line(xH, yAxis, xH, yTop);

  if (const auto v = MillimetreText(DimBl(c))) PrintCentredTwips(ctx, xL, xR, y0 + 50, "Bl = " + *v);
  if (const auto v = MillimetreText(t2)) {
    // The thickness reads outside the wall, beyond its arrow mark.
    const double n = doc.TextWidth(*v);
    const std::string text = "T2=" + *v;
    PrintCentredTwips(ctx, xL, xL - kMark - n, y0 + 300, text);
    PrintCentredTwips(ctx, xR, xR + kMark + n, y0 + 300, text);
  }
  if (const auto v = MillimetreText(t1)) {
    const std::string text = "T1=" + *v;
    PrintCentredTwips(ctx, xLt, xLi, yTop - 480, text);
    PrintCentredTwips(ctx, xRi, xRt, yTop - 480, text);
  }
  if (const auto v = MillimetreText(DimH(c))) {
    // Reads upward, centred on the drawn wall height above the slab.
    const std::string text = "H=" + *v;
    doc.SetTextAngle(900);
    const double w = doc.TextWidth(text);
    PrintAtTwip(ctx, xRt + 430, ySlab - (hh * f.s - w) / 2, text);
    doc.SetTextAngle(0);
  }
}

}  // namespace

void DrawSlabSection(const LayoutContext& ctx, const DesignCase& c) {
  ctx.doc.SetFontSize(8);
  if (const auto frame = MakeCrossSectionFigureFrame(c, kSlabCrossSectionExtentTwips, kOriginXCm, kOriginYCm,
                                                ctx.printOffsetX, ctx.printOffsetY))
    DrawFigure(ctx, c, *frame);
  LeaveFigureState(ctx.doc);
}

}  // namespace kelmu
