// A typical channel for the calculation tests: B 2.0, HH 2.0, T1 0.2, T2 0.3,
// T3 0.3, embankment X1 1.0, H0 1.0, 1:1.5, ground water HH1 1.0, vehicle
// class 25 (10 kN/m2), crowd 5 kN/m2, phi 30, Rankine, case III.
#pragma once

#include <string>

#include "design/case.h"
#include "design/numtext.h"
#include "design/options.h"

namespace kelmu::testing {

inline DesignCase TypicalCase() {
  DesignCase c;
  c.ResetForStartup();
  auto set = [&](DesignInputIndex i, const char* text) { c.DesignInputs[i] = text; };
  set(B, "2"); set(HH, "2"); set(T1, "0.2"); set(T2, "0.3"); set(T3, "0.3");
  set(X1, "1"); set(H0, "1"); set(m, "1.5"); set(HH1, "1");
  set(GammaSc, "24.5"); set(GammaT, "18"); set(GammaWs, "10"); set(GammaW, "9.8");
  set(SigmaCk, "24"); set(SigmaCa, "8"); set(TauA, "0.39"); set(TClass, "25");
  set(qm, "5"); set(qs1, "0"); set(SigmaSa, "160"); set(TauOa, "1.4"); set(n, "15");
  set(Fa, "1.2"); set(Phi, "30");
  c.Case3 = 1;
  return c;
}

inline SettingsValues TypicalSettings() {
  SettingsValues s;
  const int classes[] = {6, 10, 14, 20, 25};
  const double loads[] = {3.0, 5.0, 7.0, 10.0, 10.0};
  for (int i = 0; i < 5; ++i) {
    s.VehicleClasses[i + 1] = classes[i];
    s.VehicleLoads[i + 1] = loads[i];
  }
  return s;
}

inline void SetInput(DesignCase& c, DesignInputIndex i, double value) {
  c.DesignInputs[i] = NumberText(value);
}

}  // namespace kelmu::testing
