#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <sys/stat.h>

#include "report/render.h"
#include "report/typeset.h"
#include "tests/report/pdf_pages.h"
#include "tests/report/poppler_check.h"

namespace kelmu {
namespace {

// A page with every primitive, formula piece, pen and brush.
void ComposeSample(PageDocument& doc) {
  LayoutContext ctx(doc);
  doc.SetFontName("ＭＳ 明朝");
  doc.SetFontSize(11);
  PrintAtMm(ctx, 20, 15, "　§１　設計条件");
  PrintAtMm(ctx, 20, 25, "Alpha");
  PrintAtMm(ctx, 120, 25, "Omega");
  DrawBoxMm(ctx, 20, 35, 190, 60);
  PrintCentred(ctx, 20, 190, 45, "Centred");
  double x = 25;
  PrintAtMm(ctx, x, 75, "Ka =");
  x += TwipToMm(doc.TextWidth("Ka =")) + 1;
  x += PrintFraction(ctx, x, 75, 12.5, "3") + 1;
  PrintAtMm(ctx, x, 75, "+");
  x += 4;
  x += PrintFraction(ctx, x, 75, 1, "1") + 1;
  PrintX3OverH(ctx, x, 75);
  PrintX2OverH(ctx, x + 10, 75);
  PrintTwoOverPi(ctx, x + 20, 75);
  doc.SetFontSize(11);
  PrintAtMm(ctx, 25, 90, "A = 12.5 (kN/  )");
  PrintUnitSymbol(ctx, 25 + TwipToMm(doc.TextWidth("A = 12.5 (kN/")), 90, 11, "m2");
  const char* codes[] = {"m", "m2", "cm", "mm", ")", ")3", "}2", "-1", "2", "3"};
  double ux = 25;
  for (const char* code : codes) {
    PrintAtMm(ctx, ux, 100, "x");
    PrintUnitSymbol(ctx, ux + 2, 100, 11, code);
    ux += 15;
  }
  PrintCentredSquared(ctx, 25, 45, 110, "1.500");
  PrintCentredCubed(ctx, 50, 70, 110, "2.000");
  // Figure: hatched band, white mask, dash-dot axis, vertical text.
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.SetBrushColor(kRgbBlack);
  doc.SetPenStyle(PenStyle::Solid);
  doc.Polygon("1701 7371 5103 7371 5103 8505 1701 8505");
  doc.SetBrushStyle(BrushStyle::Solid);
  doc.SetBrushColor(kRgbWhite);
  doc.SetPenStyle(PenStyle::None);
  doc.Polygon("3969 7371 5103 7371 5103 7938");
  doc.SetPenStyle(PenStyle::DashDot);
  doc.Polyline("1134 9072 6804 9072");
  doc.SetPenStyle(PenStyle::Solid);
  doc.SetPenWidth(20);
  doc.DrawLine(1134, 9639, 6804, 9639);
  doc.SetPenWidth(0);
  doc.SetFontSize(8);
  doc.SetTextAngle(900);
  PrintAtTwip(ctx, 7371, 9639, "H=1500");
  doc.SetTextAngle(0);
  doc.DrawLine(7371, 9639, 7600, 9639);  // marks the vertical text's anchor
}

TEST(RenderPdf, WordsLandWhereTheRunsSayOnA4) {
  PageDocument doc;
  doc.SetOrientation(Orientation::Portrait);
  doc.StartDoc();
  ComposeSample(doc);
  doc.NewPage();
  PrintAtMm(LayoutContext(doc), 30, 40, "Second");
  doc.EndDoc();
  QTemporaryDir dir;
  QString pdf = dir.filePath("sample.pdf");
  if (qEnvironmentVariableIsSet("KELMU_SAMPLE_PDF")) pdf = qEnvironmentVariable("KELMU_SAMPLE_PDF");
  QString error;
  ASSERT_TRUE(RenderToPdf(doc.Content(), pdf, &error)) << error.toStdString();

  const std::string info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression("Pages: +2\n"))) << info;
  EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
      << info;

  const auto words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  const double tol = 1.0;  // points
  for (const TextRun& run : doc.PageAt(0).Texts()) {
    if (run.angle != 0 || run.text.find(' ') != std::string::npos) continue;
    // Only texts the page holds once as a run and once as a word: pieces
    // printed side by side merge into one word.
    int same = 0;
    for (const auto& [text, box] : words) same += text == run.text;
    if (same != 1 || doc.PageAt(0).FindText(run.text).size() != 1) continue;
    const Word* w = FindWord(words, run.text);
    // Twips are twentieths of a point; the word box spans the advance.
    EXPECT_NEAR(w->xMin, run.x / 20, tol) << run.text;
    EXPECT_NEAR(w->xMax, (run.x + run.width) / 20, tol) << run.text;
    EXPECT_NEAR(w->yMin, run.y / 20, tol + 0.05 * run.size) << run.text;
  }
  for (const char* must : {"Alpha", "Omega", "Centred", "12.500", "3.000", "X3", "Second"})
    EXPECT_NE(FindWord(words, must), nullptr) << must;
}

TEST(RenderPdf, LandscapeDocumentGivesLandscapePages) {
  PageDocument doc;
  doc.SetOrientation(Orientation::Landscape);
  doc.StartDoc();
  PrintAtMm(LayoutContext(doc), 250, 190, "Corner");
  doc.EndDoc();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("land.pdf");
  ASSERT_TRUE(RenderToPdf(doc.Content(), pdf));
  const std::string info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression("Page size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)")))
      << info;
  // The words outlive the pointer into them.
  const auto words = PdfWords(pdf);
  const Word* w = FindWord(words, "Corner");
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w->xMin, 250 * 56.7 / 20, 1.0);
}

// A full disk shows as a write or a flush that fails: the old PDF stays whole
// and the failure is reported. A pipe in the file's place is not replaced.
TEST(RenderPdf, FailedWriteKeepsTheOldFileAndSaysSo) {
  PageDocument doc;
  doc.StartDoc();
  PrintAtMm(LayoutContext(doc), 30, 40, "New");
  doc.EndDoc();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  const DiskWriter system = SystemDiskWriter();
  const DiskWriter failing[] = {
      {[&](int fd, std::string_view b) { return system.write(fd, b.substr(0, b.size() / 2)) && false; },
       system.flush},
      {system.write, [](int) { return false; }},
  };
  for (const DiskWriter& disk : failing) {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString error;
    EXPECT_FALSE(RenderToPdf(doc.Content(), pdf, &error, disk));
    EXPECT_EQ(error, QStringLiteral("PDF ファイル ") + pdf +
                         QStringLiteral(" に書き込めませんでした。ﾃﾞｨｽｸの空きが不足しているか、書き込み中にｴﾗｰが起きました。"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
  }
  const QString pipe = dir.filePath("pipe.pdf");
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  QString error;
  EXPECT_FALSE(RenderToPdf(doc.Content(), pipe, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("保存先が通常のﾌｧｲﾙではありません"))) << error.toStdString();
  EXPECT_TRUE(std::filesystem::is_fifo(pipe.toStdString()));
}

TEST(RenderPdf, EmptyDocumentAndMissingFontFailWithAMessage) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(RenderToPdf(DocumentContent{}, dir.filePath("a.pdf"), &error));
  EXPECT_FALSE(error.isEmpty());
  DocumentContent c;
  c.pages.resize(1);
  TextRun run;
  run.text = "x";
  run.fontName = "NoSuchFontFamilyAnywhere";
  c.pages[0].operations.emplace_back(run);
  // The bad run on the second page: the failure leaves no partial PDF and
  // an older file of the name as it was.
  c.pages.insert(c.pages.begin(), Page{});
  QFile old(dir.filePath("b.pdf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  error.clear();
  EXPECT_FALSE(RenderToPdf(c, dir.filePath("b.pdf"), &error));
  EXPECT_TRUE(error.contains("NoSuchFontFamilyAnywhere"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"b.pdf"});
}

// Dark pixels in a rectangle of the image (mm from the page corner).
int DarkPixels(const QImage& img, double dpi, double x1, double y1, double x2, double y2) {
  const double k = dpi / 25.4;
  int n = 0;
  for (int y = int(y1 * k); y < int(y2 * k); ++y)
    for (int x = int(x1 * k); x < int(x2 * k); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

// Operations beyond the page's reach, as a loaded document may hold them
// (Qt's PDF writer would print their numbers as garbage), and a text of 310
// digits: the PDF stays sound and the rest of the page is drawn.
TEST(RenderPdf, OperationsBeyondReachAreLeftOutAndThePdfStaysSound) {
  DocumentContent c;
  c.pages.resize(2);
  auto text = [](std::string s, double x, double y) {
    TextRun run;
    run.text = std::move(s);
    run.x = x;
    run.y = y;
    run.fontName = "ＭＳ 明朝";
    run.width = MeasureTextWidth(run.fontName, run.size, run.text);
    run.height = MeasureTextHeight(run.fontName, run.size);
    return run;
  };
  // 1E+9 mm of print offset is 5.67E+10 twips.
  c.pages[0].operations = {
      text("Far", 5.67e10, 1134), LineOp{1134, 1134, 5e9, 5e9, Pen{}},
      LineOp{-1.5e9, 3000, 1.5e9, 3000, Pen{PenStyle::Dash, 0}},
      ShapeOp{ShapeKind::Polygon, {{567, 567}, {1e300, 567}, {1e300, 1e300}}, Pen{}, Brush{BrushStyle::Solid, 0}},
      ShapeOp{ShapeKind::Rectangle, {{-1e154, -1e154}, {1e154, 1e154}}, Pen{}, Brush{}},
      text("Alpha", 1134, 2268), text(std::string(310, '9'), 1134, 4536)};
  c.pages[1].operations = {LineOp{0, 0, 1e7, 0, Pen{PenStyle::Solid, 1}}, text("Second", 1134, 2268)};
  QTemporaryDir dir;
  const QString pdf = dir.filePath("far.pdf");
  QString error;
  ASSERT_TRUE(RenderToPdf(c, pdf, &error)) << error.toStdString();
  const auto complaints = testing::PopplerComplaints(pdf);
  if (!complaints) GTEST_SKIP() << "pdftotext or pdftoppm is not installed";
  EXPECT_EQ(*complaints, "");
  const auto words = PdfWords(pdf);
  for (const char* must : {"Alpha", "Second"}) EXPECT_NE(FindWord(words, must), nullptr) << must;
  EXPECT_EQ(FindWord(words, "Far"), nullptr);
  // Nothing but the two texts reaches the first page's image.
  const QImage img = RenderPageToImage(c, 0, 50);
  EXPECT_EQ(DarkPixels(img, 50, 0, 0, 210, 15), 0);
}

TEST(RenderImage, ShapesAppearAtTheirPhysicalPlaceAtAnyResolution) {
  PageDocument doc;
  doc.StartDoc();
  doc.SetBrushStyle(BrushStyle::Solid);
  doc.SetBrushColor(kRgbBlack);
  doc.DrawRectangle(MmToTwip(10), MmToTwip(10), MmToTwip(20), MmToTwip(20));
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.DrawRectangle(MmToTwip(30), MmToTwip(10), MmToTwip(50), MmToTwip(30));
  doc.SetPenStyle(PenStyle::DashDot);
  doc.DrawLine(MmToTwip(10), MmToTwip(40), MmToTwip(110), MmToTwip(40));
  doc.EndDoc();
  for (double dpi : {96.0, 300.0}) {
    const QImage img = RenderPageToImage(doc.Content(), 0, dpi);
    ASSERT_EQ(img.width(), std::lround(210 / 25.4 * dpi));
    ASSERT_EQ(img.height(), std::lround(297 / 25.4 * dpi));
    const double k = dpi / 25.4;
    // Solid fill is black inside, paper white outside.
    EXPECT_LT(qGray(img.pixel(int(15 * k), int(15 * k))), 64);
    EXPECT_EQ(qGray(img.pixel(int(25 * k), int(15 * k))), 255);
    // The hatch covers a part of its area, not all of it and not nothing:
    // thin lines about a millimetre apart.
    const double area = (18 * k) * (18 * k);
    const int hatched = DarkPixels(img, dpi, 31, 11, 49, 29);
    EXPECT_GT(hatched, area * 0.03) << dpi;
    EXPECT_LT(hatched, area * 0.6) << dpi;
    // Dash-dot: gaps along the line, the same count of dashes at both
    // resolutions (3 + 0.8 + 0.4 + 0.8 = 5 mm a period, 100 mm long).
    int runs = 0;
    bool dark = false;
    const int yLine = int(std::lround(40 * k));
    for (int x = int(10 * k); x < int(110 * k); ++x) {
      bool d = qGray(img.pixel(x, yLine)) < 200 || qGray(img.pixel(x, yLine - 1)) < 200;
      if (d && !dark) ++runs;
      dark = d;
    }
    EXPECT_GE(runs, 36) << dpi;
    EXPECT_LE(runs, 42) << dpi;
  }
  EXPECT_TRUE(RenderPageToImage(doc.Content(), 1, 96).isNull());
}

TEST(RenderImage, DownwardHatchRunsFromUpperLeftToLowerRight) {
  PageDocument doc;
  doc.StartDoc();
  doc.SetBrushStyle(5);
  doc.SetPenStyle(5);
  doc.Polygon("567 567 2835 567 2835 2835 567 2835");  // 10 to 50 mm square
  doc.EndDoc();
  const double dpi = 300;
  const QImage img = RenderPageToImage(doc.Content(), 0, dpi);
  // Along a "\\" line the next pixel down-right is dark as well; across it,
  // down-left, mostly not.
  int dark = 0, downRight = 0, downLeft = 0;
  const int a = int(15 * dpi / 25.4), b = int(45 * dpi / 25.4);
  for (int y = a; y < b; ++y)
    for (int x = a; x < b; ++x) {
      if (qGray(img.pixel(x, y)) >= 128) continue;
      ++dark;
      downRight += qGray(img.pixel(x + 1, y + 1)) < 128;
      downLeft += qGray(img.pixel(x - 1, y + 1)) < 128;
    }
  ASSERT_GT(dark, 1000);
  EXPECT_GT(downRight, 0.8 * dark);
  EXPECT_LT(downLeft, 0.5 * dark);
}

TEST(RenderImage, HugeFiniteShapesRenderWithoutEndlessHatching) {
  // A figure scaled by a nonsense factor, as far as the page reaches, still
  // renders, at once, with the part on the paper hatched.
  PageDocument doc;
  doc.StartDoc();
  doc.SetBrushStyle(BrushStyle::DownwardDiagonal);
  doc.Polygon("567 567 9E+6 567 9E+6 9E+6 567 9E+6");
  doc.SetPenStyle(PenStyle::DashDot);
  doc.DrawLine(-9e6, 3000, 9e6, 3000);
  doc.EndDoc();
  ASSERT_EQ(doc.PageAt(0).operations.size(), 2u);
  QElapsedTimer clock;
  clock.start();
  const QImage img = RenderPageToImage(doc.Content(), 0, 96);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_GT(DarkPixels(img, 96, 20, 60, 60, 100), 50);
}

TEST(RenderImage, VerticalTextReadsUpwardFromItsAnchor) {
  PageDocument doc;
  doc.StartDoc();
  doc.SetFontSize(20);
  doc.SetTextAngle(900);
  const double x = MmToTwip(50), y = MmToTwip(100);
  PrintAtTwip(LayoutContext(doc), x, y, "HHHHHH");
  const double w = doc.TextWidth("HHHHHH");  // 6 half-ems of 20 pt: 1200 twips
  doc.EndDoc();
  const double dpi = 150;
  const QImage img = RenderPageToImage(doc.Content(), 0, dpi);
  const double mm = 1 / 56.7;
  // The ink lies right of x and above y, within the text's length.
  const double len = w * mm, h = doc.TextHeight() * mm;
  EXPECT_GT(DarkPixels(img, dpi, 50, 100 - len, 50 + h, 100), 100);
  EXPECT_EQ(DarkPixels(img, dpi, 50, 100, 50 + h, 100 + len), 0);    // nothing below
  EXPECT_EQ(DarkPixels(img, dpi, 50 - h, 100 - len, 50, 100), 0);    // nothing left
}

}  // namespace
}  // namespace kelmu
