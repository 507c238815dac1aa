// The calculation engine: surcharges, friction angles and earth-pressure
// coefficients, earth-pressure resultants and the section forces at the twelve
// check points of case I and of the full-channel case.
#pragma once

#include <array>
#include <string>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

struct EngineResults {
  double qW = 0;          // embankment surcharge, kN/m2 (3 decimals)
  double Q = 0;           // total surcharge qW + qL, kN/m2 (3 decimals)
  // Heights as every force uses them (m): H = HH + T3/2 and H1 = HH1 - T3/2
  // (0 when not positive), to 3 decimals when intermediates are rounded;
  // H' = HH + T3, never rounded.
  double H = 0, H1 = 0, HPrime = 0;
  double WallSlopeN = 0;  // wall-back batter, Coulomb only
  double Delta1 = 0, Delta2 = 0;      // friction angles soil-concrete, soil-soil
  bool Delta2Reduced = false;         // Delta2 = 2/3 phi by the near-vertical-wall rule
  double Ka1 = 0, Ka2 = 0, Ka30 = 0;  // for Delta1, for Delta2, for phi = 30
  bool CoefficientsComputed = false;  // Ka1, Ka2 and Ka30 all computed
  std::string Ka1Label, Ka2Label, Delta1Label, Delta2Label;
  double P1 = 0, P2 = 0;              // soil terms over H' with HH1
  double Paq = 0, Pvq = 0;            // bearing check
  double Paf = 0, Pvf = 0;            // uplift check
  double P1Prime = 0, P2Prime = 0;    // soil terms over H with H1
  double Pa1 = 0, Pv1 = 0;            // case I
  double Pa2 = 0, Pv2 = 0;            // full case (0 in case II)
  // By CheckPoint 1..12, index 0 unused. Moments 5 decimals, shears 3.
  std::array<double, 13> BendingMoments{};
  std::array<double, 13> ShearForces{};
};

// One full run on the collected case. Every result starts at 0, so a step
// that cannot be computed leaves 0 and never a value of an earlier run.
EngineResults CalcLoadsAndForces(const DesignCase& c, const CalcOptions& options,
                                 const CalcSettings& calc, const SettingsValues& settings);

}  // namespace kelmu
