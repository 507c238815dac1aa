/*
 * Holds the range checks for reinforcement, the bar lookups in the fixed table, the numeric
 * reading of design inputs, the start-up reset and the dimensions derived from the inputs.
 */
#include "case.h"

#include "numtext.h"
#include "rounding.h"

namespace kelmu {

bool IsUsablePitch(double pitch) { return pitch >= 70 && pitch <= 1000; }

bool IsUsableCover(double cover) { return cover >= 1 && cover <= 100; }

bool IsUsable(const RebarSpec& rebar) {
  return BarBySize(rebar.BarSize) != nullptr && IsUsablePitch(rebar.Pitch) &&
         IsUsableCover(rebar.Cover);
}

const BarEntry* BarByName(std::string_view name) {
  // A name is "D" followed only by digits, and parsing stops above 1000 so a long digit run cannot
  // overflow: "D13" gives 13, while "d13" and "D 13" give nullptr.
  if (name.size() < 2 || name[0] != 'D') return nullptr;
  int size = 0;
  for (char ch : name.substr(1)) {
    if (ch < '0' || ch > '9') return nullptr;
    size = size * 10 + (ch - '0');
    if (size > 1000) return nullptr;
  }
  for (const auto& bar : BarTable)
    if (bar.size == size) return &bar;
  return nullptr;
}

const BarEntry* BarBySize(double size) {
  // The comparison is exact: 13.0 matches, 12.9 does not.
  for (const auto& bar : BarTable)
    if (bar.size == size) return &bar;
  return nullptr;
}

double DesignCase::Value(DesignInputIndex i) const { return NumericValue(DesignInputs[i]); }

void DesignCase::ResetForStartup() {
  DesignInputs.fill(std::string());
  T4 = Tb = qa = F = P = qs2 = ArbitraryDepth = 0;
  PressureFormula = 0.0;
  // Case3 is the one flag that starts at 1, selecting case III.
  Case3 = 1;
  FujoQ = Case3Q = KisoK = 0;
  Toujo23 = 0;
}

double DimH(const DesignCase& c) { return c.Value(HH) + c.Value(T3) / 2; }
double DimHPrime(const DesignCase& c) { return c.Value(HH) + c.Value(T3); }
// HH1 = 0.1 and T3 = 0.3 give 0, not -0.05.
double DimH1(const DesignCase& c) { return MaxOf(c.Value(HH1) - c.Value(T3) / 2, 0); }
double DimBl(const DesignCase& c) { return c.Value(B) + c.Value(T2); }
double DimX2(const DesignCase& c) { return c.Value(X1) + c.Value(H0) * c.Value(m) / 2; }
double DimX3(const DesignCase& c) { return c.Value(X1) + c.Value(H0) * c.Value(m); }

}  // namespace kelmu
