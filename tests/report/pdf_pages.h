// What a written PDF holds: enough to compare two PDFs page for page.
#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

namespace kelmu {

// The page sizes of a PDF in page order, "595x842" for A4 portrait.
inline std::vector<std::string> PdfPageSizes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  std::vector<std::string> out;
  static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  auto it = box.globalMatch(QString::fromLatin1(bytes));
  while (it.hasNext()) {
    const auto m = it.next();
    out.push_back(QString::number(qRound(m.captured(1).toDouble())).toStdString() + "x" +
                  QString::number(qRound(m.captured(2).toDouble())).toStdString());
  }
  return out;
}

// The PDF's text as pdftotext gives it; empty when it cannot be read.
inline std::string PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput().toStdString();
}

}  // namespace kelmu
