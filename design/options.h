// The choices of the input window that the calculations read (option buttons
// and check boxes), and the calculation switches of the settings file.
// Plain values: the window fills CalcOptions from its controls, a test from a
// table; CalcSettings is loaded from the settings file before each run.
#pragma once

#include <string>
#include <string_view>

#include "design/case.h"

namespace kelmu {

struct CalcOptions {
  // Option pairs, true when item 0 is selected.
  bool Rankine = true;       // opt1: Rankine (false: Coulomb)
  bool CaseII = false;       // opt2: case II (false: case III)
  bool KisoKDry = true;      // optKisoK: no ground water in the bearing pressure
  bool FujoQZero = true;     // optFujoQ: no surcharge in the uplift pressure
  bool Case3QZero = true;    // optCase3Q: no surcharge in the case III pressure
  // Check boxes, true when ticked.
  bool chk1 = false;         // inner water level F
  bool chk2 = false;         // frost-heave load P
  bool chk3 = false;         // compacted snow qs1
  bool chk4 = false;         // haunch T4
  bool chk5 = false;         // footing Tb
  bool chk6 = false;         // accumulated snow qs2
  bool chkToujo23 = false;   // frost heave also at two thirds of the wall
};

// Switches of the settings file read by the calculations.
struct CalcSettings {
  int Compq = 1;               // [ETC] COMPQ: rule 1..4 for the live surcharge
  bool BondStressCheck = false;  // [DANMEN] To: bond stress decides the verdict
  bool NeedTb = false;         // [ETC] NEEDTB: show the needed footing projection
};

// Reads the switches (from the settings in memory when they are there); a missing
// file or key gives the defaults. COMPQ that is not a whole number 1..4
// counts as 1; a To that is empty or not a number counts as on; a NEEDTB that
// is not a number counts as off.
CalcSettings LoadCalcSettings(const SettingsValues& settings);

// The [DANMEN] `To` value switches the bond-stress check on unless it is a
// number equal to 0; an unreadable value counts as on, the stricter check.
bool BondStressOn(std::string_view toValue);

}  // namespace kelmu
