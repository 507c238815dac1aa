#include "design/engine.h"

#include <cmath>

#include "design/earth.h"
#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

namespace {

// A depth or load that the rounding switch brings to 3 decimals before use.
bool SetIntermediate(double& target, double value, bool roundIntermediates) {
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
  in.toujo23 = c.Toujo23 == -1;
  in.roundIntermediates = settings.RoundIntermediates != 0;
  return in;
}

}  // namespace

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
    if (SetIntermediate(above, in.hh1 - in.t3 / 2, in.roundIntermediates))
      h1 = MaxOf(above, 0);
  }
  r.H = h;
  r.H1 = h1;
  const double bl = in.b + in.t2;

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
    coulomb = r.Delta2 != 0;
  } else {
    r.Delta1 = 0;
    r.Delta2 = 0;
  }
  if (coulomb) {
    const bool ka2 = SetIfFinite(r.Ka2, ActivePressureCoefficient(r.Delta2, 1, in.phi));
    const bool ka1 = SetIfFinite(r.Ka1, ActivePressureCoefficient(r.Delta1, 1, in.phi));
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
  if (options.KisoKDry)
    SetIfFinite(r.Paq, PressureResultant(in.gammaT, hPrime, r.Q, r.Ka2));
  else
    SetIfFinite(r.Paq, PressureResultantWithWater(r.P1, r.P2, hPrime, r.Q, r.Ka2));
  SetIfFinite(r.Pvq, VerticalComponent(r.Paq, r.Delta2));
  SetIfFinite(r.Paf, PressureResultantWithWater(r.P1, r.P2, hPrime,
                                                options.FujoQZero ? 0.0 : r.qW, r.Ka2));
  SetIfFinite(r.Pvf, VerticalComponent(r.Paf, r.Delta2));
  SetIfFinite(r.P1Prime, SoilTermAboveWater(in.gammaT, h, h1));
  SetIfFinite(r.P2Prime, SoilTermBelowWater(in.gammaT, in.gammaWs, h, h1));
  SetIfFinite(r.Pa1, PressureResultantWithWater(r.P1Prime, r.P2Prime, h, r.Q, r.Ka2));
  SetIfFinite(r.Pv1, VerticalComponent(r.Pa1, r.Delta2));
  if (!options.CaseII) {
    SetIfFinite(r.Pa2, PressureResultant(in.gammaT, h, options.Case3QZero ? 0.0 : r.qW, r.Ka2));
    SetIfFinite(r.Pv2, VerticalComponent(r.Pa2, r.Delta2));
  }

  double cosDelta1 = 1;
  if (!options.Rankine) SetIfFinite(cosDelta1, std::cos(Radians(r.Delta1)));
  double kappa = 0;
  SetIfFinite(kappa, r.Ka1 * cosDelta1);
  const double kc = r.Ka1 > r.Ka30 ? r.Ka30 : r.Ka1;

  // Wall depths of the check points.
  double yBase = 0, yTwoThirds = 0, yFullBase = 0, yFullTwoThirds = 0;
  const double hRaw = in.hh + in.t3 / 2;
  SetIntermediate(yBase, hRaw, in.roundIntermediates);
  SetIntermediate(yTwoThirds, 2.0 / 3.0 * hRaw, in.roundIntermediates);
  SetIntermediate(yFullBase, hRaw, in.roundIntermediates);
  SetIntermediate(yFullTwoThirds, hRaw * 2 / 3, in.roundIntermediates);

  // Side wall, case I: earth pressure with surcharge, frost heave at the top
  // and the ground water below its surface.
  const double waterFactor = in.gammaW - (in.gammaT - in.gammaWs) * kappa;
  auto wallEmpty = [&](int point, double y, bool frost) {
    const double w = y + h1 - h;
    const bool wet = !(0 < y && y <= h - h1);
    double moment = (sur.Q * y * y / 2 + in.gammaT * y * y * y / 6) * kappa;
    double shear = (in.gammaT * y * y / 2 + sur.Q * y) * kappa;
    if (frost) {
      moment += in.p * y;
      shear += in.p;
    }
    if (wet) {
      moment += waterFactor * w * w * w / 6;
      shear += waterFactor * w * w / 2;
    }
    SetRounded(M[point], moment, 45);
    SetRounded(S[point], shear, 43);
  };
  wallEmpty(WallEmptyBase, yBase, in.p > 0);
  wallEmpty(WallEmptyTwoThirds, yTwoThirds, in.p > 0 && in.toujo23);
  if (in.y3 != 0) wallEmpty(WallEmptyArbitrary, in.y3, false);

  // Bottom slab, case I.
  double wr1 = 0;
  SetIntermediate(wr1, ((in.t1 + in.t2) * h * in.gammaSc + 2 * r.Pv1) / bl, in.roundIntermediates);
  S[SlabEmptyCentre] = 0;
  SetRounded(M[SlabEmptyCentre], M[WallEmptyBase] - wr1 / 2 * (bl / 2) * (bl - bl / 2), 45);
  SetRounded(S[SlabEmptyEnd], wr1 / 2 * bl, 43);
  M[SlabEmptyEnd] = M[WallEmptyBase];
  SetRounded(S[SlabEmptyQuarter], wr1 / 2 * (bl - 2 * bl / 4), 43);
  SetRounded(M[SlabEmptyQuarter], M[WallEmptyBase] - wr1 / 2 * (bl / 4) * (bl - bl / 4), 45);

  // Side wall, full channel: inner water, less the backfill reaction in case III.
  auto wallFull = [&](int point, double y) {
    const double d = InnerWaterDepth(h, y, in.f);
    double moment = in.gammaW * d * d * d / 6;
    double shear = in.gammaW * d * d / 2;
    if (!options.CaseII) {
      moment -= in.gammaT * y * y * y / 6 * kc * cosDelta1;
      shear -= in.gammaT * y * y / 2 * kc * cosDelta1;
    }
    SetRounded(M[point], moment, 45);
    SetRounded(S[point], shear, 43);
  };
  wallFull(WallFullBase, yFullBase);
  wallFull(WallFullTwoThirds, yFullTwoThirds);
  if (in.y3 != 0) wallFull(WallFullArbitrary, in.y3);

  // Bottom slab, full channel.
  double wr2 = 0;
  SetIntermediate(wr2, ((in.t1 + in.t2) * h * in.gammaSc + 2 * r.Pv2) / bl, in.roundIntermediates);
  S[SlabFullCentre] = 0;
  SetRounded(M[SlabFullCentre], M[WallFullBase] + wr2 / 2 * (bl / 2) * (bl - bl / 2), 45);
  SetRounded(S[SlabFullEnd], wr2 / 2 * bl, 43);
  M[SlabFullEnd] = M[WallFullBase];
  SetRounded(M[SlabFullQuarter], M[WallFullBase] + wr2 / 2 * (bl / 4) * (bl - bl / 4), 45);
  SetRounded(S[SlabFullQuarter], wr2 / 2 * (bl - 2 * bl / 4), 43);
  return r;
}

}  // namespace kelmu
