/*
 * Computes the figures for bearing and uplift from the case's dimensions and unit weights and the
 * two vertical earth-pressure components. Each quantity is set through SetIfFinite, and each ratio
 * is rounded and flagged only when Divide yields a value, so a flag left false marks a ratio that
 * was not computed.
 */
#include "design/bearing.h"

#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

BearingUplift ComputeBearingUplift(const DesignCase& c, double pvq, double pvf) {
  BearingUplift r;
  const double b = c.Value(B), hh = c.Value(HH), t1 = c.Value(T1), t2 = c.Value(T2);
  const double t3 = c.Value(T3), hh1 = c.Value(HH1);
  const double gammaSc = c.Value(GammaSc), gammaT = c.Value(GammaT);
  const double gammaWs = c.Value(GammaWs), gammaW = c.Value(GammaW), fa = c.Value(Fa);
  const double t4 = c.T4, f = c.F;

  // F of 0, or of HH and above, means no inner water, so h is the full HH; HH = 2.0 and F = 0.5
  // give h = 1.5.
  r.InnerWater = 0 < f && f < hh;
  r.h = r.InnerWater ? hh - f : hh;
  r.Width = 2 * t2 + b;
  SetIfFinite(r.Concrete, ((t1 + t2) * hh + r.Width * t3 + t4 * t4) * gammaSc);

  SetIfFinite(r.V, r.Concrete + b * r.h * gammaW + 2 * pvq);
  if (const auto q = Divide(r.V, r.Width)) r.QmaxComputed = SetRounded(r.Qmax, *q, 43);

  SetIfFinite(r.W, r.Concrete + pvf);
  SetIfFinite(r.U, hh1 * gammaW * r.Width);
  if (const auto fs = Divide(r.W, r.U)) r.FsComputed = SetRounded(r.Fs, *fs, 43);

  SetIfFinite(r.TbNumerator, fa * gammaW * hh1 * r.Width - r.Concrete - pvf);
  SetIfFinite(r.TbDenominator,
              2 * ((gammaSc - fa * gammaW) * t3 + (hh + t3 - hh1) * gammaT + MaxOf(hh1 - t3, 0) * gammaWs));
  if (const auto tb = Divide(r.TbNumerator, r.TbDenominator)) r.TbComputed = SetRounded(r.tb, *tb, 43);
  return r;
}

}  // namespace kelmu
