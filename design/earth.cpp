/*
 * Implements the soil formulas declared in earth.h and the surcharge computation built on them.
 * The plain formulas return whatever the arithmetic gives, NaN or infinity included.
 * ComputeSurcharges stores each value through SetRounded or SetIfFinite, so a value that cannot be
 * stored stays 0, and its computed flags record which values rest on stored inputs. It forms the
 * influence factors, reads the vehicle load from the settings' class table, and has
 * GoverningLiveSurcharge pick qL from qQ, qM and qS2 before Q = qL + qW.
 */
#include "design/earth.h"

#include <cmath>

#include "design/numtext.h"
#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

double Radians(double degrees) { return degrees * kPi / 180; }

// Both bounds are strict: a batter or Tb of exactly 0.1 keeps the full phi.
bool ReducedWallFriction(double batter, double tb) { return batter < 0.1 && tb < 0.1; }

double WallFrictionAngle(double batter, double tb, double phi) {
  // Example: batter 0.05, Tb 0 and phi 30 give 20.
  if (ReducedWallFriction(batter, tb)) return 2.0 / 3.0 * phi;
  return phi;
}

double WallBatter(double t1, double t2, double hh) {
  if (t2 == t1) return 0;
  return (t2 - t1) / hh;
}

double ActivePressureCoefficient(double delta, int formula, double phi) {
  // Rankine also serves formula 1 when delta is 0. Example: phi 30 gives sin 0.5, so Ka = 0.5 /
  // 1.5 = 1/3.
  if (formula == 0 || (formula == 1 && delta == 0)) {
    const double s = std::sin(Radians(phi));
    return (1 - s) / (1 + s);
  }
  // General Coulomb form with the wall-back angle and the fill slope both 0;
  // the cosines are taken as sines of the complementary angles.
  const double rightAngle = 282.7433388230811 / 180;
  const double cosTheta = std::sin(rightAngle);
  const double cosPhi = std::sin(Radians(phi + 90));
  const double cosThetaDelta = std::sin(Radians(90 - delta));
  const double root = std::sqrt(std::sin(Radians(phi + delta)) * std::sin(Radians(phi)) /
                                (cosThetaDelta * cosTheta));
  return cosPhi * cosPhi / (cosTheta * cosTheta * cosThetaDelta * (1 + root) * (1 + root));
}

double PressureResultant(double gamma, double h, double q, double ka) {
  return (gamma * h * h / 2 + q * h) * ka;
}

double PressureResultantWithWater(double a, double b, double h, double q, double ka) {
  return (q * h + a + b) * ka;
}

double SoilTermAboveWater(double gammaT, double h, double hw) {
  return gammaT * (h - hw) * (h - hw) / 2;
}

double SoilTermBelowWater(double gammaT, double gammaWs, double h, double hw) {
  return (2 * gammaT * (h - hw) + gammaWs * hw) * hw / 2;
}

double VerticalComponent(double p, double delta) { return p * std::sin(Radians(delta)); }

double InnerWaterDepth(double h, double y, double f) {
  // A level at or above the top, or at or below the depth h, counts as full. Otherwise the depth
  // is measured from the surface and is 0 above it. Example: h 2, f 0.5 and y 1.2 give 0.7, while
  // y 0.3 gives 0.
  if (f <= 0 || f >= h) return y;
  return y - f > 0 ? y - f : 0;
}

std::optional<int> VehicleClassSlot(double vehicleClass, const SettingsValues& settings) {
  for (int i = 1; i <= 20; ++i)
    if (static_cast<double>(settings.VehicleClasses[i]) == vehicleClass) return i;
  return std::nullopt;
}

double VehicleLoadOf(double vehicleClass, const SettingsValues& settings) {
  const std::optional<int> slot = VehicleClassSlot(vehicleClass, settings);
  return slot ? settings.VehicleLoads[*slot] : 0;
}

double VehicleLoadOf(std::string_view vehicleClassText, const SettingsValues& settings) {
  return VehicleLoadOf(NumericValue(vehicleClassText), settings);
}

std::optional<double> InfluenceFactor(double x, double h) {
  const auto r = Divide(x, h);
  if (!r) return std::nullopt;
  const double rr = *r;
  // At a ratio of 1 (x = h) the factor is 2 - 1 - 2/pi, which is 0.36338 before rounding.
  const double iw =
      1 + rr * rr - 2 / kPi * (1 + rr * rr) * std::atan(rr) - 2 / kPi * rr;
  if (!std::isfinite(iw)) return std::nullopt;
  return RoundValue(iw, 43);
}

double GoverningLiveSurcharge(double qQ, double qM, double qS2, bool snowQs2, int compq) {
  if (compq < 1 || compq > 4) compq = 1;
  if (!snowQs2) return MaxOf(qQ, qM);
  // Ties decide between rules 3 and 4. With qQ = qM = 5 and qS2 = 7, rule 3 gives 7, because qQ
  // does not beat qM and so qS2 is weighed against qM. Rule 4 gives 5.
  switch (compq) {
    case 3:
      if (qQ > qM) return qQ;
      return qS2 > qM ? qS2 : qM;
    case 4:
      if (qQ >= qM) return qQ;
      return MaxOf(qM, qS2);
    case 2:
      return MaxOf(MaxOf(qQ, qM), qS2);
    default:
      return MaxOf(MaxOf(qM, qS2), qQ);
  }
}

Surcharges ComputeSurcharges(const DesignCase& c, const CalcOptions& options,
                             const CalcSettings& calc, const SettingsValues& settings) {
  Surcharges s;
  const double hh = c.Value(HH), t3 = c.Value(T3), x1 = c.Value(X1), h0 = c.Value(H0);
  const double slope = c.Value(m), gammaT = c.Value(GammaT);
  const double qmValue = c.Value(qm), qs1Value = c.Value(qs1);
  const double qs2Value = NormalizeDouble(c.qs2);

  auto& ok = s.computed;
  // Only H follows the rounding switch; X2 and the loads are rounded either way.
  if (settings.RoundIntermediates != 0)
    ok.H = SetRounded(s.H, hh + t3 / 2, 43);
  else
    ok.H = SetIfFinite(s.H, hh + t3 / 2);
  ok.X2 = SetRounded(s.X2, x1 + h0 * slope / 2, 43);
  if (const auto iw = InfluenceFactor(s.X2, s.H)) {
    s.Iw2 = *iw;
    // A factor formed from an unstored H or X2 is still kept but flagged as not computed. When no
    // factor can be formed, Iw2 and qW stay 0.
    ok.Iw2 = ok.H && ok.X2;
    ok.qW = SetRounded(s.qW, gammaT * h0 * s.Iw2, 43) && ok.Iw2;
  }
  if (std::isfinite(h0 * slope)) ok.X3 = SetIfFinite(s.X3, x1 + RoundValue(h0 * slope, 43));
  if (const auto iw = InfluenceFactor(s.X3, s.H)) {
    s.Iw3 = *iw;
    ok.Iw3 = ok.H && ok.X3;
  }

  s.q = VehicleLoadOf(c.DesignInputs[TClass], settings);
  // When the top of the slope lies at or beyond H + h0 from the wall, the vehicle surcharge is 0.
  if (s.X3 >= s.H + h0) {
    s.qQ = 0;
  } else if (options.chk3) {
    SetRounded(s.qQ, s.q * s.Iw3 + qs1Value, 43);
  } else {
    SetRounded(s.qQ, s.q * s.Iw3, 43);
  }
  SetRounded(s.qM, qmValue * s.Iw3, 43);
  // Accumulated snow counts only with chk6, which also brings the COMPQ rule into play.
  s.qS2 = options.chk6 ? qs2Value : 0;
  s.qL = GoverningLiveSurcharge(s.qQ, s.qM, s.qS2, options.chk6, calc.Compq);
  SetRounded(s.Q, s.qL + s.qW, 43);
  return s;
}

double SurchargeLoad(std::string_view kind, const DesignCase& c, const CalcOptions& options,
                     const CalcSettings& calc, const SettingsValues& settings) {
  const Surcharges s = ComputeSurcharges(c, options, calc, settings);
  // Each call runs the whole surcharge computation again.
  return kind == "QW" ? s.qW : s.Q;
}

}  // namespace kelmu
