// §2 page 2: the crowd surcharge qM, the accumulated snow qS2, the choice of
// the governing live surcharge qL told line by line, and the total Q.
#pragma once

#include <string>
#include <vector>

#include "report/driver.h"

namespace kelmu {

// Writes the page on the current page of the open document and stores Q in
// the results (the later sections use it); a Q that cannot be computed
// leaves the stored value as it was. Reads the qW that page 1 stored.
void PrintSec2Page2(ReportContext& ctx);

// The lines that tell how qL was chosen from qQ, qM and qS2 (snow: the
// accumulated-snow box is ticked; rule: the COMPQ rule, anything outside
// 1..4 counts as 1), each ending in its value and " (kN/㎡)", and the qL
// they arrive at.
struct LiveSurchargeLines {
  std::vector<std::string> lines;
  double qL = 0;
};
LiveSurchargeLines TellLiveSurcharge(double qQ, double qM, double qS2, bool snow, int rule);

}  // namespace kelmu
