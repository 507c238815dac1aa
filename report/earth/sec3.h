// §3: wall friction angles and earth-pressure coefficients (page 1), the
// resultants of the bearing and uplift checks (page 2) and of the load cases
// (page 3). Every value printed is the engine's of the run.
#pragma once

#include "report/driver.h"

namespace kelmu {

void PrintSec3Page1(ReportContext& ctx);
void PrintSec3Page2(ReportContext& ctx);
void PrintSec3Page3(ReportContext& ctx);

}  // namespace kelmu
