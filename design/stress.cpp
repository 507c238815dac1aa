/*
 * Checks member cross sections at a case's check points. ComputeCrossSectionQuantities turns a
 * thickness, a bar pitch and a bar area into effective depth d, steel area As, perimeter U and the
 * factors p, k and j. The evaluators then turn M and S into concrete, steel, shear and bond
 * stresses and compare them with the case's allowables. An optional stays empty when its value
 * could not be formed, and an empty stress makes the verdict OUT. CheckForReport forms the section
 * once and gives the same section to both the summary and the detail evaluation.
 */
#include "design/stress.h"

#include <cmath>

#include "design/numtext.h"
#include "design/rounding.h"
#include "design/safe.h"

namespace kelmu {

namespace {

// Stresses are worked on a 100 cm strip: bars per strip is this over the pitch, and p is As over
// this times d.
constexpr double kMemberWidth = 100;  // cm

// A non-finite value gives nullopt instead of RoundValue's 0, so callers can tell a failed value
// from a true zero.
std::optional<double> Rounded(double value, int code) {
  if (!std::isfinite(value)) return std::nullopt;
  return RoundValue(value, code);
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

CrossSectionQuantities ComputeCrossSectionQuantities(const DesignCase& c, const SettingsValues& settings,
                                                     int point, double ctc, double a1, double cover) {
  const bool roundIntermediates = settings.RoundIntermediates != 0;
  const double n = c.Value(DesignInputIndex::n);
  CrossSectionQuantities s;
  double t = MemberThickness(c, point);
  if (roundIntermediates) t = RoundValue(t, 41);
  s.t = t;
  // The pitch is divided by 10: a pitch of 250 gives 25, and 100 / 25 = 4 bars per strip.
  s.ctc = ctc / 10;
  s.d = Rounded(t - cover, 41);

  const auto barsPerMetre = Divide(kMemberWidth, ctc / 10);
  s.bars = barsPerMetre;
  if (barsPerMetre) s.As = Rounded(*barsPerMetre * a1, 43);

  // u1 is the perimeter of the last table bar whose area equals a1 exactly. With no match it stays
  // 0, so U is 0 and the bond stress is skipped later.
  double u1 = 0;
  for (const auto& bar : BarTable)
    if (bar.area == a1) u1 = bar.perimeter;
  if (barsPerMetre) s.U = roundIntermediates ? Rounded(*barsPerMetre * u1, 42)
                                             : Finite(*barsPerMetre * u1);

  // Cover at least the thickness: no effective depth, nothing to check.
  if (!s.d || *s.d <= 0 || !s.As) return s;
  const auto pRaw = Divide(*s.As, kMemberWidth * *s.d);
  if (!pRaw) return s;
  s.p = roundIntermediates ? RoundValue(*pRaw, 45) : *pRaw;
  const double np = n * *s.p;
  // k = sqrt(np² + 2np) − np. For n = 15 and p = 0.005, np = 0.075, k ≈ 0.3195 and j ≈ 0.8935.
  const auto root = SquareRoot(np * np + 2 * np);
  if (!root) return s;
  s.k = roundIntermediates ? RoundValue(*root - np, 43) : *root - np;
  s.j = roundIntermediates ? RoundValue(1 - *s.k / 3, 43) : 1 - *s.k / 3;
  s.checkable = true;
  return s;
}

namespace {

// The factors as the record keeps them, always to 5, 3 and 3 decimals.
void StoreFactors(const CrossSectionQuantities& s, CheckPointStress& r) {
  // A section that is not checkable may have empty factors, so the record keeps its own.
  if (!s.checkable) return;
  r.p = RoundValue(*s.p, 45);
  r.k = RoundValue(*s.k, 43);
  r.j = RoundValue(*s.j, 43);
}

}  // namespace

double MemberThickness(const DesignCase& c, int point) {
  const double hh = c.Value(HH), t1 = c.Value(T1), t2 = c.Value(T2), t3 = c.Value(T3);
  // Linear taper from the top; a wall thinner at the foot gets thinner with
  // depth. The product is formed before the division by HH, as the printed
  // calculation does it.
  auto tapered = [&](double depth) {
    // With HH zero the division fails, and the taper falls back to the top thickness 100 × T1.
    const auto share = Divide(100 * (t2 - t1) * depth, hh);
    return share ? 100 * t1 + *share : 100 * t1;
  };
  switch (point) {
    case WallEmptyBase:
    case WallFullBase:
      return 100 * t2;
    case WallEmptyTwoThirds:
    case WallFullTwoThirds:
      // The depth used is two thirds of HH plus half of T3.
      return tapered((t3 / 2 + hh) * 2 / 3);
    case WallEmptyArbitrary:
    case WallFullArbitrary: {
      const double y = NormalizeDouble(c.ArbitraryDepth);
      // A depth at or below HH takes the base thickness instead of carrying the taper further.
      if (y >= hh) return 100 * t2;
      return tapered(y);
    }
    default:
      return 100 * t3;
  }
}

GridRowResult EvaluateGridRow(double M, double S, double ctc, double a1, int point, double cover,
                              const DesignCase& c, const SettingsValues& settings) {
  GridRowResult g;
  const CrossSectionQuantities s = ComputeCrossSectionQuantities(c, settings, point, ctc, a1, cover);
  g.d = s.d;
  g.As = s.As;
  g.U = s.U;

  if (s.checkable) {
    const double d = *s.d, k = *s.k, j = *s.j, as = *s.As;
    // M is scaled by 100000 and S by 1000, and both are rounded to whole units. Each stress is
    // rounded, then divided by 100.
    const double mc = RoundValue(100000 * M, 40);
    const double sn = RoundValue(1000 * S, 40);
    if (const auto v = Rounded(mc / (as * j * d), 40)) g.SigmaS = *v / 100;
    if (const auto v = Rounded(2 * mc / (k * j * kMemberWidth * (d * d)), 41)) g.SigmaC = *v / 100;
    // A zero shear gives an exact zero τ without dividing.
    if (S == 0) {
      g.Tau = 0.0;
    } else if (const auto v = Rounded(sn / (j * kMemberWidth * d), 42)) {
      g.Tau = *v / 100;
    }
  }

  const double sigmaSa = c.Value(SigmaSa), sigmaCa = c.Value(SigmaCa), tauA = c.Value(TauA);
  if (g.SigmaS) {
    g.SigmaSText = FormatPattern(*g.SigmaS, "#####0");
    g.SigmaSRed = *g.SigmaS > sigmaSa;
  }
  if (g.SigmaC) {
    g.SigmaCText = FormatPattern(*g.SigmaC, "######0.0");
    g.SigmaCRed = *g.SigmaC > sigmaCa;
  }
  if (g.Tau) {
    g.TauText = FormatPattern(*g.Tau, "#####0.00");
    g.TauRed = *g.Tau > tauA;
  }
  const bool complete = g.SigmaS && g.SigmaC && g.Tau;
  // A stress that could not be formed makes the row OUT, just as an exceeded one does.
  g.VerdictRed = !complete || g.SigmaSRed || g.SigmaCRed || g.TauRed;
  g.VerdictText = g.VerdictRed ? "OUT" : "OK";
  return g;
}

namespace {

// The summary's check on a section already formed.
CheckPointStress EvaluateOnCrossSection(double M, double S, const CrossSectionQuantities& s,
                                        const DesignCase& c, const CalcSettings& calc) {
  CheckPointStress r;
  const double sigmaCa = c.Value(SigmaCa), sigmaSa = c.Value(SigmaSa);
  const double tauA = c.Value(TauA), tauOa = c.Value(TauOa), n = c.Value(DesignInputIndex::n);
  // 1000 × M to 2 decimals is on the grid's scale (100000 × M, then / 100), but σc and σs are
  // rounded at other places than in the grid.
  const double mm = RoundValue(1000 * M, 42);
  const double sn = RoundValue(1000 * S, 40);

  r.d = s.d;
  r.As = s.As;
  r.U = s.U;
  StoreFactors(s, r);

  // Factors of the balanced section, where concrete and steel reach their
  // allowable stresses together.
  double k0 = 0;
  // When the ratio cannot be formed, k0 stays 0 and j0 is 1. The next Divide then fails, so dPrime
  // stays empty.
  if (const auto ratio = Divide(sigmaSa, n * sigmaCa)) SetIfValue(k0, Divide(1, *ratio + 1));
  const double j0 = 1 - k0 / 3;
  if (const auto factor = Divide(2, sigmaCa * k0 * j0)) {
    const auto root = SquareRoot(*factor);
    const auto need = SquareRoot(std::fabs(mm) / kMemberWidth);
    // dPrime is the depth a balanced section needs for |M|: sqrt(2 / (σca k0 j0)) to 3 decimals,
    // times sqrt(|mm| / 100).
    if (root && need) r.dPrime = Finite(RoundValue(*root, 43) * *need);
  }

  if (s.checkable) {
    const double d = *s.d, k = *s.k, j = *s.j, as = *s.As;
    r.SigmaC = Rounded(2 * mm / (k * j * kMemberWidth * (d * d)), 41);
    r.SigmaS = Rounded(mm / (as * j * d), 40);
    if (S == 0) {
      r.Tau = 0.0;
    } else if (const auto v = Rounded(sn / (j * kMemberWidth * d), 42)) {
      r.Tau = *v / 100;
    }
    if (s.U && *s.U != 0) {
      if (const auto v = Rounded(sn / (*s.U * j * d), 42)) r.TauO = *v / 100;
    }
  }

  const bool bondCounts = calc.BondStressCheck;
  // complete is tested first, so the comparisons after it only read values that are present. τo
  // counts only when the bond check is on.
  const bool complete = r.SigmaC && r.SigmaS && r.Tau && (!bondCounts || r.TauO);
  if (!complete || *r.SigmaC > sigmaCa || *r.SigmaS > sigmaSa || *r.Tau > tauA ||
      (bondCounts && *r.TauO > tauOa))
    r.Verdict = "OUT";
  else
    r.Verdict = "OK";
  return r;
}

}  // namespace

CheckPointStress EvaluateCheckPoint(double M, double S, double ctc, double a1, int point,
                                    double cover, const DesignCase& c,
                                    const SettingsValues& settings, const CalcSettings& calc) {
  return EvaluateOnCrossSection(M, S, ComputeCrossSectionQuantities(c, settings, point, ctc, a1, cover), c, calc);
}

DetailStresses EvaluateDetailStresses(double M, double S, const CrossSectionQuantities& s) {
  DetailStresses r;
  if (!s.checkable) return r;
  const double d = *s.d, k = *s.k, j = *s.j, as = *s.As;
  // Each stress is divided by 100 and then rounded once, to 2 decimals. τ and τo stay empty when S
  // is 0.
  r.SigmaC = Rounded(2 * M * 100000 / (k * j * kMemberWidth * (d * d)) / 100, 42);
  r.SigmaS = Rounded(M * 100000 / (as * j * d) / 100, 42);
  if (S != 0) {
    r.Tau = Rounded(S * 1000 / (j * kMemberWidth * d) / 100, 42);
    if (s.U && *s.U != 0)
      if (const auto v = Rounded(S * 1000 / (*s.U * j * d), 42)) r.TauO = *v / 100;
  }
  return r;
}

ReportCheck CheckForReport(double M, double S, double pitch, double a1, int point, double cover,
                           const DesignCase& c, const SettingsValues& settings, const CalcSettings& calc) {
  ReportCheck r;
  r.section = ComputeCrossSectionQuantities(c, settings, point, pitch, a1, cover);
  r.summary = EvaluateOnCrossSection(M, S, r.section, c, calc);
  r.detail = EvaluateDetailStresses(M, S, r.section);
  // A stress passes only when both the summary and the detail value exist and neither exceeds the
  // allowable.
  auto within = [](const std::optional<double>& a, const std::optional<double>& b, double allowable) {
    return a && b && *a <= allowable && *b <= allowable;
  };
  r.SigmaCOk = within(r.summary.SigmaC, r.detail.SigmaC, c.Value(SigmaCa));
  r.SigmaSOk = within(r.summary.SigmaS, r.detail.SigmaS, c.Value(SigmaSa));
  // Without a shear there is no shear stress to exceed.
  r.TauOk = S == 0 ? r.section.checkable : within(r.summary.Tau, r.detail.Tau, c.Value(TauA));
  // τo passes outright when the bond check is off or there is no shear.
  r.TauOOk = !calc.BondStressCheck || S == 0 || within(r.summary.TauO, r.detail.TauO, c.Value(TauOa));
  return r;
}

}  // namespace kelmu
