// The small cross-section on the case I bottom-slab page of §6: the bare
// channel (both side walls on the slab) with the member axes as one dash-dot
// line, the span Bl between the wall axes, the wall thicknesses T2 at the
// foot and T1 at the top, and the height H, all in whole millimetres.
// Nothing of loads, water, haunch or footing is drawn.
#pragma once

#include "design/case.h"
#include "report/layout.h"

namespace kelmu {

// The larger of the section's outer width and height is drawn this long (twips).
inline constexpr double kSlabCrossSectionExtentTwips = 1134.0;

// Draws with the outer bottom-left corner of the slab at (4 cm, 8 cm) plus the
// print offsets, in the font the page set. Leaves 8 pt, angle 0, a solid pen
// and a transparent brush, also when the section has no size to draw.
void DrawSlabSection(const LayoutContext& ctx, const DesignCase& c);

}  // namespace kelmu
