#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "app/report_sections.h"
#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/fileio.h"
#include "report/report_pdf.h"
#include "tests/program_run.h"
#include "tests/report/driver_fixture.h"
#include "tests/report/pdf_pages.h"
#include "tests/report/poppler_check.h"

namespace kelmu::testing {
namespace {

namespace fs = std::filesystem;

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

std::string FileBytes(const QString& path) {
  std::string bytes;
  ReadWholeFile(path.toStdString(), bytes);
  return bytes;
}

// The bytes of kData with the line of `tag` changed by `change`.
std::string DataLineChanged(std::string_view tag, const std::function<std::string(std::string)>& change) {
  std::string bytes = FileBytes(kData);
  const std::size_t at = bytes.find(std::string(tag) + ",");
  const std::size_t end = bytes.find("\r\n", at) + 2;
  return bytes.substr(0, at) + change(bytes.substr(at, end - at)) + bytes.substr(end);
}

std::string Rev7WithoutDa4() {
  return DataLineChanged("DA4", [](std::string) { return std::string(); });
}

std::vector<std::string> Entries(const QString& folder) {
  std::vector<std::string> names;
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    names.push_back(name.toStdString());
  return names;
}

// What the window's Print refuses is refused with the window's message, and
// on the values its boxes show (φ 89.6 is shown, and checked, as 90).
TEST(ReportPdf, CaseTheWindowWouldNotPrintIsRefused) {
  struct Row {
    DesignInputIndex input;
    std::string text;
    const char* message;
  };
  // The largest double, and a number beyond it, show in the box as
  // 1.79769313486231 x 10^308 (15 digits, cut): far above 90, not an empty 0.
  const char* largest =
      "内部摩擦角 φ = 1.79769313486231E+308 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。";
  const Row rows[] = {
      {Phi, "95",
       "内部摩擦角 φ = 95 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。"},
      {Phi, "89.6",
       "内部摩擦角 φ = 90 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。"},
      {Phi, "1E+308",
       "内部摩擦角 φ = 1E+308 では土圧係数を計算できません。\r0 以上 90 未満の値を入力してください。"},
      {Phi, "1.7976931348623157E+308", largest},
      {Phi, "1" + std::string(400, '0'), largest},
      {T2, "", "すべてのデータを入力してください"},
      {HH1, "-0.5", "地下水位 HH1 = -0.5 (m) では計算できません。\r0 以上の値を入力してください。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.substr(0, 30));
    QTemporaryDir dir;
    const QString data = DataFileWith(dir, r.input, r.text.c_str());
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

// An incomplete case keeps the window's message and names each lacking
// input by its caption with the file's text: a value the box's digits show
// as 0 (HH 0.0004 as "0.000", n 0.4 as "0", γw 0.04 as "0.0"), an empty one,
// a 0 or a text read as 0 (an empty box), a negative one.
TEST(ReportPdf, IncompleteCaseNamesEachLackingInput) {
  struct Row {
    std::vector<std::pair<DesignInputIndex, const char*>> texts;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {{{HH, "0.0004"}}, {"水路の高さ(m)：HH = 0.0004 は入力欄で 0.000 と表示され、0 になります。"}},
      {{{n, "0.4"}}, {"ヤング係数比：n = 0.4 は入力欄で 0 と表示され、0 になります。"}},
      {{{GammaW, "0.04"}}, {"水：γw = 0.04 は入力欄で 0.0 と表示され、0 になります。"}},
      {{{T2, ""}}, {"側壁下端幅(m)：T2 が空です。"}},
      {{{B, "0"}}, {"水路の幅(m)：B = 0 は未入力と同じです。"}},
      {{{TauOa, "abc"}}, {"許容付着応力：τoa = abc は未入力と同じです。"}},
      {{{X1, "-1"}}, {"ステップ幅 (m)：X1 = -1 は負の値です。"}},
      {{{n, "0.4"}, {HH, " 0.0004 "}},
       {"水路の高さ(m)：HH = 0.0004 は入力欄で 0.000 と表示され、0 になります。",
        "ヤング係数比：n = 0.4 は入力欄で 0 と表示され、0 になります。"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines.front());
    QTemporaryDir dir;
    const QString data = DataFileChanged(dir, [&](DesignCase& c) {
      for (const auto& [input, text] : r.texts) c.DesignInputs[input] = text;
    });
    ASSERT_FALSE(data.isEmpty());
    WriterLog log;
    const std::string out = (dir.path() + "/r.pdf").toStdString();
    const auto result = ComposeReportPdf(TestTable(log), data.toStdString(), dir.path().toStdString(), out);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "すべてのデータを入力してください");
    EXPECT_EQ(result.incompleteInputs, r.lines);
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

// The window's message, line by line; after the incomplete-inputs message
// the inputs it is about.
TEST(ReportPdfProgram, RefusalIsTheWindowMessage) {
  struct Row {
    DesignInputIndex input;
    const char* text;
    const char* error;
  };
  const Row rows[] = {
      {Phi, "95",
       "kelmu_report_pdf: 内部摩擦角 φ = 95 では土圧係数を計算できません。\n"
       "0 以上 90 未満の値を入力してください。\n"},
      {HH, "0.0004",
       "kelmu_report_pdf: すべてのデータを入力してください\n"
       "水路の高さ(m)：HH = 0.0004 は入力欄で 0.000 と表示され、0 になります。\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    QTemporaryDir dir;
    const QString data = DataFileWith(dir, r.input, r.text);
    ASSERT_FALSE(data.isEmpty());
    const QString out = dir.path() + "/report.pdf";
    QProcess p;
    p.start(QStringLiteral(KELMU_REPORT_PDF), {data, dir.path(), out});
    ASSERT_TRUE(RanToEnd(p));
    EXPECT_EQ(p.exitCode(), 1);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(error.contains(QString::fromUtf8(r.error))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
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
  ASSERT_TRUE(RanToEnd(p));
  if (expected == 0) {
    // No section has writers yet: a clear refusal and no file.
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("PDF ファイルは書き込んでいません")));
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
  ASSERT_TRUE(RanToEnd(p));
  EXPECT_EQ(p.exitCode(), 2);
  p.start(QStringLiteral(KELMU_REPORT_PDF), {dir.path() + "/missing.kl3", dir.path(), out});
  ASSERT_TRUE(RanToEnd(p));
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

// Hostile values that the input checks let through, and print offsets far
// off the paper: the report is written, and poppler reads every page of it
// without a complaint.
struct HostileRow {
  const char* name;
  std::vector<std::string> settings;  // lines of the settings file
  std::function<void(DesignCase&)> change;
};
void PrintTo(const HostileRow& r, std::ostream* os) { *os << r.name; }

std::vector<std::string> Offsets(const std::string& mm) {
  return {"[Print]", "X=" + mm, "Y=" + mm, "[NAMES]", "COM2TITLE=-1", "COMX=" + mm, "COMY=" + mm};
}

class HostileReport : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileReport, WrittenPdfIsSound) {
  const HostileRow& row = GetParam();
  QTemporaryDir dir;
  const QString data = DataFileChanged(dir, row.change);
  ASSERT_FALSE(data.isEmpty());
  QFile settings(dir.path() + "/VUZOVERI3.INI");
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  for (const std::string& line : row.settings) settings.write((line + "\r\n").c_str());
  settings.close();
  const std::string out = (dir.path() + "/r.pdf").toStdString();
  const auto result = ComposeReportPdf(BuildReportSections(), data.toStdString(), dir.path().toStdString(), out);
  ASSERT_TRUE(result.ok) << result.message;
  const auto complaints = PopplerComplaints(QString::fromStdString(out));
  if (!complaints) GTEST_SKIP() << "pdftotext or pdftoppm is not installed";
  EXPECT_EQ(*complaints, "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileReport,
    ::testing::Values(
        HostileRow{"OffsetsPlus1E9", Offsets("1E+9"), [](DesignCase&) {}},
        HostileRow{"OffsetsMinus1E9", Offsets("-1E+9"), [](DesignCase&) {}},
        HostileRow{"Offsets1E300", Offsets("1E+300"), [](DesignCase&) {}},
        HostileRow{"B1E308", {}, [](DesignCase& c) { c.DesignInputs[B] = "1E+308"; }},
        HostileRow{"T1_1E154", {}, [](DesignCase& c) { c.DesignInputs[T1] = "1E+154"; }},
        HostileRow{"T1_1E20", {}, [](DesignCase& c) { c.DesignInputs[T1] = "1E+20"; }},
        HostileRow{"HH1E15Tb1E308", {}, [](DesignCase& c) {
                     c.DesignInputs[HH] = "1E+15";
                     c.Tb = 1e308;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe, a folder or a link loop named as the settings file: the report is
// that of the default settings, at once, and standard error says why; the
// pipe is never opened.
TEST(ReportPdfProgram, SettingsFileThatIsNoRegularFileGivesTheDefaults) {
  QTemporaryDir dir;
  const QString plain = dir.path() + "/plain";
  ASSERT_TRUE(QDir(dir.path()).mkdir("plain"));
  // The standard error of a run that wrote its PDF; a run that did not fails
  // the test.
  auto run = [&](const QString& folder, const QString& out) {
    QProcess p;
    p.start(QStringLiteral(KELMU_REPORT_PDF), {kData, folder, out});
    const ::testing::AssertionResult ended = RanToEnd(p);
    EXPECT_TRUE(ended);
    if (!ended) return std::string();
    const std::string error = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << error;
    return error;
  };
  const std::string plainError = run(plain, dir.path() + "/plain.pdf");
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_EQ(plainError.find("kelmu_report_pdf:"), std::string::npos) << plainError;
  // A link that loops is there but cannot be read: the notice of a file that
  // cannot be read, not the silence of a missing one.
  struct Kind {
    const char* name;
    std::function<bool(const QString& settings)> make;
    const char* what;
  };
  const Kind kinds[] = {
      {"pipe", [](const QString& s) { return ::mkfifo(s.toLocal8Bit().constData(), 0600) == 0; },
       " は通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。"},
      {"folder", [](const QString& s) { return QDir().mkdir(s); }, " はﾌｫﾙﾀﾞです。"},
      {"loop", [](const QString& s) { return QFile::link(s, s); }, " を読み込めません。"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const QString folder = dir.path() + "/" + kind.name;
    ASSERT_TRUE(QDir(dir.path()).mkdir(kind.name));
    const QString settings = folder + "/VUZOVERI3.INI";
    ASSERT_TRUE(kind.make(settings));
    const QString out = folder + ".pdf";
    const std::string notice = "kelmu_report_pdf: ﾌｧｲﾙ " + settings.toStdString() + kind.what +
                               "\n\n既定の設定を使います。\n";
    const std::string error = run(folder, out);
    EXPECT_NE(error.find(notice), std::string::npos) << error;
    EXPECT_EQ(PdfText(out), PdfText(dir.path() + "/plain.pdf"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"VUZOVERI3.INI"});
  }
}

// 82 characters of three bytes and ".pdf": 250 bytes, written as given.
TEST(ReportPdf, PdfUnderA250ByteName) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("out");
  std::string name;
  for (int i = 0; i < 82; ++i) name += "計";
  name += ".pdf";
  ASSERT_EQ(name.size(), 250u);
  const std::string out = (dir.path() + "/out/").toStdString() + name;
  WriterLog log;
  const auto r = ComposeReportPdf(TestTable(log), kData.toStdString(), dir.path().toStdString(), out);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden),
            QStringList{QString::fromStdString(name)});
  EXPECT_EQ(PdfPageSizes(QString::fromStdString(out)).size(), 24u);
}

// The PDF never goes over the data file or the settings file, by whatever
// name it is given: the same name, another way to it, a link to it; the
// settings file also when it is not there yet, at its own place and at the
// place that a link there names, through a chain of links too. Refused with
// the file named, and nothing changes.
TEST(ReportPdfProgram, NeverWritesOverItsOwnInputs) {
  QTemporaryDir dir;
  const QString d = dir.path();
  const std::string data = FileBytes(kData), settings = "[Marume]\r\nCar=041\r\n";
  for (const char* folder : {"S", "T", "L", "M"}) ASSERT_TRUE(QDir(d).mkdir(folder));
  // Links to no file yet, each relative to its own folder.
  const std::string ds = d.toStdString();
  ASSERT_EQ(::symlink("../dest.pdf", (ds + "/L/VUZOVERI3.INI").c_str()), 0);
  ASSERT_EQ(::symlink("../hop", (ds + "/M/VUZOVERI3.INI").c_str()), 0);
  ASSERT_EQ(::symlink("T/far.pdf", (ds + "/hop").c_str()), 0);
  auto write = [&](const QString& name, const std::string& bytes) {
    QFile f(d + "/" + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
  };
  ASSERT_TRUE(write("in.kl3", data));
  ASSERT_TRUE(write("S/VUZOVERI3.INI", settings));
  ASSERT_TRUE(QFile::link(d + "/in.kl3", d + "/link.pdf"));
  ASSERT_TRUE(QFile::link(d + "/S/VUZOVERI3.INI", d + "/S/link.pdf"));
  ASSERT_TRUE(QFile::link(d + "/T", d + "/B"));
  const std::vector<std::string> entries = Entries(d);
  struct Row {
    QString settings, out;
    std::string same;
  };
  const Row rows[] = {
      {"S", "in.kl3", "ﾃﾞｰﾀﾌｧｲﾙ in.kl3"},
      {"S", "./in.kl3", "ﾃﾞｰﾀﾌｧｲﾙ in.kl3"},
      {"S", d + "/in.kl3", "ﾃﾞｰﾀﾌｧｲﾙ in.kl3"},
      {"S", "link.pdf", "ﾃﾞｰﾀﾌｧｲﾙ in.kl3"},
      {"S", "S/VUZOVERI3.INI", "設定ﾌｧｲﾙ S/VUZOVERI3.INI"},
      {"./S/", "S/link.pdf", "設定ﾌｧｲﾙ ./S/VUZOVERI3.INI"},
      // No settings file yet: the PDF would be read as one on the next run.
      {"T", "./T/../T/VUZOVERI3.INI", "設定ﾌｧｲﾙ T/VUZOVERI3.INI"},
      {"T", "B/VUZOVERI3.INI", "設定ﾌｧｲﾙ T/VUZOVERI3.INI"},
      {"L", "dest.pdf", "設定ﾌｧｲﾙ L/VUZOVERI3.INI"},
      {"L", "B/../dest.pdf", "設定ﾌｧｲﾙ L/VUZOVERI3.INI"},
      {"M", d + "/T/far.pdf", "設定ﾌｧｲﾙ M/VUZOVERI3.INI"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.out.toStdString());
    QProcess p;
    p.setWorkingDirectory(d);
    p.start(QStringLiteral(KELMU_REPORT_PDF), {"in.kl3", r.settings, r.out});
    ASSERT_TRUE(RanToEnd(p));
    EXPECT_EQ(p.exitCode(), 1);
    const std::string error = p.readAllStandardError().toStdString();
    EXPECT_NE(error.find("kelmu_report_pdf: PDF ファイル " + r.out.toStdString() + " に書き込めませんでした。保存先は" +
                         r.same + " と同じﾌｧｲﾙです。\n"),
              std::string::npos)
        << error;
    EXPECT_EQ(FileBytes(d + "/in.kl3"), data);
    EXPECT_EQ(FileBytes(d + "/S/VUZOVERI3.INI"), settings);
    EXPECT_EQ(Entries(d), entries);
    EXPECT_TRUE(Entries(d + "/T").empty());
  }
}

// A write killed half-way leaves a temporary that a later write to the same
// target removes once it is old; an input named like one stays, however old:
// the data file, and the settings file behind a link. A leftover beside them
// that is no input goes.
TEST(ReportPdf, InputsNamedLikeAKilledWritesTemporaryStay) {
  QTemporaryDir dir;
  const fs::path d = dir.path().toStdString();
  // The writer's temporaries of "out.pdf": ".kelmu-", the name's FNV-1a hash,
  // "-", a process number, "-", eight hexadecimal digits, ".tmp".
  const std::string prefix = ".kelmu-c492c6c3-";
  const fs::path dataFile = d / (prefix + "123-0123abcd.tmp"), settingsFile = d / (prefix + "124-0123abcd.tmp"),
                 leftover = d / (prefix + "125-0123abcd.tmp"), out = d / "out.pdf";
  const std::string data = FileBytes(kData), settings = "[Marume]\r\nCar=041\r\n";
  for (const auto& [path, bytes] : {std::pair{dataFile, data}, {settingsFile, settings}, {leftover, "part"}}) {
    ASSERT_EQ(WriteFileReplacing(path.string(), bytes), FileIoError::None);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(20));
  }
  fs::create_directory(d / "S");
  fs::create_symlink("../" + settingsFile.filename().string(), d / "S/VUZOVERI3.INI");
  WriterLog log;
  const auto result = ComposeReportPdf(TestTable(log), dataFile.string(), (d / "S").string(), out.string());
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.notices.empty());
  EXPECT_EQ(FileBytes(QString::fromStdString(dataFile.string())), data);
  EXPECT_EQ(FileBytes(QString::fromStdString(settingsFile.string())), settings);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(FileBytes(QString::fromStdString(out.string())).starts_with("%PDF-"));
}

// The settings file's place while no file is there, by another name of its
// folder that no spelling of paths shows: a second mount of the folder
// (where a mount of the test's own can be made).
TEST(ReportPdfProgram, SettingsPlaceThroughAnotherMountIsRefused) {
  if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) GTEST_SKIP() << "no unshare";
  QTemporaryDir dir;
  for (const char* folder : {"S", "B"}) ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(QStringLiteral("unshare"),
          {"-rm", "sh", "-c", "mount --bind S B || exit 77; exec \"$0\" \"$@\"", QStringLiteral(KELMU_REPORT_PDF),
           kData, "S", "B/VUZOVERI3.INI"});
  ASSERT_TRUE(RanToEnd(p));
  const std::string error = p.readAllStandardError().toStdString();
  if (p.exitCode() == 77 || error.starts_with("unshare:")) GTEST_SKIP() << "no mount of the test's own: " << error;
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_NE(error.find("kelmu_report_pdf: PDF ファイル B/VUZOVERI3.INI に書き込めませんでした。"
                       "保存先は設定ﾌｧｲﾙ S/VUZOVERI3.INI と同じﾌｧｲﾙです。\n"),
            std::string::npos)
      << error;
  EXPECT_TRUE(Entries(dir.path() + "/S").empty());
  EXPECT_TRUE(Entries(dir.path() + "/B").empty());
}

// From a working folder whose path passes 4096 bytes no name can be made
// absolute; the settings file's place is still known by another spelling.
TEST(ReportPdfProgram, SettingsPlaceFromAWorkingFolderBeyond4096BytesIsRefused) {
  QTemporaryDir dir;
  const std::string top = dir.path().toStdString(), level(200, 'd');
  constexpr int kLevels = 21;  // 21 x 201 bytes
  QProcess p;
  // Made and entered in the program's own process a step at a time: no path
  // of the deepest folder fits in a call. 97 when that fails.
  p.setChildProcessModifier([&] {
    if (::chdir(top.c_str()) != 0) ::_exit(97);
    for (int i = 0; i < kLevels; ++i)
      if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) ::_exit(97);
    if (::mkdir("S", 0700) != 0) ::_exit(97);
  });
  p.start(QStringLiteral(KELMU_REPORT_PDF), {kData, "S", "./S/VUZOVERI3.INI"});
  // No assertion stops the test before the folders are removed at its end.
  EXPECT_TRUE(RanToEnd(p));
  const std::string error = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitCode(), 1) << error;
  EXPECT_NE(error.find("kelmu_report_pdf: PDF ファイル ./S/VUZOVERI3.INI に書き込めませんでした。"
                       "保存先は設定ﾌｧｲﾙ S/VUZOVERI3.INI と同じﾌｧｲﾙです。\n"),
            std::string::npos)
      << error;
  int folder = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < kLevels && folder >= 0; ++i) {
    const int next = ::openat(folder, level.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(folder);
    folder = next;
  }
  struct stat st {};
  EXPECT_EQ(::fstatat(folder, "S", &st, 0), 0);
  EXPECT_NE(::fstatat(folder, "S/VUZOVERI3.INI", &st, 0), 0);
  if (folder >= 0) ::close(folder);
  // Deeper than the temporary folder's own removal reaches.
  QProcess rm;
  rm.start(QStringLiteral("rm"), {"-rf", "--", QString::fromStdString(top + "/" + level)});
  ASSERT_TRUE(RanToEnd(rm));
  EXPECT_EQ(rm.exitCode(), 0);
}

// The check that the PDF is no input holds at the write, on what the writer
// is about to replace: a target that becomes a link to the data file or the
// settings file while the report is composed, or whose folder becomes a link
// to the settings folder, is refused, and nothing is written or left.
TEST(ReportPdf, TargetThatBecomesAnInputWhileComposingIsRefused) {
  struct Row {
    const char* name;
    bool settingsThere;
    const char* target;  // in the test's folder, which holds in.kl3, S and X
    const char* link;    // what becomes a link while composing
    const char* to;
    const char* what;
    const char* input;
  };
  const Row rows[] = {
      {"link to the data file", false, "r.pdf", "r.pdf", "in.kl3", "ﾃﾞｰﾀﾌｧｲﾙ", "in.kl3"},
      {"link to the settings file", true, "r.pdf", "r.pdf", "S/VUZOVERI3.INI", "設定ﾌｧｲﾙ", "S/VUZOVERI3.INI"},
      {"folder to the settings folder", true, "X/VUZOVERI3.INI", "X", "S", "設定ﾌｧｲﾙ", "S/VUZOVERI3.INI"},
      {"folder to where the settings file is not yet", false, "X/VUZOVERI3.INI", "X", "S", "設定ﾌｧｲﾙ",
       "S/VUZOVERI3.INI"},
  };
  const std::string data = FileBytes(kData), settings = "[Marume]\r\nCar=041\r\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QTemporaryDir dir;
    const fs::path d = dir.path().toStdString();
    fs::create_directory(d / "S");
    fs::create_directory(d / "X");
    ASSERT_EQ(WriteFileReplacing((d / "in.kl3").string(), data), FileIoError::None);
    if (r.settingsThere) {
      ASSERT_EQ(WriteFileReplacing((d / "S/VUZOVERI3.INI").string(), settings), FileIoError::None);
    }
    WriterLog log;
    std::vector<std::string> entries, settingsEntries = Entries(QString::fromStdString((d / "S").string()));
    log.after = [&](const std::string&) {
      if (!entries.empty()) return;
      fs::remove(d / r.link);
      fs::create_symlink(d / r.to, d / r.link);
      entries = Entries(dir.path());
    };
    const std::string target = (d / r.target).string();
    const auto result = ComposeReportPdf(TestTable(log), (d / "in.kl3").string(), (d / "S").string(), target);
    ASSERT_FALSE(entries.empty()) << "nothing was composed";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "PDF ファイル " + target + " に書き込めませんでした。保存先は" + r.what + " " +
                                  (d / r.input).string() + " と同じﾌｧｲﾙです。");
    EXPECT_EQ(FileBytes(QString::fromStdString((d / "in.kl3").string())), data);
    if (r.settingsThere) {
      EXPECT_EQ(FileBytes(QString::fromStdString((d / "S/VUZOVERI3.INI").string())), settings);
    }
    EXPECT_EQ(Entries(dir.path()), entries);
    EXPECT_EQ(Entries(QString::fromStdString((d / "S").string())), settingsEntries);
  }
}

// Every argument is a file's name, also one that Qt takes for an option of
// its own: each name, in each of the three places in turn, is read or written
// as any other, and a missing one is refused with the program's message.
TEST(ReportPdfProgram, QtOptionsAreFileNames) {
  const QString options[] = {"-reverse", "--reverse",     "-platform", "-style",  "-session",
                             "-plugin",  "-qwindowtitle", "-geometry", "-display"};
  const std::string data = FileBytes(kData);
  for (std::size_t row = 0; row < std::size(options) / 3; ++row) {
    const QString &in = options[3 * row], &folder = options[3 * row + 1], &out = options[3 * row + 2];
    SCOPED_TRACE((in + " " + folder + " " + out).toStdString());
    QTemporaryDir dir;
    ASSERT_EQ(WriteFileReplacing((dir.path() + "/" + in).toStdString(), data), FileIoError::None);
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(KELMU_REPORT_PDF), {in, folder, out});
    ASSERT_TRUE(RanToEnd(p));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "24 pages (last: summary) written to " + out.toStdString() + "\n");
    EXPECT_TRUE(FileBytes(dir.path() + "/" + out).starts_with("%PDF-"));
    EXPECT_EQ(FileBytes(dir.path() + "/" + in), data);
    EXPECT_TRUE(Entries(dir.path() + "/" + folder).empty());
  }
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("-reverse"));
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(QStringLiteral(KELMU_REPORT_PDF), {"-platform", "-reverse", "-session"});
  ASSERT_TRUE(RanToEnd(p));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_NE(p.readAllStandardError().toStdString().find("kelmu_report_pdf: ﾌｧｲﾙ -platform が見つかりません。\n"),
            std::string::npos);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"-reverse"});
}

// A name that is no UTF-8 (Latin-1 or Shift_JIS from a Windows share) is
// written to as given, byte for byte; the file that a UTF-8 reading of it
// would name keeps its bytes.
TEST(ReportPdf, NameThatIsNoUtf8KeepsItsBytes) {
  const std::pair<std::string, std::string> rows[] = {
      {"old\xff.pdf", "old\xEF\xBF\xBD.pdf"},
      {"caf\xe9.pdf", "caf\xEF\xBF\xBD.pdf"},
      {"\x8c\x76\x8e\x5a.pdf", "\xEF\xBF\xBDv\xEF\xBF\xBDZ.pdf"},  // 計算.pdf in Shift_JIS
  };
  for (const auto& [name, replaced] : rows) {
    SCOPED_TRACE(replaced);
    QTemporaryDir dir;
    const fs::path d = dir.path().toStdString();
    ASSERT_EQ(WriteFileReplacing((d / replaced).string(), "keep"), FileIoError::None);
    WriterLog log;
    const auto r = ComposeReportPdf(TestTable(log), kData.toStdString(), d.string(), (d / name).string());
    ASSERT_TRUE(r.ok) << r.message;
    std::string bytes;
    EXPECT_EQ(ReadWholeFile((d / name).string(), bytes), FileIoError::None);
    EXPECT_TRUE(bytes.starts_with("%PDF-"));
    EXPECT_EQ(ReadWholeFile((d / replaced).string(), bytes), FileIoError::None);
    EXPECT_EQ(bytes, "keep");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(d)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{name, replaced}));
    // The temporary folder's own removal passes over a name that is no UTF-8.
    fs::remove_all(d);
  }
}

// A settings folder that is not there, or no folder, is a mistake in the
// command: refused with the folder named, before anything is read or made.
TEST(ReportPdf, SettingsFolderThatIsNotThereIsRefused) {
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString() + "/";
  QFile(QString::fromStdString(d + "plain")).open(QIODevice::WriteOnly);
  ASSERT_EQ(::symlink((d + "loop").c_str(), (d + "loop").c_str()), 0);
  const std::pair<std::string, std::string> rows[] = {
      {"nosuch", " がありません。"},
      {"plain/sub", " がありません。"},
      {"plain", " はﾌｫﾙﾀﾞではありません。"},
      {"loop", " を開けません。ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
  };
  for (const auto& [folder, why] : rows) {
    SCOPED_TRACE(folder);
    WriterLog log;
    const auto r = ComposeReportPdf(TestTable(log), kData.toStdString(), d + folder, d + "r.pdf");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "設定ﾌｧｲﾙのﾌｫﾙﾀﾞ " + d + folder + why);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_TRUE(log.calls.empty());
  }
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"loop", "plain"}));
}

// Each reason that a data file or a target cannot be used has its own
// message; the window's where the window has one for it.
TEST(ReportPdf, OneMessagePerCause) {
  using namespace std::string_literals;
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString() + "/";
  auto file = [&](const char* name, std::string_view bytes) {
    QFile f(QString::fromStdString(d + name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qint64(bytes.size()));
    return d + name;
  };
  const std::string data = kData.toStdString();
  ASSERT_EQ(::mkfifo((d + "pipe.kl3").c_str(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kl3"));
  ASSERT_EQ(::symlink((d + "loop.kl3").c_str(), (d + "loop.kl3").c_str()), 0);
  struct Row {
    std::string data, target, message;
  };
  const std::string pdf = d + "r.pdf";
  const std::string shiftJis = "\r\rﾃﾞｰﾀﾌｧｲﾙはShift_JISのﾃｷｽﾄです。";
  const std::string giveOne = "\r\rﾃﾞｰﾀﾌｧｲﾙ(*.kl3)を指定してください。";
  const Row rows[] = {
      {d + "missing.kl3", pdf,
       "ﾌｧｲﾙ " + d + "missing.kl3 が見つかりません。\r\rﾊﾟｽ および ﾌｧｲﾙ名を確認してください。"},
      {d + "folder.kl3", pdf, "ﾌｧｲﾙ " + d + "folder.kl3 はﾌｫﾙﾀﾞです。" + giveOne},
      {d + "pipe.kl3", pdf, "ﾌｧｲﾙ " + d + "pipe.kl3 は通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。" + giveOne},
      // A regular file whose reading fails, whoever reads it.
      {"/proc/self/mem", pdf,
       "ﾌｧｲﾙ /proc/self/mem を読み込めません。\r\rﾌｧｲﾙの読み取りが許可されているか確認してください。"},
      // There but looping: neither "not found" nor a matter of permission.
      {d + "loop.kl3", pdf, "ﾌｧｲﾙ " + d + "loop.kl3 を読み込めません。\r\rｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
      {file("big.kl3", std::string(1048577, 'a')), pdf,
       "ﾌｧｲﾙ " + d + "big.kl3 は大きすぎます。\r\rﾃﾞｰﾀﾌｧｲﾙは 1048576 ﾊﾞｲﾄ以下です。"},
      {file("empty.kl3", ""), pdf, "ﾌｧｲﾙ " + d + "empty.kl3 は空です。" + giveOne},
      {file("rev3.kl3", "Z00,/VQ-MRL_KELMU/,3,\r\nDA1,9,\r\n"), pdf,
       "ﾌｧｲﾙ " + d + "rev3.kl3 を読み込めません。\r\r本システムはVer.3ファイルにのみ対応しております。"},
      {file("nul.kl3", "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,a\0b,\r\n"s), pdf,
       "ﾌｧｲﾙ " + d + "nul.kl3 はNUL文字を含んでいます。" + shiftJis},
      {file("bom.kl3", "\xEF\xBB\xBFZ00,/VQ-MRL_KELMU/,7,\r\nMEM,\xE6\xB0\xB4,\r\n"), pdf,
       "ﾌｧｲﾙ " + d + "bom.kl3 はBOM付きのUTF-8またはUTF-16のﾃｷｽﾄです。" + shiftJis},
      {file("utf16.kl3", "\xFF\xFEZ\0"s), pdf,
       "ﾌｧｲﾙ " + d + "utf16.kl3 はBOM付きのUTF-8またはUTF-16のﾃｷｽﾄです。" + shiftJis},
      {file("sjis.kl3", "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,\x81\x20,\r\n"), pdf,
       "ﾌｧｲﾙ " + d + "sjis.kl3 にShift_JISとして読めないﾊﾞｲﾄがあります。" + shiftJis},
      {file("noda4.kl3", Rev7WithoutDa4()), pdf,
       "ﾌｧｲﾙ " + d + "noda4.kl3 はVQ-MRLﾃﾞｰﾀﾌｧｲﾙとして読み込めません。\r\rﾌｧｲﾙが壊れているか、別の形式のﾌｧｲﾙです。"},
      {file("text.kl3", "hello\r\n"), pdf,
       "ﾌｧｲﾙ " + d + "text.kl3 はVQ-MRLﾃﾞｰﾀﾌｧｲﾙとして読み込めません。\r\rﾌｧｲﾙが壊れているか、別の形式のﾌｧｲﾙです。"},
      {data, "", "PDF ファイルの名前が空です。"},
      {data, d + "folder.kl3", "PDF ファイル " + d + "folder.kl3 に書き込めませんでした。保存先はﾌｫﾙﾀﾞです。"},
      {data, d + "none/r.pdf", "PDF ファイル " + d + "none/r.pdf に書き込めませんでした。保存先のﾌｫﾙﾀﾞがありません。"},
      {data, d + "pipe.kl3",
       "PDF ファイル " + d + "pipe.kl3 に書き込めませんでした。保存先が通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。"},
      // A folder that takes no new file, whoever writes.
      {data, "/proc/kelmu.pdf", "PDF ファイル /proc/kelmu.pdf に書き込めませんでした。保存先のﾌｫﾙﾀﾞに書き込めません。"},
  };
  std::set<std::string> seen;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.data + " -> " + r.target);
    WriterLog log;
    const auto result = ComposeReportPdf(TestTable(log), r.data, dir.path().toStdString(), r.target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, r.message);
    EXPECT_TRUE(seen.insert(result.message).second);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

// A number of DA2 to DA4 that does not convert, or DA4 cut short, is damage
// in a file of revision 7: refused as the window refuses it, before anything
// is composed.
TEST(ReportPdf, DamagedNumbersAreRefused) {
  QTemporaryDir dir;
  const std::string lines[] = {
      DataLineChanged("DA2", [](std::string line) { return line.replace(7, 2, "1e"); }),
      DataLineChanged("DA4", [](std::string) { return std::string("DA4,0.15,0.2,200,\r\n"); }),
  };
  for (const std::string& bytes : lines) {
    const std::string path = (dir.path() + "/damaged.kl3").toStdString();
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
    f.close();
    SCOPED_TRACE(bytes.substr(bytes.find("DA")));
    WriterLog log;
    const auto result =
        ComposeReportPdf(TestTable(log), path, dir.path().toStdString(), (dir.path() + "/r.pdf").toStdString());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, NotDataFileText(path));
    EXPECT_TRUE(log.calls.empty());
  }
}

// Control characters show as \xHH, each line break of a message as a line
// feed; Japanese text, a backslash and other printable characters stay.
TEST(ReportPdf, TerminalTextShowsControlCharacters) {
  const std::pair<std::string, std::string> rows[] = {
      {"水路\x1b]0;X\a\x1b[2J", "水路\\x1b]0;X\\x07\\x1b[2J"},
      {"a\rb\r\rc\nd", "a\nb\n\nc\nd"},
      {std::string("\0\t\x1f\x7f ~", 6), "\\x00\\x09\\x1f\\x7f ~"},
      {"\xc2\x85\xc2\x9b[2J\xc2\xa0", "\\x85\\x9b[2J\xc2\xa0"},  // C1 controls; NBSP stays
      {"\x9b[2J \xe3\x81 \xed\xa0\x80", "\\x9b[2J \\xe3\\x81 \\xed\\xa0\\x80"},  // no UTF-8
      {"C:\\x1b ﾌｧｲﾙ 𠮷", "C:\\x1b ﾌｧｲﾙ 𠮷"},
      // Bidirectional controls, each range's ends; their neighbours stay.
      {"a\u061c\u200e\u200fb", "a\\u061c\\u200e\\u200fb"},
      {"gpj.\u202a\u202e.exe", "gpj.\\u202a\\u202e.exe"},
      {"\u2066x\u2069", "\\u2066x\\u2069"},
      {"\u061b\u200d\u202f\u2065\u206a", "\u061b\u200d\u202f\u2065\u206a"},
  };
  for (const auto& [message, shown] : rows) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(TerminalText(message), shown);
  }
}

// A name shows as a message shows, but for its CR and LF, which show as \x0d
// and \x0a; quoted in a message, it passes the terminal as it is, and the
// message's own breaks stay.
TEST(ReportPdf, TerminalNameShowsLineBreaksEscaped) {
  const std::pair<std::string, std::string> rows[] = {
      {"no\nkelmu_report_pdf: FAKE\n.kl3", "no\\x0akelmu_report_pdf: FAKE\\x0a.kl3"},
      {"a\r\nb\x1b", "a\\x0d\\x0ab\\x1b"},
      {"S\r\r\x1b\t", "S\\x0d\\x0d\\x1b\\x09"},
      {"\u202e\xc2\x85 \xe3\x81 計", "\\u202e\\x85 \\xe3\\x81 計"},
      {"C:\\x1b ﾌｧｲﾙ 𠮷.kl3", "C:\\x1b ﾌｧｲﾙ 𠮷.kl3"},
  };
  for (const auto& [name, shown] : rows) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(TerminalName(name), shown);
    EXPECT_EQ(TerminalText("ﾌｧｲﾙ " + TerminalName(name) + " が見つかりません。\r\rﾊﾟｽ"),
              "ﾌｧｲﾙ " + shown + " が見つかりません。\n\nﾊﾟｽ");
  }
}

// Where a line holds a control character: a C0 one but the line feed, DEL,
// a C1 one (U+0080 to U+009F, C2 80 to C2 9F in UTF-8) or a bidirectional
// one; npos when none.
std::size_t ControlAt(std::string_view text) {
  constexpr std::string_view kBidi[] = {"\u061c", "\u200e", "\u200f", "\u202a", "\u202b", "\u202c",
                                        "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if ((ch < 0x20 && ch != '\n') || ch == 0x7f) return i;
    if (ch == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) return i;
    for (std::string_view bidi : kBidi)
      if (text.substr(i).starts_with(bidi)) return i;
  }
  return std::string_view::npos;
}

// The program writes the file's text and names as it refuses, and nothing
// of them reaches the terminal as a control character: the case's text, the
// name of a data file that holds C1 and bidirectional controls, and names of
// each kind that hold line breaks, which never start a line of their own:
// those given, and those the program finds itself (where a link points).
TEST(ReportPdfProgram, RefusalShowsNoControlCharacter) {
  QTemporaryDir dir;
  const QString d = dir.path();
  const std::string ds = d.toStdString();
  const QString data = DataFileWith(dir, B, "\x1b]0;X\a\x1b[2J");
  ASSERT_FALSE(data.isEmpty());
  const QString named = d + QString::fromUtf8("/\u202e\xc2\x85" "\u2066lk3.exe");
  const QString fake = QStringLiteral("\nkelmu_report_pdf: FAKE\n");
  ASSERT_EQ(::symlink(("nowhere" + fake).toStdString().c_str(), (ds + "/lf.pdf").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere\rkelmu_report_pdf: FAKE\r", (ds + "/cr.pdf").c_str()), 0);
  struct Row {
    QString data, folder, out;
    std::string shown;
  };
  const Row rows[] = {
      {data, d, d + "/r.pdf", "B = \\x1b]0;X\\x07\\x1b[2J は未入力と同じです。\n"},
      {named, d, d + "/r.pdf", "ﾌｧｲﾙ " + ds + "/\\u202e\\x85\\u2066lk3.exe が見つかりません。\n"},
      {d + "/no" + fake + ".kl3", d, d + "/r.pdf",
       "ﾌｧｲﾙ " + ds + "/no\\x0akelmu_report_pdf: FAKE\\x0a.kl3 が見つかりません。\n\nﾊﾟｽ"},
      {kData, d + "/S\r" + fake, d + "/r.pdf",
       "設定ﾌｧｲﾙのﾌｫﾙﾀﾞ " + ds + "/S\\x0d\\x0akelmu_report_pdf: FAKE\\x0a がありません。\n"},
      {kData, d, d + "/none" + fake + "/r.pdf",
       "PDF ファイル " + ds + "/none\\x0akelmu_report_pdf: FAKE\\x0a/r.pdf に書き込めませんでした。"
       "保存先のﾌｫﾙﾀﾞがありません。\n"},
      {kData, d, d + "/lf.pdf",
       "（ﾘﾝｸ先 nowhere\\x0akelmu_report_pdf: FAKE\\x0a がありません）。\n"},
      {kData, d, d + "/cr.pdf",
       "（ﾘﾝｸ先 nowhere\\x0dkelmu_report_pdf: FAKE\\x0d がありません）。\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown);
    QProcess p;
    p.start(QStringLiteral(KELMU_REPORT_PDF), {r.data, r.folder, r.out});
    ASSERT_TRUE(RanToEnd(p));
    EXPECT_EQ(p.exitCode(), 1);
    const std::string error = p.readAllStandardError().toStdString();
    EXPECT_NE(error.find(r.shown), std::string::npos) << error;
    EXPECT_EQ(ControlAt(error), std::string::npos) << error;
    EXPECT_EQ(("\n" + error).find("\nkelmu_report_pdf: FAKE"), std::string::npos) << error;
  }
}

// The settings are read in memory: while the report is composed and after,
// there is no file but the PDF anywhere, neither in the temporary folder
// nor beside the settings, whose file keeps its bytes though start-up would
// rewrite two of its keys.
TEST(ReportPdf, NoFileOutsideTheTargetsFolder) {
  QTemporaryDir dir;
  for (const char* folder : {"tmp", "settings", "out"}) ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
  const QString tmp = dir.path() + "/tmp", settings = dir.path() + "/settings", out = dir.path() + "/out";
  const std::string settingsBytes = "[Marume]\r\nCar=041\r\n[Print]\r\nX=\r\n";
  QFile f(settings + "/VUZOVERI3.INI");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(settingsBytes.data(), qint64(settingsBytes.size()));
  f.close();

  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.toLocal8Bit());
  WriterLog log;
  std::set<std::vector<std::string>> seen;
  log.after = [&](const std::string&) {
    std::vector<std::string> all;
    for (const QString& folder : {tmp, settings, out})
      for (const std::string& name : Entries(folder)) all.push_back(name);
    seen.insert(all);
  };
  const auto result = ComposeReportPdf(TestTable(log), kData.toStdString(), settings.toStdString(),
                                       (out + "/r.pdf").toStdString());
  if (oldTmp.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", oldTmp);

  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.notices.empty());
  EXPECT_EQ(seen, (std::set<std::vector<std::string>>{{"VUZOVERI3.INI"}}));
  EXPECT_TRUE(Entries(tmp).empty());
  EXPECT_EQ(Entries(settings), std::vector<std::string>{"VUZOVERI3.INI"});
  EXPECT_EQ(FileBytes(settings + "/VUZOVERI3.INI"), settingsBytes);
  EXPECT_EQ(Entries(out), std::vector<std::string>{"r.pdf"});
}

// A target the PDF cannot be written to is named for its cause before any
// page is composed, and nothing is made.
TEST(ReportPdf, TargetProblemsAreToldBeforeComposing) {
  QTemporaryDir dir;
  const std::string d = dir.path().toStdString() + "/";
  ASSERT_EQ(::symlink((d + "gone/r.pdf").c_str(), (d + "dangling.pdf").c_str()), 0);
  ASSERT_EQ(::symlink((d + "loop2.pdf").c_str(), (d + "loop1.pdf").c_str()), 0);
  ASSERT_EQ(::symlink((d + "loop1.pdf").c_str(), (d + "loop2.pdf").c_str()), 0);
  ASSERT_EQ(::symlink((d + "loopdir").c_str(), (d + "loopdir").c_str()), 0);
  QFile(QString::fromStdString(d + "plain")).open(QIODevice::WriteOnly);
  const std::string longName = d + std::string(296, 'a') + ".pdf";  // 300 bytes
  const std::string longFolder = d + std::string(300, 'b') + "/r.pdf";
  struct Row {
    std::string target, why;
  };
  const Row rows[] = {
      {longName, "ファイル名が長すぎます。"},
      {longFolder, "保存先のﾊﾟｽが長すぎます。"},
      {d + "dangling.pdf", "保存先はﾘﾝｸ先のないｼﾝﾎﾞﾘｯｸﾘﾝｸです（ﾘﾝｸ先 " + d + "gone/r.pdf がありません）。"},
      {d + "loop1.pdf", "保存先のｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
      // A folder behind a link loop, or a plain file, is not missing.
      {d + "loopdir/r.pdf", "保存先のｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
      {d + "plain/r.pdf", "保存先のﾊﾟｽにﾌｫﾙﾀﾞではなくﾌｧｲﾙがあります。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    WriterLog log;
    const auto result = ComposeReportPdf(TestTable(log), kData.toStdString(), dir.path().toStdString(), r.target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "PDF ファイル " + r.target + " に書き込めませんでした。" + r.why);
    EXPECT_TRUE(log.calls.empty());
  }
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"dangling.pdf", "loop1.pdf", "loop2.pdf", "loopdir", "plain"}));
}

// What the window tells on the way (the conversion of HH1 when the header's
// tag is damaged and the file is read as the oldest layout; a settings file
// it cannot use) goes to standard error, one line a notice with the
// window's words, and the PDF is still written.
TEST(ReportPdfProgram, NoticesGoToStandardError) {
  QTemporaryDir dir;
  const QString plain = dir.path() + "/plain", large = dir.path() + "/large";
  for (const QString& folder : {plain, large}) ASSERT_TRUE(QDir().mkdir(folder));
  QFile damaged(dir.path() + "/z0o.kl3");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  const std::string z0o = DataLineChanged("Z00", [](std::string line) { return line.replace(0, 3, "Z0O"); });
  damaged.write(z0o.data(), qint64(z0o.size()));
  damaged.close();
  // Sparse: 40 MiB that take no room.
  const QString largeFile = large + "/VUZOVERI3.INI";
  QFile big(largeFile);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(40 << 20));
  big.close();
  const QDateTime written = QFileInfo(largeFile).lastModified();

  const std::string conversion =
      "kelmu_report_pdf: 地下水位の値(HH1)が底版上から底版下からの入力と変更されました。\n"
      "これまでの値(HH1 = 0.800)に底版厚(T3 = 0.300)を加えます\n";
  const std::string tooLarge = "kelmu_report_pdf: ﾌｧｲﾙ " + largeFile.toStdString() +
                               " は大きすぎます。\n\n設定ﾌｧｲﾙは 1048576 ﾊﾞｲﾄ以下です。"
                               "既定の設定を使い、このﾌｧｲﾙには書き込みません。\n";
  struct Row {
    QString data, folder;
    std::string error;
  };
  const Row rows[] = {
      {dir.path() + "/z0o.kl3", plain, conversion},
      {kData, large, tooLarge},
      {dir.path() + "/z0o.kl3", large, tooLarge + conversion},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(n);
    const QString out = dir.path() + "/" + QString::number(n++) + ".pdf";
    QProcess p;
    p.start(QStringLiteral(KELMU_REPORT_PDF), {r.data, r.folder, out});
    ASSERT_TRUE(RanToEnd(p));
    EXPECT_EQ(p.exitCode(), 0);
    const std::string error = p.readAllStandardError().toStdString();
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
    EXPECT_TRUE(QFile::exists(out));
  }
  EXPECT_EQ(QFileInfo(largeFile).size(), qint64(40 << 20));
  EXPECT_EQ(QFileInfo(largeFile).lastModified(), written);
  EXPECT_EQ(Entries(large), std::vector<std::string>{"VUZOVERI3.INI"});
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
