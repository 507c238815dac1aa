// The print-range dialog: the sections to print, whether the § numbers are
// renumbered, and the Print or the Preview button by the request.
#pragma once

#include <QDialog>
#include <array>

#include "printing/print_request.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kelmu {

class PrintRangeDialog : public QDialog {
 public:
  PrintRangeDialog(ReportRequest& request, QWidget* parent = nullptr);

  QCheckBox* SectionBox(ReportSection s) const { return sectionBoxes_[size_t(s)]; }
  QCheckBox* RenumberBox() const { return renumberBox_; }
  QPushButton* PrintButton() const { return printButton_; }
  QPushButton* PreviewButton() const { return previewButton_; }
  QPushButton* CloseButton() const { return closeButton_; }

  // The two buttons; each does nothing while it is disabled. Print runs the
  // progress window, then closes the dialog; after Preview the dialog stays
  // open.
  void Print();
  void Preview();
  void UpdateSectionCaptions();

 private:
  void StoreChoices();
  void SectionToggled();

  ReportRequest& req_;
  QGroupBox* rangeFrame_ = nullptr;
  std::array<QCheckBox*, kReportSectionCount> sectionBoxes_{};  // by ReportSection
  QCheckBox* renumberBox_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;  // shown instead of Print for a preview
  QPushButton* closeButton_ = nullptr;
};

}  // namespace kelmu
