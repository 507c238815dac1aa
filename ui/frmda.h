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

class SectionGrid;

// The state the dialog reads and writes, all owned by the caller.
struct SectionDialogContext {
  DesignCase& Case;              // SectionTable, ArbitraryDepth, the design inputs
  WorkingState& State;           // Modified
  SettingsValues& Settings;      // the standard values, rounding switch
  EngineResults& Results;        // refreshed by every engine run of the dialog
  const CalcOptions& Options;    // the window's option buttons and check boxes
  const CalcSettings& Calc;      // switches of the settings file
};

class frmda : public QDialog {
  Q_OBJECT
 public:
  // Builds the dialog from the shared data and runs the engine; the caller
  // shows it with exec().
  explicit frmda(const SectionDialogContext& context, QWidget* parent = nullptr);

  // Leave-cell handling of the grid: checks row `row` when `col` is an input
  // column (emptying what breaks its rule, else evaluating the row) and walks
  // on from the cover cell to the next row's size cell.
  void ss1_LeaveCell(int col, int row, int newCol, int newRow);

  // Controls, named as the dialog's layout names them.
  SectionGrid* ss1 = nullptr;
  QComboBox* cmb1 = nullptr;
  QLineEdit* txt1 = nullptr;
  QLineEdit* txt2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* cmd2 = nullptr;
  std::array<QPushButton*, 2> cmd1{};  // 0 "OK", 1 "ｷｬﾝｾﾙ"
  std::array<QLabel*, 3> lbl1{};       // 0 σca, 1 σsa, 2 τa

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void FormLoad();
  void RunEngine();
  void FillForceColumns();
  void FillInputColumn(int col, double RebarSpec::*field);
  void EvaluateRow(int row, const BarEntry& bar, double pitch, double cover);
  void Text1_Change();
  void cmd2_Click();
  void cmd1_Click(int index);
  void MoveToNextRowFrom(int row);

  SectionDialogContext ctx_;
  QValidator* depthValidator_ = nullptr;
  std::array<RebarSpec, 13> tableAtOpen_{};
  double depthAtOpen_ = 0;
  bool centred_ = false;
};

// Opens the dialog modally on the given state. Returns QDialog::Accepted when
// the user pressed OK.
int ShowSectionDialog(const SectionDialogContext& context, QWidget* parent = nullptr);

// The list index for a [DANMEN] TEKKIN text: a number that rounds (half to
// even) to 0..7, anything else 0 ("D10").
int StandardBarIndex(const std::string& tekkin);

}  // namespace kelmu
