// §6 items 3 and 4: the bottom slab of case I (page 4, with the section
// figure) and of the full channel (page 5). The slab load Wr as a fraction
// in symbols and in numbers, then the shear and moment at the slab end, the
// quarter and the centre of the span; every number is the engine's.
#pragma once

#include "report/driver.h"

namespace kelmu {

void PrintSec6Page4(ReportContext& ctx);
void PrintSec6Page5(ReportContext& ctx);

}  // namespace kelmu
