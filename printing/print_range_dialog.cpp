/*
 * Builds a fixed-size modal dialog with one checkbox per report section inside a frame, a renumber
 * checkbox, a Print and a Preview button in the same place, and a close button. Ticking any box
 * re-runs SectionToggled, which enables both buttons only while some section is ticked and
 * relabels every box. Renumbering changes only the labels. Both buttons first copy the ticks and
 * the renumber choice into req_.Data.Report. Print then runs the progress window modally and
 * closes the dialog; Preview runs the preview window and returns to this dialog.
 */
#include "printing/print_range_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "printing/preview_window.h"
#include "printing/progress_window.h"
#include "printing/window_helpers.h"
#include "report/heading.h"

namespace kelmu {

namespace {
// Top of each section box in the frame, twips, by ReportSection.
constexpr std::array<int, kReportSectionCount> kBoxTop = {300, 700, 1560, 1980, 2400, 2880, 1130};
}  // namespace

PrintRangeDialog::PrintRangeDialog(ReportRequest& request, QWidget* parent) : QDialog(parent), req_(request) {
  setWindowTitle(QStringLiteral("印刷"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // Every size and position here goes through TwipsToPx, so the numbers are twips, as kBoxTop's
  // comment says.
  setFixedSize(TwipsToPx(4380), TwipsToPx(4215));
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);
  setFont(ReportDialogFont(9));

  rangeFrame_ = new QGroupBox(QStringLiteral("印刷範囲の選択"), this);
  rangeFrame_->setGeometry(TwipsToPx(240), TwipsToPx(120), TwipsToPx(3852), TwipsToPx(3375));
  for (int i = 0; i < kReportSectionCount; ++i) {
    auto* box = new QCheckBox(rangeFrame_);
    // Each box's top comes from kBoxTop by section index; its width is the frame's width less 300,
    // so it stays inside the frame.
    box->setGeometry(TwipsToPx(200), TwipsToPx(kBoxTop[size_t(i)]), TwipsToPx(3852 - 300),
                     TwipsToPx(330));
    sectionBoxes_[size_t(i)] = box;
    connect(box, &QCheckBox::toggled, this, [this] { SectionToggled(); });
  }

  renumberBox_ = new QCheckBox(this);
  // The box has no text of its own, since the wrapped caption is a separate label, so the
  // accessible name carries the caption.
  renumberBox_->setAccessibleName(QStringLiteral("出力しない§番号を詰めて出力"));
  renumberBox_->setGeometry(TwipsToPx(120), TwipsToPx(3572), TwipsToPx(300), TwipsToPx(615));
  auto* renumberCaption = new QLabel(QStringLiteral("出力しない§番号を詰めて出力"), this);
  renumberCaption->setWordWrap(true);
  renumberCaption->setGeometry(TwipsToPx(120 + 300), TwipsToPx(3572), TwipsToPx(2055 - 300),
                               TwipsToPx(615));
  AttachCaption(renumberCaption, renumberBox_);
  connect(renumberBox_, &QCheckBox::toggled, this, [this] { UpdateSectionCaptions(); });

  // Print and Preview share one place; the request shows one of them.
  printButton_ = new QPushButton(QStringLiteral("印刷"), this);
  previewButton_ = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭ－"), this);
  for (QPushButton* button : {printButton_, previewButton_})
    button->setGeometry(TwipsToPx(2280), TwipsToPx(3720), TwipsToPx(852), TwipsToPx(375));
  connect(printButton_, &QPushButton::clicked, this, [this] { Print(); });
  connect(previewButton_, &QPushButton::clicked, this, [this] { Preview(); });
  closeButton_ = new QPushButton(QStringLiteral("中止"), this);
  closeButton_->setGeometry(TwipsToPx(3240), TwipsToPx(3720), TwipsToPx(852), TwipsToPx(375));
  connect(closeButton_, &QPushButton::clicked, this, [this] { reject(); });

  // Every request starts with all sections that can be printed ticked and
  // renumbering off. A section without writers cannot be chosen.
  renumberBox_->setChecked(false);
  for (int i = 0; i < kReportSectionCount; ++i) {
    const auto s = ReportSection(i);
    // The section-check section is also refused while the working state marks the section table
    // invalid, whatever the section table allows.
    const bool usable = SectionAvailable(req_.Sections, s) &&
                        !(s == SecSectionCheck && req_.State.SectionTableInvalid != 0);
    sectionBoxes_[size_t(i)]->setEnabled(usable);
    // A box that cannot be chosen is also left unticked, so StoreChoices writes 0 for it.
    sectionBoxes_[size_t(i)]->setChecked(usable);
  }
  // These two results are zeroed each time a dialog is built, before any print or preview reads
  // req_.Data.
  req_.Data.Results.qW = 0;
  req_.Data.Results.Q = 0;
  previewButton_->setVisible(req_.Preview);
  printButton_->setVisible(!req_.Preview);
  // Enter presses the button shown; a hidden default would take no key.
  (req_.Preview ? previewButton_ : printButton_)->setDefault(true);
  // toggled fires only when a box changes, so if no box became ticked no handler ran; this call
  // sets the buttons' state and the captions in every case.
  SectionToggled();
}

void PrintRangeDialog::SectionToggled() {
  bool any = false;
  for (auto* box : sectionBoxes_) any = any || box->isChecked();
  printButton_->setEnabled(any);
  previewButton_->setEnabled(any);
  UpdateSectionCaptions();
}

void PrintRangeDialog::UpdateSectionCaptions() {
  std::array<bool, kReportSectionCount> ticked{};
  for (int i = 0; i < kReportSectionCount; ++i)
    ticked[size_t(i)] = sectionBoxes_[size_t(i)]->isChecked();
  // A caption depends on all the ticks and on renumbering together, so every box is relabelled,
  // not only the one toggled.
  const auto captions = SectionCaptions(ticked, renumberBox_->isChecked());
  for (int i = 0; i < kReportSectionCount; ++i)
    sectionBoxes_[size_t(i)]->setText(QString::fromStdString(captions[size_t(i)]));
}

void PrintRangeDialog::StoreChoices() {
  ReportState& rs = req_.Data.Report;
  for (int i = 0; i < kReportSectionCount; ++i)
    rs.PrintSectionFlags[size_t(i)] = sectionBoxes_[size_t(i)]->isChecked() ? 1 : 0;
  rs.RenumberSections = renumberBox_->isChecked() ? 1 : 0;
}

void PrintRangeDialog::Print() {
  // The guard lets a direct call follow the same rule as the disabled button: nothing happens
  // while no section is ticked.
  if (!printButton_->isEnabled()) return;
  StoreChoices();
  // Print mode is set here; Preview does not touch this flag.
  req_.Data.Report.PreviewMode = 0;
  ProgressWindow progress(req_, this);
  progress.exec();
  // The dialog closes once the progress window returns, whether the run printed, failed or was
  // cancelled.
  accept();
}

void PrintRangeDialog::Preview() {
  if (!previewButton_->isEnabled()) return;
  StoreChoices();
  PreviewWindow preview(req_, this);
  // The dialog stays open after the preview closes, so the choices can be changed and stored again
  // for another print or preview.
  preview.exec();
}

}  // namespace kelmu
