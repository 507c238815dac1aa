// What a written PDF holds: enough to compare two PDFs page for page, and
// where its words stand.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "tests/program_run.h"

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

// The PDF's text as pdftotext gives it; one that cannot be read fails the
// test.
inline std::string PdfText(const QString& pdf) {
  return RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

struct Word {
  double xMin, yMin, xMax, yMax;
};

// Words of the page from pdftotext -bbox, points.
inline std::vector<std::pair<std::string, Word>> PdfWords(const QString& pdf) {
  std::vector<std::pair<std::string, Word>> out;
  const QString html = QString::fromStdString(RunTool("pdftotext", {"-bbox", pdf, "-"}));
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    auto m = it.next();
    out.push_back({m.captured(5).toStdString(),
                   {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()}});
  }
  return out;
}

inline const Word* FindWord(const std::vector<std::pair<std::string, Word>>& words, const std::string& w) {
  for (const auto& [text, box] : words)
    if (text == w) return &box;
  return nullptr;
}

}  // namespace kelmu
