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
  std::array<InputBox*, kWindowBoxCount> txt{};  // txt_s(0..30); [25] stays null
  QCheckBox* chk1 = nullptr;  // F, box 11
  QCheckBox* chk2 = nullptr;  // P, box 22
  QCheckBox* chk3 = nullptr;  // qs1, box 21
  QCheckBox* chk4 = nullptr;  // T4, box 5
  QCheckBox* chk5 = nullptr;  // Tb, box 6
  QCheckBox* chk6 = nullptr;  // qs2, box 30
  QCheckBox* chkToujo23 = nullptr;
  std::array<QRadioButton*, 2> opt1{};       // Rankine, Coulomb
  std::array<QRadioButton*, 2> opt2{};       // case II, case III
  std::array<QRadioButton*, 2> optFujoQ{};
  std::array<QRadioButton*, 2> optCase3Q{};
  std::array<QRadioButton*, 2> optKisoK{};
  QLabel* lblVehicle = nullptr;   // lbl_s(30), the vehicle surcharge
  QLabel* lblCaseSetu = nullptr;  // explanation of the full-channel case
  QLabel* lblCase3Q = nullptr;
  std::array<QLabel*, 2> lbl_c{};  // the verdict lines
};

inline constexpr const char* kCaseIIText = "側壁の埋め戻し土の反力が期待できない場合";
inline constexpr const char* kCaseIIIText = "側壁の埋め戻し土の反力が期待できる場合";

// What the controls hold now.
WindowValues HeldWindowValues(const InputControls& w);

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
