// Stress check of a reinforced-concrete cross-section one metre wide with one
// layer of tension bars, by the allowable-stress method. Sizes in cm, As in
// cm2, U in cm per metre, stresses in N/mm2.
#pragma once

#include <optional>
#include <string>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

// Results of one check point. A value that cannot be computed is empty and
// must be shown empty; the verdict is then "OUT".
struct CheckPointStress {
  std::optional<double> SigmaC;  // concrete, bending compression
  std::optional<double> SigmaS;  // reinforcement, tension
  std::optional<double> Tau;     // shear
  std::string Verdict;           // "OK" or "OUT"
  std::optional<double> d;       // effective depth, cm
  std::optional<double> dPrime;  // effective depth the moment needs, cm
  std::optional<double> As;      // reinforcement area per metre, cm2
  std::optional<double> U;       // bar perimeters per metre, cm
  std::optional<double> TauO;    // bond stress
  std::optional<double> p;       // reinforcement ratio (5 decimals)
  std::optional<double> j;       // lever-arm factor (3 decimals)
  std::optional<double> k;       // neutral-axis factor (3 decimals)
};

// What one row of the reinforcement grid shows in its four result columns.
struct GridRowResult {
  std::string SigmaSText, SigmaCText, TauText, VerdictText;  // "" when not computable
  bool SigmaSRed = false, SigmaCRed = false, TauRed = false, VerdictRed = false;
  std::optional<double> SigmaS, SigmaC, Tau;
  // Cross-section quantities.
  std::optional<double> d, As, U;
};

// The cross-section of a check point as every check forms it: thickness, bars,
// effective depth, reinforcement area and perimeters, and the working
// factors p', k', j' (rounded only with the rounding switch).
struct CrossSectionQuantities {
  double t = 0;                    // member thickness, cm
  double ctc = 0;                  // bar spacing, cm
  std::optional<double> bars;      // bars per metre
  std::optional<double> d, As, U;
  std::optional<double> p, k, j;   // p', k', j'
  bool checkable = false;          // d > 0 and the factors could be formed
};
CrossSectionQuantities ComputeCrossSectionQuantities(const DesignCase& c, const SettingsValues& settings,
                                                     int point, double pitch, double a1, double cover);

// The stresses as the stress check pages show them, to 2 decimals
// (the bond stress rounded to 2 decimals in N/cm2 first). Empty when the
// cross-section cannot be checked; the shears empty when S is 0.
struct DetailStresses {
  std::optional<double> SigmaC, SigmaS, Tau, TauO;
};
DetailStresses EvaluateDetailStresses(double M, double S, const CrossSectionQuantities& section);

// One check point in the report: the summary's values, the detail's, and one
// verdict per stress that both print. A stress is within its allowable only
// when both roundings find it so; the bond stress counts only with the bond
// check on; anything that cannot be computed is not within.
struct ReportCheck {
  CrossSectionQuantities section;
  CheckPointStress summary;
  DetailStresses detail;
  bool SigmaCOk = false, SigmaSOk = false, TauOk = false, TauOOk = false;
  bool Ok() const { return SigmaCOk && SigmaSOk && TauOk && TauOOk; }
  std::string Verdict() const { return Ok() ? "OK" : "OUT"; }
};
ReportCheck CheckForReport(double M, double S, double pitch, double a1, int point, double cover,
                           const DesignCase& c, const SettingsValues& settings, const CalcSettings& calc);

// Member thickness in cm at a check point (before any rounding), with the
// wall tapering linearly from T1 at the top to T2 at the foot.
double MemberThickness(const DesignCase& c, int point);

// The live check of a grid row: moment M (kN m) and shear S (kN) at `point`,
// bar pitch ctc (mm), bar area a1 (cm2), cover (cm).
// Arguments in the order of EvaluateCheckPoint.
GridRowResult EvaluateGridRow(double M, double S, double ctc, double a1, int point, double cover,
                              const DesignCase& c, const SettingsValues& settings);

// The check of the summary: adds d' and the bond stress, which decides the
// verdict when calc.BondStressCheck is on. A fresh record for every call.
CheckPointStress EvaluateCheckPoint(double M, double S, double ctc, double a1, int point,
                                    double cover, const DesignCase& c,
                                    const SettingsValues& settings, const CalcSettings& calc);

}  // namespace kelmu
