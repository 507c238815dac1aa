#include "ui/transfer.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "design/numtext.h"
#include "ui/boxrules.h"
#include "ui/inputbox.h"

namespace kelmu {

static_assert(kWindowBoxCount == kInputBoxCount);

namespace {

double BoxValue(const InputControls& w, int box) {
  return NumericValue(w.txt[box]->text().toStdString());
}

void SetBoxText(InputControls& w, int box, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (w.txt[box]->text() != t) w.txt[box]->setText(t);
}

int SelectedItem(const std::array<QRadioButton*, 2>& pair) { return pair[0]->isChecked() ? 0 : 1; }

void Select(const std::array<QRadioButton*, 2>& pair, int item) {
  pair[item != 0 ? 1 : 0]->setChecked(true);
}

// A switched optional input: ticked and shown, else switched off and empty.
void ShowOptional(InputControls& w, QCheckBox* chk, int box, bool ticked, const std::string& text) {
  chk->setChecked(ticked);
  w.txt[box]->SetSwitchedOn(ticked);
  SetBoxText(w, box, ticked ? text : std::string());
}

}  // namespace

WindowValues HeldWindowValues(const InputControls& w) {
  WindowValues v;
  for (int b = 0; b < kWindowBoxCount; ++b)
    if (w.txt[b]) v.box[b] = w.txt[b]->text().toStdString();
  v.chk1 = w.chk1->isChecked();
  v.chk2 = w.chk2->isChecked();
  v.chk3 = w.chk3->isChecked();
  v.chk4 = w.chk4->isChecked();
  v.chk5 = w.chk5->isChecked();
  v.chk6 = w.chk6->isChecked();
  v.chkToujo23 = w.chkToujo23->isChecked();
  v.opt1 = SelectedItem(w.opt1);
  v.opt2 = SelectedItem(w.opt2);
  v.optFujoQ = SelectedItem(w.optFujoQ);
  v.optCase3Q = SelectedItem(w.optCase3Q);
  v.optKisoK = SelectedItem(w.optKisoK);
  return v;
}

void CollectDesignData(const InputControls& w, DesignCase& c) {
  CollectWindowValues(HeldWindowValues(w), c);
}

void ShowCaseExplanation(InputControls& w, bool case3) {
  w.lblCaseSetu->setText(QString::fromUtf8(case3 ? kCaseIIIText : kCaseIIText));
  w.lblCase3Q->setEnabled(case3);
  w.optCase3Q[0]->setEnabled(case3);
  w.optCase3Q[1]->setEnabled(case3);
}

void ShowDesignData(InputControls& w, const DesignCase& c, const SettingsValues& settings) {
  const WindowValues v = WindowValuesOf(c);
  // The order is the one the controls' own reactions were written for.
  for (const auto& link : kInputBoxLinks)
    if (link.input != qs1) SetBoxText(w, link.box, v.box[link.box]);
  w.lblVehicle->setText(
      QString::fromStdString(VehicleSurchargeLabel(BoxValue(w, 19), settings)));
  Select(w.opt1, v.opt1);
  Select(w.opt2, v.opt2);
  ShowCaseExplanation(w, v.opt2 != 0);
  ShowOptional(w, w.chk4, kT4Box, v.chk4, v.box[kT4Box]);
  ShowOptional(w, w.chk5, kTbBox, v.chk5, v.box[kTbBox]);
  SetBoxText(w, kQaBox, v.box[kQaBox]);
  ShowOptional(w, w.chk3, kQs1Box, v.chk3, v.box[kQs1Box]);
  ShowOptional(w, w.chk6, kQs2Box, v.chk6, v.box[kQs2Box]);
  ShowOptional(w, w.chk1, kFBox, v.chk1, v.box[kFBox]);
  ShowOptional(w, w.chk2, kPBox, v.chk2, v.box[kPBox]);
  w.chkToujo23->setChecked(v.chkToujo23);
  Select(w.optFujoQ, v.optFujoQ);
  Select(w.optCase3Q, v.optCase3Q);
  Select(w.optKisoK, v.optKisoK);
}

CalcOptions OptionsFromWindow(const InputControls& w) {
  return OptionsFromWindowValues(HeldWindowValues(w));
}

}  // namespace kelmu
