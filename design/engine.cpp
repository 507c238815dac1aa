#include "design/engine.h"

#include <cmath>

#include "design/earth.h"
#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

namespace {

// A depth or load that the rounding switch brings to 3 decimals before use.
bool SetIntermediate(double& target, double value, bool roundIntermediates) {
  // When the value cannot be stored, the target keeps what it held, which is why callers start it
  // at 0.
  return roundIntermediates ? SetRounded(target, value, 43) : SetIfFinite(target, value);
}

struct Inputs {
  double b, hh, t1, t2, t3, hh1, gammaSc, gammaT, gammaWs, gammaW, phi;
  double tb, f, p, y3;
  bool toujo23, roundIntermediates;
};

Inputs ReadInputs(const DesignCase& c, const SettingsValues& settings) {
  Inputs in{};
  in.b = c.Value(B);
  in.hh = c.Value(HH);
  in.t1 = c.Value(T1);
  in.t2 = c.Value(T2);
  in.t3 = c.Value(T3);
  in.hh1 = c.Value(HH1);
  in.gammaSc = c.Value(GammaSc);
  in.gammaT = c.Value(GammaT);
  in.gammaWs = c.Value(GammaWs);
  in.gammaW = c.Value(GammaW);
  in.phi = c.Value(Phi);
  in.tb = NormalizeDouble(c.Tb);
  in.f = c.F;
  in.p = c.P;
  in.y3 = NormalizeDouble(c.ArbitraryDepth);
  // Only -1 counts as set.
  in.toujo23 = c.Toujo23 == -1;
  in.roundIntermediates = settings.RoundIntermediates != 0;
  return in;
}

}  // namespace

// Example: with H 2 and H1 0.5, a depth of 1.5 is dry and 1.8 is wet. A depth of 0 or less also
// counts as wet.
bool WallPointWet(const WallEmptyLoad& load, double y) { return !(0 < y && y <= load.H - load.H1); }

SectionForces WallEmptyForces(const WallEmptyLoad& load, double y, bool frost) {
  // w is the depth below the ground-water level: y 1.8 in the example above gives 0.3.
  const double w = y + load.H1 - load.H;
  SectionForces f;
  f.Moment = (load.Q * y * y / 2 + load.GammaT * y * y * y / 6) * load.Kappa;
  f.Shear = (load.GammaT * y * y / 2 + load.Q * y) * load.Kappa;
  if (frost) {
    // The frost-heave load P acts as a force at the top, adding P y to the moment and P to the
    // shear.
    f.Moment += load.P * y;
    f.Shear += load.P;
  }
  if (WallPointWet(load, y)) {
    f.Moment += load.WaterFactor * w * w * w / 6;
    f.Shear += load.WaterFactor * w * w / 2;
  }
  return f;
}

SectionForces WallFullForces(const WallFullLoad& load, double y) {
  const double d = InnerWaterDepth(load.H, y, load.F);
  SectionForces f;
  f.Moment = load.GammaW * d * d * d / 6;
  f.Shear = load.GammaW * d * d / 2;
  if (load.Backfill) {
    // The backfill reaction uses Kc and then cos delta1, multiplied in that order.
    f.Moment -= load.GammaT * y * y * y / 6 * load.Kc * load.CosDelta1;
    f.Shear -= load.GammaT * y * y / 2 * load.Kc * load.CosDelta1;
  }
  return f;
}

double WallFullTwoThirdsDepth(double h, bool roundIntermediates) {
  double y = 0;
  SetIntermediate(y, h * 2 / 3, roundIntermediates);
  return y;
}

double SlabLoad(double t1, double t2, double h, double gammaSc, double pv, double bl) {
  return ((t1 + t2) * h * gammaSc + 2 * pv) / bl;
}

double SlabMoment(double endMoment, double wr, double bl, double x, int sign) {
  const double span = wr / 2 * x * (bl - x);
  // Sign -1 (case I) subtracts the span term; any other sign adds it.
  return sign < 0 ? endMoment - span : endMoment + span;
}

// The shear is zero at the centre (x = bl/2) and wr bl / 2 at an end.
double SlabShear(double wr, double bl, double x) { return wr / 2 * (bl - 2 * x); }

EngineResults CalcLoadsAndForces(const DesignCase& c, const CalcOptions& options,
                                 const CalcSettings& calc, const SettingsValues& settings) {
  EngineResults r;
  const Inputs in = ReadInputs(c, settings);
  auto& M = r.BendingMoments;
  auto& S = r.ShearForces;

  double h = 0, h1 = 0;
  SetIntermediate(h, in.hh + in.t3 / 2, in.roundIntermediates);
  {
    double above = 0;
    // H1 is floored at 0: HH1 0.2 and T3 0.6 give -0.1, so H1 is 0. When the difference cannot be
    // stored, H1 also stays 0.
    if (SetIntermediate(above, in.hh1 - in.t3 / 2, in.roundIntermediates))
      h1 = MaxOf(above, 0);
  }
  r.H = h;
  r.H1 = h1;
  const double bl = in.b + in.t2;

  // The surcharges are computed once, and qW and Q feed every resultant below.
  const Surcharges sur = ComputeSurcharges(c, options, calc, settings);
  r.qW = sur.qW;
  r.Q = sur.Q;

  // Earth-pressure coefficients.
  const double hPrime = in.hh + in.t3;
  r.HPrime = hPrime;
  bool coulomb = false;
  if (!options.Rankine) {
    SetIfFinite(r.WallSlopeN, WallBatter(in.t1, in.t2, in.hh));
    SetIfFinite(r.Delta1, 2.0 / 3.0 * in.phi);
    SetIfFinite(r.Delta2, WallFrictionAngle(r.WallSlopeN, in.tb, in.phi));
    r.Delta2Reduced = ReducedWallFriction(r.WallSlopeN, in.tb);
    // With phi 0 both friction angles are 0, so the Rankine branch runs even though Rankine was
    // not chosen.
    coulomb = r.Delta2 != 0;
  } else {
    r.Delta1 = 0;
    r.Delta2 = 0;
  }
  if (coulomb) {
    const bool ka2 = SetIfFinite(r.Ka2, ActivePressureCoefficient(r.Delta2, 1, in.phi));
    const bool ka1 = SetIfFinite(r.Ka1, ActivePressureCoefficient(r.Delta1, 1, in.phi));
    // Ka30 is the coefficient of a fixed soil (phi 30, with delta 20 here and 0 under Rankine),
    // used below to cap Kc.
    const bool ka30 = SetIfFinite(r.Ka30, ActivePressureCoefficient(20, 1, 30));
    r.CoefficientsComputed = ka1 && ka2 && ka30;
    r.Ka1Label = "Ka1";
    r.Ka2Label = "Ka2";
    r.Delta1Label = "δ1";
    r.Delta2Label = "δ2";
  } else {
    const bool ka = SetIfFinite(r.Ka1, ActivePressureCoefficient(0, 0, in.phi));
    r.Ka2 = r.Ka1;
    const bool ka30 = SetIfFinite(r.Ka30, ActivePressureCoefficient(0, 0, 30));
    r.CoefficientsComputed = ka && ka30;
    r.Ka1Label = "Ka";
    r.Ka2Label = "Ka";
    r.Delta1Label = "δ";
    r.Delta2Label = "δ";
  }

  // Soil terms and resultants.
  SetIfFinite(r.P1, SoilTermAboveWater(in.gammaT, hPrime, in.hh1));
  SetIfFinite(r.P2, SoilTermBelowWater(in.gammaT, in.gammaWs, hPrime, in.hh1));
  // KisoKDry takes the bearing check as dry soil over H', leaving out the ground-water terms P1
  // and P2.
  if (options.KisoKDry)
    SetIfFinite(r.Paq, PressureResultant(in.gammaT, hPrime, r.Q, r.Ka2));
  else
    SetIfFinite(r.Paq, PressureResultantWithWater(r.P1, r.P2, hPrime, r.Q, r.Ka2));
  SetIfFinite(r.Pvq, VerticalComponent(r.Paq, r.Delta2));
  // The uplift check uses only the embankment surcharge qW, or none with FujoQZero.
  SetIfFinite(r.Paf, PressureResultantWithWater(r.P1, r.P2, hPrime,
                                                options.FujoQZero ? 0.0 : r.qW, r.Ka2));
  SetIfFinite(r.Pvf, VerticalComponent(r.Paf, r.Delta2));
  SetIfFinite(r.P1Prime, SoilTermAboveWater(in.gammaT, h, h1));
  SetIfFinite(r.P2Prime, SoilTermBelowWater(in.gammaT, in.gammaWs, h, h1));
  SetIfFinite(r.Pa1, PressureResultantWithWater(r.P1Prime, r.P2Prime, h, r.Q, r.Ka2));
  SetIfFinite(r.Pv1, VerticalComponent(r.Pa1, r.Delta2));
  // In case II, Pa2 and Pv2 stay 0, so the full-channel slab load carries no vertical earth
  // pressure.
  if (!options.CaseII) {
    SetIfFinite(r.Pa2, PressureResultant(in.gammaT, h, options.Case3QZero ? 0.0 : r.qW, r.Ka2));
    SetIfFinite(r.Pv2, VerticalComponent(r.Pa2, r.Delta2));
  }

  double cosDelta1 = 1;
  if (!options.Rankine) SetIfFinite(cosDelta1, std::cos(Radians(r.Delta1)));
  double kappa = 0;
  // Under Rankine, cosDelta1 stays 1 and kappa equals Ka1.
  SetIfFinite(kappa, r.Ka1 * cosDelta1);
  // Example: Ka1 0.4 against Ka30 0.3 gives Kc 0.3 with KcCapped set.
  r.KcCapped = r.Ka1 > r.Ka30;
  const double kc = r.KcCapped ? r.Ka30 : r.Ka1;
  r.CosDelta1 = cosDelta1;
  r.Kappa = kappa;
  r.Kc = kc;

  // Wall depths of the check points.
  double yBase = 0, yTwoThirds = 0, yFullBase = 0;
  const double hRaw = in.hh + in.t3 / 2;
  SetIntermediate(yBase, hRaw, in.roundIntermediates);
  SetIntermediate(yTwoThirds, 2.0 / 3.0 * hRaw, in.roundIntermediates);
  SetIntermediate(yFullBase, hRaw, in.roundIntermediates);
  const double yFullTwoThirds = WallFullTwoThirdsDepth(hRaw, in.roundIntermediates);
  r.Depth[WallEmptyBase] = yBase;
  r.Depth[WallEmptyTwoThirds] = yTwoThirds;
  r.Depth[WallFullBase] = yFullBase;
  r.Depth[WallFullTwoThirds] = yFullTwoThirds;
  // Points 3 and 6 exist only with a nonzero arbitrary depth; otherwise their depths and forces
  // stay 0.
  if (in.y3 != 0) r.Depth[WallEmptyArbitrary] = r.Depth[WallFullArbitrary] = in.y3;

  // Side wall, case I: earth pressure with surcharge, frost heave at the top
  // and the ground water below its surface.
  WallEmptyLoad empty;
  empty.H = h;
  empty.H1 = h1;
  empty.Q = sur.Q;
  empty.GammaT = in.gammaT;
  empty.Kappa = kappa;
  // Example: gammaW 10, gammaT 18, gammaWs 10 and kappa 0.3 give 10 - 8 * 0.3 = 7.6.
  empty.WaterFactor = in.gammaW - (in.gammaT - in.gammaWs) * kappa;
  empty.P = in.p;
  r.WallQ = sur.Q;
  r.WaterFactor = empty.WaterFactor;
  auto wallEmpty = [&](int point, double y, bool frost) {
    r.Wet[point] = WallPointWet(empty, y);
    r.Frost[point] = frost;
    const SectionForces f = WallEmptyForces(empty, y, frost);
    // A force that cannot be stored leaves its slot at 0.
    SetRounded(M[point], f.Moment, 45);
    SetRounded(S[point], f.Shear, 43);
  };
  wallEmpty(WallEmptyBase, yBase, in.p > 0);
  // Frost heave counts at the base whenever P is positive, at the two-thirds point only with
  // Toujo23, and never at the arbitrary depth.
  wallEmpty(WallEmptyTwoThirds, yTwoThirds, in.p > 0 && in.toujo23);
  if (in.y3 != 0) wallEmpty(WallEmptyArbitrary, in.y3, false);

  // Bottom slab, case I.
  double wr1 = 0;
  SetIntermediate(wr1, SlabLoad(in.t1, in.t2, h, in.gammaSc, r.Pv1, bl), in.roundIntermediates);
  r.Bl = bl;
  r.Wr1 = wr1;
  S[SlabEmptyCentre] = 0;
  // The centre moment needs the wall-base moment, so the wall points run first. Example: bl 4 and
  // wr1 10 give a span term of 10/2 * 2 * 2 = 20, which is taken off the wall-base moment.
  SetRounded(M[SlabEmptyCentre], SlabMoment(M[WallEmptyBase], wr1, bl, bl / 2, -1), 45);
  SetRounded(S[SlabEmptyEnd], SlabShear(wr1, bl, 0), 43);
  // At the slab end, the moment is the wall-base moment and the shear is wr1 bl / 2.
  M[SlabEmptyEnd] = M[WallEmptyBase];
  SetRounded(S[SlabEmptyQuarter], SlabShear(wr1, bl, bl / 4), 43);
  SetRounded(M[SlabEmptyQuarter], SlabMoment(M[WallEmptyBase], wr1, bl, bl / 4, -1), 45);

  // Side wall, full channel: inner water, less the backfill reaction in case III.
  WallFullLoad full;
  full.H = h;
  full.F = in.f;
  full.GammaW = in.gammaW;
  full.GammaT = in.gammaT;
  // Case II drops the backfill reaction, leaving the inner water alone.
  full.Backfill = !options.CaseII;
  full.Kc = kc;
  full.CosDelta1 = cosDelta1;
  auto wallFull = [&](int point, double y) {
    r.InnerDepth[point] = InnerWaterDepth(h, y, in.f);
    const SectionForces f = WallFullForces(full, y);
    SetRounded(M[point], f.Moment, 45);
    SetRounded(S[point], f.Shear, 43);
  };
  wallFull(WallFullBase, yFullBase);
  wallFull(WallFullTwoThirds, yFullTwoThirds);
  if (in.y3 != 0) wallFull(WallFullArbitrary, in.y3);

  // Bottom slab, full channel.
  double wr2 = 0;
  // The full-channel slab load takes Pv2, which is 0 in case II.
  SetIntermediate(wr2, SlabLoad(in.t1, in.t2, h, in.gammaSc, r.Pv2, bl), in.roundIntermediates);
  r.Wr2 = wr2;
  S[SlabFullCentre] = 0;
  // The full case adds the span term to the wall-base moment instead of subtracting it.
  SetRounded(M[SlabFullCentre], SlabMoment(M[WallFullBase], wr2, bl, bl / 2, 1), 45);
  SetRounded(S[SlabFullEnd], SlabShear(wr2, bl, 0), 43);
  M[SlabFullEnd] = M[WallFullBase];
  SetRounded(M[SlabFullQuarter], SlabMoment(M[WallFullBase], wr2, bl, bl / 4, 1), 45);
  SetRounded(S[SlabFullQuarter], SlabShear(wr2, bl, bl / 4), 43);
  return r;
}

}  // namespace kelmu
