/*
 * Supplies the Qt side of a report request: modal message boxes titled with the program title, the
 * modal print-range dialog, and the texts of failed prints.
 */
#include "printing/print_request.h"

#include "printing/message_box.h"
#include "printing/print_range_dialog.h"

namespace kelmu {

ReportMessages QtReportMessages() {
  ReportMessages m;
  const QString title = QString::fromUtf8(kProgramTitle.data(), qsizetype(kProgramTitle.size()));
  // Cancel, or closing the box in any way but OK, gives false.
  m.confirm = [title](QWidget* parent, const QString& text) {
    return ExecMessageBox(parent, MessageIcon::Information, title, text, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
  };
  m.warn = [title](QWidget* parent, const QString& text) {
    ExecMessageBox(parent, MessageIcon::Exclamation, title, text, MessageButtons::Ok);
  };
  return m;
}

void ShowPrintRangeDialog(ReportRequest& request, QWidget* parent) {
  PrintRangeDialog dialog(request, parent);
  dialog.exec();
}

const char* NotPrintedText(const ReportPrintSink& sink) {
  // A sink that makes files gets the PDF heading; any other sink gets the printer's.
  return sink.MakesFiles() ? kPdfFailedText : kPrintFailedText;
}

QString FailureText(const char* text, const std::string& detail) {
  return QString::fromUtf8(text) + QStringLiteral("\n\n") + QString::fromStdString(detail);
}

}  // namespace kelmu
