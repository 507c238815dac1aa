// Copying between the input window's controls and the design case, and the
// calculation options as the controls show them.
#pragma once

#include <array>

#include "design/case.h"
#include "design/options.h"
#include "design/window_values.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace kelmu {

class InputBox;

// The controls of the input window that hold design data.
struct InputControls {
  std::array<InputBox*, kWindowBoxCount> boxes{};  // by box number 0..30; [25] stays null
  QCheckBox* innerWaterCheck = nullptr;  // F, box 11
  QCheckBox* frostHeaveCheck = nullptr;  // P, box 22
  QCheckBox* packedSnowCheck = nullptr;  // qs1, box 21
  QCheckBox* haunchCheck = nullptr;  // T4, box 5
  QCheckBox* footingCheck = nullptr;  // Tb, box 6
  QCheckBox* snowCoverCheck = nullptr;  // qs2, box 30
  QCheckBox* frostAtTwoThirdsCheck = nullptr;
  std::array<QRadioButton*, 2> formulaOptions{};  // Rankine, Coulomb
  std::array<QRadioButton*, 2> caseOptions{};  // case II, case III
  std::array<QRadioButton*, 2> upliftLoadOptions{};
  std::array<QRadioButton*, 2> case3LoadOptions{};
  std::array<QRadioButton*, 2> bearingWaterOptions{};
  QLabel* vehicleLoadLabel = nullptr;  // the vehicle surcharge
  QLabel* caseExplanation = nullptr;  // explanation of the full-channel case
  QLabel* case3LoadLabel = nullptr;
  std::array<QLabel*, 2> verdictLines{};
};

inline constexpr const char* kCaseIIText = "側壁の埋め戻し土の反力が期待できない場合";
inline constexpr const char* kCaseIIIText = "側壁の埋め戻し土の反力が期待できる場合";

// What the controls hold now.
WindowValues ControlValues(const InputControls& w);

// Window -> case: design inputs, separate inputs (not ArbitraryDepth) and
// option flags, as CollectWindowValues reads them.
void CollectDesignData(const InputControls& w, DesignCase& c);

// Case -> window, as WindowValuesOf shows it. Check boxes and option buttons
// are set through their own signals, so their side effects run as for a click.
void ShowDesignData(InputControls& w, const DesignCase& c, const SettingsValues& settings);

// The case explanation and the case III surcharge row for a case.
void ShowCaseExplanation(InputControls& w, bool case3);

// The options the calculations read, as the controls show them now.
CalcOptions OptionsFromWindow(const InputControls& w);

}  // namespace kelmu
