// The printer as the report's sink, and one print job on a printer.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/driver.h"
#include "report/page_document.h"

class QPrinter;

namespace kelmu {

// One print job on the given printer: A4, full page, the document's
// orientation. Pages firstPage..lastPage (0-based, inclusive; lastPage < 0
// means to the end). False with a message when the printer cannot start or
// finish the job or a page is out of range.
bool RenderToPrinter(const DocumentContent& doc, QPrinter& printer, QString* error = nullptr,
                     int firstPage = 0, int lastPage = -1);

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

}  // namespace kelmu
