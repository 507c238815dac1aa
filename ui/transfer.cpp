/*
 * Moves design data both ways between the input window's controls and a DesignCase, always through
 * WindowValues. Reading runs ControlValues, then CollectWindowValues or OptionsFromWindowValues,
 * so the case and the options are built from the same snapshot of the controls. Writing runs
 * WindowValuesOf, then ShowDesignData. ShowDesignData fills the plain boxes first, then the option
 * buttons, then each switched box together with its check box.
 */
#include "ui/transfer.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "design/numtext.h"
#include "ui/boxrules.h"
#include "ui/inputbox.h"

namespace kelmu {

// The boxes are indexed by the same numbers in InputControls::boxes and in the input box tables,
// so the two counts must match.
static_assert(kWindowBoxCount == kInputBoxCount);

namespace {

double BoxValue(const InputControls& w, int box) {
  return NumericValue(w.boxes[box]->text().toStdString());
}

// Writes only when the text differs, so a box already showing the value is left untouched.
void SetBoxText(InputControls& w, int box, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (w.boxes[box]->text() != t) w.boxes[box]->setText(t);
}

// Zero when the first button is checked, otherwise one, including when neither is checked.
int SelectedItem(const std::array<QRadioButton*, 2>& pair) { return pair[0]->isChecked() ? 0 : 1; }

void Select(const std::array<QRadioButton*, 2>& pair, int item) {
  // Any nonzero item checks the second button; an item of 2, for example, checks the second
  // button.
  pair[item != 0 ? 1 : 0]->setChecked(true);
}

// A switched optional input: ticked and shown, else switched off and empty.
void ShowOptional(InputControls& w, QCheckBox* chk, int box, bool ticked, const std::string& text) {
  // An unticked box is emptied whatever the case holds; for example, with chk4 false, box 5 is
  // cleared.
  chk->setChecked(ticked);
  w.boxes[box]->SetSwitchedOn(ticked);
  SetBoxText(w, box, ticked ? text : std::string());
}

}  // namespace

WindowValues ControlValues(const InputControls& w) {
  WindowValues v;
  // A null slot (box 25) is skipped and keeps the value WindowValues starts with.
  for (int b = 0; b < kWindowBoxCount; ++b)
    if (w.boxes[b]) v.box[b] = w.boxes[b]->text().toStdString();
  v.chk1 = w.innerWaterCheck->isChecked();
  v.chk2 = w.frostHeaveCheck->isChecked();
  v.chk3 = w.packedSnowCheck->isChecked();
  v.chk4 = w.haunchCheck->isChecked();
  v.chk5 = w.footingCheck->isChecked();
  v.chk6 = w.snowCoverCheck->isChecked();
  v.chkToujo23 = w.frostAtTwoThirdsCheck->isChecked();
  v.opt1 = SelectedItem(w.formulaOptions);
  v.opt2 = SelectedItem(w.caseOptions);
  v.optFujoQ = SelectedItem(w.upliftLoadOptions);
  v.optCase3Q = SelectedItem(w.case3LoadOptions);
  v.optKisoK = SelectedItem(w.bearingWaterOptions);
  return v;
}

void CollectDesignData(const InputControls& w, DesignCase& c) {
  CollectWindowValues(ControlValues(w), c);
}

void ShowCaseExplanation(InputControls& w, bool case3) {
  w.caseExplanation->setText(QString::fromUtf8(case3 ? kCaseIIIText : kCaseIIText));
  w.case3LoadLabel->setEnabled(case3);
  w.case3LoadOptions[0]->setEnabled(case3);
  w.case3LoadOptions[1]->setEnabled(case3);
}

void ShowDesignData(InputControls& w, const DesignCase& c, const SettingsValues& settings) {
  const WindowValues v = WindowValuesOf(c);
  // The order is the one the controls' own reactions were written for.
  for (const auto& link : kInputBoxLinks)
    if (link.input != qs1) SetBoxText(w, link.box, v.box[link.box]);
  // This reads box 19 back from its control, so it must come after the loop that has just written
  // it.
  w.vehicleLoadLabel->setText(
      QString::fromStdString(VehicleSurchargeLabel(BoxValue(w, 19), settings)));
  Select(w.formulaOptions, v.opt1);
  Select(w.caseOptions, v.opt2);
  // A nonzero opt2 means case III, which also enables the case III surcharge row.
  ShowCaseExplanation(w, v.opt2 != 0);
  ShowOptional(w, w.haunchCheck, kT4Box, v.chk4, v.box[kT4Box]);
  ShowOptional(w, w.footingCheck, kTbBox, v.chk5, v.box[kTbBox]);
  SetBoxText(w, kQaBox, v.box[kQaBox]);
  ShowOptional(w, w.packedSnowCheck, kQs1Box, v.chk3, v.box[kQs1Box]);
  ShowOptional(w, w.snowCoverCheck, kQs2Box, v.chk6, v.box[kQs2Box]);
  ShowOptional(w, w.innerWaterCheck, kFBox, v.chk1, v.box[kFBox]);
  ShowOptional(w, w.frostHeaveCheck, kPBox, v.chk2, v.box[kPBox]);
  w.frostAtTwoThirdsCheck->setChecked(v.chkToujo23);
  Select(w.upliftLoadOptions, v.optFujoQ);
  Select(w.case3LoadOptions, v.optCase3Q);
  Select(w.bearingWaterOptions, v.optKisoK);
}

CalcOptions OptionsFromWindow(const InputControls& w) {
  return OptionsFromWindowValues(ControlValues(w));
}

}  // namespace kelmu
