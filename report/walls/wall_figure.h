// The load figure of §6 load case I (channel empty): the right side wall on
// the slab with their centre lines, the surcharge Q beside the wall top, the
// pressure on the wall's outer face as arrows under an outline that kinks at
// the ground-water mark, and the heights H and H1 in whole millimetres.
#pragma once

#include "design/case.h"
#include "report/layout.h"

namespace kelmu {

// The larger of the section's outer width and height is drawn this long (twips).
inline constexpr double kWallLoadExtentTwips = 1701.0;

// Draws with its origin (the left end of the slab underside) at (xCm, yCm)
// plus the print offsets; q is the surcharge in kN/m2. Leaves 8 pt, angle 0,
// a solid pen and the black hatch brush, also when the section has no size
// to draw.
void DrawWallLoadCaseI(const LayoutContext& ctx, const DesignCase& c, double q, double xCm, double yCm);

}  // namespace kelmu
