/*
 * Tests the settings store: an INI-style file in CP932 that ReadSetting and WriteSetting reach by
 * section and key, the start-up loader that fills SettingsValues and writes defaults back, a held
 * in-memory copy used when the file is too large, and the takeover of the older settings file.
 * Each fixture test gets its own temporary folder; Put and Get move raw bytes so that exact
 * contents, line ends and NULs can be compared. Writes are expected to change only the bytes of
 * the touched key and to replace the file by renaming, so inode checks and folder listings show
 * whether a rewrite happened or left anything behind.
 */
#include "design/options.h"
#include "design/settings_file.h"
#include "design/settings_values.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelmu {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every test gets a fresh folder, so folder listings and inode comparisons only ever see that
// test's own files.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, which is why the buffer must be a writable
    // std::string; ASSERT stops the test if no folder could be made.
    std::string tmpl = (fs::temp_directory_path() / "kelmu-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Only the name is set here; no file exists yet, so each test starts from a missing settings
    // file.
    path_ = (dir_ / "VUZOVERI3.INI").string();
  }
  void TearDown() override {
    // The error_code overload keeps cleanup from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Binary and truncating, so CR, LF and embedded NULs land in the file exactly as given.
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
  }
  static std::string Get(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::error_code ec;
    // For a missing path or a folder the size is 0, so Get returns an empty string instead of
    // throwing.
    std::string bytes(fs::is_regular_file(p, ec) ? fs::file_size(p, ec) : 0, '\0');
    f.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  }
  // directory_iterator order is unspecified, so callers compare only single-name lists or counts.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  std::string path_;
};

// "; 設定", SEKIS = 積雪荷重 (kN/㎡), hand-encoded in CP932.
const std::string kSample =
    "; \x90\xdd\x92\xe8\r\n"
    "[NAMES]\r\n"
    "SEKIS=\x90\xcf\x90\xe1\x89\xd7\x8f\x64 (kN/\x87\x75)\r\n"
    "Unknown = keep  me \r\n"
    "\r\n"
    "[Marume]\r\n"
    "Car=41\r\n"
    "Gun = 41\r\n"
    "[DANMEN]\r\n"
    "PITCH=150";

// Values are read back as UTF-8 with outer spaces trimmed and inner ones kept, and a write must
// keep the spaces around "=", the comment line, CRLF ends and the missing final line end.
TEST_F(SettingsTest, ReadsCp932ValuesAndRewritesOnlyTheChangedKey) {
  Put(path_, kSample);
  EXPECT_EQ(ReadSetting(path_, "NAMES", "SEKIS", "x"), "積雪荷重 (kN/㎡)");
  EXPECT_EQ(ReadSetting(path_, "NAMES", "Unknown", "x"), "keep  me");

  ASSERT_TRUE(WriteSetting(path_, "Marume", "Gun", "42"));
  std::string expected = kSample;
  // "Gun = 41" is 8 bytes, so only its digits change in the expected text.
  expected.replace(expected.find("Gun = 41"), 8, "Gun = 42");
  EXPECT_EQ(Get(path_), expected);

  // A Japanese value written and then the old one put back: the file is as before.
  ASSERT_TRUE(WriteSetting(path_, "NAMES", "SEKIS", "圧雪"));
  // The search is on raw bytes, so this shows the UTF-8 argument was stored in CP932.
  EXPECT_NE(Get(path_).find("SEKIS=\x88\xb3\x90\xe1\r\n"), std::string::npos);
  EXPECT_EQ(ReadSetting(path_, "NAMES", "SEKIS", "x"), "圧雪");
  ASSERT_TRUE(WriteSetting(path_, "NAMES", "SEKIS", "積雪荷重 (kN/㎡)"));
  ASSERT_TRUE(WriteSetting(path_, "Marume", "Gun", "41"));
  // Restoring both old values gives a byte-identical file, which proves no write touched any other
  // byte.
  EXPECT_EQ(Get(path_), kSample);
  // Rewrites go through a renamed new file, so this checks that no leftover temporary exists.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"VUZOVERI3.INI"});  // no temporary left
}

// Section and key names match case-insensitively, and a key under another section is not found. An
// empty value reads as "" rather than the default, paired quotes are removed and the text inside
// is trimmed too, a lone quote stays, and a NUL reads as a space.
TEST_F(SettingsTest, ReadCases) {
  // The s suffix makes a std::string literal, so the NUL inside "Nul=a\0b" is kept instead of
  // ending the text.
  Put(path_, "[Marume]\r\n"
             "Car =   12  \r\n"
             "Empty=\r\n"
             "Quoted=\"  a b \"\r\n"
             "HalfQuote=\"abc\r\n"
             "Nul=a\0b\r\n"
             "\t[ Print ]\n"
             "X=5\n"s);
  // Each case pairs a lookup with its expected result; def is returned when the lookup fails.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
  } cases[] = {
      {"Marume", "Car", "41", "12"},
      {"marume", "CAR", "41", "12"},
      {"MARUME", "car", "41", "12"},
      {"Marume", "Gun", "41", "41"},
      {"Nothing", "Car", "41", "41"},
      {"Marume", "Empty", "41", ""},
      {"Marume", "Quoted", "", "a b"},
      {"Marume", "HalfQuote", "", "\"abc"},
      {"Marume", "Nul", "", "a b"},
      {"print", "x", "", "5"},
      {"Marume", "X", "none", "none"},
  };
  for (const Case& c : cases) {
    // Streaming section and key names the failing case.
    EXPECT_EQ(ReadSetting(path_, c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
  }
}

// The default itself is trimmed ("  41 " gives "41"), a folder path reads like a missing file, and
// reading never creates the file.
TEST_F(SettingsTest, MissingOrUnreadableFileGivesTheDefault) {
  EXPECT_EQ(ReadSetting(path_, "Marume", "Car", "41"), "41");
  EXPECT_EQ(ReadSetting(path_, "Marume", "Car", "  41 "), "41");
  EXPECT_EQ(ReadSetting(dir_.string(), "Marume", "Car", "41"), "41");  // a folder
  EXPECT_FALSE(fs::exists(path_));
}

// The limit is 254 bytes. B has 253 + 2 = 255 bytes before its two-byte character ends, so the
// whole character is dropped, leaving 253. C has 252 + 2 = 254, which fits.
TEST_F(SettingsTest, LongValuesAreCutAt254BytesOnACharacterBoundary) {
  Put(path_, "[NAMES]\r\nA=" + std::string(300, 'x') + "\r\n" +
                 "B=" + std::string(253, 'y') + "\x93\xfa" + "zz\r\n" +
                 "C=" + std::string(252, 'y') + "\x93\xfa" + "zz\r\n");
  EXPECT_EQ(ReadSetting(path_, "NAMES", "A", ""), std::string(254, 'x'));
  EXPECT_EQ(ReadSetting(path_, "NAMES", "B", ""), std::string(253, 'y'));
  EXPECT_EQ(ReadSetting(path_, "NAMES", "C", ""), std::string(252, 'y') + "日");
}

// ヂ does not match the existing key, so the write appends a new line after the last key of the
// section and leaves ア's line as it was.
TEST_F(SettingsTest, TrailBytesAreNeitherBracketsNorCaseFolded) {
  // Section ゾ is 835D: its trail byte is "]". Key ア (8341) has the trail
  // byte "A", ヂ (8361) has "a": they must not match each other.
  Put(path_, "[\x83\x5d]\r\n\x83\x41=1\r\n");
  EXPECT_EQ(ReadSetting(path_, "ゾ", "ア", "none"), "1");
  EXPECT_EQ(ReadSetting(path_, "ゾ", "ヂ", "none"), "none");
  ASSERT_TRUE(WriteSetting(path_, "ゾ", "ヂ", "2"));
  EXPECT_EQ(Get(path_), "[\x83\x5d]\r\n\x83\x41=1\r\n\x83\x61=2\r\n");
}

// Lines with invalid byte sequences survive rewrites verbatim. A value ending in a lone lead byte
// reads as missing, yet that key can still be overwritten in place.
TEST_F(SettingsTest, InvalidBytesAreKeptAndTheirValuesReadAsMissing) {
  const std::string bad = "junk\x81\x7f\xff line\r\n";
  Put(path_, "[NAMES]\r\n" + bad + "ATSUS=\x82\r\nOTHER=ok\r\n");
  EXPECT_EQ(ReadSetting(path_, "NAMES", "ATSUS", "def"), "def");
  EXPECT_EQ(ReadSetting(path_, "NAMES", "OTHER", "def"), "ok");

  ASSERT_TRUE(WriteSetting(path_, "NAMES", "OTHER", "new"));
  EXPECT_EQ(Get(path_), "[NAMES]\r\n" + bad + "ATSUS=\x82\r\nOTHER=new\r\n");
  ASSERT_TRUE(WriteSetting(path_, "NAMES", "ATSUS", "fixed"));
  EXPECT_EQ(Get(path_), "[NAMES]\r\n" + bad + "ATSUS=fixed\r\nOTHER=new\r\n");
}

// A missing file is created with CRLF ends. An unknown section is appended at the end of the file.
// A last line without a line end gets one before anything is added after it.
TEST_F(SettingsTest, CreatesFileSectionAndKey) {
  ASSERT_TRUE(WriteSetting(path_, "FORM", "TOP", "0"));
  EXPECT_EQ(Get(path_), "[FORM]\r\nTOP=0\r\n");

  // A new key goes after the last key of its section, before the blank line.
  Put(path_, "[FORM]\r\nTOP=0\r\n\r\n; next\r\n[Print]\r\nX=1");
  // The section name is matched case-insensitively here, so LEFT joins [FORM] and no second
  // section is made.
  ASSERT_TRUE(WriteSetting(path_, "form", "LEFT", "0"));
  ASSERT_TRUE(WriteSetting(path_, "Print", "Y", "2"));
  ASSERT_TRUE(WriteSetting(path_, "Hyojun", "JK_T", "6,10,"));
  EXPECT_EQ(Get(path_),
            "[FORM]\r\nTOP=0\r\nLEFT=0\r\n\r\n; next\r\n[Print]\r\nX=1\r\nY=2\r\n"
            "[Hyojun]\r\nJK_T=6,10,\r\n");
}

// The line-end style is taken from the file, so lines added to an LF-only file end in LF.
TEST_F(SettingsTest, LfOnlyFilesAreReadAndKeepTheirLineEnds) {
  Put(path_, "[Print]\nX=3\n");
  EXPECT_EQ(ReadSetting(path_, "Print", "X", ""), "3");
  ASSERT_TRUE(WriteSetting(path_, "Print", "Y", "4"));
  EXPECT_EQ(Get(path_), "[Print]\nX=3\nY=4\n");
}

// A last line ending in a bare CR keeps that CR in its value whatever key
// is written after it.
TEST_F(SettingsTest, BareCrAtTheEndStaysInTheOtherKeysValue) {
  struct Row {
    const char* before;
    const char* section;
    const char* key;
    const char* after;
  };
  // The line added to end the bare-CR line is always CRLF, even in LF files, so "K=5\r\r\n" still
  // reads as "5\r". Lines added after it take the file's own style.
  const Row rows[] = {
      {"[A]\nK=5\r", "B", "X", "[A]\nK=5\r\r\n[B]\nX=1\n"},
      {"[A]\nK=5\r", "A", "X", "[A]\nK=5\r\r\nX=1\n"},
      {"[A]\r\nK=5\r", "B", "X", "[A]\r\nK=5\r\r\n[B]\r\nX=1\r\n"},
      {"[A]\r\nK=5\r", "A", "X", "[A]\r\nK=5\r\r\nX=1\r\n"},
      {"[A]\nK=5\r\r", "B", "X", "[A]\nK=5\r\r\r\n[B]\nX=1\n"},
      // A plain last line takes the file's own line end.
      {"[A]\nK=5", "B", "X", "[A]\nK=5\n[B]\nX=1\n"},
  };
  // Each row checks that K reads the same before and after the write, and that the new key reads
  // back as "1".
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    Put(path_, r.before);
    const std::string k = ReadSetting(path_, "A", "K", "none");
    ASSERT_TRUE(WriteSetting(path_, r.section, r.key, "1"));
    EXPECT_EQ(Get(path_), r.after);
    EXPECT_EQ(ReadSetting(path_, "A", "K", "none"), k);
    EXPECT_EQ(ReadSetting(path_, r.section, r.key, "none"), "1");
  }
  Put(path_, "[A]\nK=5\r");
  // With no line end after it, the trailing CR is part of K's value.
  EXPECT_EQ(ReadSetting(path_, "A", "K", "none"), "5\r");
}

// Each refused write must leave the existing file byte-identical and create nothing.
TEST_F(SettingsTest, FailedWritesLeaveTheFileAsItWas) {
  const fs::path notAFolder = dir_ / "plain";
  Put(notAFolder, "x");
  // The parent of this path is a regular file, so the folder cannot exist.
  EXPECT_FALSE(WriteSetting((notAFolder / "VUZOVERI3.INI").string(), "FORM", "TOP", "0"));
  EXPECT_FALSE(WriteSetting(dir_.string(), "FORM", "TOP", "0"));  // the path is a folder

  Put(path_, kSample);
  EXPECT_FALSE(WriteSetting(path_, "NAMES", "SEKIS", "\xf0\x9f\x98\x80"));  // not CP932
  // A value with line breaks would add a section and a key, so it is refused, as are a "]" in a
  // section name, an "=" in a key and an empty key.
  EXPECT_FALSE(WriteSetting(path_, "NAMES", "SEKIS", "a\r\n[Marume]\r\nCar=0"));
  EXPECT_FALSE(WriteSetting(path_, "NA]MES", "K", "v"));
  EXPECT_FALSE(WriteSetting(path_, "NAMES", "K=1", "v"));
  EXPECT_FALSE(WriteSetting(path_, "NAMES", "", "v"));
  EXPECT_EQ(Get(path_), kSample);
  // Two names: the settings file and "plain", so no temporary was left by any refused write.
  EXPECT_EQ(FilesInDir().size(), 2u);  // the settings file and "plain"
}

// Start-up writes many keys back unchanged: the file is then not rewritten
// (a rewrite renames a new file into place, giving it a new inode).
TEST_F(SettingsTest, UnchangedValueLeavesTheFileInPlace) {
  Put(path_, kSample);
  struct stat before {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  // Case-different names still count as the same key, and an equal value means no rewrite, so the
  // inode stays.
  EXPECT_TRUE(WriteSetting(path_, "Marume", "Car", "41"));
  EXPECT_TRUE(WriteSetting(path_, "marume", "GUN", "41"));
  struct stat after {};
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Get(path_), kSample);

  // A real change replaces the file, which shows up as a new inode.
  EXPECT_TRUE(WriteSetting(path_, "Marume", "Car", "43"));
  ASSERT_EQ(::stat(path_.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);

  // Unchanged, but read-only: still a write that could not be made.
  fs::permissions(path_, fs::perms::owner_read, fs::perm_options::replace);
  // The value is unchanged, but the file cannot be written, so false is returned rather than a
  // silent success.
  EXPECT_FALSE(WriteSetting(path_, "Marume", "Car", "43"));
}

// Even though the folder is writable, a read-only file is not replaced by renaming; both the
// change and the new section are refused, and reading still works.
TEST_F(SettingsTest, ReadOnlyFileIsNotReplaced) {
  Put(path_, kSample);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  EXPECT_FALSE(WriteSetting(path_, "Marume", "Car", "43"));
  EXPECT_FALSE(WriteSetting(path_, "FORM", "TOP", "0"));
  EXPECT_EQ(Get(path_), kSample);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"VUZOVERI3.INI"});
  EXPECT_EQ(ReadSetting(path_, "Marume", "Car", "x"), "41");
}

TEST_F(SettingsTest, ArbitraryBytesNeverLoseTheOldContent) {
  // Damaged files: reading must not fail and a write must keep every old byte.
  std::mt19937 rng(12345);
  const std::string alphabet = "[]=;\r\n \t\"aA\x81\x82\x83\x5d\x7f\xa0\xe0\xfc\xfd\xff\0";
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) bytes += alphabet[rng() % alphabet.size()];
    Put(path_, bytes);
    ReadSetting(path_, "a", "a", "d");
    ReadSetting(path_, "]", "A", "d");
    ASSERT_TRUE(WriteSetting(path_, "New", "Key", "1"));
    const std::string after = Get(path_);
    // The alphabet never spells "New", so the section is always missing and must be appended: the
    // old bytes stay as an exact prefix.
    ASSERT_EQ(after.compare(0, bytes.size(), bytes), 0) << round;
    EXPECT_EQ(ReadSetting(path_, "New", "Key", "d"), "1") << round;
  }
}

// The explicit length 8 keeps the embedded NULs, which become spaces before trimming.
// DropFirstField removes text up to and including the first comma, and leaves text without a comma
// as it is.
TEST(SettingsText, CleanAndDropFirstField) {
  EXPECT_EQ(CleanSettingText(std::string("  a\0b  \0", 8)), "a b");
  EXPECT_EQ(CleanSettingText("   "), "");
  EXPECT_EQ(DropFirstField("6,10,14,20,25,"), "10,14,20,25,");
  EXPECT_EQ(DropFirstField("25,"), "");
  EXPECT_EQ(DropFirstField("abc"), "abc");
  EXPECT_EQ(DropFirstField(""), "");
}

// Indexes are 1-based and stop at 20. The 22 slots let index 21 show it was never written. An
// empty list makes no calls.
TEST(SettingsText, ListsStoreAtMostTwentyEntries) {
  std::string list;
  for (int i = 1; i <= 25; ++i) list += std::to_string(i * 10) + ",";
  std::vector<std::string> got(22, "-");
  ReadSettingList(list, [&](int i, std::string_view e) { got[i] = std::string(e); });
  EXPECT_EQ(got[1], "10");
  EXPECT_EQ(got[20], "200");
  EXPECT_EQ(got[21], "-");

  std::vector<std::string> few(22, "-");
  ReadSettingList("6,10,14", [&](int i, std::string_view e) { few[i] = std::string(e); });
  EXPECT_EQ((std::vector<std::string>{few[1], few[2], few[3], few[4]}),
            (std::vector<std::string>{"6", "10", "14", "-"}));

  int calls = 0;
  ReadSettingList("", [&](int, std::string_view) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// Each missing key is written with its default, in this order. Arrays are 1-based, so
// VehicleClasses[6] stays 0 with five classes.
TEST_F(SettingsTest, StartupOnAnEmptyFolderWritesTheStandardKeys) {
  SettingsValues v;
  LoadStartupSettings(path_, v);
  EXPECT_EQ(Get(path_),
            "[Marume]\r\nCar=41\r\nGun=41\r\nSnow=41\r\nToujo=41\r\nconcrete=41\r\n"
            "Tuti_1=41\r\nTuti_2=41\r\nWater=41\r\nS_K=40\r\nK_S=42\r\nK_H=41\r\n"
            "[Hyojun]\r\nJK_T=6,10,14,20,25,\r\nJK_Q=3.0,5.0,7.0,10.0,10.0,\r\n"
            "KH=137,157,176,\r\nK_A=6,7,8,9,10,\r\nConcrete=24.5,\r\n"
            "[Print]\r\nX=0\r\nY=0\r\n");
  EXPECT_EQ(v.SettingsPath, path_);
  // The eleven rounding codes follow the [Marume] key order from Car to K_H.
  const double codes[] = {41, 41, 41, 41, 41, 41, 41, 41, 40, 42, 41};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(v.RoundingCodes[i + 1], codes[i]) << i + 1;
  EXPECT_EQ(v.VehicleClasses[1], 6);
  EXPECT_EQ(v.VehicleClasses[5], 25);
  EXPECT_EQ(v.VehicleClasses[6], 0);
  EXPECT_EQ(v.VehicleLoads[2], 5.0);
  EXPECT_EQ(v.VehicleLoads[5], 10.0);
  EXPECT_EQ(v.HyojunKH[3], 176.0);
  EXPECT_EQ(v.HyojunKA[5], 10.0);
  EXPECT_EQ(v.HyojunConcrete[1], 24.5);
  EXPECT_EQ(v.PrintOffsetX, "0");
  EXPECT_EQ(v.PrintOffsetY, "0");
  EXPECT_EQ(v.RoundIntermediates, 0);

  // A second start changes nothing.
  const std::string first = Get(path_);
  // Loading again writes only unchanged values, so the file stays the same.
  SettingsValues again;
  LoadStartupSettings(path_, again);
  EXPECT_EQ(Get(path_), first);
}

// Codes are normalised and written back: "041" and "41.0" become 41, "43x" keeps its leading 43,
// and unusable text gives 41. Lists are written back as read, and an empty Y becomes "0".
TEST_F(SettingsTest, StartupNormalisesCodesAndKeepsListsAsRead) {
  Put(path_,
      "[Marume]\r\nCar=041\r\nGun=41.0\r\nSnow=abc\r\nToujo=\r\nWater=99999\r\nK_H=43x\r\n"
      "[Hyojun]\r\nJK_T=6,10,14\r\nJK_Q=3.5, 5,\r\n"
      "[Print]\r\nX=12\r\nY=\r\n"
      "[Qarvel]\r\nMarue=1.0\r\n");
  SettingsValues v;
  // The 99 fill shows that the loader overwrites only entries present in the list: the fourth
  // class keeps 99.
  v.VehicleClasses.fill(99);
  LoadStartupSettings(path_, v);
  EXPECT_EQ(v.RoundingCodes[1], 41);
  EXPECT_EQ(v.RoundingCodes[2], 41);
  EXPECT_EQ(v.RoundingCodes[3], 41);  // not a number: the default
  EXPECT_EQ(v.RoundingCodes[4], 41);  // empty: the default
  EXPECT_EQ(v.RoundingCodes[8], 41);  // beyond a 16-bit code: the default
  EXPECT_EQ(v.RoundingCodes[11], 43);
  const std::string file = Get(path_);
  for (const char* line : {"Car=41\r\n", "Gun=41\r\n", "Snow=41\r\n", "Toujo=41\r\n", "Water=41\r\n",
                           "K_H=43\r\n",
                           "JK_T=6,10,14\r\n", "JK_Q=3.5, 5,\r\n", "X=12\r\n", "Y=0\r\n",
                           "Marue=1.0\r\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(v.VehicleClasses[3], 14);
  EXPECT_EQ(v.VehicleClasses[4], 99);
  EXPECT_EQ(v.VehicleLoads[1], 3.5);
  EXPECT_EQ(v.VehicleLoads[2], 5.0);
  EXPECT_EQ(v.PrintOffsetX, "12");
  EXPECT_EQ(v.PrintOffsetY, "0");
  // Marue=1.0 switches intermediate rounding on, stored as -1.
  EXPECT_EQ(v.RoundIntermediates, -1);
}

// A settings file far larger than any real one (24 MiB of sections here) is
// neither read nor written: start-up learns that at once, every key has its
// default, the writes of start-up and exit go to the held copy, and a write
// by path is refused. A file of exactly the limit is still read.
TEST_F(SettingsTest, FileBeyondTheLimitIsNeitherReadNorWritten) {
  std::string bytes = "[Marume]\r\nCar=12\r\n[Print]\r\nX=\r\n";
  const std::string block = "[Section]\r\n" + std::string(1000, 'k') + "=v\r\n";
  while (bytes.size() < (24u << 20)) bytes += block;
  Put(path_, bytes);

  const auto start = std::chrono::steady_clock::now();
  SettingsValues v;
  // false marks the oversized file, and the one-second bound shows it is refused by size rather
  // than parsed.
  EXPECT_FALSE(LoadStartupSettings(path_, v));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(v.RoundingCodes[1], 41);
  EXPECT_EQ(v.PrintOffsetX, "0");
  EXPECT_EQ(ReadSetting(path_, "Marume", "Car", "41"), "41");
  EXPECT_FALSE(WriteSetting(path_, "Marume", "Car", "13"));
  // The held copy takes the start-up writes; reads and writes given v work on it while the file's
  // bytes stay the same.
  ASSERT_TRUE(v.InMemory.has_value());
  EXPECT_TRUE(WriteSetting(v, "FORM", "TOP", "90"));
  EXPECT_EQ(ReadSetting(v, "FORM", "TOP", "0"), "90");
  EXPECT_TRUE(Get(path_) == bytes);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"VUZOVERI3.INI"});

  // A header plus a filler comment makes the file exactly kMaxSettingsFileBytes long, so it is
  // read normally with no held copy.
  std::string atLimit = "[Marume]\r\nCar=12\r\n;";
  atLimit += std::string(kMaxSettingsFileBytes - atLimit.size(), 'c');
  Put(path_, atLimit);
  SettingsValues read;
  EXPECT_TRUE(LoadStartupSettings(path_, read));
  EXPECT_FALSE(read.InMemory.has_value());
  EXPECT_EQ(read.RoundingCodes[1], 12);
}

// Start-up's reading on held bytes gives what it gives on the file, and the
// held bytes end as the file does after its write-backs, while the file
// itself, present or not, is never touched.
TEST_F(SettingsTest, HeldSettingsReadAsTheFileAndTouchNothing) {
  // The added sections repeat [Marume] with K_H=043, leave Print X empty and set COMPQ, so both
  // paths must handle repeats, empty values and normalisation alike.
  const std::string original =
      kSample + "\r\n[Marume]\r\nK_H=043\r\n[Hyojun]\r\nJK_T=6,10,\r\n[Print]\r\nX=\r\nY=7\r\n"
                "[Qarvel]\r\nMarue=1\r\n[ETC]\r\nCOMPQ=3\r\n";
  // The test runs once with the file present and once with no file, where the held bytes start
  // empty.
  for (const std::optional<std::string>& file : {std::optional<std::string>(original), std::optional<std::string>()}) {
    SCOPED_TRACE(file ? "a file" : "no file");
    const fs::path windowDir = dir_ / "window";
    const fs::path heldDir = dir_ / "held";
    fs::create_directories(windowDir);
    fs::create_directories(heldDir);
    const std::string windowFile = (windowDir / "VUZOVERI3.INI").string();
    const std::string heldFile = (heldDir / "VUZOVERI3.INI").string();
    if (file) {
      Put(windowFile, *file);
      Put(heldFile, *file);
    }
    SettingsValues window, held;
    // InMemory is set before loading, so the loader reads and writes the held bytes, not heldFile.
    held.InMemory = file.value_or("");
    ASSERT_TRUE(LoadStartupSettings(windowFile, window));
    ASSERT_TRUE(LoadStartupSettings(heldFile, held));
    EXPECT_EQ(held.RoundingCodes, window.RoundingCodes);
    EXPECT_EQ(held.VehicleClasses, window.VehicleClasses);
    EXPECT_EQ(held.VehicleLoads, window.VehicleLoads);
    EXPECT_EQ(held.HyojunKH, window.HyojunKH);
    EXPECT_EQ(held.PrintOffsetX, window.PrintOffsetX);
    EXPECT_EQ(held.PrintOffsetY, window.PrintOffsetY);
    EXPECT_EQ(held.RoundIntermediates, window.RoundIntermediates);
    // After loading, the held bytes equal the window file after its own write-backs.
    EXPECT_EQ(*held.InMemory, Get(windowFile));
    // COMPQ=3 comes from [ETC]; with no file the default is 1.
    EXPECT_EQ(LoadCalcSettings(held).Compq, file ? 3 : 1);
    EXPECT_EQ(ReadSetting(held, "NAMES", "SEKIS", ""), ReadSetting(windowFile, "NAMES", "SEKIS", ""));
    if (file)
      EXPECT_EQ(Get(heldFile), *file);
    else
      EXPECT_FALSE(fs::exists(heldFile));
    fs::remove_all(windowDir);
    fs::remove_all(heldDir);
  }
}

// Entries are rounded half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Only 20 are kept, so
// entry 21 stays 0.
TEST_F(SettingsTest, VehicleClassesRoundHalfToEvenAndStopAtTwenty) {
  std::string list = "2.5,3.5,-2.5,";
  for (int i = 4; i <= 25; ++i) list += std::to_string(i) + ",";
  Put(path_, "[Hyojun]\r\nJK_T=" + list + "\r\n");
  SettingsValues v;
  LoadStartupSettings(path_, v);
  EXPECT_EQ(v.VehicleClasses[1], 2);
  EXPECT_EQ(v.VehicleClasses[2], 4);
  EXPECT_EQ(v.VehicleClasses[3], -2);
  EXPECT_EQ(v.VehicleClasses[20], 20);
  EXPECT_EQ(v.VehicleClasses[21], 0);
}

// Only a value equal to 1 after trimming, including "1.0", turns the switch on (-1); anything
// else, even empty, gives 0.
TEST_F(SettingsTest, RoundingSwitchIsOnOnlyForOne) {
  const std::pair<const char*, int> cases[] = {{"1", -1}, {"1.0", -1}, {" 1 ", -1},
                                               {"2", 0},  {"-1", 0},   {"", 0}};
  for (const auto& [text, expected] : cases) {
    Put(path_, std::string("[Qarvel]\r\nMarue=") + text + "\r\n");
    SettingsValues v;
    LoadStartupSettings(path_, v);
    EXPECT_EQ(v.RoundIntermediates, expected) << text;
  }
}

// The old file is copied under the new name with the [FORM] placement reset to defaults, its other
// sections kept, and the old file left as it was. Once the new file exists, a second takeover
// returns false and overwrites nothing.
TEST_F(SettingsTest, OldSettingsAreTakenOverOnceWithDefaultPlacement) {
  const fs::path old = dir_ / "VUZOVERI.INI";
  const std::string oldBytes =
      "[FORM]\r\nWINDOWSTATE=2\r\nHEIGHT=999\r\nWIDTH=888\r\nTOP=7\r\nLEFT=6\r\n"
      "[Marume]\r\nCar=43\r\n";
  Put(old, oldBytes);
  EXPECT_TRUE(TakeOverOldSettings(dir_.string()));
  EXPECT_EQ(Get(path_),
            "[FORM]\r\nWINDOWSTATE=0\r\nHEIGHT=8115\r\nWIDTH=12345\r\nTOP=0\r\nLEFT=0\r\n"
            "[Marume]\r\nCar=43\r\n");
  EXPECT_EQ(Get(old), oldBytes);

  WriteSetting(path_, "FORM", "TOP", "55");
  EXPECT_FALSE(TakeOverOldSettings(dir_.string()));
  EXPECT_EQ(ReadSetting(path_, "FORM", "TOP", ""), "55");
}

// A read-only source still gives a copy that can be written, and its TOP is reset to 0.
TEST_F(SettingsTest, ReadOnlyOldSettingsGiveAWritableCopy) {
  const fs::path old = dir_ / "VUZOVERI.INI";
  Put(old, "[FORM]\r\nTOP=7\r\n");
  fs::permissions(old, fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_TRUE(TakeOverOldSettings(dir_.string()));
  EXPECT_EQ(ReadSetting(path_, "FORM", "TOP", ""), "0");
  EXPECT_TRUE(WriteSetting(path_, "Marume", "Car", "41"));
}

// Without an old file, takeover returns false and creates nothing, not even the new file.
TEST_F(SettingsTest, NothingToTakeOverCreatesNothing) {
  EXPECT_FALSE(TakeOverOldSettings(dir_.string()));
  EXPECT_TRUE(FilesInDir().empty());
}

// The folder comes from KELMU_CONFIG_DIR, then XDG_CONFIG_HOME plus "kelmu", then HOME plus
// ".config/kelmu", and is created if missing. The three variables are saved first so that later
// tests see the environment unchanged.
TEST_F(SettingsTest, DefaultFolderFollowsTheEnvironment) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"KELMU_CONFIG_DIR", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
  for (auto& s : saved) {
    if (const char* v = std::getenv(s.name)) s.value = v;
  }

  setenv("KELMU_CONFIG_DIR", (dir_ / "own" / "sub").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(DefaultSettingsFolder(), (dir_ / "own" / "sub").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "own" / "sub"));
  unsetenv("KELMU_CONFIG_DIR");
  EXPECT_EQ(DefaultSettingsFolder(), (dir_ / "xdg" / "kelmu").string());
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsFolder(), (dir_ / "home" / ".config" / "kelmu").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".config" / "kelmu"));
  EXPECT_EQ(SettingsFileIn("/a/b"), "/a/b/VUZOVERI3.INI");

  // Each variable is put back, or removed again if it was unset before the test.
  for (auto& s : saved) {
    if (s.value) setenv(s.name, s.value->c_str(), 1);
    else unsetenv(s.name);
  }
}

}  // namespace
}  // namespace kelmu
