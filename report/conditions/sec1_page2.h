// §1 page 2: the channel shape, the outer shape with the water levels, and
// the dimensioned standard cross-section.
#pragma once

#include "report/driver.h"

namespace kelmu {

// Writes the page on the current page of the open document, and stores the
// embankment surcharge qW in the results (later pages of the run print it);
// a qW that cannot be computed leaves the stored value as it was.
void PrintSec1Page2(ReportContext& ctx);

// Where the figure stands on the page, centimetres before the print offsets.
inline constexpr double kStandardCrossSectionXCm = 4.0;
inline constexpr double kStandardCrossSectionYCm = 23.5;

}  // namespace kelmu
