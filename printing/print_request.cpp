#include "printing/print_request.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "printing/print_range_dialog.h"

namespace kelmu {

ReportMessages QtReportMessages() {
  ReportMessages m;
  m.confirm = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kProgramTitle.data(), qsizetype(kProgramTitle.size())), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    return box.exec() == QMessageBox::Ok;
  };
  m.warn = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramTitle.data(), qsizetype(kProgramTitle.size())), text, QMessageBox::Ok,
                    parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
  };
  return m;
}

void ShowPrintRangeDialog(ReportRequest& request, QWidget* parent) {
  PrintRangeDialog dialog(request, parent);
  dialog.exec();
}

const char* NotPrintedText(const ReportPrintSink& sink) {
  return sink.MakesFiles() ? kPdfFailedText : kPrintFailedText;
}

QString FailureText(const char* text, const std::string& detail) {
  return QString::fromUtf8(text) + QStringLiteral("\n\n") + QString::fromStdString(detail);
}

}  // namespace kelmu
