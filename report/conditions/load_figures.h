// The two load figures of §2: the embankment load qW and the surface load
// (vehicle qQ or crowd qM) on the embankment crest. Both show the right-hand
// part of the channel with the embankment to scale and dimensions in whole
// millimetres; they differ in scale, in the distance they dimension (X2 or
// X3) and in the load they tag.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/case.h"
#include "report/conditions/figure_frame.h"
#include "report/layout.h"

namespace kelmu {

// The larger of the figure's width and height is drawn this long (twips).
inline constexpr double kEmbankmentLoadExtentTwips = 2268.0;
inline constexpr double kSurfaceLoadExtentTwips = 1701.0;

enum class SurfaceLoadKind {
  Vehicle,  // item b: "q = ..." on the crest, tag "qQ"
  Crowd,    // item c: "qm = ..." on the crest, tag "qM"
};

// Item a: the embankment and the load qW on the wall-top level, with X1,
// m·H0, H, H0 and X2. Leaves 8 pt, the hatch brush, a solid pen and angle 0.
void DrawEmbankmentLoad(const LayoutContext& ctx, const DesignCase& c, double xCm, double yCm);

// Items b and c: the same section with X3 in place of X2 and the surface
// load on the crest; the load's value and its arrows on the crest are drawn
// only when that load is not 0 (the vehicle table's load of the class for
// Vehicle, the crowd input qm for Crowd). Leaves the control as
// DrawEmbankmentLoad does.
void DrawSurfaceLoad(const LayoutContext& ctx, const DesignCase& c, const SettingsValues& settings, double xCm,
                     double yCm, SurfaceLoadKind kind);

}  // namespace kelmu
