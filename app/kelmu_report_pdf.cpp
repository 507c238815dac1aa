// Composes the report of a data file with the settings of a folder and
// writes it to a PDF: the portrait pages, then the landscape summary page.
//   kelmu_report_pdf <data file> <settings folder> <output.pdf>
#include <QGuiApplication>
#include <cstdio>

#include "app/report_sections.h"
#include "report/report_pdf.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data file> <settings folder> <output.pdf>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const kelmu::ReportPdfOutcome out =
      kelmu::ComposeReportPdf(kelmu::BuildReportSections(), argv[1], argv[2], argv[3]);
  if (!out.ok) {
    std::fprintf(stderr, "kelmu_report_pdf: %s\n", out.message.c_str());
    return 1;
  }
  std::printf("%d pages%s written to %s\n", out.pages, out.summary ? " (last: summary)" : "", argv[3]);
  return 0;
}
