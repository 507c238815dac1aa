// Scale and origin of the channel figures of §1 and §2: the larger of the
// width (2·T2 + B + X1 + m·H0) and the height (H0 + HH + T3) is drawn a fixed
// length, from an origin given in centimetres before the print offsets. The
// §6 load figure scales by the section alone.
#pragma once

#include <optional>
#include <string>

#include "design/case.h"

namespace kelmu {

// A point (u, v) in metres, u from the outer face of the left wall, v up from
// the underside of the slab, stands at (X(u), Y(v)) twips on the page.
struct FigureFrame {
  double s = 0;  // twips per metre
  double x0 = 0, y0 = 0;
  double X(double u) const { return x0 + u * s; }
  double Y(double v) const { return y0 - v * s; }
};

// The frame for the origin (xCm, yCm) and the print offsets (millimetres),
// with the larger extent drawn extentTwips long; nullopt when the section has
// no positive, finite size to scale.
std::optional<FigureFrame> MakeFigureFrame(const DesignCase& c, double extentTwips, double xCm,
                                           double yCm, double offsetXmm, double offsetYmm);

// The same for the channel section alone: the larger of its outer width
// (2·T2 + B) and its height (HH + T3) is drawn extentTwips long.
std::optional<FigureFrame> MakeCrossSectionFigureFrame(const DesignCase& c, double extentTwips, double xCm,
                                                  double yCm, double offsetXmm, double offsetYmm);

// A length in metres as whole millimetres ("######0"); nullopt when it
// cannot be shown as a number.
std::optional<std::string> MillimetreText(double metres);

}  // namespace kelmu
