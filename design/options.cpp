#include "design/options.h"

#include "design/numtext.h"
#include "design/settings_file.h"

namespace kelmu {

CalcOptions OptionsFromCase(const DesignCase& c) {
  CalcOptions o;
  o.Rankine = c.PressureFormula == 0;
  o.CaseII = c.Case3 == 0;
  o.KisoKDry = c.KisoK == 0;
  o.FujoQZero = c.FujoQ == 0;
  o.Case3QZero = c.Case3Q == 0;
  o.chk1 = c.F > 0;
  o.chk2 = c.P > 0;
  o.chk3 = c.Value(qs1) > 0;
  o.chk4 = c.T4 > 0;
  o.chk5 = c.Tb > 0;
  o.chk6 = c.qs2 > 0;
  o.chkToujo23 = c.Toujo23 == -1;
  return o;
}

CalcSettings LoadCalcSettings(const std::string& settingsPath) {
  CalcSettings s;
  const auto compq = StrictNumber(ReadSetting(settingsPath, "ETC", "COMPQ", "1"));
  if (compq) {
    const auto rule = ToInt16(*compq);
    s.Compq = rule && *rule >= 1 && *rule <= 4 ? *rule : 1;
  }
  s.BondStressCheck = BondStressOn(ReadSetting(settingsPath, "DANMEN", "To", "0"));
  const auto needTb = StrictNumber(ReadSetting(settingsPath, "ETC", "NEEDTB", "0"));
  s.NeedTb = needTb && *needTb != 0;
  return s;
}

bool BondStressOn(std::string_view toValue) {
  const auto value = StrictNumber(toValue);
  return !(value && *value == 0);
}

}  // namespace kelmu
