/*
 * Tests call RenderToPrinter directly with a QPrinter set to PDF output, then inspect the file
 * with pdfinfo and PdfWords. A page range prints only those pages, in the document's orientation
 * and with no margin offset. A text run in an unknown font, a range past the last page, or empty
 * content each fails. A printer that could not start a job stays usable once it is given a file.
 */
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "printing/printer_sink.h"
#include "report/layout.h"
#include "tests/report/pdf_pages.h"

namespace kelmu {
namespace {

TEST(RenderPrinter, OneJobOfTheChosenPagesInTheDocumentsOrientation) {
  PageDocument doc;
  doc.SetOrientation(Orientation::Landscape);
  doc.StartDoc();
  PrintAtMm(LayoutContext(doc), 30, 40, "First");
  doc.NewPage();
  PrintAtMm(LayoutContext(doc), 30, 40, "Second");
  doc.EndDoc();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  QString error;
  // Prints pages 1 to 1, counted from 0, of the two-page landscape document, so only "Second" is
  // written.
  ASSERT_TRUE(RenderToPrinter(doc.Content(), printer, &error, 1, 1)) << error.toStdString();
  const QString info = QString::fromStdString(RunTool("pdfinfo", {pdf}));
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
  // Landscape A4 is about 842 by 595 points; the regex accepts 841 or 842 with an optional
  // fraction.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size: +84[12](\\.\\d+)? x 595"))) << info.toStdString();
  const auto words = PdfWords(pdf);
  EXPECT_EQ(FindWord(words, "First"), nullptr);
  const Word* w = FindWord(words, "Second");
  ASSERT_NE(w, nullptr);
  // 30 mm in points is 30 × 72 / 25.4, about 85.0, written here as 30 × 56.7 / 20.
  EXPECT_NEAR(w->xMin, 30 * 56.7 / 20, 1.0);  // full page: no printer margin shifts it
  EXPECT_NEAR(w->yMin, 40 * 56.7 / 20, 1.0);

  // A job that fails on a later page reports the failure.
  DocumentContent bad = doc.Content();
  TextRun run;
  run.text = "x";
  run.fontName = "NoSuchFontFamilyAnywhere";
  // The unknown font sits on the second page, so the job fails after it has already started.
  bad.pages[1].operations.emplace_back(run);
  QPrinter other(QPrinter::HighResolution);
  other.setOutputFormat(QPrinter::PdfFormat);
  other.setOutputFileName(dir.filePath("failed.pdf"));
  EXPECT_FALSE(RenderToPrinter(bad, other, &error));
  EXPECT_TRUE(error.contains("NoSuchFontFamilyAnywhere")) << error.toStdString();

  // Range 1 to 2 runs past the last page index, 1.
  EXPECT_FALSE(RenderToPrinter(doc.Content(), printer, &error, 1, 2));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(RenderToPrinter(DocumentContent{}, printer, &error));
}

// A job the printer could not start (here: a PDF printer without a file)
// leaves the printer able to take a new file and the next job.
TEST(RenderPrinter, AFailedStartLeavesThePrinterUsable) {
  PageDocument doc;
  doc.StartDoc();
  PrintAtMm(LayoutContext(doc), 30, 40, "Again");
  doc.EndDoc();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QString error;
  // No output file name is set, so the printer cannot start the job.
  EXPECT_FALSE(RenderToPrinter(doc.Content(), printer, &error));
  EXPECT_EQ(error, QStringLiteral("プリンタが印刷を開始できませんでした。"));
  QTemporaryDir dir;
  const QString pdf = dir.filePath("again.pdf");
  printer.setOutputFileName(pdf);
  EXPECT_EQ(printer.outputFileName(), pdf);
  ASSERT_TRUE(RenderToPrinter(doc.Content(), printer, &error)) << error.toStdString();
  EXPECT_NE(FindWord(PdfWords(pdf), "Again"), nullptr);
}

}  // namespace
}  // namespace kelmu
