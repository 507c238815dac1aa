#include "ui/transfer.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "design/numtext.h"
#include "ui/boxrules.h"
#include "ui/inputbox.h"

namespace kelmu {

const std::array<InputBoxLink, 24> kInputBoxLinks = {{
    {B, 0, "#####0.000"},        {HH, 1, "#####0.000"},      {T1, 2, "#####0.000"},
    {T2, 3, "#####0.000"},       {T3, 4, "#####0.000"},      {X1, 7, "#####0.000"},
    {H0, 8, "#####0.000"},       {m, 9, "#####0.00"},        {HH1, 10, "#####0.000"},
    {GammaSc, 12, "######0.0"},  {GammaT, 13, "######0.0"},  {GammaWs, 14, "######0.0"},
    {GammaW, 15, "######0.0"},   {SigmaCk, 16, "######0"},   {SigmaCa, 17, "######0"},
    {TauA, 18, "#####0.00"},     {TClass, 19, "######0"},    {qm, 20, "######0.0"},
    {qs1, 21, "######0.0"},      {SigmaSa, 27, "######0"},   {TauOa, 28, "######0.0"},
    {n, 29, "######0"},          {Fa, 24, "#####0.000"},     {Phi, 26, "######0"},
}};

namespace {

std::string BoxText(const InputControls& w, int box) {
  return w.txt[box]->text().toStdString();
}

double BoxValue(const InputControls& w, int box) { return NumericValue(BoxText(w, box)); }

bool Ticked(const QCheckBox* c) { return c->isChecked(); }

void SetBoxText(InputControls& w, int box, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (w.txt[box]->text() != t) w.txt[box]->setText(t);
}

void Select(const std::array<QRadioButton*, 2>& pair, bool second) {
  pair[second ? 1 : 0]->setChecked(true);
}

// A switched optional input: ticked and shown when positive, else switched
// off and empty.
void ShowOptional(InputControls& w, QCheckBox* chk, int box, double value, const char* pattern) {
  if (value > 0) {
    chk->setChecked(true);
    w.txt[box]->SetSwitchedOn(true);
    SetBoxText(w, box, FormatPattern(value, pattern));
  } else {
    chk->setChecked(false);
    w.txt[box]->SetSwitchedOn(false);
    SetBoxText(w, box, "");
  }
}

}  // namespace

void CollectDesignData(const InputControls& w, DesignCase& c) {
  for (const auto& link : kInputBoxLinks) {
    c.DesignInputs[link.input] = NumberText(NumericValue(TrimBlanks(BoxText(w, link.box))));
  }
  c.PressureFormula = w.opt1[0]->isChecked() ? 0.0 : 1.0;
  c.T4 = Ticked(w.chk4) ? BoxValue(w, 5) : 0;
  c.Tb = Ticked(w.chk5) ? BoxValue(w, 6) : 0;
  c.F = Ticked(w.chk1) ? BoxValue(w, 11) : 0;
  c.DesignInputs[qs1] = Ticked(w.chk3) ? NumberText(BoxValue(w, 21)) : std::string("0");
  c.qs2 = Ticked(w.chk6) ? BoxValue(w, 30) : 0;
  c.P = Ticked(w.chk2) ? BoxValue(w, 22) : 0;
  c.Toujo23 = Ticked(w.chkToujo23) ? -1 : 0;
  c.qa = BoxValue(w, 23);
  c.Case3 = w.opt2[0]->isChecked() ? 0 : 1;
  c.FujoQ = w.optFujoQ[0]->isChecked() ? 0 : 1;
  c.Case3Q = w.optCase3Q[0]->isChecked() ? 0 : 1;
  c.KisoK = w.optKisoK[0]->isChecked() ? 0 : 1;
}

void ShowCaseExplanation(InputControls& w, bool case3) {
  w.lblCaseSetu->setText(QString::fromUtf8(case3 ? kCaseIIIText : kCaseIIText));
  w.lblCase3Q->setEnabled(case3);
  w.optCase3Q[0]->setEnabled(case3);
  w.optCase3Q[1]->setEnabled(case3);
}

void ShowDesignData(InputControls& w, const DesignCase& c, const SettingsValues& settings) {
  for (const auto& link : kInputBoxLinks) {
    if (link.input == qs1) continue;
    const double v = NumericValue(TrimBlanks(c.DesignInputs[link.input]));
    SetBoxText(w, link.box, v == 0 ? std::string() : FormatPattern(v, link.pattern));
  }
  w.lblVehicle->setText(
      QString::fromStdString(VehicleSurchargeLabel(BoxValue(w, 19), settings)));
  Select(w.opt1, c.PressureFormula != 0);
  Select(w.opt2, c.Case3 != 0);
  ShowCaseExplanation(w, c.Case3 != 0);
  ShowOptional(w, w.chk4, 5, c.T4, "#####0.000");
  ShowOptional(w, w.chk5, 6, c.Tb, "#####0.000");
  SetBoxText(w, 23, c.qa > 0 ? FormatPattern(c.qa, "######0.000") : std::string());
  ShowOptional(w, w.chk3, 21, c.Value(qs1), "######0.0");
  ShowOptional(w, w.chk6, 30, c.qs2, "######0.0");
  ShowOptional(w, w.chk1, 11, c.F, "#####0.000");
  ShowOptional(w, w.chk2, 22, c.P, "#####0.0");
  w.chkToujo23->setChecked(c.Toujo23 == -1);
  Select(w.optFujoQ, c.FujoQ != 0);
  Select(w.optCase3Q, c.Case3Q != 0);
  Select(w.optKisoK, c.KisoK != 0);
}

CalcOptions OptionsFromWindow(const InputControls& w) {
  CalcOptions o;
  o.Rankine = w.opt1[0]->isChecked();
  o.CaseII = w.opt2[0]->isChecked();
  o.KisoKDry = w.optKisoK[0]->isChecked();
  o.FujoQZero = w.optFujoQ[0]->isChecked();
  o.Case3QZero = w.optCase3Q[0]->isChecked();
  o.chk1 = Ticked(w.chk1);
  o.chk2 = Ticked(w.chk2);
  o.chk3 = Ticked(w.chk3);
  o.chk4 = Ticked(w.chk4);
  o.chk5 = Ticked(w.chk5);
  o.chk6 = Ticked(w.chk6);
  o.chkToujo23 = Ticked(w.chkToujo23);
  return o;
}

}  // namespace kelmu
