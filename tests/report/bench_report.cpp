// Composing and printing to PDF a report-sized document (24 pages of 200
// texts and 100 lines), beside QPainter drawing the same straight into a
// QPdfWriter.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "report/layout.h"
#include "report/render.h"

namespace {

// Each benchmark draws 24 pages of 200 texts and 100 lines, so their times compare like for like.
constexpr int kPages = 24, kTexts = 200, kLines = 100;

// The text varies with page and index; i * 7 % 1000 stays within 0 to 999, so page 3, i 5 gives
// "... q5 = 35.125 (kN/m)".
std::string Label(int page, int i) {
  // Mixed full-width and ASCII labels like the report's.
  return "　Ｐ" + std::to_string(page) + " 荷重 q" + std::to_string(i) + " = " + std::to_string(i * 7 % 1000) +
         ".125 (kN/m)";
}

void Compose(kelmu::PageDocument& doc) {
  kelmu::LayoutContext ctx(doc);
  doc.StartDoc();
  doc.SetFontName("ＭＳ 明朝");
  doc.SetFontSize(11);
  for (int p = 0; p < kPages; ++p) {
    if (p > 0) doc.NewPage();
    for (int i = 0; i < kTexts; ++i)
      kelmu::PrintAtMm(ctx, 15 + (i % 2) * 95, 15 + (i / 2) * 2.6, Label(p, i));
    for (int i = 0; i < kLines; ++i) kelmu::DrawLineMm(ctx, 15, 15 + i * 2.6, 195, 15 + i * 2.6);
  }
  doc.EndDoc();
}

// Times composing plus writing the PDF; a failed write marks the run as errored instead of
// reporting a time.
void BM_ComposeAndRenderPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.pdf");
  for (auto _ : state) {
    kelmu::PageDocument doc;
    Compose(doc);
    if (!kelmu::RenderToPdf(doc.Content(), path)) state.SkipWithError("PDF not written");
  }
}
BENCHMARK(BM_ComposeAndRenderPdf)->Unit(benchmark::kMillisecond);

// Times composing alone; DoNotOptimize keeps the page count from being optimised away.
void BM_ComposeOnly(benchmark::State& state) {
  for (auto _ : state) {
    kelmu::PageDocument doc;
    Compose(doc);
    benchmark::DoNotOptimize(doc.PageCount());
  }
}
BENCHMARK(BM_ComposeOnly)->Unit(benchmark::kMillisecond);

// Draws the same layout with QPainter. Each text's y adds 9.7 points converted at 1200 dpi.
void BM_QPainterStraightToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plain.pdf");
  QFont font("IPAMincho");
  font.setPointSizeF(11);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  for (auto _ : state) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    // Device units per millimetre at 1200 dpi, about 47.24.
    const double k = 1200 / 25.4;
    p.setFont(font);
    for (int page = 0; page < kPages; ++page) {
      if (page > 0) writer.newPage();
      for (int i = 0; i < kTexts; ++i)
        p.drawText(QPointF((15 + (i % 2) * 95) * k, (15 + (i / 2) * 2.6) * k + 9.7 * 1200 / 72.0),
                   QString::fromStdString(Label(page, i)));
      for (int i = 0; i < kLines; ++i) p.drawLine(QPointF(15 * k, (15 + i * 2.6) * k), QPointF(195 * k, (15 + i * 2.6) * k));
    }
    p.end();
  }
}
BENCHMARK(BM_QPainterStraightToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
