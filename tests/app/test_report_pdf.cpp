#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "app/report_sections.h"
#include "design/datafile.h"
#include "design/fileio.h"
#include "report/report_pdf.h"
#include "tests/report/driver_fixture.h"
#include "tests/report/pdf_pages.h"

namespace kelmu::testing {
namespace {

const QString kData = QStringLiteral(KELMU_DESIGN_DATA "/datafile_rev7.kl3");
constexpr double kDataArbitraryDepth = 0.6;  // DA3 of that file; its bar table is usable

// The data file of kData with a change, written into `dir`.
QString DataFileChanged(const QTemporaryDir& dir, const std::function<void(DesignCase&)>& change) {
  std::string bytes;
  if (ReadWholeFile(kData.toStdString(), bytes) != FileIoError::None) return {};
  DesignCase c;
  c.ResetForStartup();
  if (ParseDesignFile(bytes, c).Status != ParseStatus::Read) return {};
  change(c);
  const QString path = dir.path() + "/changed.kl3";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  bytes = FormatDesignFile(c);
  f.write(bytes.data(), qint64(bytes.size()));
  return path;
}

QString DataFileWith(const QTemporaryDir& dir, DesignInputIndex input, const char* text) {
  return DataFileChanged(dir, [&](DesignCase& c) { c.DesignInputs[input] = text; });
}

// What the window's Print refuses is refused with the window's message, and
// on the values its boxes show (φ 89.6 is shown, and checked, as 90).
TEST(ReportPdf, CaseTheWindowWouldNotPrintIsRefused) {
  struct Row {
    DesignInputIndex input;
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {Phi, "95",
       "内部摩擦角 φ = 95 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。"},
      {Phi, "89.6",
       "内部摩擦角 φ = 90 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。"},
      {T2, "", "すべてのデータを入力してください"},
      {HH1, "-0.5", "地下水位 HH1 = -0.5 (m) では計算できません。\r0 以上の値を入力してください。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    QTemporaryDir dir;
    const QString data = DataFileWith(dir, r.input, r.text);
    ASSERT_FALSE(data.isEmpty());
    WriterLog log;
    const std::string out = (dir.path() + "/r.pdf").toStdString();
    const auto result =
        ComposeReportPdf(TestTable(log), data.toStdString(), dir.path().toStdString(), out);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, r.message);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
  }
}

// HH + T3/2 = 1.65: the extra check point below it is refused, as Print does.
TEST(ReportPdf, ExtraDepthBelowTheWallFootIsRefused) {
  QTemporaryDir dir;
  const QString data = DataFileChanged(dir, [](DesignCase& c) { c.ArbitraryDepth = 1.7; });
  ASSERT_FALSE(data.isEmpty());
  WriterLog log;
  const std::string out = (dir.path() + "/r.pdf").toStdString();
  const auto result = ComposeReportPdf(TestTable(log), data.toStdString(), dir.path().toStdString(), out);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message,
            "側壁の任意の値 = 1.7 (m) では計算できません。\r0 以上 HH + T3/2 = 1.65 (m) 以下の値を「断面計算の入力」で入力してください。");
  EXPECT_TRUE(log.calls.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(ReportPdfProgram, RefusalIsTheWindowMessage) {
  QTemporaryDir dir;
  const QString data = DataFileWith(dir, Phi, "95");
  ASSERT_FALSE(data.isEmpty());
  const QString out = dir.path() + "/report.pdf";
  QProcess p;
  p.start(QStringLiteral(KELMU_REPORT_PDF), {data, dir.path(), out});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  const QString error = QString::fromUtf8(p.readAllStandardError());
  EXPECT_TRUE(error.contains(QStringLiteral("内部摩擦角 φ = 95 では土圧係数を計算できません。\n"
                                            "0 以上 90 未満の値を入力してください。")))
      << error.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

TEST(ReportPdfProgram, WritesEveryBuiltSectionOnA4) {
  const ReportSectionTable table = BuildReportSections();
  std::array<int16_t, kReportSectionCount> flags{};
  for (int i = 0; i < kReportSectionCount; ++i)
    flags[size_t(i)] = SectionAvailable(table, ReportSection(i)) ? 1 : 0;
  const int expected = RulePageCount(flags, kDataArbitraryDepth);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString out = dir.path() + "/report.pdf";
  QProcess p;
  p.start(QStringLiteral(KELMU_REPORT_PDF), {kData, dir.path(), out});
  ASSERT_TRUE(p.waitForFinished(60000));
  if (expected == 0) {
    // No section has writers yet: a clear refusal and no file.
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("nothing was written"));
    EXPECT_FALSE(QFile::exists(out));
    return;
  }
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const auto sizes = PdfPageSizes(out);
  ASSERT_EQ(int(sizes.size()), expected);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const bool summary = flags[SecSectionCheck] == 1 && i + 1 == sizes.size();
    EXPECT_EQ(sizes[i], summary ? "842x595" : "595x842") << "page " << i + 1;
  }
  // The settings folder is read, never written.
  EXPECT_FALSE(QFile::exists(dir.path() + "/VUZOVERI3.INI"));
}

// The complete report: 2 + 2 + 3 + 1 + 7 pages for §1 to §6, then §7 with
// 8 detail pages and the summary with an extra depth, 6 and the summary
// without; with the inner water level and without it.
TEST(ReportPdf, CompleteReportWithAndWithoutExtraDepthAndInnerWater) {
  struct Row {
    double f, depth;
    int pages;
  } rows[] = {{0.3, 0.6, 24}, {0.0, 0.6, 24}, {0.3, 0.0, 22}, {0.0, 0.0, 22}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.f + row.depth * 10);
    QTemporaryDir dir;
    const QString data = DataFileChanged(dir, [&](DesignCase& c) {
      c.F = row.f;
      c.ArbitraryDepth = row.depth;
    });
    ASSERT_FALSE(data.isEmpty());
    const std::string out = (dir.path() + "/r.pdf").toStdString();
    const auto result =
        ComposeReportPdf(BuildReportSections(), data.toStdString(), dir.path().toStdString(), out);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.summary);
    EXPECT_EQ(result.pages, row.pages);
    const auto sizes = PdfPageSizes(QString::fromStdString(out));
    ASSERT_EQ(int(sizes.size()), row.pages);
    EXPECT_EQ(sizes.back(), "842x595");
    EXPECT_EQ(sizes.front(), "595x842");
  }
}

TEST(ReportPdfProgram, BadArgumentsAndFilesAreRefused) {
  QTemporaryDir dir;
  const QString out = dir.path() + "/report.pdf";
  QProcess p;
  p.start(QStringLiteral(KELMU_REPORT_PDF), {kData});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 2);
  p.start(QStringLiteral(KELMU_REPORT_PDF), {dir.path() + "/missing.kl3", dir.path(), out});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_FALSE(QFile::exists(out));
}

TEST(ReportPdf, SummaryIsTheLandscapeLastPage) {
  WriterLog log;
  const ReportSectionTable table = TestTable(log);
  QTemporaryDir dir;
  const std::string out = (dir.path() + "/r.pdf").toStdString();
  const auto r = ComposeReportPdf(table, kData.toStdString(), dir.path().toStdString(), out);
  ASSERT_TRUE(r.ok) << r.message;
  // Every section: 23 pages with the extra depth of the file, then the summary.
  EXPECT_EQ(r.pages, 24);
  EXPECT_TRUE(r.summary);
  const auto sizes = PdfPageSizes(QString::fromStdString(out));
  ASSERT_EQ(sizes.size(), 24u);
  EXPECT_EQ(sizes.front(), "595x842");
  EXPECT_EQ(sizes[22], "595x842");
  EXPECT_EQ(sizes.back(), "842x595");
}

TEST(ReportPdf, EmptyTableWritesNothing) {
  QTemporaryDir dir;
  const std::string out = (dir.path() + "/r.pdf").toStdString();
  const auto r = ComposeReportPdf({}, kData.toStdString(), dir.path().toStdString(), out);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

}  // namespace
}  // namespace kelmu::testing

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
