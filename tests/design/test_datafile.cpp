// Data file format: writer bytes, reader rules by revision, damaged input,
// atomic writing, folder helpers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "design/case.h"
#include "design/cp932.h"
#include "design/datafile.h"
#include "design/fileio.h"
#include "tests/as_user.h"

namespace kelmu {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Fixture(const char* name) { return ReadBytes(fs::path(KELMU_TEST_DATA) / name); }

// `count` fields that hold 0.
std::string Zeros(int count) {
  std::string fields;
  for (int i = 0; i < count; ++i) fields += "0,";
  return fields;
}

std::string Sjis(std::string_view utf8) {
  auto b = Utf8ToCp932(utf8);
  EXPECT_TRUE(b.has_value());
  return b.value_or("");
}

const std::array<std::string, 29> kRev7Inputs = {
    "2", "1.5", "0.2", "0.25", "0.3", "1", "1.2", "1.5", "0.8", "24.5", "18", "9", "9.8", "24", "8",
    "0.39", "25", "", "", "0", "0", "5", "0", "180", "1.6", "15", "0", "1.1", "30"};

// The case that datafile_rev7.kl3 holds, written down from the file by hand.
DesignCase Rev7Case() {
  DesignCase c;
  for (int i = 0; i <= 28; ++i) c.DesignInputs[i] = kRev7Inputs[i];
  const double sizes[12] = {13, 13, 13, 16, 16, 16, 13, 16, 13, 13, 16, 13};
  const double pitches[12] = {250, 250, 250, 200, 200, 200, 250, 125, 250, 250, 125, 250};
  const double covers[12] = {5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 7, 7};
  for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {sizes[k - 1], pitches[k - 1], covers[k - 1]};
  c.ArbitraryDepth = 0.6;
  c.F = 0.3;
  c.P = 5;
  c.PressureFormula = 1.0;
  c.T4 = 0.15;
  c.Tb = 0.2;
  c.qa = 200;
  c.Case3 = 0;
  c.qs2 = 2.5;
  c.FujoQ = 1;
  c.Case3Q = 0;
  c.KisoK = 1;
  c.Toujo23 = -1;
  c.FileComment = "第1工区 表ｹﾙﾏ水路";
  return c;
}

// A case in which every item differs from every fixture's value, so an item
// that a file does not set is seen to keep its value.
DesignCase Untouched() {
  DesignCase c;
  for (int i = 0; i < kDesignInputCount; ++i) c.DesignInputs[i] = "u" + std::to_string(i);
  for (int k = 1; k <= 12; ++k) c.SectionTable[k] = {32, 999, 99};
  c.ArbitraryDepth = 0.9;
  c.F = 0.77;
  c.P = 7.7;
  c.PressureFormula = 0.0;
  c.T4 = 0.77;
  c.Tb = 0.77;
  c.qa = 777;
  c.Case3 = 1;
  c.qs2 = 7.7;
  c.FujoQ = 1;
  c.Case3Q = 1;
  c.KisoK = 1;
  c.Toujo23 = -1;
  c.FileComment = "before";
  return c;
}

void ExpectSameCase(const DesignCase& a, const DesignCase& b) {
  for (int i = 0; i < kDesignInputCount; ++i) EXPECT_EQ(a.DesignInputs[i], b.DesignInputs[i]) << "input " << i;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(a.SectionTable[k], b.SectionTable[k]) << "point " << k;
  EXPECT_EQ(a.ArbitraryDepth, b.ArbitraryDepth);
  EXPECT_EQ(a.F, b.F);
  EXPECT_EQ(a.P, b.P);
  EXPECT_EQ(a.PressureFormula, b.PressureFormula);
  EXPECT_EQ(a.T4, b.T4);
  EXPECT_EQ(a.Tb, b.Tb);
  EXPECT_EQ(a.qa, b.qa);
  EXPECT_EQ(a.Case3, b.Case3);
  EXPECT_EQ(a.qs2, b.qs2);
  EXPECT_EQ(a.FujoQ, b.FujoQ);
  EXPECT_EQ(a.Case3Q, b.Case3Q);
  EXPECT_EQ(a.KisoK, b.KisoK);
  EXPECT_EQ(a.Toujo23, b.Toujo23);
  EXPECT_EQ(a.FileComment, b.FileComment);
}

void ExpectAllFinite(const DesignCase& c) {
  for (double v : {c.T4, c.Tb, c.F, c.P, c.qa, c.qs2, c.ArbitraryDepth, c.PressureFormula})
    EXPECT_TRUE(std::isfinite(v));
  for (const auto& s : c.SectionTable)
    EXPECT_TRUE(std::isfinite(s.BarSize) && std::isfinite(s.Pitch) && std::isfinite(s.Cover));
}

TEST(DataFileWriter, WritesTheSixLinesByteForByte) {
  DesignCase c = Rev7Case();
  c.DesignInputs[29] = "never written";
  EXPECT_EQ(FormatDesignFile(c), Fixture("datafile_rev7.kl3"));
}

TEST(DataFileWriter, EmptyCaseGivesEmptyFields) {
  DesignCase c;
  c.Case3 = 1;
  std::string expected = "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,,\r\nDA1,";
  for (int i = 0; i <= 28; ++i) expected += ",";
  expected += "\r\nDA2,";
  for (int i = 0; i < 36; ++i) expected += "0,";
  expected += "\r\nDA3,0,0,0,0,1,\r\nDA4,0,0,0,0,1,0,0,0,0,0,\r\n";
  EXPECT_EQ(FormatDesignFile(c), expected);
}

TEST(DataFileWriter, SmallAndLargeNumbersUseTheNumberText) {
  DesignCase c;
  c.F = 0.00001;
  c.qa = 1e20;
  c.P = -2.5;
  const std::string bytes = FormatDesignFile(c);
  EXPECT_NE(bytes.find("\r\nDA3,0,1E-05,-2.5,0,1,\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\nDA4,0,0,1E+20,0,"), std::string::npos) << bytes;
}

TEST(DataFileWriter, LineBreaksInTheCommentBecomeBlanks) {
  DesignCase c = Rev7Case();
  c.FileComment = "a\r\nb\nc\rd";
  const std::string bytes = FormatDesignFile(c);
  EXPECT_NE(bytes.find("\r\nMEM,a b c d,\r\n"), std::string::npos);
  DesignCase back = Untouched();
  ASSERT_EQ(ParseDesignFile(bytes, back).Status, ParseStatus::Read);
  EXPECT_EQ(back.FileComment, "a b c d");
  EXPECT_EQ(back.DesignInputs[0], "2");  // the DA1 line after it is intact
}

TEST(DataFileWriter, TextThatCp932CannotHoldGivesNoBytes) {
  DesignCase c = Rev7Case();
  c.FileComment = "水路 \xF0\x9F\x98\x80";  // an emoji
  EXPECT_EQ(FormatDesignFile(c), "");
}

TEST(DataFileRoundTrip, SavedCaseComesBackExceptTheListedItems) {
  DesignCase c = Rev7Case();
  c.DesignInputs[29] = "kept apart";
  c.SectionTable[3] = {0, 0, 0};
  c.ArbitraryDepth = 1.234567890123;
  c.qs2 = 1e-7;
  c.PressureFormula = 0.0;
  c.Toujo23 = 0;
  c.FileComment = "左岸,右岸";
  DesignCase back = Untouched();
  ASSERT_EQ(ParseDesignFile(FormatDesignFile(c), back).Status, ParseStatus::Read);
  DesignCase expected = c;
  expected.DesignInputs[29] = "u29";  // not stored: keeps its value
  expected.FileComment = "左岸";      // cut at the first ","
  ExpectSameCase(back, expected);
}

// Numbers at the ends of the double range come back instead of leaving the
// field at the value it had; the largest loses its sixteenth digit.
TEST(DataFileRoundTrip, ExtremeNumbersComeBack) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  DesignCase c = Rev7Case();
  c.qa = kMax;
  c.T4 = -kMax;
  c.Tb = std::numeric_limits<double>::min();
  c.qs2 = kTiny;
  c.SectionTable[1].Pitch = kMax;
  DesignCase back = Untouched();
  ASSERT_EQ(ParseDesignFile(FormatDesignFile(c), back).Status, ParseStatus::Read);
  DesignCase expected = c;
  expected.DesignInputs[29] = "u29";
  expected.qa = 1.79769313486231e308;
  expected.T4 = -1.79769313486231e308;
  expected.Tb = 2.2250738585072e-308;
  expected.qs2 = 4.94065645841247e-324;
  expected.SectionTable[1].Pitch = 1.79769313486231e308;
  ExpectSameCase(back, expected);
}

TEST(DataFileReader, Revision7ReadsEverything) {
  DesignCase c = Untouched();
  const ParseResult r = ParseDesignFile(Fixture("datafile_rev7.kl3"), c);
  EXPECT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 7);
  EXPECT_TRUE(r.Hh1Notices.empty());
  DesignCase expected = Rev7Case();
  expected.DesignInputs[29] = "u29";
  ExpectSameCase(c, expected);
}

TEST(DataFileReader, LinesInAnyOrderLfOnlyAndUnknownTags) {
  for (const char* name : {"datafile_order.kl3", "datafile_lf.kl3"}) {
    SCOPED_TRACE(name);
    DesignCase c = Untouched();
    const ParseResult r = ParseDesignFile(Fixture(name), c);
    EXPECT_EQ(r.Status, ParseStatus::Read);
    EXPECT_TRUE(r.Hh1Notices.empty());
    DesignCase expected = Rev7Case();
    expected.DesignInputs[29] = "u29";
    ExpectSameCase(c, expected);
  }
}

TEST(DataFileReader, Revision6ConvertsHh1AndReadsEverything) {
  DesignCase c = Untouched();
  const ParseResult r = ParseDesignFile(Fixture("datafile_rev6.kl3"), c);
  ASSERT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 6);
  // HH1 0.5 above the slab top + T3 0.3 = 0.8 above its underside.
  EXPECT_EQ(c.DesignInputs[HH1], "0.8");
  ASSERT_EQ(r.Hh1Notices.size(), 1u);
  EXPECT_EQ(r.Hh1Notices[0],
            "地下水位の値(HH1)が底版上から底版下からの入力と変更されました。\n"
            "これまでの値(HH1 = 0.500)に底版厚(T3 = 0.300)を加えます");
  EXPECT_EQ(c.SectionTable[8], (RebarSpec{16, 125, 7}));
  EXPECT_EQ(c.ArbitraryDepth, 0.6);
  EXPECT_EQ(c.PressureFormula, 1.0);
  EXPECT_EQ(c.Case3, 1);
  EXPECT_EQ(c.Case3Q, 1);
  EXPECT_EQ(c.KisoK, 0);
  EXPECT_EQ(c.Toujo23, 0);
  EXPECT_EQ(c.FileComment, "旧版");
}

TEST(DataFileReader, NoHeaderIsTheOldestLayout) {
  DesignCase c = Untouched();
  const ParseResult r = ParseDesignFile(Fixture("datafile_rev0.kl3"), c);
  ASSERT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 0);
  EXPECT_EQ(c.DesignInputs[B], "1.8");
  EXPECT_EQ(c.DesignInputs[HH1], "0.65");  // 0.4 + T3 0.25
  ASSERT_EQ(r.Hh1Notices.size(), 1u);
  EXPECT_NE(r.Hh1Notices[0].find("(HH1 = 0.400)に底版厚(T3 = 0.250)"), std::string::npos);
  // DA2 and DA3 are not read.
  EXPECT_EQ(c.SectionTable[1], (RebarSpec{32, 999, 99}));
  EXPECT_EQ(c.ArbitraryDepth, 0.9);
  EXPECT_EQ(c.F, 0.77);
  EXPECT_EQ(c.P, 7.7);
  // DA4 with five fields: the rest are 0.
  EXPECT_EQ(c.T4, 0.1);
  EXPECT_EQ(c.Tb, 0);
  EXPECT_EQ(c.qa, 150);
  EXPECT_EQ(c.Case3, 0);
  EXPECT_EQ(c.qs2, 0);
  EXPECT_EQ(c.FujoQ, 0);
  EXPECT_EQ(c.Case3Q, 0);
  EXPECT_EQ(c.KisoK, 0);
  EXPECT_EQ(c.Toujo23, 0);
  EXPECT_EQ(c.FileComment, "最古");
}

TEST(DataFileReader, RevisionZeroOrLessOrUnreadableIsTheOldestLayout) {
  const std::string body =
      "DA1,1,1,1,1,0.2,1,1,1,0,\r\nDA2,10,10,\r\nDA3,0.5,0.5,0.5,1,1,\r\n";
  for (const char* header : {"Z00,/VQ-MRL_KELMU/,0,\r\n", "Z00,/VQ-MRL_KELMU/,-3,\r\n",
                             "Z00,/VQ-MRL_KELMU/,seven,\r\n", "Z00,/VQ-MRL_KELMU/,7\r\n"}) {
    SCOPED_TRACE(header);
    DesignCase c = Untouched();
    const ParseResult r = ParseDesignFile(header + body, c);
    ASSERT_EQ(r.Status, ParseStatus::Read);
    EXPECT_LE(r.Revision, 0);
    EXPECT_EQ(c.DesignInputs[HH1], "0.2");  // 0 + T3 0.2
    EXPECT_EQ(r.Hh1Notices.size(), 1u);
    EXPECT_EQ(c.SectionTable[1].BarSize, 32);
    EXPECT_EQ(c.F, 0.77);
  }
}

// The revision tests see the last Z00 line read so far: lines before the
// header are read as the oldest layout.
TEST(DataFileReader, LinesBeforeTheHeaderUseTheOldestLayout) {
  const std::string text =
      "DA3,0.5,0.5,0.5,1,1,\r\n"
      "DA1,1,1,1,1,0.25,1,1,1,0.5," + std::string(20, ',') + "\r\n"
      "Z00,/VQ-MRL_KELMU/,7,\r\n"
      "DA2," + Zeros(36) + "\r\n"
      "DA3,0.3,0.4,0.6,0,1,\r\n"
      "DA4,0,0,0,0,1,\r\n";
  DesignCase c = Untouched();
  const ParseResult r = ParseDesignFile(text, c);
  ASSERT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 7);
  ASSERT_EQ(r.Hh1Notices.size(), 1u);  // the DA1 line before the header
  EXPECT_NE(r.Hh1Notices[0].find("(HH1 = 0.500)に底版厚(T3 = 0.250)"), std::string::npos);
  EXPECT_EQ(c.DesignInputs[HH1], "0.75");
  EXPECT_EQ(c.ArbitraryDepth, 0.3);  // the first DA3 is ignored
  EXPECT_EQ(c.F, 0.4);
}

// The fields start after the fourth character of the line, also when that
// character takes two bytes.
TEST(DataFileReader, DoubleByteCharacterAfterTheTag) {
  DesignCase c = Untouched();
  ASSERT_EQ(ParseDesignFile("Z00,/VQ-MRL_KELMU/,8,\r\nMEM\x82\xa0,x,\r\nDA4\x95\x5c" "0.5,\r\n", c).Status,
            ParseStatus::Read);
  EXPECT_EQ(c.FileComment, "");
  EXPECT_EQ(c.T4, 0.5);
  const std::string bytes = FormatDesignFile(c);
  EXPECT_NE(bytes.find("\r\nMEM,,\r\n"), std::string::npos);
}

TEST(DataFileReader, Revisions1To5AreRefused) {
  for (const char* rev : {"1", "3", "5", "4.6"}) {
    SCOPED_TRACE(rev);
    DesignCase c = Untouched();
    EXPECT_EQ(ParseDesignFile(std::string("Z00,/VQ-MRL_KELMU/,") + rev + ",\r\nDA1,1,\r\n", c).Status,
              ParseStatus::RefusedRevision);
  }
  DesignCase c = Untouched();
  EXPECT_EQ(ParseDesignFile(Fixture("datafile_rev3.kl3"), c).Status, ParseStatus::RefusedRevision);
  // 5.5 rounds to the even 6.
  std::string rev55 = Fixture("datafile_rev7.kl3");
  rev55.replace(rev55.find(",7,"), 3, ",5.5,");
  DesignCase d = Untouched();
  const ParseResult r = ParseDesignFile(rev55, d);
  EXPECT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 6);
}

TEST(DataFileReader, Revision8ReadsDa1AndDa4Only) {
  DesignCase c = Untouched();
  const ParseResult r = ParseDesignFile(Fixture("datafile_rev8.kl3"), c);
  ASSERT_EQ(r.Status, ParseStatus::Read);
  EXPECT_EQ(r.Revision, 8);
  EXPECT_TRUE(r.Hh1Notices.empty());
  EXPECT_EQ(c.DesignInputs[B], "2.4");
  EXPECT_EQ(c.DesignInputs[HH1], "0.9");
  EXPECT_EQ(c.SectionTable[1], (RebarSpec{32, 999, 99}));
  EXPECT_EQ(c.ArbitraryDepth, 0.9);
  EXPECT_EQ(c.F, 0.77);
  EXPECT_EQ(c.T4, 0.2);
  EXPECT_EQ(c.Tb, 0.3);
  EXPECT_EQ(c.qa, 250);
  EXPECT_EQ(c.Case3, 1);
  EXPECT_EQ(c.qs2, 3);
  EXPECT_EQ(c.FujoQ, 0);
  EXPECT_EQ(c.Case3Q, 1);
  EXPECT_EQ(c.KisoK, 1);
  EXPECT_EQ(c.Toujo23, -1);
  EXPECT_EQ(c.FileComment, "新版");
}

// Short lines are read as far as they go in the layouts whose files may lack
// fields (here revision 8: DA1 and DA4 only).
TEST(DataFileReader, FieldsWithoutAFollowingCommaAreNotRead) {
  std::string bytes = Fixture("datafile_missing.kl3");
  bytes.replace(bytes.find(",7,"), 3, ",8,");
  DesignCase c = Untouched();
  ASSERT_EQ(ParseDesignFile(bytes, c).Status, ParseStatus::Read);
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(c.DesignInputs[i], kRev7Inputs[i]) << i;
  for (int i = 10; i <= 28; ++i) EXPECT_EQ(c.DesignInputs[i], "u" + std::to_string(i)) << i;
  EXPECT_EQ(c.T4, 0.15);
  EXPECT_EQ(c.qa, 200);
  EXPECT_EQ(c.Case3, 0);
  EXPECT_EQ(c.qs2, 0);
  EXPECT_EQ(c.FujoQ, 0);
  EXPECT_EQ(c.Case3Q, 0);
  EXPECT_EQ(c.KisoK, 0);
  EXPECT_EQ(c.Toujo23, 0);
  EXPECT_EQ(c.FileComment, "before");
}

// Whole lines (empty fields count) whose values do not convert: damage in a
// file of revision 6 or 7; in other layouts (here revision 8, which reads
// DA4 alone of them) each such field is skipped and keeps its target.
TEST(DataFileReader, FieldsThatDoNotConvertKeepTheirTargets) {
  const std::string lines =
      "DA1," + std::string(29, ',') + "\r\n"
      "DA2,inf,nan,1e400,-1e400,,0x10," + std::string(30, ',') + "\r\n"
      "DA3,nan,inf,1e400,abc,\r\n"
      "DA4,1e400,-inf,NaN,0,70000,inf,2.5,yes,1.5,-1e9,\r\n";
  DesignCase c = Untouched();
  EXPECT_EQ(ParseDesignFile("Z00,/VQ-MRL_KELMU/,7,\r\n" + lines, c).Status, ParseStatus::NotDataFile);
  c = Untouched();
  ASSERT_EQ(ParseDesignFile("Z00,/VQ-MRL_KELMU/,8,\r\n" + lines, c).Status, ParseStatus::Read);
  ExpectAllFinite(c);
  EXPECT_EQ(c.T4, 0.77);
  EXPECT_EQ(c.Tb, 0.77);
  EXPECT_EQ(c.qa, 777);
  EXPECT_EQ(c.Case3, 1);    // 70000 is no 16-bit number
  EXPECT_EQ(c.qs2, 0);      // set to 0, then "inf" not read
  EXPECT_EQ(c.FujoQ, 2);    // 2.5 to the even 2
  EXPECT_EQ(c.Case3Q, 0);
  EXPECT_EQ(c.KisoK, 2);    // 1.5 to the even 2
  EXPECT_EQ(c.Toujo23, 0);
}

TEST(DataFileReader, DamagedFilesAreNotDataFiles) {
  using namespace std::string_literals;
  const std::string binary = "Z00,/VQ-MRL_KELMU/,7,\r\nDA1,1,2,\0\0\x01\x02,\r\n"s;
  const std::string tooLarge = "MEM,x,\r\n" + std::string(kMaxDesignFileBytes, 'a');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"blank lines", "\r\n\r\n\n"},
      {"text", "hello world\r\nsecond line\r\n"},
      {"NUL byte", binary},
      {"invalid CP932 lead byte", "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,\x81\x20,\r\n"},
      {"cut double-byte char", "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,\x88"},
      {"too large", tooLarge},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    DesignCase c = Untouched();
    EXPECT_EQ(ParseDesignFile(bytes, c).Status, ParseStatus::NotDataFile);
  }
}

// A file of revision 6 or 7 holds its DA1, DA2 and DA3 lines whole, a DA4
// line of at least five fields, and a number in every field of DA2 to DA4
// read as one; one that does not is damaged, not merged into the open case.
// DA4 may end after Case3 (older files end it there), and the reserved
// fields, never read, may hold anything or be lost.
TEST(DataFileReader, DamagedRevision6And7FilesAreRefused) {
  const std::string full = Fixture("datafile_rev7.kl3");
  auto without = [&full](const char* tag) {
    const std::size_t at = full.find(std::string("\r\n") + tag + ",");
    return full.substr(0, at) + full.substr(full.find("\r\n", at + 2));
  };
  auto replaced = [&full](const char* tag, const std::string& line) {
    const std::size_t at = full.find(std::string("\r\n") + tag + ",") + 2;
    return full.substr(0, at) + line + full.substr(full.find("\r\n", at));
  };
  const std::string rev6 = Fixture("datafile_rev6.kl3");
  // Bar size 2 of the fixture's DA2 replaced, and the same in revision 6.
  auto barSize2 = [](std::string bytes, const char* text) {
    return bytes.replace(bytes.find("DA2,13,13,") + 7, 2, text);
  };
  auto revision = [](std::string bytes, const char* number) {
    return bytes.replace(bytes.find(",7,"), 3, std::string(",") + number + ",");
  };
  struct Row {
    const char* what;
    std::string bytes;
    ParseStatus status;
  };
  const Row rows[] = {
      {"whole", full, ParseStatus::Read},
      {"DA1 abc", replaced("DA1", "DA1,abc,,,"), ParseStatus::NotDataFile},
      {"DA1 of 28 fields", replaced("DA1", "DA1," + std::string(28, ',')), ParseStatus::NotDataFile},
      {"DA1 of 29 empty fields", replaced("DA1", "DA1," + std::string(29, ',')), ParseStatus::Read},
      {"no DA1", without("DA1"), ParseStatus::NotDataFile},
      {"no DA2", without("DA2"), ParseStatus::NotDataFile},
      {"no DA3", without("DA3"), ParseStatus::NotDataFile},
      {"DA2 of 35 fields", replaced("DA2", "DA2," + std::string(35, ',')), ParseStatus::NotDataFile},
      {"DA3 of 3 fields", replaced("DA3", "DA3,0.6,0.3,7.7,"), ParseStatus::NotDataFile},
      {"DA3 without its reserved field", replaced("DA3", "DA3,0.6,0.3,7.7,1,"), ParseStatus::Read},
      {"cut inside DA2", full.substr(0, full.find("DA2,") + 20), ParseStatus::NotDataFile},
      {"a second, short DA1", full + "DA1,9,\r\n", ParseStatus::NotDataFile},
      {"no DA4", without("DA4"), ParseStatus::NotDataFile},
      {"DA4 of 5 fields", replaced("DA4", "DA4,0.15,0.2,200,0,0,"), ParseStatus::Read},
      {"DA4 of 4 fields", replaced("DA4", "DA4,0.15,0.2,200,0,"), ParseStatus::NotDataFile},
      {"DA4 of 3 fields", replaced("DA4", "DA4,0.15,0.2,200,"), ParseStatus::NotDataFile},
      {"DA4 without fields", replaced("DA4", "DA4,"), ParseStatus::NotDataFile},
      {"DA2 bar size 1e", barSize2(full, "1e"), ParseStatus::NotDataFile},
      {"DA2 bar size empty", barSize2(full, ""), ParseStatus::NotDataFile},
      {"DA2 bar size 1D1", barSize2(full, "1D1"), ParseStatus::Read},
      {"DA3 depth x", replaced("DA3", "DA3,x,0.3,5,1,1,"), ParseStatus::NotDataFile},
      {"DA3 reserved field x", replaced("DA3", "DA3,0.6,0.3,5,1,x,"), ParseStatus::Read},
      {"DA4 qa inf", replaced("DA4", "DA4,0.15,0.2,inf,0,0,2.5,1,0,1,-1,"), ParseStatus::NotDataFile},
      {"DA4 reserved field x", replaced("DA4", "DA4,0.15,0.2,200,x,0,2.5,1,0,1,-1,"), ParseStatus::Read},
      {"DA4 FujoQ abc", replaced("DA4", "DA4,0.15,0.2,200,0,0,2.5,abc,0,1,-1,"), ParseStatus::NotDataFile},
      // Flags are 16-bit whole numbers, a half to the even neighbour.
      {"DA4 Case3 40000", replaced("DA4", "DA4,0.15,0.2,200,0,40000,"), ParseStatus::NotDataFile},
      {"DA4 Case3 0.5", replaced("DA4", "DA4,0.15,0.2,200,0,0.5,"), ParseStatus::Read},
      {"DA4 of 7 fields", replaced("DA4", "DA4,0.15,0.2,200,0,0,2.5,1,"), ParseStatus::Read},
      {"revision 6 bar size 1e", barSize2(rev6, "1e"), ParseStatus::NotDataFile},
      // Other layouts keep their reading: what does not convert is skipped.
      {"revision 8 bar size 1e", revision(barSize2(full, "1e"), "8"), ParseStatus::Read},
      {"revision 8 DA4 of 3 fields, qa abc", revision(replaced("DA4", "DA4,0.15,0.2,abc,"), "8"),
       ParseStatus::Read},
      {"revision 0 DA4 of 3 fields, qa abc", revision(replaced("DA4", "DA4,0.15,0.2,abc,"), "0"),
       ParseStatus::Read},
      {"revision 6 without DA4", rev6.substr(0, rev6.find("DA4,")), ParseStatus::NotDataFile},
      {"revision 6 whole", rev6, ParseStatus::Read},
      {"revision 6 cut inside DA2", rev6.substr(0, rev6.find("DA2,") + 20), ParseStatus::NotDataFile},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    DesignCase c = Untouched();
    EXPECT_EQ(ParseDesignFile(r.bytes, c).Status, r.status);
  }
}

TEST(DataFileReader, VeryLongLineIsReadWhole) {
  std::string comment;
  for (int i = 0; i < 100000; ++i) comment += "表";
  const std::string bytes = "Z00,/VQ-MRL_KELMU/,7,\r\nMEM," + Sjis(comment) + ",\r\nXXX," +
                            std::string(300000, ',') + "\r\nDA1," + std::string(29, ',') +
                            "\r\nDA2," + Zeros(36) + "\r\nDA3,1.5,0.5,2,0,1,\r\nDA4,0,0,0,0,1,\r\n";
  DesignCase c = Untouched();
  ASSERT_EQ(ParseDesignFile(bytes, c).Status, ParseStatus::Read);
  EXPECT_EQ(c.FileComment, comment);
  EXPECT_EQ(c.ArbitraryDepth, 1.5);
}

TEST(DataFileReader, HugeHh1TextNeverGivesAnInfiniteValue) {
  DesignCase c = Untouched();
  ASSERT_EQ(ParseDesignFile("DA1,1,1,1,1,1e308,1,1,1,1e308,\r\n", c).Status, ParseStatus::Read);
  ExpectAllFinite(c);
  EXPECT_TRUE(std::isfinite(c.Value(HH1)));
  EXPECT_EQ(c.DesignInputs[HH1], "1e308");  // the sum overflows: left as read
}

// Random damage to a good file must never crash nor store a non-finite value.
TEST(DataFileReader, RandomDamageNeverCrashes) {
  const std::string good = Fixture("datafile_rev7.kl3");
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 3) {
        case 0: bytes[at] = static_cast<char>(rng() % 256); break;
        case 1: bytes.erase(at, 1 + rng() % 10); break;
        default: bytes.insert(at, 1, ",\r\n\x81"[rng() % 4]); break;
      }
    }
    DesignCase c = Untouched();
    ParseDesignFile(bytes, c);
    ExpectAllFinite(c);
  }
}

TEST(DataFilePaths, DropFirstFolderAndFileName) {
  EXPECT_EQ(DropFirstFolder("/home/u/a.kl3"), "home/u/a.kl3");
  EXPECT_EQ(DropFirstFolder("home/u/a.kl3"), "u/a.kl3");
  EXPECT_EQ(DropFirstFolder("a.kl3"), "a.kl3");
  EXPECT_EQ(DropFirstFolder(""), "");
  EXPECT_EQ(FileNameOfPath("/home/u/第1工区/表.kl3"), "表.kl3");
  EXPECT_EQ(FileNameOfPath("a.kl3"), "a.kl3");
  EXPECT_EQ(FileNameOfPath("dir\\old.kl3"), "dir\\old.kl3");
  EXPECT_EQ(FileNameOfPath("/home/u/"), "");
}

TEST(DataFilePaths, WindowTitle) {
  EXPECT_EQ(WindowTitle("", "/d/a.kl3", false), "VQ-MRL ケルマ Ver.3 [ /d/a.kl3 ]");
  EXPECT_EQ(WindowTitle("", "/d/Kihon.bs3", true), "VQ-MRL ケルマ Ver.3 [ 新規 ]");
  EXPECT_EQ(WindowTitle("+", "x", false), "VQ-MRL ケルマ Ver.3+ [ x ]");
}

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelmu_datafile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

using ProgramFolderTest = TempDirTest;

TEST_F(ProgramFolderTest, OverrideThenXdgThenHomeAndCreated) {
  EnvGuard a("KELMU_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
  setenv("KELMU_DATA_DIR", (dir_ / "own" / "place/").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(ProgramDataFolder(), (dir_ / "own" / "place").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "own" / "place"));
  EXPECT_EQ(BasicFilePathIn(ProgramDataFolder()), (dir_ / "own" / "place" / "Kihon.bs3").string());

  unsetenv("KELMU_DATA_DIR");
  EXPECT_EQ(ProgramDataFolder(), (dir_ / "xdg" / "kelmu").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "kelmu"));

  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(ProgramDataFolder(), (dir_ / "home" / ".local/share/kelmu").string());
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ProgramDataFolder(), (dir_ / "home" / ".local/share/kelmu").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".local/share/kelmu"));
}

using AtomicWriteTest = TempDirTest;

TEST_F(AtomicWriteTest, CreatesAndReplacesKeepingTheModeAndNoTemporaryFile) {
  const fs::path target = dir_ / "a.kl3";
  ASSERT_EQ(WriteFileReplacing(target.string(), "first"), FileIoError::None);
  EXPECT_EQ(ReadBytes(target), "first");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(WriteFileReplacing(target.string(), "second, longer"), FileIoError::None);
  EXPECT_EQ(ReadBytes(target), "second, longer");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, ReadOnlyFileIsLeftAlone) {
  const fs::path target = dir_ / "a.kl3";
  WriteBytes(target, "protected");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  EXPECT_EQ(WriteFileReplacing(target.string(), "new"), FileIoError::ReadOnly);
  EXPECT_EQ(ReadBytes(target), "protected");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, FollowsASymbolicLink) {
  const fs::path real = dir_ / "real.kl3";
  const fs::path link = dir_ / "link.kl3";
  WriteBytes(real, "old");
  fs::create_symlink(real, link);
  ASSERT_EQ(WriteFileReplacing(link.string(), "new"), FileIoError::None);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
}

// A name of 250 or 255 bytes (Japanese, three bytes a character) is legal;
// the temporary beside it must not make the write fail.
TEST_F(AtomicWriteTest, LongestNamesAreWrittenAsGiven) {
  std::string kana;
  for (int i = 0; i < 82; ++i) kana += "あ";
  for (const std::string& name : {kana + ".kl3", kana + "あab.kl3"}) {
    SCOPED_TRACE(name.size());
    const fs::path target = dir_ / name;
    ASSERT_EQ(WriteFileReplacing(target.string(), "first"), FileIoError::None);
    ASSERT_EQ(WriteFileReplacing(target.string(), "second"), FileIoError::None);
    EXPECT_EQ(ReadBytes(target), "second");
    EXPECT_EQ(EntriesInDir(), 1u);
    fs::remove(target);
  }
}

// The file a write puts its bytes in, learned while it writes; `during` runs
// at that moment with the file open.
DiskWriter Watching(std::string& name, std::function<void(int)> during = {}) {
  const DiskWriter system = SystemDiskWriter();
  return {[&name, during, system](int fd, std::string_view bytes) {
            name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
            if (during) during(fd);
            return system.write(fd, bytes);
          },
          system.flush};
}

void LastWrittenAnHourAgo(int fd) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::futimens(fd, times), 0);
}

// A write killed half-way leaves its hidden temporary. A later write to the
// same target removes it when it is clearly stale: not touched for an hour and
// not held by a writer. Fresh ones, held ones and other targets' stay.
TEST_F(AtomicWriteTest, StaleTemporariesOfTheTargetAreRemoved) {
  const fs::path target = dir_ / "a.kl3";
  std::string used[3], other;
  for (std::string& name : used) ASSERT_EQ(WriteFileReplacing(target.string(), "a", Watching(name)), FileIoError::None);
  ASSERT_EQ(WriteFileReplacing((dir_ / "b.kl3").string(), "b", Watching(other)), FileIoError::None);
  for (const std::string& name : {used[0], used[1], used[2], other}) {
    EXPECT_EQ(fs::path(name).parent_path(), dir_);
    EXPECT_EQ(fs::path(name).filename().string().front(), '.');
    EXPECT_FALSE(fs::exists(name));
  }
  auto leftover = [](const std::string& name, bool old) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "part", 4), 4);
    if (old) LastWrittenAnHourAgo(fd);
    return fd;
  };
  ::close(leftover(used[0], true));
  ::close(leftover(used[1], false));
  const int held = leftover(used[2], true);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // a writer still at work
  ::close(leftover(other, true));

  ASSERT_EQ(WriteFileReplacing(target.string(), "new"), FileIoError::None);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_FALSE(fs::exists(used[0]));
  EXPECT_TRUE(fs::exists(used[1]));
  EXPECT_TRUE(fs::exists(used[2]));
  EXPECT_TRUE(fs::exists(other));
  ::close(held);

  // A writer at work holds its temporary, however old it looks, while a second
  // write to the target runs.
  std::string outer, inner;
  const auto second = [&](int fd) {
    LastWrittenAnHourAgo(fd);
    EXPECT_EQ(WriteFileReplacing(target.string(), "second", Watching(inner)), FileIoError::None);
    EXPECT_TRUE(fs::exists(outer));
  };
  ASSERT_EQ(WriteFileReplacing(target.string(), "first", Watching(outer, second)), FileIoError::None);
  EXPECT_FALSE(inner.empty());
  EXPECT_EQ(ReadBytes(target), "first");
}

// Only names of exactly the writer's own form are its temporaries, and only
// files with no other name: a user's file that starts and ends alike, and
// one name of a file with two, stay however old.
TEST_F(AtomicWriteTest, OnlyTheWritersOwnStaleTemporariesAreRemoved) {
  const fs::path target = dir_ / "a.kl3";
  std::string used;
  ASSERT_EQ(WriteFileReplacing(target.string(), "a", Watching(used)), FileIoError::None);
  // ".kelmu-<hash>-": the part of a temporary's name that only the target decides.
  const std::string name = fs::path(used).filename().string();
  const std::string prefix = name.substr(0, name.find('-', 7) + 1);
  ASSERT_EQ(prefix.size(), 16u) << name;
  const std::string own = prefix + "4242-0123abcd.tmp";
  const std::string linked = prefix + "4243-0123abcd.tmp";
  const std::string kept[] = {
      prefix + "my-notes.tmp", prefix + "0042-0123abcd.tmp", prefix + "42-0123ABCD.tmp",
      prefix + "42-0123abc.tmp", prefix + "42-0123abcde.tmp", prefix + "-0123abcd.tmp",
      prefix + "4x2-0123abcd.tmp", prefix + "42-0123abcd.tmp.tmp", linked, "notes-link",
  };
  for (const std::string& n : {own, linked, kept[0], kept[1], kept[2], kept[3], kept[4], kept[5],
                               kept[6], kept[7]}) {
    const int fd = ::open((dir_ / n).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0) << n;
    LastWrittenAnHourAgo(fd);
    ::close(fd);
  }
  ASSERT_EQ(::link((dir_ / linked).c_str(), (dir_ / "notes-link").c_str()), 0);

  ASSERT_EQ(WriteFileReplacing(target.string(), "new"), FileIoError::None);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_FALSE(fs::exists(dir_ / own));
  for (const std::string& n : kept) EXPECT_TRUE(fs::exists(dir_ / n)) << n;
}

TEST_F(AtomicWriteTest, UnwritablePlacesFailAndLeaveNothingBehind) {
  WriteBytes(dir_ / "plain", "x");
  EXPECT_EQ(WriteFileReplacing((dir_ / "missing" / "a.kl3").string(), "data"), FileIoError::CannotCreate);
  EXPECT_EQ(WriteFileReplacing((dir_ / "plain" / "a.kl3").string(), "data"), FileIoError::FileOnPath);
  fs::create_directory(dir_ / "folder.kl3");
  EXPECT_EQ(WriteFileReplacing((dir_ / "folder.kl3").string(), "data"), FileIoError::CannotCreate);
  EXPECT_EQ(WriteFileReplacing((dir_ / "folder.kl3").string() + "/", "data"), FileIoError::CannotCreate);
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.kl3"));
  EXPECT_EQ(EntriesInDir(), 2u);
  EXPECT_EQ(ReadBytes(dir_ / "plain"), "x");
}

// A full disk shows as a write that stops part-way or a flush that fails:
// the old file stays whole, the failure is reported, no temporary is left.
TEST_F(AtomicWriteTest, FailedWriteOrFlushKeepsTheOldFile) {
  const fs::path target = dir_ / "a.kl3";
  const std::string bytes(20000, 'n');
  const DiskWriter system = SystemDiskWriter();
  struct Row {
    const char* name;
    DiskWriter disk;
  };
  const Row rows[] = {
      {"nothing written", {[](int, std::string_view) { return false; }, system.flush}},
      {"half written",
       {[&](int fd, std::string_view b) { return system.write(fd, b.substr(0, b.size() / 2)) && false; },
        system.flush}},
      {"flush fails", {system.write, [](int) { return false; }}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WriteBytes(target, "old contents");
    EXPECT_EQ(WriteFileReplacing(target.string(), bytes, r.disk), FileIoError::CannotWrite);
    EXPECT_EQ(ReadBytes(target), "old contents");
    EXPECT_EQ(EntriesInDir(), 1u);
  }
  // A new file that fails is not left behind at all.
  EXPECT_EQ(WriteFileReplacing((dir_ / "new.kl3").string(), bytes, rows[2].disk), FileIoError::CannotWrite);
  EXPECT_FALSE(fs::exists(dir_ / "new.kl3"));
  EXPECT_EQ(WriteFileReplacing(target.string(), bytes, system), FileIoError::None);
  EXPECT_EQ(ReadBytes(target), bytes);
}

// A pipe (or a link to one) is refused before anything is written.
TEST_F(AtomicWriteTest, TargetThatIsNotARegularFileIsRefused) {
  const fs::path pipe = dir_ / "pipe.kl3";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, dir_ / "link.kl3");
  for (const fs::path& p : {pipe, dir_ / "link.kl3"}) {
    SCOPED_TRACE(p.string());
    EXPECT_EQ(CheckReplaceable(p.string()), FileIoError::NotRegularFile);
    EXPECT_EQ(WriteFileReplacing(p.string(), "data"), FileIoError::NotRegularFile);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(EntriesInDir(), 2u);
  }
  EXPECT_EQ(WriteErrorReason(FileIoError::NotRegularFile),
            "保存先が通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。");
}

// The inputs told to the writer are never replaced, by whatever name the
// target reaches them once they are recorded: a link to the file, another
// spelling of its folder, a link to its folder; the settings file also while
// it is not there. Nothing is written, and another file of the folder still
// is.
TEST_F(AtomicWriteTest, KeptFilesAreNeverReplaced) {
  fs::create_directory(dir_ / "S");
  WriteBytes(dir_ / "in.kl3", "data");
  KeptFiles keep;
  keep.Add((dir_ / "in.kl3").string(), "the data file");
  keep.Add((dir_ / "S" / "VUZOVERI3.INI").string(), "the settings file");
  fs::create_symlink(dir_ / "in.kl3", dir_ / "link.pdf");
  fs::create_directory_symlink(dir_ / "S", dir_ / "B");
  const std::pair<fs::path, std::string> rows[] = {
      {dir_ / "in.kl3", "the data file"},
      {dir_ / "link.pdf", "the data file"},
      {dir_ / "S" / ".." / "in.kl3", "the data file"},
      {dir_ / "S" / "VUZOVERI3.INI", "the settings file"},
      {dir_ / "S" / "." / "VUZOVERI3.INI", "the settings file"},
      {dir_ / "B" / "VUZOVERI3.INI", "the settings file"},
  };
  for (const auto& [target, why] : rows) {
    SCOPED_TRACE(target.string());
    std::string reason;
    EXPECT_EQ(CheckReplaceable(target.string(), &keep, &reason), FileIoError::KeptFile);
    EXPECT_EQ(reason, why);
    reason.clear();
    EXPECT_EQ(WriteFileReplacing(target.string(), "pdf", SystemDiskWriter(), &keep, &reason),
              FileIoError::KeptFile);
    EXPECT_EQ(reason, why);
    EXPECT_EQ(ReadBytes(dir_ / "in.kl3"), "data");
    EXPECT_TRUE(fs::is_empty(dir_ / "S"));
    EXPECT_EQ(EntriesInDir(), 4u);
  }
  std::string reason = "untouched";
  EXPECT_EQ(WriteFileReplacing((dir_ / "B" / "r.pdf").string(), "pdf", SystemDiskWriter(), &keep, &reason),
            FileIoError::None);
  EXPECT_EQ(reason, "untouched");
  EXPECT_EQ(ReadBytes(dir_ / "S" / "r.pdf"), "pdf");
}

// The target is looked up once, with its folder: a folder on the path that
// is swapped for a link while the bytes are written does not move the file
// into the link's folder.
TEST_F(AtomicWriteTest, FolderSwappedDuringTheWriteKeepsTheFileWhereItWasLookedUp) {
  fs::create_directory(dir_ / "X");
  fs::create_directory(dir_ / "S");
  std::string used;
  const auto swap = [&](int) {
    fs::rename(dir_ / "X", dir_ / "X.old");
    fs::create_directory_symlink(dir_ / "S", dir_ / "X");
  };
  ASSERT_EQ(WriteFileReplacing((dir_ / "X" / "VUZOVERI3.INI").string(), "pdf", Watching(used, swap)),
            FileIoError::None);
  EXPECT_TRUE(fs::is_empty(dir_ / "S"));
  EXPECT_EQ(ReadBytes(dir_ / "X.old" / "VUZOVERI3.INI"), "pdf");
}

TEST_F(AtomicWriteTest, ReadHelpers) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile((dir_ / "none").string(), bytes), FileIoError::NotFound);
  EXPECT_EQ(ReadWholeFile(dir_.string(), bytes), FileIoError::CannotRead);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.kl3").c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile((dir_ / "pipe.kl3").string(), bytes), FileIoError::CannotRead);  // no hang
  WriteBytes(dir_ / "f", "Z00,a,7,\r\nrest");
  EXPECT_EQ(ReadWholeFile((dir_ / "f").string(), bytes), FileIoError::None);
  EXPECT_EQ(bytes, "Z00,a,7,\r\nrest");
  EXPECT_EQ(ReadWholeFile((dir_ / "f").string(), bytes, 5), FileIoError::TooLarge);
  std::string line;
  EXPECT_TRUE(ReadFirstLine((dir_ / "f").string(), line));
  EXPECT_EQ(line, "Z00,a,7,");
  EXPECT_FALSE(ReadFirstLine(dir_.string(), line));
  EXPECT_FALSE(ReadFirstLine((dir_ / "pipe.kl3").string(), line));
}

using FileLockTest = TempDirTest;

// One holder at a time, within one process too, and reading the file (any
// other descriptor opened and closed) does not let go of it. A file left
// behind is taken as it is: its bytes stay.
TEST_F(FileLockTest, OneHolderAtATimeUntilItLetsGo) {
  const fs::path path = dir_ / "a.lock";
  WriteBytes(path, "4242\nkelmu\nsome-other-host\n");
  FileLock first, second;
  ASSERT_EQ(first.Take(path.string()), FileLock::Result::Locked);
  EXPECT_EQ(second.Take(path.string()), FileLock::Result::HeldElsewhere);
  EXPECT_EQ(ReadBytes(path), "4242\nkelmu\nsome-other-host\n");
  EXPECT_EQ(second.Take(path.string()), FileLock::Result::HeldElsewhere);
  first.Release();
  EXPECT_EQ(second.Take(path.string()), FileLock::Result::Locked);
  EXPECT_EQ(ReadBytes(path), "4242\nkelmu\nsome-other-host\n");
}

// A program started while the lock is held (a help viewer, a desktop opener)
// does not keep it once this one lets go.
TEST_F(FileLockTest, AProgramStartedByTheHolderDoesNotHoldIt) {
  const fs::path path = dir_ / "a.lock";
  FileLock held;
  ASSERT_EQ(held.Take(path.string()), FileLock::Result::Locked);
  int started[2];
  ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);  // closed in the child by its exec
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(started[1]);
  char byte;
  EXPECT_EQ(::read(started[0], &byte, 1), 0);
  ::close(started[0]);
  held.Release();
  FileLock next;
  EXPECT_EQ(next.Take(path.string()), FileLock::Result::Locked);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// Places where no lock file can be had: the caller looks elsewhere. None is
// waited on (a pipe the user may only read), nothing is made through a link,
// and nothing is taken that another user has put or linked there for this
// user's lock in a folder that others write too.
TEST_F(FileLockTest, NoFileNoLock) {
  WriteBytes(dir_ / "plain", "x");
  WriteBytes(dir_ / "own", "x");
  fs::create_directory(dir_ / "folder.lock");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.lock").c_str(), 0444), 0);
  fs::create_symlink(dir_ / "target", dir_ / "dangling.lock");
  fs::create_symlink(dir_ / "plain", dir_ / "link.lock");
  fs::create_hard_link(dir_ / "own", dir_ / "second-name.lock");
  ASSERT_TRUE(GiveToChild(dir_.string()) && GiveToChild((dir_ / "own").string()));
  struct Row {
    fs::path path;
    FileLock::Maker maker;
  };
  const Row rows[] = {
      {dir_ / "missing" / "a.lock", FileLock::Maker::Anyone},
      {dir_ / "plain" / "a.lock", FileLock::Maker::Anyone},
      {dir_ / "folder.lock", FileLock::Maker::Anyone},
      {dir_ / "pipe.lock", FileLock::Maker::Anyone},
      {dir_ / "dangling.lock", FileLock::Maker::Anyone},
      {dir_ / "link.lock", FileLock::Maker::Anyone},
      {dir_ / "second-name.lock", FileLock::Maker::ThisUser},
  };
  FileLock others;  // "plain" is the test's, another user's to the child
  if (RunAsSuperUser()) {
    ASSERT_EQ(others.Take((dir_ / "plain").string()), FileLock::Result::Locked);
  }
  const auto checks = [&] {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.path.string());
      FileLock lock;
      EXPECT_EQ(lock.Take(r.path.string(), r.maker), FileLock::Result::CannotOpen);
    }
    if (RunAsSuperUser()) {
      FileLock lock;
      EXPECT_EQ(lock.Take((dir_ / "plain").string(), FileLock::Maker::ThisUser), FileLock::Result::CannotOpen);
      EXPECT_EQ(lock.Take((dir_ / "plain").string()), FileLock::Result::HeldElsewhere);
    }
  };
  EXPECT_TRUE(InChildAsUser(checks));
  EXPECT_FALSE(fs::exists(dir_ / "target"));
  EXPECT_EQ(EntriesInDir(), 7u);
}

// A lock file that can no longer be opened for writing (its mode changed, or
// its file system became read-only) still tells of a running holder; once
// free, it is taken for reading and keeps the next one out all the same.
TEST_F(FileLockTest, AFileNoLongerWritableStillShowsItsHolder) {
  const fs::path path = dir_ / "a.lock";
  ASSERT_TRUE(GiveToChild(dir_.string()));
  const auto checks = [&path] {
    FileLock holder, second, third;
    ASSERT_EQ(holder.Take(path.string()), FileLock::Result::Locked);
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    EXPECT_EQ(second.Take(path.string()), FileLock::Result::HeldElsewhere);
    holder.Release();
    EXPECT_EQ(second.Take(path.string()), FileLock::Result::Locked);
    EXPECT_EQ(third.Take(path.string()), FileLock::Result::HeldElsewhere);
    second.Release();
    EXPECT_EQ(third.Take(path.string()), FileLock::Result::Locked);
  };
  EXPECT_TRUE(InChildAsUser(checks));
}

// Missing is nothing there at all. Where no file can be, the cause: a plain
// file on the way, a name or the path too long, a link loop; nothing is read
// or written there, and a link loop is not "not found".
TEST_F(AtomicWriteTest, WhatIsAtAPath) {
  WriteBytes(dir_ / "f", "Z00,a,7,\r\n");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "loop", dir_ / "loop");
  fs::create_symlink(dir_ / "gone", dir_ / "dangling");
  fs::create_symlink(dir_ / "f", dir_ / "link");
  const std::string longName(300, 'a');
  const std::string longFolder = std::string(300, 'b') + "/f";
  const std::pair<std::string, PathKind> rows[] = {
      {"", PathKind::Missing},
      {"none", PathKind::Missing},
      {"none/f", PathKind::Missing},
      {"dangling", PathKind::Missing},
      {"f/under", PathKind::FileOnPath},
      {longName, PathKind::NameTooLong},
      {longFolder, PathKind::NameTooLong},
      {"loop", PathKind::LinkLoop},
      {"loop/f", PathKind::LinkLoop},
      {"f", PathKind::RegularFile},
      {"link", PathKind::RegularFile},
      {".", PathKind::Folder},
      {"pipe", PathKind::OtherFile},
  };
  for (const auto& [name, kind] : rows) {
    SCOPED_TRACE(name.substr(0, 20));
    EXPECT_EQ(KindOfPath(name.empty() ? name : (dir_ / name).string()), kind);
  }
  std::string bytes, line;
  EXPECT_EQ(ReadWholeFile((dir_ / "loop").string(), bytes), FileIoError::CannotRead);
  EXPECT_EQ(ReadWholeFile((dir_ / "f/under").string(), bytes), FileIoError::NotFound);
  EXPECT_EQ(ReadWholeFile((dir_ / longName).string(), bytes), FileIoError::NotFound);
  EXPECT_FALSE(ReadFirstLine((dir_ / "loop").string(), line));

  const std::pair<std::string, FileIoError> writes[] = {
      {"f/under", FileIoError::FileOnPath}, {longName, FileIoError::NameTooLong},
      {longFolder, FileIoError::PathTooLong}, {"loop", FileIoError::LinkLoop},
      {"loop/f", FileIoError::LinkLoop},
  };
  for (const auto& [name, error] : writes) {
    SCOPED_TRACE(name.substr(0, 20));
    EXPECT_EQ(CheckReplaceable((dir_ / name).string()), error);
    EXPECT_EQ(WriteFileReplacing((dir_ / name).string(), "data"), error);
  }
  EXPECT_EQ(CheckReplaceable((dir_ / "none").string()), FileIoError::None);
  EXPECT_EQ(EntriesInDir(), 5u);
  EXPECT_EQ(ReadBytes(dir_ / "f"), "Z00,a,7,\r\n");
}

}  // namespace
}  // namespace kelmu
