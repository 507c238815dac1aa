#include "report/report_pdf.h"

#include <QFile>
#include <QTemporaryDir>

#include "design/checks.h"
#include "design/datafile.h"
#include "design/settings_values.h"
#include "design/window_values.h"
#include "report/render.h"

namespace kelmu {

namespace {

// Keeps every ended document of a "print" run.
class CollectingSink : public ReportPrintSink {
 public:
  bool Print(const DocumentContent& doc, std::string*, int, int) override {
    docs.push_back(doc);
    return true;
  }
  std::vector<DocumentContent> docs;
};

class QuietHooks : public ReportRunHooks {
 public:
  void Wait(int) override {}
};

}  // namespace

bool WriteReportPdf(const DocumentContent& main, const DocumentContent* summary,
                    const QString& path, QString* error) {
  std::vector<const DocumentContent*> docs{&main};
  if (summary) docs.push_back(summary);
  return RenderToPdf(docs, path, error);
}

ReportPdfOutcome ComposeReportPdf(const ReportSectionTable& table, const std::string& dataFile,
                                  const std::string& settingsFolder, const std::string& pdfPath) {
  ReportPdfOutcome out;

  // The settings are read from a copy: reading them writes some keys back.
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    out.message = "cannot create a temporary folder";
    return out;
  }
  const std::string original = SettingsFileIn(settingsFolder);
  const std::string copy = SettingsFileIn(scratch.path().toStdString());
  if (FileExists(original) &&
      !QFile::copy(QString::fromStdString(original), QString::fromStdString(copy))) {
    out.message = "cannot copy the settings file " + original;
    return out;
  }
  SettingsValues settings;
  LoadStartupSettings(copy, settings);
  const CalcSettings calc = LoadCalcSettings(copy);

  std::string bytes;
  if (ReadWholeFile(dataFile, bytes, kMaxDesignFileBytes) != FileIoError::None) {
    out.message = "cannot read the data file " + dataFile;
    return out;
  }
  DesignCase read;
  read.ResetForStartup();
  if (ParseDesignFile(bytes, read).Status != ParseStatus::Read) {
    out.message = "not a design data file: " + dataFile;
    return out;
  }
  // The window prints what its boxes and buttons hold once the file is shown
  // in them, and refuses as its Print does.
  DesignCase c = CaseAsWindowHolds(read);
  const CalcOptions options = OptionsAsWindowHolds(read);
  std::string refused = CheckInputsForCalculation(c, options, settings);
  if (refused.empty()) refused = CheckArbitraryDepth(c);
  if (!refused.empty()) {
    out.message = refused;
    return out;
  }
  WorkingState ws;
  const bool sectionTableInvalid = CheckSectionTable(c, ws) != 0;

  EngineResults results;
  ReportState report;
  for (int i = 0; i < kReportSectionCount; ++i) {
    const auto s = ReportSection(i);
    report.PrintSectionFlags[size_t(i)] =
        SectionAvailable(table, s) && !(s == SecSectionCheck && sectionTableInvalid) ? 1 : 0;
  }
  report.RenumberSections = 0;
  report.PreviewMode = 0;

  ReportData data{c, settings, options, calc, results, report};
  PageDocument doc;
  QuietHooks hooks;
  CollectingSink sink;
  const ReportRunResult run = PrintReport(table, data, doc, hooks, &sink);
  if (run.status == ReportRunStatus::NothingSelected) {
    out.message = "no report section can be composed yet; nothing was written";
    return out;
  }
  if (!run.Ok() || sink.docs.empty()) {
    out.message = "the report could not be composed: " + run.message;
    return out;
  }
  const DocumentContent* summary = sink.docs.size() > 1 ? &sink.docs[1] : nullptr;
  QString error;
  if (!WriteReportPdf(sink.docs[0], summary, QString::fromStdString(pdfPath), &error)) {
    out.message = "cannot write " + pdfPath + ": " + error.toStdString();
    return out;
  }
  out.ok = true;
  out.summary = summary != nullptr;
  out.pages = int(sink.docs[0].pages.size()) + (summary ? int(summary->pages.size()) : 0);
  return out;
}

}  // namespace kelmu
