// The report of a data file as one A4 PDF, for looking at a report without a
// printer: the main report's pages in portrait, then the summary, when there
// is one, as the last page in landscape.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/driver.h"

namespace kelmu {

// Writes the documents into one PDF at the path's very bytes (through a
// temporary file in the same folder, so a failure leaves no half-written
// file). False with a message, which names the path as TerminalName shows
// it.
bool WriteReportPdf(const DocumentContent& main, const DocumentContent* summary,
                    const std::string& path, std::string* error = nullptr, const KeptFiles* keep = nullptr);

struct ReportPdfOutcome {
  bool ok = false;
  std::string message;  // why not
  // When the window would refuse the case as incomplete: each input it
  // lacks, named by its caption with the text the data file gives it.
  std::vector<std::string> incompleteInputs;
  // Told on the way, whether or not the PDF is written: why the settings
  // are the defaults, and the window's notices while it opens the file.
  std::vector<std::string> notices;
  int pages = 0;        // pages written, the summary included
  bool summary = false;
};

// Reads the data file and the settings of the folder (kept in memory, as
// start-up reads them, so nothing is written anywhere but the PDF; a folder
// without a settings file gives the defaults, one that cannot be read gives
// them with a notice, and a folder that is not there is refused), takes the case
// and options as the input window holds them after opening the file, selects
// every section the table serves (§7 only when the reinforcement of the fixed
// check points is usable), composes the report with fixed § numbers and
// writes the PDF.
// Nothing is written when no section has writers, nor when the window would
// refuse to print the case: the message is then the window's own (for an
// incomplete case the inputs are named besides). A data file
// or target that cannot be used is refused with one message per cause, the
// window's where it has one; the target is looked at before composing, and
// is never the data file or the settings file, by whatever name: the writer
// checks it again, as it finds what it is about to replace. Every name that
// a message or notice quotes, given or found (where a link points), is
// quoted as TerminalName shows it.
ReportPdfOutcome ComposeReportPdf(const ReportSectionTable& table, const std::string& dataFile,
                                  const std::string& settingsFolder, const std::string& pdfPath);

// A message as lines for a terminal: each of its line breaks (CR or LF) as
// LF, every other control character (C0, DEL, C1) and every byte that is no
// UTF-8 as \xHH, and every bidirectional control (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) as \uHHHH, so that a file's text or
// name quoted in it can neither steer the terminal nor turn the line's text
// around. Backslashes stay as they are: the lines are read, not parsed.
std::string TerminalText(std::string_view message);

// A name as a message quotes it: as TerminalText shows it, but with CR and
// LF as \x0d and \x0a, since a name's line break would start a line that
// reads like the program's own. TerminalText shows the result unchanged.
std::string TerminalName(std::string_view name);

}  // namespace kelmu
