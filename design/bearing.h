// The foundation reaction against the allowable bearing capacity and the
// safety against uplift, with the footing projection that uplift would need:
// one computation for the window's verdict lines and the report's §4 and §5.
// Lengths in m, unit weights in kN/m3, loads in kN/m, pressures in kN/m2.
#pragma once

#include "design/case.h"

namespace kelmu {

struct BearingUplift {
  // Inner water: 0 < F < HH; the water then stands h = HH - F high, else HH.
  bool InnerWater = false;
  double h = 0;
  double Width = 0;      // base width 2 T2 + B
  // {(T1 + T2) HH + (2 T2 + B) T3 + T4^2} gamma sc: walls, slab and haunches.
  double Concrete = 0;
  // Bearing: V = concrete + B h gamma w + 2 Pvq, Qmax = V / width to 3 decimals.
  double V = 0;
  bool QmaxComputed = false;
  double Qmax = 0;
  // Uplift: W = concrete + Pvf against U = HH1 gamma w width; Fs = W / U to
  // 3 decimals, computed only when there is buoyancy (U not 0).
  double W = 0;
  double U = 0;
  bool FsComputed = false;
  double Fs = 0;
  // Footing projection that would make Fs reach Fa: tb = N / D to 3
  // decimals, N = Fa gamma w HH1 width - concrete - Pvf and
  // D = 2 {(gamma sc - Fa gamma w) T3 + (HH + T3 - HH1) gamma t
  //        + max(HH1 - T3, 0) gamma ws}.
  double TbNumerator = 0;
  double TbDenominator = 0;
  bool TbComputed = false;  // D not 0
  double tb = 0;
  // A footing resists only when D is positive, and a width must be positive:
  // otherwise there is no footing width to show and the footing has to be
  // re-examined.
  bool TbIsWidth() const { return TbComputed && TbDenominator > 0 && tb > 0; }
};

// From the collected case (T4 and F are 0 when switched off) and the
// engine's vertical earth-pressure components of the two checks.
BearingUplift ComputeBearingUplift(const DesignCase& c, double pvq, double pvf);

}  // namespace kelmu
