// Options: whether report §7 prints the bond-stress check ([DANMEN] To).
#pragma once

#include <QDialog>

#include "design/case.h"

class QCheckBox;
class QPushButton;

namespace kelmu {

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Reads and writes the program's own settings, which the report reads.
  OptionsDialog(SettingsValues& settings, QWidget* parent = nullptr);

  QCheckBox* BondStressBox() const { return bondStressBox_; }
  QPushButton* OkButton() const { return okButton_; }

  // OK: writes To and closes. False when the settings could not
  // be written (the user is told, as when they are held for this run only;
  // the dialog closes all the same, since it has no other way out).
  bool Close();

  // Only OK closes the dialog, as it has no close box.
  void reject() override {}

 private:
  SettingsValues& settings_;
  QCheckBox* bondStressBox_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace kelmu
