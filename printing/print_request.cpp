#include "printing/print_request.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include "printing/print_range_dialog.h"
#include "report/render.h"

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
    const int count = int(doc.pages.size());
    if (lastPage < 0) lastPage = count - 1;
    if (count == 0 || firstPage < 0 || firstPage > lastPage || lastPage >= count)
      return fail(QStringLiteral("印刷するページがありません。"));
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

QFont ReportDialogFont(double points, std::string_view fontName) {
  QFont f;
  try {
    f = QFont(QString::fromStdString(ResolveFontFamily(fontName)));
  } catch (const ReportFontError&) {
  }
  f.setPointSizeF(points);
  return f;
}

void ShowPrintRangeDialog(ReportRequest& request, QWidget* parent) {
  PrintRangeDialog dialog(request, parent);
  dialog.exec();
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

const char* NotPrintedText(const ReportPrintSink& sink) {
  return sink.MakesFiles() ? kPdfFailedText : kPrintFailedText;
}

QString FailureText(const char* text, const std::string& detail) {
  return QString::fromUtf8(text) + QStringLiteral("\n\n") + QString::fromStdString(detail);
}

}  // namespace kelmu
