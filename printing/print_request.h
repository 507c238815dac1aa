// One print or preview request as the File menu hands it to the print
// windows (print-range dialog, progress window, preview window), their
// message boxes and the texts of their failures.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "design/case.h"
#include "report/driver.h"

class QWidget;

namespace kelmu {

inline constexpr const char* kPrintFailedText =
    "印刷できませんでした。プリンタの状態を確認してください。";
inline constexpr const char* kPdfFailedText = "計算書を PDF ファイルに保存できませんでした。";
inline constexpr const char* kPreviewFolderFailedText =
    "プレビュー用の作業フォルダを作成できませんでした。";

// The message boxes of the print windows; tests answer them without a
// modal loop.
struct ReportMessages {
  // OK and Cancel, information icon, program title; true on OK.
  std::function<bool(QWidget* parent, const QString& text)> confirm;
  // OK only, exclamation icon, program title.
  std::function<void(QWidget* parent, const QString& text)> warn;
};
// Modal QMessageBox versions.
ReportMessages QtReportMessages();

// One print or preview request, as the File menu hands it over.
struct ReportRequest {
  const ReportSectionTable& Sections;
  ReportData Data;
  WorkingState& State;  // SectionTableInvalid
  ReportPrintSink& Printer;
  ReportMessages Messages = QtReportMessages();
  // The waits of a print run (1 s before, 2 s after); tests pass a no-op.
  std::function<void(int seconds)> Wait = WaitSeconds;
  // Preview asked for: the dialog shows its Preview button, else Print.
  bool Preview = false;
};

// The print-range dialog of one request, modal. Returns when it and every
// window it opened have closed.
void ShowPrintRangeDialog(ReportRequest& request, QWidget* parent);

// The heading of a failed print: the printer's, or the file's when the
// sink makes files.
const char* NotPrintedText(const ReportPrintSink& sink);

// A failure message: its text, an empty line, then what went wrong.
QString FailureText(const char* text, const std::string& detail);

}  // namespace kelmu
