// What the report windows (print-range dialog, progress window, preview
// window) share: the request they serve, their message boxes and the printer.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <string_view>
#include <optional>
#include <vector>

#include "design/case.h"
#include "report/driver.h"

class QPrinter;
class QWidget;

namespace kelmu {

inline constexpr const char* kPrintFailedText =
    "印刷できませんでした。プリンタの状態を確認してください。";
inline constexpr const char* kPdfFailedText = "計算書を PDF ファイルに保存できませんでした。";
inline constexpr const char* kPreviewFolderFailedText =
    "プレビュー用の作業フォルダを作成できませんでした。";

// The message boxes of the report windows; tests answer them without a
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
  WorkingState& State;  // CommandCode, SectionTableInvalid
  ReportPrintSink& Printer;
  ReportMessages Messages = QtReportMessages();
  // The waits of a print run (1 s before, 2 s after); tests pass a no-op.
  std::function<void(int seconds)> Wait = WaitSeconds;
};

// The PDF file a job goes to, asked of the user; nullopt when not given.
using PdfFileChooser = std::function<std::optional<QString>()>;

// The printer as a sink: one job per document, A4, full page. A job the
// printer did not finish or reports as failed is a failure. A PDF printer
// (no printer on the machine, or printing to a file) makes each request one
// PDF file written by the atomic writer, its documents in the order printed:
// the file choosePdf names when the request's first document comes (a
// request whose file the user did not name prints nothing: Declined), else
// the printer's output file. A document printed outside a request is a
// request of its own.
class QPrinterSink : public ReportPrintSink {
 public:
  explicit QPrinterSink(QPrinter& printer, PdfFileChooser choosePdf = {})
      : printer_(printer), choosePdf_(std::move(choosePdf)) {}
  bool Print(const DocumentContent& doc, std::string* error, int firstPage = 0,
             int lastPage = -1) override;
  bool Declined() const override { return declined_; }
  void BeginRequest() override;
  bool EndRequest(std::string* error) override;
  void AbandonRequest() override;
  bool MakesFiles() const override;

 private:
  // The file of the request; false when there is none (declined or failed).
  bool RequestFile(std::string* error);
  bool WritePending(std::string* error);

  QPrinter& printer_;
  PdfFileChooser choosePdf_;
  bool declined_ = false;
  bool inRequest_ = false;
  QString path_;                          // the PDF file of the open request
  std::vector<DocumentContent> pending_;  // its documents so far
};

// A font name of the report ("ＭＳ ゴシック" by default, "ＭＳ 明朝", ...) as
// the report resolves it to an installed family, at the size; the
// application font when the family is missing.
QFont ReportDialogFont(double points, std::string_view fontName = "ＭＳ ゴシック");

// Twips of the original layout to pixels.
constexpr int TwipsToPx(int twips) { return (twips + 7) / 15; }

// The print-range dialog of one request, modal. Returns when it and every
// window it opened have closed.
void ShowPrintRangeDialog(ReportRequest& request, QWidget* parent);

// The heading of a failed print: the printer's, or the file's when the
// sink makes files.
const char* NotPrintedText(const ReportPrintSink& sink);

// A failure message: its text, an empty line, then what went wrong.
QString FailureText(const char* text, const std::string& detail);

// Moves a window to the centre of its screen, frame included.
void CentreOnScreen(QWidget* window);

}  // namespace kelmu
