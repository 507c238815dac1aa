// The print-range dialog: the sections to print, whether the § numbers are
// renumbered, and the Print or the Preview button by the request.
#pragma once

#include <QDialog>
#include <array>

#include "printing/print_request.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelmu {

class PrintRangeDialog : public QDialog {
 public:
  PrintRangeDialog(ReportRequest& request, QWidget* parent = nullptr);

  QCheckBox* SectionBox(ReportSection s) const { return chk1_[size_t(s)]; }
  QCheckBox* RenumberBox() const { return chkNumcut_; }
  QPushButton* PrintButton() const { return cmd1_[0]; }
  QPushButton* PreviewButton() const { return cmd1_[1]; }
  QPushButton* CloseButton() const { return cmd2_; }

  // 0 Print (runs the progress window, then closes), 1 Preview (the dialog
  // stays open after the preview window closes).
  void cmd1_Click(int index);
  void UpdateSectionCaptions();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool centred_ = false;  // centred once, on the first show
  void StoreChoices();
  void SectionToggled();

  ReportRequest& req_;
  QGroupBox* frame1_ = nullptr;
  std::array<QCheckBox*, kReportSectionCount> chk1_{};
  QCheckBox* chkNumcut_ = nullptr;
  QLabel* numcutLabel_ = nullptr;
  std::array<QPushButton*, 2> cmd1_{};
  QPushButton* cmd2_ = nullptr;
};

}  // namespace kelmu
