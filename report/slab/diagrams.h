// §6 item 5: the shear-force and bending-moment diagrams of the whole
// section, case I on page 6 and the full channel on page 7. On a frame of the
// member axes (the slab axis and the two wall axes) the shear curves lie on
// the left wall and the left half of the slab, the moment curves on the right
// ones, each sampled along its member with ordinates and arrow marks; the
// labels give the engine's results at the check points.
#pragma once

#include <optional>

#include "report/driver.h"

namespace kelmu {

void PrintSec6Page6(ReportContext& ctx);
void PrintSec6Page7(ReportContext& ctx);

// The frame of one diagram page, in millimetres on the page.
struct DiagramFrame {
  double X = 0, Y = 0;        // the print offsets
  double x0 = 0, y0 = 0;      // the channel's centre line and the slab axis
  double width = 0;           // drawn length of the slab axis
  double height = 0;          // drawn height of the wall axes
  // Millimetres per kN·m and per kN, so that the case's largest absolute
  // value is drawn 20 mm long; empty when that value is 0 or cannot be
  // used, and then the curves of that kind are left out.
  std::optional<double> momentScale, shearScale;
  double HalfWidth() const { return width / 2; }
};
DiagramFrame MakeDiagramFrame(const ReportContext& ctx, bool full);

}  // namespace kelmu
