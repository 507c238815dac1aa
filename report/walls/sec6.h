// §6, the section forces: the side wall of case I. Page 1 holds the heading,
// the load figure and point a (two thirds of H below the wall top); page 2
// points b (the wall foot) and c (the extra check depth). Every result is
// the engine's, and every number in a substitution is a value the engine
// computed it from.
#pragma once

#include "report/driver.h"

namespace kelmu {

void PrintSec6Page1(ReportContext& ctx);
void PrintSec6Page2(ReportContext& ctx);
// Item 2, the full channel's wall in case II or III at a, b and c: with the
// water up to the wall top, or, with an inner water level F (the report
// takes this page when F is not 0), in the water depth h' = h - F. Point a's
// depths are worked from the H the page shows; the results are the engine's.
void PrintSec6Page3(ReportContext& ctx);
void PrintSec6Page3WithF(ReportContext& ctx);

}  // namespace kelmu
