// What poppler makes of a written PDF: a PDF it reads without a word on
// stderr, as text (pdftotext) and as page images (pdftoppm), is sound.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "tests/program_run.h"

namespace kelmu::testing {

// Everything pdftotext and pdftoppm print on stderr for the file ("" for a
// sound file, a note when a tool does not end or crashes); nullopt when the
// tools are not installed (scripts/setup.sh installs them).
inline std::optional<std::string> PopplerComplaints(const QString& pdf) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    return std::nullopt;
  QTemporaryDir images;
  std::string said;
  auto run = [&](const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (const ::testing::AssertionResult ended = RanToEnd(p); !ended) said += ended.message() + std::string("\n");
    said += p.readAllStandardError().toStdString();
  };
  run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), pdf,
                                   images.path() + QStringLiteral("/page")});
  return said;
}

}  // namespace kelmu::testing
