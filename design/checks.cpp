/*
 * Checks a design case before a calculation and turns the first failing condition into a message
 * that names the offending value. CheckInputsForCalculation runs the checks in a fixed order and
 * stops at the first message: completeness, then water levels, then earth-pressure coefficients,
 * then the surcharge influence factors. CheckArbitraryDepth and CheckSectionTable stand apart, and
 * the latter also changes the case and the working state.
 */
#include "design/checks.h"

#include <cmath>

#include "design/earth.h"
#include "design/numtext.h"
#include "design/rounding.h"

namespace kelmu {

std::vector<DesignInputIndex> IncompleteInputs(const DesignCase& c) {
  std::vector<DesignInputIndex> lacking;
  const auto positive = [&](DesignInputIndex i) {
    // The negated test makes a NaN value count as lacking too.
    if (!(c.Value(i) > 0)) lacking.push_back(i);
  };
  for (DesignInputIndex i : {B, HH, T1, T2, T3}) positive(i);
  for (DesignInputIndex i : {X1, H0, m})
    if (TrimBlanks(c.DesignInputs[i]).empty() || !(c.Value(i) >= 0)) lacking.push_back(i);
  for (DesignInputIndex i : {GammaSc, GammaT, GammaWs, GammaW}) positive(i);
  for (DesignInputIndex i : {SigmaSa, TauOa, n}) positive(i);
  return lacking;
}

int16_t CheckInputsComplete(const DesignCase& c) { return IncompleteInputs(c).empty() ? 0 : 1; }

std::string CheckCoefficientsComputable(const DesignCase& c, const CalcOptions& options) {
  const double phi = c.Value(Phi);
  const std::string named = "内部摩擦角 φ = " + NumberText(phi);
  // The negated test also refuses NaN; the range kept is 0 <= φ < 90.
  if (!(phi >= 0 && phi < 90))
    return named + " では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。";
  // Within that range the coefficients are defined; this guards the formulas.
  const int formula = options.Rankine ? 0 : 1;
  // Rankine takes no wall friction; Coulomb takes δ2 from the wall batter and Tb, and δ1 as 2/3 φ,
  // so φ = 30 gives δ1 = 20.
  const double delta2 = options.Rankine
                            ? 0.0
                            : WallFrictionAngle(WallBatter(c.Value(T1), c.Value(T2), c.Value(HH)),
                                                NormalizeDouble(c.Tb), phi);
  const double delta1 = options.Rankine ? 0.0 : 2.0 / 3.0 * phi;
  // Both coefficients must be finite and not negative; the first one that fails returns the
  // message without the range hint.
  for (double ka : {ActivePressureCoefficient(delta1, formula, phi),
                    ActivePressureCoefficient(delta2, formula, phi)}) {
    if (!std::isfinite(ka) || ka < 0)
      return named + " では土圧係数を計算できません。";
  }
  return {};
}

std::string CheckSurchargesComputable(const DesignCase& c, const CalcOptions& options,
                                      const SettingsValues& settings) {
  // The influence factors do not depend on the COMPQ rule.
  const Surcharges s = ComputeSurcharges(c, options, CalcSettings{}, settings);
  const auto& ok = s.computed;
  // H, X2 and X3 are tested in that order, so the message names the first dimension that could not
  // be computed.
  if (!ok.H) return "H = HH + T3/2 を計算できません。\rHH と T3 の値を見直してください。";
  if (!ok.X2) return "X2 = X1 + H0・m/2 を計算できません。\rX1、H0、m の値を見直してください。";
  if (!ok.X3) return "X3 = X1 + H0・m を計算できません。\rX1、H0、m の値を見直してください。";
  if (ok.Iw2 && ok.Iw3) return {};
  // The message quotes X2 when Iw2 failed and X3 otherwise; when H is 0 it asks for other HH and
  // T3.
  const std::string x = ok.Iw2 ? "X3 = " + NumberText(s.X3) : "X2 = " + NumberText(s.X2);
  return "上載荷重の影響係数 Iw を " + x + " (m), H = HH + T3/2 = " + NumberText(s.H) +
         " (m) では計算できません。\r" +
         (s.H == 0 ? "H が 0 にならないよう HH と T3 を入力してください。"
                   : "HH、T3 と盛土の値を見直してください。");
}

std::string CheckWaterLevels(const DesignCase& c) {
  const double hh1 = c.Value(HH1);
  // The negated test also refuses a NaN ground-water level.
  if (!(hh1 >= 0))
    return "地下水位 HH1 = " + NumberText(hh1) + " (m) では計算できません。\r0 以上の値を入力してください。";
  const double f = c.F, hh = c.Value(HH);
  // F equal to HH is refused: with HH = 2.0, any F from 0 up to just below 2.0 passes.
  if (!(f >= 0 && f < hh))
    return "内水位 F = " + NumberText(f) + " (m) では計算できません。\r0 以上 HH = " + NumberText(hh) +
           " (m) 未満の値を入力してください。";
  return {};
}

std::string CheckInputsForCalculation(const DesignCase& c, const CalcOptions& options,
                                      const SettingsValues& settings) {
  // Completeness comes first, so the later checks only see a complete case.
  if (CheckInputsComplete(c) != 0) return kIncompleteInputsMessage;
  std::string refused = CheckWaterLevels(c);
  if (refused.empty()) refused = CheckCoefficientsComputable(c, options);
  if (refused.empty()) refused = CheckSurchargesComputable(c, options, settings);
  return refused;
}

std::string CheckArbitraryDepth(const DesignCase& c) {
  const double y = c.ArbitraryDepth, h = DimH(c);
  // Both ends are allowed; a NaN depth fails both tests and gets the message.
  if (y >= 0 && y <= h) return {};
  return "側壁の任意の値 = " + NumberText(y) + " (m) では計算できません。\r0 以上 HH + T3/2 = " + NumberText(h) +
         " (m) 以下の値を「断面計算の入力」で入力してください。";
}

int16_t CheckSectionTable(DesignCase& c, WorkingState& state) {
  // The stash is taken before any change, so the state keeps the entered depth even when it is
  // zeroed below.
  state.ArbitraryDepthStash = c.ArbitraryDepth;
  // Rows 3 and 6 are the arbitrary-depth points; an unusable one only drops the depth.
  auto extra = [](int k) { return k == 3 || k == 6; };
  bool extraBad = false;
  bool fixedBad = false;

  for (int k = 1; k <= 12; ++k) {
    if (BarBySize(c.SectionTable[k].BarSize) != nullptr) continue;
    // An unknown bar size in a fixed row returns 1 at once, leaving ArbitraryDepth as it is even
    // if an extra row was also bad.
    if (!extra(k)) return 1;
    extraBad = true;
  }
  // The pitch pass and then the cover pass; a fixed row's failure ends its
  // pass only, so an extra row the other pass finds still drops the depth.
  const auto pass = [&](auto usable) {
    for (int k = 1; k <= 12; ++k) {
      if (usable(c.SectionTable[k])) continue;
      if (!extra(k)) {
        fixedBad = true;
        return;
      }
      extraBad = true;
    }
  };
  pass([](const RebarSpec& r) { return IsUsablePitch(r.Pitch); });
  pass([](const RebarSpec& r) { return IsUsableCover(r.Cover); });
  // With row 6 at pitch 50 and every fixed row usable, the depth becomes 0 and the result is 0.
  if (extraBad) c.ArbitraryDepth = 0;
  return fixedBad ? 1 : 0;
}

}  // namespace kelmu
