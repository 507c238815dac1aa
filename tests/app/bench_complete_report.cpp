// The complete report of a data file (every section and the summary),
// composed and written to one PDF, beside QPainter drawing the same recorded
// operations straight into a QPdfWriter.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "app/report_sections.h"
#include "design/checks.h"
#include "design/datafile.h"
#include "design/fileio.h"
#include "design/window_values.h"
#include "report/report_pdf.h"

namespace {

// The path is joined at compile time from the build's data folder, and both benchmarks read this
// one file.
const std::string kData = KELMU_DESIGN_DATA "/datafile_rev7.kl3";

// This sink stands in for the printer. It keeps a copy of each composed document in print order
// and reports success for each one.
class Keep : public kelmu::ReportPrintSink {
 public:
  bool Print(const kelmu::DocumentContent& doc, std::string*, int, int) override {
    docs.push_back(doc);
    return true;
  }
  std::vector<kelmu::DocumentContent> docs;
};

// The section table is built outside the timed loop. Each iteration composes the whole report and
// writes it over the same file. A failed run, or any page count other than 24, is reported through
// SkipWithError.
void BM_CompleteReportToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const auto table = kelmu::BuildReportSections();
  for (auto _ : state) {
    const auto out = kelmu::ComposeReportPdf(table, kData, dir.path().toStdString(),
                                             dir.filePath("report.pdf").toStdString());
    if (!out.ok || out.pages != 24) state.SkipWithError("report not written");
  }
}
BENCHMARK(BM_CompleteReportToPdf)->Unit(benchmark::kMillisecond);

// Wait returns at once, so any pause the print run asks for adds no time to the measurement.
class Quiet : public kelmu::ReportRunHooks {
 public:
  void Wait(int) override {}
};

// The operations the report records for the same file, kept in memory.
std::vector<kelmu::DocumentContent> RecordedReport() {
  using namespace kelmu;
  // This reads the file the way the window does, resetting to start-up values before parsing. If
  // reading or parsing fails, the list comes back empty and the second benchmark draws no pages.
  std::string bytes;
  DesignCase read;
  read.ResetForStartup();
  if (ReadWholeFile(kData, bytes) != FileIoError::None || ParseDesignFile(bytes, read).Status != ParseStatus::Read)
    return {};
  DesignCase c = CaseAsWindowHolds(read);
  const CalcOptions options = OptionsAsWindowHolds(read);
  WorkingState ws;
  CheckSectionTable(c, ws);
  SettingsValues settings;
  CalcSettings calc;
  EngineResults results;
  ReportState report;
  const ReportSectionTable table = BuildReportSections();
  // Every section flag is set, so the recorded report holds the same sections as the complete PDF
  // of the first benchmark.
  for (int i = 0; i < kReportSectionCount; ++i) report.PrintSectionFlags[size_t(i)] = 1;
  ReportData data{c, settings, options, calc, results, report};
  PageDocument doc;
  Quiet hooks;
  Keep sink;
  PrintReport(table, data, doc, hooks, &sink);
  return sink.docs;
}

// The painter is begun on the first page and newPage is called for each later page. The page
// layout is set before each document, so a landscape document gets its own page orientation.
void DrawStraight(const std::vector<kelmu::DocumentContent>& docs, const QString& path) {
  QPdfWriter writer(path);
  // At 1440 dots per inch, the recorded twip coordinates map one to one onto device units.
  writer.setResolution(1440);  // one dot a twip
  QPainter p;
  bool first = true;
  for (const auto& doc : docs) {
    const auto orientation =
        doc.orientation == kelmu::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    for (const auto& page : doc.pages) {
      if (first) {
        p.begin(&writer);
        first = false;
      } else {
        writer.newPage();
      }
      for (const auto& op : page.operations) {
        if (const auto* t = std::get_if<kelmu::TextRun>(&op)) {
          QFont font(QString::fromStdString(kelmu::ResolveFontFamily(t->fontName)));
          font.setPointSizeF(t->size);
          p.setFont(font);
          p.save();
          p.translate(t->x, t->y);
          // Angles are in tenths of a degree counter-clockwise, where 900 reads upward. Qt rotates
          // clockwise, hence the negation and the division by ten.
          if (t->angle) p.rotate(-t->angle / 10.0);
          p.drawText(QPointF(0, t->height * 0.8), QString::fromStdString(t->text));
          p.restore();
        } else if (const auto* l = std::get_if<kelmu::LineOp>(&op)) {
          p.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        } else if (const auto* s = std::get_if<kelmu::ShapeOp>(&op)) {
          QPolygonF poly;
          for (const auto& pt : s->points) poly << QPointF(pt.x, pt.y);
          // A polyline stays open; any other shape is drawn closed.
          if (s->kind == kelmu::ShapeKind::Polyline)
            p.drawPolyline(poly);
          else
            p.drawPolygon(poly);
        }
      }
    }
  }
  p.end();
}

// The operations are recorded once, outside the loop, so only drawing them into the PDF is timed.
void BM_QPainterSameOperations(benchmark::State& state) {
  const auto docs = RecordedReport();
  QTemporaryDir dir;
  for (auto _ : state) DrawStraight(docs, dir.filePath("straight.pdf"));
}
BENCHMARK(BM_QPainterSameOperations)->Unit(benchmark::kMillisecond);

}  // namespace
