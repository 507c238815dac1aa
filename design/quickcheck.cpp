/*
 * Runs the quick check of one case: input checks, then loads and forces, then bearing pressure and
 * uplift, and builds the two verdict lines with numbers in display patterns. An input error or a
 * Qmax that cannot be computed returns only a message, with the program title as caption.
 * Otherwise Qmax, Fs and Tb are kept in the result beside the lines.
 */
#include "design/quickcheck.h"

#include "design/bearing.h"
#include "design/checks.h"
#include "design/engine.h"
#include "design/numtext.h"

namespace kelmu {

QuickCheckResult RunQuickCheck(const DesignCase& c, const CalcOptions& options,
                               const CalcSettings& calc, const SettingsValues& settings) {
  QuickCheckResult r;
  r.Message = CheckInputsForCalculation(c, options, settings);
  if (!r.Message.empty()) {
    r.Caption = kProgramTitle;
    return r;
  }

  const double qa = c.qa, fa = c.Value(Fa), hh1 = c.Value(HH1);
  const EngineResults engine = CalcLoadsAndForces(c, options, calc, settings);
  const BearingUplift bu = ComputeBearingUplift(c, engine.Pvq, engine.Pvf);
  if (!bu.QmaxComputed) {
    // Only inputs far outside any channel get here; no verdict on them.
    r.Message = "最大地盤反力度 Qmax を計算できません。";
    r.Caption = kProgramTitle;
    return r;
  }
  r.Qmax = bu.Qmax;
  r.Fs = bu.Fs;
  r.Tb = bu.tb;

  const std::string bearing = "最大地盤反力度 Qmax = " + FormatPattern(r.Qmax, "######0.000");
  // With qa equal to 0 no comparison is made, and the line shows Qmax alone.
  if (qa != 0 && r.Qmax > qa) {
    r.Bearing = {bearing + " ＞ qa = " + FormatPattern(qa, "#0.000") + " OUT", true, true};
  } else if (qa != 0) {
    r.Bearing = {bearing + " ≦ qa = " + FormatPattern(qa, "#0.000") + " OK", false, false};
  } else {
    r.Bearing = {bearing, false, false};
  }

  const std::string uplift = "浮上 Fs = " + FormatPattern(r.Fs, "######0.000");
  // With Fa equal to 0 the uplift line shows Fs with no verdict.
  if (fa == 0) {
    r.Uplift = {uplift, false, false};
  } else if (!bu.FsComputed) {
    // No ground water above the slab underside: no buoyancy, safe.
    r.Uplift = {"浮上 HH1 = " + FormatPattern(hh1, "#0.000") + " のため浮力は作用しない OK", false,
                false};
  } else if (r.Fs >= fa) {
    r.Uplift = {uplift + " ≧ Fa = " + FormatPattern(fa, "#0.000") + " OK", false, false};
  } else {
    std::string caption = uplift + " ＜ Fa = " + FormatPattern(fa, "#0.000");
    // With NeedTb on, the needed Tb is shown only when TbIsWidth holds; otherwise the footing
    // re-examination note is shown instead.
    if (calc.NeedTb && bu.TbIsWidth())
      caption += " OUT (必要Tb > " + FormatPattern(r.Tb, "0.000") + ")";
    else if (calc.NeedTb)
      caption += " OUT (" + std::string(kFootingReexamination) + ")";
    else
      caption += " OUT";
    r.Uplift = {caption, true, true};
  }
  return r;
}

}  // namespace kelmu
