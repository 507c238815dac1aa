// The printed names of the section forces: M or S, s (side wall) or t
// (bottom slab), 0 (case I) or 1 (full channel), "-" and the point's number
// on its page. Wall points are numbered 1 (two thirds of H), 2 (the foot) and
// 3 (the extra depth); slab points 3, 4, 5 (end, quarter, centre), or 4, 5, 6
// when the wall has an extra check point.
#pragma once

#include <string>

#include "design/case.h"

namespace kelmu {

// "Ss0-2" for the shear at WallEmptyBase, "Mt1-4" for the moment at
// SlabFullEnd with an extra depth, and so on; "" for a point that is not one.
std::string ForceName(CheckPoint point, bool moment, bool extraDepth);

}  // namespace kelmu
