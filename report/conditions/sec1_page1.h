// §1 page 1: the report title, the optional file comment, the applied
// standard, the §1 heading and the loads, unit weights and material values.
#pragma once

#include "report/driver.h"

namespace kelmu {

// Writes the page on the current page of the open document. Advances the
// section counter when renumbering; changes nothing else.
void PrintSec1Page1(ReportContext& ctx);

}  // namespace kelmu
