// Everything the running program keeps: the case, the working state, the
// settings values and the engine results, owned by one object and handed to
// the windows by reference.
#pragma once

#include <cstdint>
#include <string>

#include "design/case.h"
#include "design/engine.h"
#include "report/driver.h"

namespace kelmu {

struct AppState {
  DesignCase Case;
  WorkingState State;
  SettingsValues Settings;
  EngineResults Results;
  ReportState Report;                // the report control values
  ReportSectionTable ReportSections;  // the sections that have page writers
  std::string SettingsFolder;  // holds the settings file and the lock
  std::string DataFolder;      // holds the basic file
  std::string BasicPath;       // the basic file "Kihon.bs3"
  // -1 from start-up until the first input box has had the focus.
  int16_t StartupFlag = -1;
};

}  // namespace kelmu
