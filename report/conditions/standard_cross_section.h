// The dimensioned standard cross-section of §1 page 2: the channel to scale
// with haunches and footing, the embankment with its loads, the water levels,
// the frame's centre line and every dimension in whole millimetres.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/case.h"
#include "design/options.h"
#include "report/conditions/figure_frame.h"
#include "report/layout.h"
#include "report/page_document.h"

namespace kelmu {

// The larger of the figure's width and height is drawn this long (twips).
inline constexpr double kStandardCrossSectionExtentTwips = 2835.0;

// Scale, origin and the named positions of the figure, in twips, y downward.
// (x0, y0) is the lower outer corner of the left wall's foot.
struct StandardCrossSectionFrame {
  double s = 0;             // twips per metre
  double x0 = 0, y0 = 0;
  double tbs = 0, t4s = 0;  // footing projection and haunch size as drawn
  double xLi = 0, xRi = 0, xRo = 0, xLt = 0, xRt = 0, xToe = 0, xCr = 0, xAL = 0, xAR = 0;
  double yS = 0, yM = 0, yT = 0, yE = 0, yG = 0, yF = 0;
};

// The frame for the origin (xCm, yCm) in centimetres and the print offsets
// in millimetres; nullopt when the figure has no positive, finite extent to
// scale (nothing sensible can be drawn then).
std::optional<StandardCrossSectionFrame> MakeStandardCrossSectionFrame(const DesignCase& c, double xCm, double yCm,
                                                              double offsetXmm, double offsetYmm);

// The closed outline of the structure (first point repeated at the end).
std::vector<PointTw> StandardCrossSectionOutline(const StandardCrossSectionFrame& f, bool haunch, bool footing);

// "B=" and the length in whole millimetres ("B=1250"); nullopt when the
// length cannot be shown as a number.
std::optional<std::string> DimensionLabel(std::string_view symbol, double metres);

// Draws the figure with its origin at (xCm, yCm) centimetres; adds the print
// offsets of the context. Reads the haunch and footing boxes (chk4, chk5) of
// the options. Leaves 8 pt, the hatch brush, a solid pen and angle 0.
void DrawStandardSection(const LayoutContext& ctx, const DesignCase& c, const CalcOptions& options,
                         const SettingsValues& settings, double xCm, double yCm);

}  // namespace kelmu
