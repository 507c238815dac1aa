// The Calculate button of the input window: the bearing and uplift verdicts
// from the collected case, on the engine's earth pressures.
#pragma once

#include <string>

#include "design/case.h"
#include "design/options.h"

namespace kelmu {

struct VerdictLine {
  std::string Caption;
  bool Red = false;   // text colour red (RGB 255, 0, 0), else black
  bool Beep = false;  // beep before the line changes
};

struct QuickCheckResult {
  // Non-empty: show it in an exclamation message box captioned Caption and
  // leave the verdict lines as they are.
  std::string Message;
  std::string Caption;
  VerdictLine Bearing;  // the first verdict line
  VerdictLine Uplift;   // the second
  // The values behind the lines.
  double Qmax = 0, Fs = 0, Tb = 0;  // Tb: the needed footing projection, maybe not a width
};

// The uplift line's ending when no footing width can make the channel safe.
inline constexpr const char* kFootingReexamination = "フーチングの再検討が必要";

// Runs after the window has been collected into `c`.
QuickCheckResult RunQuickCheck(const DesignCase& c, const CalcOptions& options,
                               const CalcSettings& calc, const SettingsValues& settings);

}  // namespace kelmu
