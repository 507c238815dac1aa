/*
 * Shows a modal dialog for choosing which report sections to print, with one checkbox per section,
 * a checkbox to renumber sections, one command button that either prints or previews, and a cancel
 * button. The constructor builds the widgets from the request and ticks every usable section. It
 * also clears two result fields and resets the command code, keeping only whether a preview was
 * asked for. Each tick runs SectionToggled, which enables the command button only while some
 * section is chosen and rebuilds every caption from the ticks and the renumber choice. A click
 * first stores the choices into the request's report state, then runs the progress or preview
 * window on that same request.
 */
#include "report/print_range_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "report/progress_window.h"
#include "report/preview_window.h"
#include "report/heading.h"
#include "report/report_ui.h"

namespace kelmu {

namespace {
// Top of each section box in the frame, twips, by ReportSection.
constexpr std::array<int, kReportSectionCount> kBoxTop = {300, 700, 1560, 1980, 2400, 2880, 1130};
}  // namespace

PrintRangeDialog::PrintRangeDialog(ReportRequest& request, QWidget* parent) : QDialog(parent), req_(request) {
  setWindowTitle(QStringLiteral("印刷"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // Every size and position is given in twips and converted to pixels, so the layout follows the
  // twips values directly.
  setFixedSize(TwipsToPx(4380), TwipsToPx(4215));
  setModal(true);
  setFont(ReportDialogFont(9));

  frame1_ = new QGroupBox(QStringLiteral("印刷範囲の選択"), this);
  frame1_->setGeometry(TwipsToPx(240), TwipsToPx(120), TwipsToPx(3852), TwipsToPx(3375));
  for (int i = 0; i < kReportSectionCount; ++i) {
    auto* box = new QCheckBox(frame1_);
    // The vertical position comes from kBoxTop by section index. Its last entry, 1130, puts the
    // final section's box between the second and third boxes.
    box->setGeometry(TwipsToPx(200), TwipsToPx(kBoxTop[size_t(i)]), TwipsToPx(3852 - 300),
                     TwipsToPx(330));
    chk1_[size_t(i)] = box;
    connect(box, &QCheckBox::toggled, this, [this] { SectionToggled(); });
  }

  chkNumcut_ = new QCheckBox(this);
  chkNumcut_->setAccessibleName(QStringLiteral("出力しない§番号を詰めて出力"));
  chkNumcut_->setGeometry(TwipsToPx(120), TwipsToPx(3572), TwipsToPx(300), TwipsToPx(615));
  // The caption is a separate word-wrapped label beside a narrow checkbox. The event filter lets a
  // click on this label toggle the box.
  numcutLabel_ = new QLabel(QStringLiteral("出力しない§番号を詰めて出力"), this);
  numcutLabel_->setWordWrap(true);
  numcutLabel_->setGeometry(TwipsToPx(120 + 300), TwipsToPx(3572), TwipsToPx(2055 - 300),
                            TwipsToPx(615));
  numcutLabel_->installEventFilter(this);
  connect(chkNumcut_, &QCheckBox::toggled, this, [this] { UpdateSectionCaptions(); });

  cmd1_[0] = new QPushButton(QStringLiteral("印刷"), this);
  cmd1_[1] = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭ－"), this);
  for (int i = 0; i < 2; ++i) {
    // Both buttons share one place; the constructor makes only one of them visible.
    cmd1_[size_t(i)]->setGeometry(TwipsToPx(2280), TwipsToPx(3720), TwipsToPx(852), TwipsToPx(375));
    connect(cmd1_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd1_Click(i); });
  }
  cmd2_ = new QPushButton(QStringLiteral("中止"), this);
  cmd2_->setGeometry(TwipsToPx(3240), TwipsToPx(3720), TwipsToPx(852), TwipsToPx(375));
  connect(cmd2_, &QPushButton::clicked, this, [this] { reject(); });

  // Every request starts with all sections that can be printed ticked and
  // renumbering off. A section without writers cannot be chosen.
  chkNumcut_->setChecked(false);
  for (int i = 0; i < kReportSectionCount; ++i) {
    const auto s = ReportSection(i);
    // A section is usable when it has writers. The section check is also usable only while the
    // section table is not marked invalid.
    const bool usable = SectionAvailable(req_.Sections, s) &&
                        !(s == SecSectionCheck && req_.State.SectionTableInvalid != 0);
    chk1_[size_t(i)]->setEnabled(usable);
    chk1_[size_t(i)]->setChecked(usable);
  }
  req_.Data.Results.qW = 0;
  req_.Data.Results.Q = 0;
  // The incoming command code decides which button shows. It is then reset to New, so it is read
  // only this once.
  const bool preview = req_.State.CommandCode == Command::Preview;
  cmd1_[1]->setVisible(preview);
  cmd1_[0]->setVisible(!preview);
  req_.State.CommandCode = Command::New;
  SectionToggled();
}

void PrintRangeDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centres only on the first show the program triggers, not on shows sent by the window system,
  // so later shows leave the dialog where it is.
  if (!e->spontaneous() && !centred_) {
    centred_ = true;
    CentreOnScreen(this);
  }
  // Restores one level of override cursor that may still be set when the dialog appears.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool PrintRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == numcutLabel_ && event->type() == QEvent::MouseButtonRelease) {
    chkNumcut_->toggle();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PrintRangeDialog::SectionToggled() {
  bool any = false;
  for (auto* box : chk1_) any = any || box->isChecked();
  cmd1_[0]->setEnabled(any);
  cmd1_[1]->setEnabled(any);
  UpdateSectionCaptions();
}

void PrintRangeDialog::UpdateSectionCaptions() {
  std::array<bool, kReportSectionCount> ticked{};
  for (int i = 0; i < kReportSectionCount; ++i) ticked[size_t(i)] = chk1_[size_t(i)]->isChecked();
  const auto captions = SectionCaptions(ticked, chkNumcut_->isChecked());
  for (int i = 0; i < kReportSectionCount; ++i)
    chk1_[size_t(i)]->setText(QString::fromStdString(captions[size_t(i)]));
}

void PrintRangeDialog::StoreChoices() {
  ReportState& rs = req_.Data.Report;
  for (int i = 0; i < kReportSectionCount; ++i) rs.PrintSectionFlags[size_t(i)] = chk1_[size_t(i)]->isChecked() ? 1 : 0;
  rs.RenumberSections = chkNumcut_->isChecked() ? 1 : 0;
}

void PrintRangeDialog::cmd1_Click(int index) {
  if (index != 0 && index != 1) return;
  // Ignores a click on a disabled button, so nothing runs while no section is chosen.
  if (!cmd1_[size_t(index)]->isEnabled()) return;
  StoreChoices();
  if (index == 0) {
    req_.Data.Report.PreviewMode = 0;
    ProgressWindow meter(req_, this);
    meter.exec();
    // Printing closes the dialog once the progress window returns. Previewing leaves the dialog
    // open for another choice.
    accept();
  } else {
    PreviewWindow preview(req_, this);
    preview.exec();
  }
}

}  // namespace kelmu
