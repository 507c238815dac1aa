/*
 * Implements the A4-portrait check and the printer setup over the PrinterCheckUi interface, so the
 * decision loop in CheckPrinterForPrinting behaves the same with a fake as with QtPrinterCheckUi.
 * The Qt side works on a QPrinter it does not own. The setup reuses QPrintDialog with setup-only
 * options and relabelled buttons. With a QtFileUi, it puts the proposed PDF name into the dialog
 * first and afterwards records a name the user changed. MakeProgramPrinter supplies the printer,
 * falling back to a PDF printer when there is no default.
 */
#include "ui/printercheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "design/datafile.h"
#include "ui/qtext.h"
#include "ui/qtfileui.h"

namespace kelmu {

PrinterSetupResult ShowPrinterSetup(PrinterCheckUi& ui) {
  const PrinterSetupResult result = ui.ShowSetupDialog();
  // Only CannotSetUp warns; Accepted and Cancelled go straight back to the caller.
  if (result == PrinterSetupResult::CannotSetUp) ui.ShowWarning(kPrinterCannotSetUpText);
  return result;
}

bool CheckPrinterForPrinting(PrinterCheckUi& ui) {
  if (ui.IsA4Portrait()) return true;
  // Each No opens the setup and checks again, and the question returns while the printer is still
  // wrong; only Yes, Cancel or a cancelled setup leave. A setup that cannot run warns, then asks
  // again.
  for (;;) {
    ui.Beep();
    switch (ui.AskPrintAnyway()) {
      case PrinterQuestionAnswer::Yes: return true;
      case PrinterQuestionAnswer::Cancel: return false;
      case PrinterQuestionAnswer::No: break;
    }
    // No: the setup, until the printer is right or the user gives up.
    if (ShowPrinterSetup(ui) == PrinterSetupResult::Cancelled) return false;
    if (ui.IsA4Portrait()) return true;
  }
}

std::unique_ptr<QPrinter> MakeProgramPrinter(const QPrinterInfo& defaultPrinter) {
  // A default printer is used as it is, even when it is not set to A4 portrait;
  // CheckPrinterForPrinting deals with that later.
  if (!defaultPrinter.isNull()) return std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

bool IsA4Portrait(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  return layout.pageSize().id() == QPageSize::A4 && layout.orientation() == QPageLayout::Portrait;
}

void PrepareSetupDialog(QPrintDialog& dlg) {
  dlg.setObjectName(QStringLiteral("printerSetupDialog"));
  dlg.setWindowTitle(QStringLiteral("プリンタの設定"));
  // A setup, not a print: no page ranges.
  dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // It confirms a choice here; nothing is printed.
  if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
    // Buttons are matched by role, so each gets its label whatever text the dialog gave it.
    for (QAbstractButton* b : box->buttons()) {
      const auto role = box->buttonRole(b);
      if (role == QDialogButtonBox::AcceptRole) b->setText(QStringLiteral("OK"));
      if (role == QDialogButtonBox::RejectRole) b->setText(QStringLiteral("キャンセル"));
    }
  }
}

bool QtPrinterCheckUi::IsA4Portrait() { return kelmu::IsA4Portrait(printer_); }

void QtPrinterCheckUi::Beep() { QApplication::beep(); }

PrinterQuestionAnswer QtPrinterCheckUi::AskPrintAnyway() {
  MessageAnswer a;
  {
    // Scoped to the box: the arrow lasts only while the question is open.
    const ArrowWhileAsking arrow;
    a = ExecMessageBox(parent_, MessageIcon::Question, Q(kPrinterNotA4Caption), Q(kPrinterNotA4Text),
                       MessageButtons::YesNoCancel);
  }
  if (a == MessageAnswer::Yes) return PrinterQuestionAnswer::Yes;
  if (a == MessageAnswer::No) return PrinterQuestionAnswer::No;
  // Any answer other than Yes or No counts as Cancel.
  return PrinterQuestionAnswer::Cancel;
}

PrinterSetupResult QtPrinterCheckUi::ShowSetupDialog() {
  // An invalid printer cannot be set up; ShowPrinterSetup then shows the warning.
  if (!printer_.isValid()) return PrinterSetupResult::CannotSetUp;
  const ArrowWhileAsking arrow;
  // Only a printer that already writes files takes a name: a name given to
  // a real printer would turn it into a file printer.
  QString shown;
  if (files_ && printer_.outputFormat() == QPrinter::PdfFormat) {
    shown = files_->SetupPdfFile();
    printer_.setOutputFileName(shown);
  }
  QPrintDialog dlg(&printer_, parent_);
  PrepareSetupDialog(dlg);
  if (dlg.exec() != QDialog::Accepted) return PrinterSetupResult::Cancelled;
  if (files_) {
    // Compared with the name shown before exec. Switching to a real printer drops any named file,
    // and only a changed PDF name is stored, so an untouched proposal keeps following the design
    // file.
    const QString left = printer_.outputFileName();
    if (printer_.outputFormat() != QPrinter::PdfFormat)
      files_->NamePdfFile({});
    else if (left != shown)
      files_->NamePdfFile(left);
  }
  return PrinterSetupResult::Accepted;
}

void QtPrinterCheckUi::ShowWarning(const char* text) {
  ExecMessageBox(parent_, MessageIcon::Exclamation, Q(kProgramTitle), Q(text), MessageButtons::Ok);
}

}  // namespace kelmu
