// A table of cases over every branch of the section forces: Rankine or
// Coulomb, intermediate rounding on or off, dry or wet wall points, frost
// heave at two thirds of the wall or not, case II or III, inner water or not.
// Each case also has an extra check depth and odd dimensions, so that the
// rounding of depths and slab loads shows.
#pragma once

#include <array>

#include "design/case.h"
#include "design/options.h"
#include "tests/design/typical_case.h"

namespace kelmu::testing {

inline constexpr int kIdentityCaseCount = 64;

struct IdentityCase {
  DesignCase c;
  CalcOptions o;
  SettingsValues s;
};

inline IdentityCase MakeIdentityCase(int index) {
  IdentityCase k{TypicalCase(), CalcOptions{}, TypicalSettings()};
  const bool coulomb = index & 1, rounded = index & 2, wet = index & 4, frost = index & 8,
             caseII = index & 16, inner = index & 32;
  SetInput(k.c, HH, 1.8333);
  SetInput(k.c, T3, 0.2667);
  SetInput(k.c, Phi, 27);
  k.c.ArbitraryDepth = 1.1;
  k.c.P = 7.5;
  k.o.Rankine = !coulomb;
  k.o.KisoKDry = false;
  k.o.Case3QZero = false;
  if (rounded) k.s.RoundIntermediates = -1;
  // Ground water below the slab centre line, or up to above two thirds.
  SetInput(k.c, HH1, wet ? 1.2 : 0.1);
  k.c.Toujo23 = frost ? -1 : 0;
  k.o.CaseII = caseII;
  k.c.Case3 = caseII ? 0 : 1;
  k.c.F = inner ? 0.4 : 0;
  return k;
}

}  // namespace kelmu::testing
