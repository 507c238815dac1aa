/*
 * Checks that the design engine's section forces match stored reference values bit for bit, and
 * that the standalone force functions rebuild the engine's results from its own working values.
 * Each case comes from MakeIdentityCase and runs through CalcLoadsAndForces with default settings.
 * The reference rows are compiled in from an included table, in case order.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "design/engine.h"
#include "design/rounding.h"
#include "tests/design/engine_identity_cases.h"

namespace kelmu {
namespace {

// One reference row: the 12 bending moments and 12 shear forces, stored from index 0 while the
// engine numbers its points 1 to 12.
struct Forces {
  std::array<double, 12> M, S;
};

// Sized by the case count, so the included table must hold exactly that many rows: more will not
// compile, and fewer leave zero-filled rows that fail the comparison.
const Forces kRows[testing::kIdentityCaseCount] = {
#include "tests/design/engine_identity_rows.inc"
};

// Bits, not closeness: a report prints these numbers, and a reordered
// formula that moves the last bit can move a printed digit.
TEST(EngineIdentity, SectionForcesStayBitIdentical) {
  for (int i = 0; i < testing::kIdentityCaseCount; ++i) {
    SCOPED_TRACE(i);
    const auto k = testing::MakeIdentityCase(i);
    const EngineResults r = CalcLoadsAndForces(k.c, k.o, CalcSettings{}, k.s);
    for (int p = 1; p <= 12; ++p) {
      // Comparing bit patterns rather than doubles means 0.0 and -0.0 count as different, and a
      // NaN matches a NaN with the same bits; == would not hold either of those.
      EXPECT_EQ(std::bit_cast<uint64_t>(r.BendingMoments[p]), std::bit_cast<uint64_t>(kRows[i].M[p - 1]))
          << "M" << p;
      EXPECT_EQ(std::bit_cast<uint64_t>(r.ShearForces[p]), std::bit_cast<uint64_t>(kRows[i].S[p - 1]))
          << "S" << p;
    }
  }
}

// The force functions give the engine's results from its working values.
TEST(EngineIdentity, ForceFunctionsFromTheWorkingValues) {
  for (int i = 0; i < testing::kIdentityCaseCount; ++i) {
    SCOPED_TRACE(i);
    const auto k = testing::MakeIdentityCase(i);
    const EngineResults r = CalcLoadsAndForces(k.c, k.o, CalcSettings{}, k.s);
    // The load is rebuilt from the engine's own heights, coefficients and inputs, so a mismatch
    // points at the force function and not at how its inputs were derived.
    const WallEmptyLoad empty{r.H, r.H1, r.WallQ, k.c.Value(GammaT), r.Kappa, r.WaterFactor, k.c.P};
    for (int p : {WallEmptyBase, WallEmptyTwoThirds, WallEmptyArbitrary}) {
      const SectionForces f = WallEmptyForces(empty, r.Depth[p], r.Frost[p]);
      // The engine stores each function result after RoundValue, with code 45 for moments and 43
      // for shears; the same codes must be used here.
      EXPECT_EQ(r.BendingMoments[p], RoundValue(f.Moment, 45)) << p;
      EXPECT_EQ(r.ShearForces[p], RoundValue(f.Shear, 43)) << p;
      EXPECT_EQ(r.Wet[p], WallPointWet(empty, r.Depth[p])) << p;
    }
    // Only moments are checked at the full-wall points; the CaseII option is passed inverted.
    const WallFullLoad full{r.H, k.c.F, k.c.Value(GammaW), k.c.Value(GammaT), !k.o.CaseII, r.Kc, r.CosDelta1};
    for (int p : {WallFullBase, WallFullTwoThirds, WallFullArbitrary}) {
      const SectionForces f = WallFullForces(full, r.Depth[p]);
      EXPECT_EQ(r.BendingMoments[p], RoundValue(f.Moment, 45)) << p;
    }
    // The quarter-span slab moment starts from the engine's own full-wall base moment, so it is
    // checked against a result the engine computed earlier.
    EXPECT_EQ(r.ShearForces[SlabEmptyEnd], RoundValue(SlabShear(r.Wr1, r.Bl, 0), 43));
    EXPECT_EQ(r.BendingMoments[SlabFullQuarter],
              RoundValue(SlabMoment(r.BendingMoments[WallFullBase], r.Wr2, r.Bl, r.Bl / 4, 1), 45));
  }
}

}  // namespace
}  // namespace kelmu
