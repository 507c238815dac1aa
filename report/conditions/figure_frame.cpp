/*
 * Builds page frames for the channel figures. Each maker measures the design's larger extent in
 * metres and converts the origin, given in centimetres plus millimetre offsets, into twips.
 * FrameOf then divides the target length by the extent to get twips per metre, rejecting any
 * non-positive or non-finite result.
 */
#include "report/conditions/figure_frame.h"

#include <cmath>

#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {

namespace {
constexpr double kTwipsPerCm = 567.0;

std::optional<FigureFrame> FrameOf(double extent, double extentTwips, double x0, double y0) {
  // !(extent > 0) also rejects NaN. Example: an extent of 4 m drawn 2268 twips long gives s = 567
  // twips per metre.
  if (!std::isfinite(extent) || !(extent > 0)) return std::nullopt;
  FigureFrame f{extentTwips / extent, x0, y0};
  if (!std::isfinite(f.s) || !std::isfinite(f.x0) || !std::isfinite(f.y0)) return std::nullopt;
  return f;
}
}  // namespace

std::optional<FigureFrame> MakeFigureFrame(const DesignCase& c, double extentTwips, double xCm,
                                           double yCm, double offsetXmm, double offsetYmm) {
  const double width = 2 * c.Value(T2) + c.Value(B) + c.Value(X1) + c.Value(m) * c.Value(H0);
  const double height = c.Value(H0) + c.Value(HH) + c.Value(T3);
  // Offsets are millimetres, so /10 turns them into centimetres: xCm 4 with a 5 mm offset gives
  // 4.5 cm, or 2551.5 twips.
  return FrameOf(MaxOf(width, height), extentTwips, (xCm + offsetXmm / 10) * kTwipsPerCm,
                 (yCm + offsetYmm / 10) * kTwipsPerCm);
}

std::optional<FigureFrame> MakeCrossSectionFigureFrame(const DesignCase& c, double extentTwips, double xCm,
                                                  double yCm, double offsetXmm, double offsetYmm) {
  return FrameOf(MaxOf(2 * c.Value(T2) + c.Value(B), DimHPrime(c)), extentTwips,
                 (xCm + offsetXmm * 0.1) * kTwipsPerCm, (yCm + offsetYmm * 0.1) * kTwipsPerCm);
}

std::optional<std::string> MillimetreText(double metres) {
  std::string text = FormatPattern(metres * 1000, "######0");
  // FormatPattern yields an empty text for a value it cannot show, which becomes nullopt.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace kelmu
