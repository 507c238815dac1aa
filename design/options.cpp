/*
 * Turns the settings' COMPQ, To and NEEDTB texts into CalcSettings, each read strictly and falling
 * back when unreadable.
 */
#include "design/options.h"

#include "design/numtext.h"
#include "design/settings_values.h"

namespace kelmu {

CalcSettings LoadCalcSettings(const SettingsValues& settings) {
  CalcSettings s;
  const auto compq = StrictNumber(ReadSetting(settings, "ETC", "COMPQ", "1"));
  if (compq) {
    const auto rule = ToInt16(*compq);
    // An unreadable COMPQ keeps the default 1; "2.5" rounds half to even, giving 2, and "5" gives
    // 1.
    s.Compq = rule && *rule >= 1 && *rule <= 4 ? *rule : 1;
  }
  s.BondStressCheck = BondStressOn(ReadSetting(settings, "DANMEN", "To", "0"));
  const auto needTb = StrictNumber(ReadSetting(settings, "ETC", "NEEDTB", "0"));
  s.NeedTb = needTb && *needTb != 0;
  return s;
}

bool BondStressOn(std::string_view toValue) {
  const auto value = StrictNumber(toValue);
  return !(value && *value == 0);
}

}  // namespace kelmu
