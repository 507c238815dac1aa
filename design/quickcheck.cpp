#include "design/quickcheck.h"

#include <cmath>

#include "design/checks.h"
#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

QuickCheckResult RunQuickCheck(const DesignCase& c, const CalcOptions& options,
                               const CalcSettings& calc, const SettingsValues& settings) {
  QuickCheckResult r;
  r.Message = CheckInputsForCalculation(c, options);
  if (!r.Message.empty()) {
    r.Caption = kProgramTitle;
    return r;
  }

  const double b = c.Value(B), hh = c.Value(HH), t1 = c.Value(T1), t2 = c.Value(T2);
  const double t3 = c.Value(T3), hh1 = c.Value(HH1);
  const double gammaSc = c.Value(GammaSc), gammaT = c.Value(GammaT);
  const double gammaWs = c.Value(GammaWs), gammaW = c.Value(GammaW);
  const double phi = c.Value(Phi), fa = c.Value(Fa);
  const double qa = c.qa, t4 = c.T4, f = c.F;

  double delta2 = 0, ka2 = 0;
  if (options.Rankine) {
    SetIfFinite(ka2, ActivePressureCoefficient(0, 0, phi));
  } else {
    SetIfFinite(delta2, WallFrictionAngle(WallBatter(t1, t2, hh), c.Tb, phi));
    SetIfFinite(ka2, ActivePressureCoefficient(delta2, 1, phi));
  }

  const double hPrime = t3 + hh;
  const double p1 = SoilTermAboveWater(gammaT, hPrime, hh1);
  const double p2 = SoilTermBelowWater(gammaT, gammaWs, hPrime, hh1);
  const Surcharges sur = ComputeSurcharges(c, options, calc, settings);

  const double paf = PressureResultantWithWater(p1, p2, hPrime, options.FujoQZero ? 0.0 : sur.qW, ka2);
  const double pvf = VerticalComponent(paf, delta2);
  const double paq = options.KisoKDry ? PressureResultant(gammaT, hPrime, sur.Q, ka2)
                                      : PressureResultantWithWater(p1, p2, hPrime, sur.Q, ka2);
  const double pvq = VerticalComponent(paq, delta2);

  const double hw = (0 < f && f < hh) ? hh - f : hh;
  const double width = 2 * t2 + b;
  const double w = (t4 * t4 + width * t3 + (t2 + t1) * hh) * gammaSc;

  const double qmaxRaw = (w + b * hw * gammaW + 2 * pvq) / width;
  const double u = width * hh1 * gammaW;
  const double fsRaw = u != 0 ? (w + pvf) / u : 0.0;
  const double divisor =
      2 * ((gammaSc - gammaW * fa) * t3 + (t3 + hh - hh1) * gammaT + (hh1 - t3) * gammaWs);
  const double tbRaw = divisor != 0 ? (gammaW * fa * hh1 * width - w - pvf) / divisor : 0.0;
  if (!std::isfinite(qmaxRaw) || !std::isfinite(fsRaw) || !std::isfinite(tbRaw)) {
    // Only inputs far outside any channel get here; no verdict on them.
    r.Message = !std::isfinite(qmaxRaw) ? "最大地盤反力度 Qmax を計算できません。"
                                        : "浮上の安全率 Fs を計算できません。";
    r.Caption = kProgramTitle;
    return r;
  }
  r.Qmax = RoundValue(qmaxRaw, 43);
  r.Fs = RoundValue(fsRaw, 43);
  r.Tb = RoundValue(tbRaw, 43);

  const std::string bearing = "最大地盤反力度 Qmax = " + FormatPattern(r.Qmax, "######0.000");
  if (qa != 0 && r.Qmax > qa) {
    r.Bearing = {bearing + " ＞ qa = " + FormatPattern(qa, "#0.000") + " OUT", true, true};
  } else if (qa != 0) {
    r.Bearing = {bearing + " ≦ qa = " + FormatPattern(qa, "#0.000") + " OK", false, false};
  } else {
    r.Bearing = {bearing, false, false};
  }

  const std::string uplift = "浮上 Fs = " + FormatPattern(r.Fs, "######0.000");
  if (fa == 0) {
    r.Uplift = {uplift, false, false};
  } else if (u == 0) {
    // No ground water above the slab underside: no buoyancy, safe.
    r.Uplift = {"浮上 HH1 = " + FormatPattern(hh1, "#0.000") + " のため浮力は作用しない OK", false,
                false};
  } else if (r.Fs >= fa) {
    r.Uplift = {uplift + " ≧ Fa = " + FormatPattern(fa, "#0.000") + " OK", false, false};
  } else {
    std::string caption = uplift + " ＜ Fa = " + FormatPattern(fa, "#0.000");
    if (calc.NeedTb)
      caption += " OUT (必要Tb > " + FormatPattern(r.Tb, "0.000") + ")";
    else
      caption += " OUT";
    r.Uplift = {caption, true, true};
  }
  return r;
}

}  // namespace kelmu
