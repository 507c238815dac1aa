#include "printing/printer_sink.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <exception>

#include "report/render.h"

namespace kelmu {

namespace {

// The last page of firstPage..lastPage in `doc` (lastPage < 0: its last
// page); nullopt, with the message, when the range holds none of its pages.
std::optional<int> LastPageInRange(const DocumentContent& doc, int firstPage, int lastPage,
                                   QString* error) {
  const int count = int(doc.pages.size());
  if (lastPage < 0) lastPage = count - 1;
  if (count == 0 || firstPage < 0 || firstPage > lastPage || lastPage >= count) {
    if (error) *error = QStringLiteral("印刷するページがありません。");
    return std::nullopt;
  }
  return lastPage;
}

}  // namespace

bool RenderToPrinter(const DocumentContent& doc, QPrinter& printer, QString* error, int firstPage,
                     int lastPage) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const std::optional<int> last = LastPageInRange(doc, firstPage, lastPage, error);
  if (!last) return false;
  lastPage = *last;
  // Paper and orientation only: a whole layout with zero margins is refused
  // by a printer whose hardware margins are wider. Full-page mode puts the
  // origin at the paper's corner whatever the margins; it goes last because
  // a layout change resets it.
  if (!printer.setPageSize(QPageSize(QPageSize::A4)))
    return fail(QStringLiteral("プリンタに A4 の用紙を設定できません。"));
  const auto orientation =
      doc.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!printer.setPageOrientation(orientation))
    return fail(QStringLiteral("プリンタの用紙の向きを設定できません。"));
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    // The failed start leaves the print engine active, and an active printer
    // refuses every later change (its file, its format): ended here, it takes
    // the next job.
    if (printer.printerState() == QPrinter::Active && printer.paintEngine())
      printer.paintEngine()->end();
    return fail(QStringLiteral("プリンタが印刷を開始できませんでした。"));
  }
  // A job that fails half-way is withdrawn, not sent with the pages so far.
  auto abandon = [&](const QString& why) {
    printer.abort();
    painter.end();
    return fail(why);
  };
  try {
    const double dpi = printer.resolution();
    for (int i = firstPage; i <= lastPage; ++i) {
      if (i > firstPage && !printer.newPage())
        return abandon(QStringLiteral("プリンタが次のページを開始できませんでした。"));
      RenderPage(painter, doc.pages[size_t(i)], dpi);
    }
  } catch (const std::exception& e) {
    return abandon(QString::fromStdString(e.what()));
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error ||
      printer.printerState() == QPrinter::Aborted) {
    return fail(QStringLiteral("プリンタが印刷を完了できませんでした。"));
  }
  return true;
}

bool QPrinterSink::MakesFiles() const { return printer_.outputFormat() == QPrinter::PdfFormat; }

void QPrinterSink::BeginRequest() {
  AbandonRequest();
  inRequest_ = true;
}

void QPrinterSink::AbandonRequest() {
  inRequest_ = false;
  path_.clear();
  pending_.clear();
}

bool QPrinterSink::EndRequest(std::string* error) {
  declined_ = false;
  const bool ok = pending_.empty() || WritePending(error);
  AbandonRequest();
  return ok;
}

bool QPrinterSink::RequestFile(std::string* error) {
  QString path = printer_.outputFileName();
  if (choosePdf_) {
    const std::optional<QString> chosen = choosePdf_();
    if (!chosen) {
      declined_ = true;
      return false;
    }
    path = *chosen;
  }
  if (path.isEmpty()) {
    if (error) *error = "出力先の PDF ファイルが決まっていません。";
    return false;
  }
  path_ = path;
  return true;
}

bool QPrinterSink::WritePending(std::string* error) {
  std::vector<const DocumentContent*> docs;
  for (const DocumentContent& d : pending_) docs.push_back(&d);
  QString message;
  if (RenderToPdf(docs, path_, &message)) return true;
  if (error) *error = message.toStdString();
  return false;
}

bool QPrinterSink::Print(const DocumentContent& doc, std::string* error, int firstPage,
                         int lastPage) {
  declined_ = false;
  auto fail = [error](const QString& message) {
    if (error) *error = message.toStdString();
    return false;
  };
  if (MakesFiles()) {
    QString message;
    const std::optional<int> last = LastPageInRange(doc, firstPage, lastPage, &message);
    if (!last) return fail(message);
    lastPage = *last;
    const bool single = !inRequest_;
    if (single) BeginRequest();
    if (pending_.empty() && !RequestFile(error)) {
      AbandonRequest();
      return false;
    }
    DocumentContent pages{doc.orientation, {}};
    pages.pages.assign(doc.pages.begin() + firstPage, doc.pages.begin() + lastPage + 1);
    pending_.push_back(std::move(pages));
    return !single || EndRequest(error);
  }
  QString message;
  if (!RenderToPrinter(doc, printer_, &message, firstPage, lastPage)) return fail(message);
  if (printer_.printerState() == QPrinter::Error || printer_.printerState() == QPrinter::Aborted)
    return fail(QStringLiteral("プリンタがエラーを報告しました。"));
  return true;
}

}  // namespace kelmu
