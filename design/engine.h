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

  // The working values of the section forces, as the forces used them, for
  // the pages that show how they were obtained.
  double WallQ = 0;          // surcharge on the case I wall
  // Depths below the wall top (m): by CheckPoint, 0 where there is no point
  // (slab points and, without an extra depth, points 3 and 6).
  std::array<double, 7> Depth{};
  std::array<bool, 4> Wet{};    // case I wall points 1..3: at or below the ground water
  std::array<bool, 4> Frost{};  // case I wall points 1..3: the frost-heave load counts
  double CosDelta1 = 1;      // 1 under Rankine
  double Kappa = 0;          // Ka1 cos delta1, the case I wall's earth-pressure factor
  double Kc = 0;             // case III: Ka1, or Ka30 where Ka1 is larger (KcCapped)
  bool KcCapped = false;
  double WaterFactor = 0;    // gamma w - (gamma t - gamma ws) Kappa, below the ground water
  std::array<double, 7> InnerDepth{};  // inner water depth at points 4..6
  double Bl = 0;             // span between the wall axes
  double Wr1 = 0, Wr2 = 0;   // slab loads of case I and of the full case
};

// Unrounded forces at one point.
struct SectionForces {
  double Moment = 0;
  double Shear = 0;
};

// What loads the case I wall: the heights H and H1 that decide where the
// ground water stands, the surcharge, the soil and the frost-heave load.
struct WallEmptyLoad {
  double H = 0, H1 = 0;
  double Q = 0;
  double GammaT = 0;
  double Kappa = 0;
  double WaterFactor = 0;
  double P = 0;
};
// A point at depth y is dry when 0 < y <= H - H1, else below the ground water.
bool WallPointWet(const WallEmptyLoad& load, double y);
// Earth pressure and surcharge, the frost-heave load when `frost`, and the
// water below the ground-water level.
SectionForces WallEmptyForces(const WallEmptyLoad& load, double y, bool frost);

// The full channel's wall: water inside, less the backfill reaction in case
// III (Kc cos delta1 as two factors, in this order).
struct WallFullLoad {
  double H = 0;
  double F = 0;  // inner water level below the wall top, 0 for none
  double GammaW = 0, GammaT = 0;
  bool Backfill = false;
  double Kc = 0, CosDelta1 = 1;
};
SectionForces WallFullForces(const WallFullLoad& load, double y);
// The full channel's point a, two thirds of the depth h below the wall top,
// to 3 decimals when intermediates are rounded; 0 when it cannot be formed.
// The forces take it of the unrounded HH + T3/2, the report's working of
// them of the H it shows, so the two can differ in the last decimal.
double WallFullTwoThirdsDepth(double h, bool roundIntermediates);

// The slab's uniform load: the two walls' weight over the span, with the
// vertical earth pressure on both walls, ((T1 + T2) h gamma sc + 2 pv) / bl.
double SlabLoad(double t1, double t2, double h, double gammaSc, double pv, double bl);

// The slab as a beam on the wall axes under the uniform load wr over the span
// bl, with the wall-foot moment at its ends: at x from the end, the moment
// is endMoment - wr/2 x (bl - x) in case I (sign -1) and + in the full case
// (sign +1); the shear wr/2 (bl - 2x).
double SlabMoment(double endMoment, double wr, double bl, double x, int sign);
double SlabShear(double wr, double bl, double x);

// One full run on the collected case. Every result starts at 0, so a step
// that cannot be computed leaves 0 and never a value of an earlier run.
EngineResults CalcLoadsAndForces(const DesignCase& c, const CalcOptions& options,
                                 const CalcSettings& calc, const SettingsValues& settings);

}  // namespace kelmu
