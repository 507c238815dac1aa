// Composes the report of a data file with the settings of a folder and
// writes it to a PDF: the portrait pages, then the landscape summary page.
// A case the input window would refuse to print is refused with its message;
// for an incomplete case each lacking input follows, as the file gives it.
// The settings folder must be there; the output is never the data file or the
// settings file, and its name is written to byte for byte. Every argument is
// a name, whatever it starts with.
//   kelmu_report_pdf <data file> <settings folder> <output.pdf>
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/report_sections.h"
#include "design/numtext.h"
#include "report/report_pdf.h"

namespace {

// Every line goes out through TerminalText: the messages quote the data
// file's texts, which may hold control characters.
void Write(std::FILE* stream, const std::string& text) {
  std::fputs((kelmu::TerminalText(text) + "\n").c_str(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 && argv[0] ? argv[0] : "kelmu_report_pdf";
  if (argc != 4) {
    Write(stderr, "usage: " + kelmu::TerminalName(program) + " <data file> <settings folder> <output.pdf>");
    return 2;
  }
  const std::vector<std::string> names(argv, argv + argc);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is given the program's name alone: it would take its own options
  // (-reverse, -platform name, ...) out of the list, and every argument here
  // is a file's name.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  const kelmu::ReportPdfOutcome out =
      kelmu::ComposeReportPdf(kelmu::BuildReportSections(), names[1], names[2], names[3]);
  const auto say = [&](const std::string& message) { Write(stderr, "kelmu_report_pdf: " + message); };
  for (const std::string& notice : out.notices) say(notice);
  if (!out.ok) {
    std::string message = out.message;
    for (const std::string& line : out.incompleteInputs) message += "\r" + line;
    say(message);
    return 1;
  }
  Write(stdout,
        kelmu::NumberText(double(out.pages)) + " pages" + (out.summary ? " (last: summary)" : "") +
            " written to " + kelmu::TerminalName(names[3]));
  return 0;
}
