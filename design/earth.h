// Soil mechanics of the channel: wall friction angle, active earth-pressure
// coefficient, earth-pressure resultants, inner water depth and the surcharges.
// Lengths in m, unit weights in kN/m3, surcharges in kN/m2, angles in degrees.
// The plain formulas do not trap: a value that cannot be computed comes back
// as NaN or infinity, and the caller stores it only when finite.
#pragma once

#include <optional>
#include <string_view>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

// Degrees to radians with the program's pi.
double Radians(double degrees);

// Soil-to-soil friction angle: 2/3 phi for a near-vertical wall back without
// footing (batter < 0.1 and Tb < 0.1), phi otherwise.
double WallFrictionAngle(double batter, double tb, double phi);
// The near-vertical-wall test of WallFrictionAngle, for the sentence that
// states which rule gave delta2.
bool ReducedWallFriction(double batter, double tb);
// (T2 - T1) / HH, exactly 0 when T2 = T1.
double WallBatter(double t1, double t2, double hh);
// formula 0 Rankine; otherwise Coulomb for a vertical back and level fill
// (Rankine again when delta is 0).
double ActivePressureCoefficient(double delta, int formula, double phi);
// (gamma H^2 / 2 + q H) Ka
double PressureResultant(double gamma, double h, double q, double ka);
// (q H + a + b) Ka, a and b the soil terms above and below the ground water.
double PressureResultantWithWater(double a, double b, double h, double q, double ka);
// gammaT (H - Hw)^2 / 2
double SoilTermAboveWater(double gammaT, double h, double hw);
// (2 gammaT (H - Hw) + gammaWs Hw) Hw / 2
double SoilTermBelowWater(double gammaT, double gammaWs, double h, double hw);
// P sin(delta)
double VerticalComponent(double p, double delta);
// Depth of the inner water at depth y below the wall top for the inner water
// level f (depth of its surface below the top); full to the top when f <= 0
// or f >= h.
double InnerWaterDepth(double h, double y, double f);

// The slot (1..20) of the settings' vehicle table that lists a class, the
// first if several do; nullopt when none does.
std::optional<int> VehicleClassSlot(double vehicleClass, const SettingsValues& settings);

// Uniform surcharge of a vehicle class, 0 when the class is not listed.
double VehicleLoadOf(double vehicleClass, const SettingsValues& settings);
double VehicleLoadOf(std::string_view vehicleClassText, const SettingsValues& settings);

// Influence factor of a strip load at distance x behind the wall for the
// depth h, rounded to 3 decimals; nullopt when it cannot be computed (h = 0).
std::optional<double> InfluenceFactor(double x, double h);

// The governing live surcharge qL by the COMPQ rule (1..4, others as 1).
double GoverningLiveSurcharge(double qQ, double qM, double qS2, bool snowQs2, int compq);

// Every value of the surcharge computation, as the load pages print them.
// A value that cannot be computed stays 0.
struct Surcharges {
  double H = 0;     // depth for the influence factors (HH + T3/2)
  double X2 = 0;    // wall to the middle of the embankment slope
  double X3 = 0;    // wall to the top of the slope
  double Iw2 = 0;   // influence factor at X2
  double Iw3 = 0;   // influence factor at X3
  double q = 0;     // uniform load of the vehicle class
  double qW = 0;    // embankment surcharge
  double qQ = 0;    // vehicle (and compacted snow) surcharge
  double qM = 0;    // crowd surcharge
  double qS2 = 0;   // accumulated snow
  double qL = 0;    // governing live surcharge
  double Q = 0;     // qW + qL
  // Whether a value was computed from inputs that were themselves computed.
  // A failed step leaves its value at 0 and the values built on it go on from
  // that stand-in, as the engine wants; a page leaves such values out instead.
  struct Computed {
    bool H = false, X2 = false, X3 = false, Iw2 = false, Iw3 = false, qW = false;
  } computed;
};
// The one computation of qW, qQ, qM, qS2, qL and Q: the engine, the quick
// check and the load pages all call it. Reads chk3 and chk6 of `options` and
// the COMPQ rule of `calc`.
Surcharges ComputeSurcharges(const DesignCase& c, const CalcOptions& options,
                             const CalcSettings& calc, const SettingsValues& settings);
// "QW": qW; any other kind: Q.
double SurchargeLoad(std::string_view kind, const DesignCase& c, const CalcOptions& options,
                     const CalcSettings& calc, const SettingsValues& settings);

}  // namespace kelmu
