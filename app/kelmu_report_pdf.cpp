// Composes the report of a data file with the settings of a folder and
// writes it to a PDF: the portrait pages, then the landscape summary page.
// A case the input window would refuse to print is refused with its message;
// for an incomplete case each lacking input follows, as the file gives it.
//   kelmu_report_pdf <data file> <settings folder> <output.pdf>
#include <QGuiApplication>
#include <cstdio>
#include <string>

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
  const auto say = [](std::string message) {
    // The window's messages break lines with CR, which a terminal would
    // print over the line before.
    for (char& ch : message)
      if (ch == '\r') ch = '\n';
    std::fprintf(stderr, "kelmu_report_pdf: %s\n", message.c_str());
  };
  for (const std::string& notice : out.notices) say(notice);
  if (!out.ok) {
    std::string message = out.message;
    for (const std::string& line : out.incompleteInputs) message += "\r" + line;
    say(message);
    return 1;
  }
  std::printf("%d pages%s written to %s\n", out.pages, out.summary ? " (last: summary)" : "", argv[3]);
  return 0;
}
