// The reinforcement dialog: bar size, pitch and cover per check point and the
// depth of the extra wall check point, with the section forces and the live
// stress verdict of every row.
//
// The dialog works on the application's own objects: the depth is stored in
// the case the moment a valid one is typed (and the engine results follow it),
// the reinforcement table only on OK.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "design/case.h"
#include "design/engine.h"
#include "design/options.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;
class QWidget;

namespace kelmu {

class ReinforcementGrid;

// The state the dialog reads and writes, all owned by the caller, in the
// order of ReportData. It is no ReportData: the dialog writes the case, the
// settings and the working state, which a report only reads or never sees,
// and it has no report state.
struct ReinforcementDialogContext {
  DesignCase& Case;              // SectionTable, ArbitraryDepth, the design inputs
  SettingsValues& Settings;      // the standard values, rounding switch
  const CalcOptions& Options;    // the window's option buttons and check boxes
  const CalcSettings& Calc;      // switches of the settings file
  EngineResults& Results;        // refreshed by every engine run of the dialog
  WorkingState& State;           // Modified
};

class ReinforcementDialog : public QDialog {
  Q_OBJECT
 public:
  // Builds the dialog from the shared data and runs the engine; the caller
  // shows it with exec().
  explicit ReinforcementDialog(const ReinforcementDialogContext& context, QWidget* parent = nullptr);

  // Leave-cell handling of the grid: checks row `row` when `col` is an input
  // column (emptying what breaks its rule, else evaluating the row) and walks
  // on from the cover cell to the next row's size cell.
  void OnLeaveCell(int col, int row, int newCol, int newRow);

  // The controls.
  ReinforcementGrid* grid = nullptr;
  QComboBox* standardBar = nullptr;
  QLineEdit* standardPitch = nullptr;
  QLineEdit* standardCover = nullptr;
  QLineEdit* extraDepth = nullptr;
  QPushButton* fillAllButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  std::array<QLabel*, 3> allowableStresses{};  // 0 σca, 1 σsa, 2 τa

 protected:
  void done(int result) override;

 private:
  void BuildControls();
  void LoadValues();
  void RunEngine();
  void FillForceColumns();
  void FillInputColumn(int col, double RebarSpec::*field);
  void EvaluateRow(int row, const BarEntry& bar, double pitch, double cover);
  void OnExtraDepthChanged();
  void FillAllRows();
  void Ok();
  void MoveToNextRowFrom(int row);

  ReinforcementDialogContext ctx_;
  QValidator* depthValidator_ = nullptr;
  std::array<RebarSpec, 13> tableAtOpen_{};
  double depthAtOpen_ = 0;
};

// Opens the dialog modally on the given state. Returns QDialog::Accepted when
// the user pressed OK.
int ShowReinforcementDialog(const ReinforcementDialogContext& context, QWidget* parent = nullptr);

// The list index for a [DANMEN] TEKKIN text: a number that rounds (half to
// even) to 0..7, anything else 0 ("D10").
int StandardBarIndex(const std::string& tekkin);

}  // namespace kelmu
