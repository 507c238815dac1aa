// File commands and the save prompt, driven through a scripted fake window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "design/case.h"
#include "design/datafile.h"
#include "design/filecommands.h"

namespace kelmu {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary so CR LF line ends survive the byte comparison; a file that can't
// be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary and truncating, so the file holds exactly these bytes and no line-end translation.
void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Caption of the warnings and questions, and the first part of every window title checked here.
const std::string kT = "VQ-MRL ケルマ Ver.3";

// One recorded message-box call, so a test can check its text, caption, buttons and icon after the
// command has run.
struct Box {
  std::string text, caption;
  MessageButtons buttons;
  MessageIcon icon;
};

// Scripted window: the answers queue feeds message boxes, and the path queues feed the open and
// save dialogs in order. Counters and vectors record each call so tests can count them afterwards.
class FakeUi : public FileUi {
 public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons,
                            MessageIcon icon) override {
    // A box shown while the busy cursor is on fails the test, so commands must turn the hourglass
    // off before any message.
    EXPECT_EQ(busy, 0) << "message box under the hourglass: " << text;
    boxes.push_back({std::string(text), std::string(caption), buttons, icon});
    // Without a scripted answer only an Ok-only box is allowed; an unscripted question fails the
    // test and gets Ok back.
    if (answers.empty()) {
      EXPECT_EQ(buttons, MessageButtons::Ok) << "unexpected question: " << text;
      return MessageAnswer::Ok;
    }
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // Keeps the filter of the latest dialog and counts the dialogs, then hands out the next scripted
  // pick.
  std::optional<std::string> ChooseOpenPath(const std::vector<DialogFilter>& f) override {
    filter = f;
    ++openDialogs;
    return Next(openPaths);
  }
  std::optional<std::string> ChooseSavePath(const std::vector<DialogFilter>& f) override {
    filter = f;
    ++saveDialogs;
    return Next(savePaths);
  }
  void Beep() override { ++beeps; }
  // Counts ons minus offs, so nested pairs balance; TearDown checks it returns to zero.
  void SetBusyCursor(bool on) override { busy += on ? 1 : -1; }
  // Records the wait instead of sleeping, so tests run fast and can check the length asked for.
  void WaitSeconds(int seconds) override { waits.push_back(seconds); }
  void CollectDesignData(DesignCase& c) override {
    ++collects;
    // The window holds everything but the section table, the extra depth and
    // the comment, which live only in the data.
    DesignCase w = window;
    w.SectionTable = c.SectionTable;
    w.ArbitraryDepth = c.ArbitraryDepth;
    w.FileComment = c.FileComment;
    // The window's copy replaces every other field of the data, which is why a save writes the
    // window's inputs and not those set in data_.
    c = w;
  }
  void ShowDesignData(const DesignCase& c) override {
    ++shows;
    // A load shows its case here, so a later collect gives back what was loaded.
    window = c;
  }
  void SetWindowTitle(std::string_view t) override { title = std::string(t); }
  void ClearVerdictLines() override { ++verdictClears; }

  std::deque<MessageAnswer> answers;
  std::deque<std::optional<std::string>> openPaths, savePaths;
  std::vector<Box> boxes;
  std::vector<DialogFilter> filter;
  std::vector<int> waits;
  std::string title = "untouched";
  DesignCase window;
  int openDialogs = 0, saveDialogs = 0, beeps = 0, busy = 0, collects = 0, shows = 0, verdictClears = 0;

 private:
  // An unscripted dialog fails the test and then acts as a cancelled dialog.
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) {
      ADD_FAILURE() << "unexpected dialog";
      return std::nullopt;
    }
    auto p = q.front();
    q.pop_front();
    return p;
  }
};

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test name keeps parallel runs and separate tests apart; it is
    // removed first so nothing from a previous run remains.
    dir_ = fs::temp_directory_path() /
           ("kelmu_filecmd_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Keeps basic-file saves inside the test folder.
    session_.BasicPath = (dir_ / "Kihon.bs3").string();
    // The window's values differ from the data's, so a test can tell which of the two reached the
    // file, as in the DA1,2.5,1.2 check.
    ui_.window.DesignInputs[B] = "2.5";
    ui_.window.DesignInputs[HH] = "1.2";
    ui_.window.T4 = 0.15;
    ui_.window.Case3 = 0;
    data_.SectionTable[1] = {13, 250, 5};
    data_.ArbitraryDepth = 0.4;
    data_.FileComment = "コメント";
    // Modified -1 is the changed state, which the save prompt asks about; the current path points
    // nowhere real, so tests can check it survives failures.
    state_.Modified = -1;
    state_.CurrentFilePath = "/old/current.kl3";
  }
  void TearDown() override {
    // Every test must leave the cursor balanced and use up all of its scripted answers.
    EXPECT_EQ(ui_.busy, 0) << "hourglass left on";
    EXPECT_TRUE(ui_.answers.empty()) << "scripted answers left over";
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // What a save of the current window and data must put in the file.
  std::string ExpectedBytes() {
    // Works on copies so ui_'s collect counter and window stay as they are; nothing in the test
    // may change between this call and the save it is compared with.
    DesignCase c = data_;
    FakeUi copy = ui_;
    copy.CollectDesignData(c);
    return FormatDesignFile(c);
  }
  // Every warning shares the caption kT, a single Ok button and the exclamation icon.
  void ExpectWarning(const Box& box, const std::string& text) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, kT);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
  }

  fs::path dir_;
  DesignCase data_;
  WorkingState state_;
  FakeUi ui_;
  // Built from the three members above it; members initialize in declaration order, so moving it
  // higher would hand it objects not yet constructed. Tests change data_ after construction and
  // the session sees it.
  FileSession session_{data_, state_, ui_, ""};
};

// A small file of the revision: B = 9, the other inputs empty, every number
// 0 and Case3 1.
std::string Rev(int revision) {
  // Lines end in CR LF; DA1 carries B and then 28 empty fields, DA2 has 36 zero fields, and DA3
  // and DA4 have five fields each.
  std::string da2;
  for (int i = 0; i < 36; ++i) da2 += "0,";
  return "Z00,/VQ-MRL_KELMU/," + std::to_string(revision) + ",\r\nDA1,9," + std::string(28, ',') +
         "\r\nDA2," + da2 + "\r\nDA3,0,0,0,0,1,\r\nDA4,0,0,0,0,1,\r\n";
}

// --- SaveDesignFile / LoadDesignFile ---------------------------------------

TEST_F(FileCommandsTest, SaveWritesTheCollectedCaseAndMarksItSaved) {
  // Computed before the save, from the same window and data the save collects.
  const std::string expected = ExpectedBytes();
  ASSERT_TRUE(SaveDesignFile(session_, Path("a.kl3"), PathUse::BecomesCurrent));
  EXPECT_EQ(ReadBytes(Path("a.kl3")), expected);
  // The window's B and HH, 2.5 and 1.2, reach the file, not data_'s own inputs.
  EXPECT_NE(expected.find("DA1,2.5,1.2,"), std::string::npos);
  EXPECT_EQ(ui_.collects, 1);
  EXPECT_EQ(state_.CurrentFilePath, Path("a.kl3"));
  EXPECT_EQ(ui_.title, kT + " [ " + Path("a.kl3") + " ]");
  EXPECT_EQ(state_.Modified, 0);
  // A successful save waits once for 2 seconds and shows no box.
  EXPECT_EQ(ui_.waits, std::vector<int>{2});
  EXPECT_TRUE(ui_.boxes.empty());
}

// 82 characters of three bytes and ".kl3": a 250-byte name, saved as given.
TEST_F(FileCommandsTest, SaveUnderA250ByteName) {
  std::string name;
  for (int i = 0; i < 82; ++i) name += "水";
  name += ".kl3";
  ASSERT_EQ(name.size(), 250u);
  const std::string expected = ExpectedBytes();
  ASSERT_TRUE(SaveDesignFile(session_, Path(name.c_str()), PathUse::BecomesCurrent));
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(ReadBytes(Path(name.c_str())), expected);
  // Only the one file in the folder: the save leaves no other file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
  EXPECT_EQ(state_.CurrentFilePath, Path(name.c_str()));
}

TEST_F(FileCommandsTest, SaveFailureChangesNothingAndSaysSo) {
  // The parent folder does not exist, so nothing can be created there.
  const std::string target = Path("missing/a.kl3");
  EXPECT_FALSE(SaveDesignFile(session_, target, PathUse::BecomesCurrent));
  EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
  EXPECT_EQ(state_.Modified, -1);
  EXPECT_EQ(ui_.title, "untouched");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  ExpectWarning(ui_.boxes[0], "ﾌｧｲﾙ " + target +
                                  " に保存できませんでした。\r\r保存先のﾌｫﾙﾀﾞに書き込めません。\r"
                                  "データは保存されていません。");
}

TEST_F(FileCommandsTest, SaveOverAReadOnlyFileKeepsIt) {
  WriteBytes(Path("a.kl3"), Rev(7));
  // Mode 0444 makes the file read-only; the test then checks its old contents are still there.
  ASSERT_EQ(::chmod(Path("a.kl3").c_str(), 0444), 0);
  EXPECT_FALSE(SaveDesignFile(session_, Path("a.kl3"), PathUse::BecomesCurrent));
  EXPECT_EQ(ReadBytes(Path("a.kl3")), Rev(7));
  EXPECT_EQ(state_.Modified, -1);
  EXPECT_EQ(ui_.title, "untouched");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  ExpectWarning(ui_.boxes[0], "ﾌｧｲﾙ " + Path("a.kl3") +
                                  " に保存できませんでした。\r\rﾌｧｲﾙは読み取り専用です。\r"
                                  "データは保存されていません。");
}

// The basic file is written without the data-file check of Save As: a pipe
// in its place is refused by the writer, with a message, and stays a pipe.
TEST_F(FileCommandsTest, SaveOverAPipeIsRefused) {
  // A named pipe sits where the basic file would go; it is saved with LeavesCurrent, as a basic
  // file is.
  ASSERT_EQ(::mkfifo(session_.BasicPath.c_str(), 0600), 0);
  EXPECT_FALSE(SaveDesignFile(session_, session_.BasicPath, PathUse::LeavesCurrent));
  EXPECT_TRUE(fs::is_fifo(session_.BasicPath));
  EXPECT_EQ(state_.Modified, -1);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  ExpectWarning(ui_.boxes[0], "ﾌｧｲﾙ " + session_.BasicPath +
                                  " に保存できませんでした。\r\r保存先が通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。\r"
                                  "データは保存されていません。");
}

TEST_F(FileCommandsTest, SaveThatCannotBeEncodedKeepsTheOldFile) {
  WriteBytes(Path("a.kl3"), "old contents");
  // A comment the writer cannot encode; the old contents surviving shows the file is not touched
  // when encoding fails.
  data_.FileComment = "\xF0\x9F\x98\x80";
  EXPECT_FALSE(SaveDesignFile(session_, Path("a.kl3"), PathUse::BecomesCurrent));
  EXPECT_EQ(ReadBytes(Path("a.kl3")), "old contents");
  EXPECT_EQ(state_.Modified, -1);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].text.find("保存できない文字"), std::string::npos);
}

TEST_F(FileCommandsTest, LoadFillsCaseWindowAndTitle) {
  // The data folder is given at build time; this revision-7 file also carries the extra depth and
  // the comment.
  const std::string path = std::string(KELMU_TEST_DATA) + "/datafile_rev7.kl3";
  ASSERT_TRUE(LoadDesignFile(session_, path, PathUse::BecomesCurrent));
  EXPECT_EQ(data_.DesignInputs[B], "2");
  EXPECT_EQ(data_.ArbitraryDepth, 0.6);
  EXPECT_EQ(data_.FileComment, "第1工区 表ｹﾙﾏ水路");
  EXPECT_EQ(ui_.shows, 1);
  EXPECT_EQ(ui_.window.DesignInputs[B], "2");
  EXPECT_EQ(ui_.verdictClears, 1);
  EXPECT_EQ(state_.CurrentFilePath, path);
  EXPECT_EQ(state_.LoadedFilePath, path);
  // Only the name part of the path is kept.
  EXPECT_EQ(state_.LoadedFileName, "datafile_rev7.kl3");
  EXPECT_EQ(ui_.title, kT + " [ " + path + " ]");
  EXPECT_EQ(state_.Modified, 0);
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(FileCommandsTest, LoadLeavingTheCurrentPathKeepsItAndTheVerdicts) {
  WriteBytes(session_.BasicPath, Rev(8));
  // With LeavesCurrent the current path and the verdict lines stay, yet the title still names the
  // loaded file.
  ASSERT_TRUE(LoadDesignFile(session_, session_.BasicPath, PathUse::LeavesCurrent));
  EXPECT_EQ(data_.DesignInputs[B], "9");
  EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
  EXPECT_EQ(ui_.verdictClears, 0);
  EXPECT_EQ(state_.LoadedFileName, "Kihon.bs3");
  EXPECT_EQ(data_.ArbitraryDepth, 0);  // revision 8 gives no depth: the extra depth is dropped
  EXPECT_EQ(ui_.title, kT + " [ " + session_.BasicPath + " ]");
}

TEST_F(FileCommandsTest, LoadOfAnOldFileShowsTheConversionBox) {
  // Loading this older revision changes HH1 and tells the old value in an information box, not a
  // warning.
  ASSERT_TRUE(LoadDesignFile(session_, std::string(KELMU_TEST_DATA) + "/datafile_rev6.kl3", PathUse::BecomesCurrent));
  EXPECT_EQ(data_.DesignInputs[HH1], "0.8");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].caption, "データの読み込み");
  EXPECT_EQ(ui_.boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui_.boxes[0].icon, MessageIcon::Information);
  EXPECT_NE(ui_.boxes[0].text.find("\nこれまでの値(HH1 = 0.500)"), std::string::npos);
}

TEST_F(FileCommandsTest, FailedLoadsChangeNothingAtAll) {
  // A line ahead of the header gets the version refusal, not the not-a-data-file message.
  WriteBytes(Path("refused.kl3"), "MEM,from before the header,\r\n" + Rev(4));
  WriteBytes(Path("empty.kl3"), "");
  WriteBytes(Path("bad.kl3"), "Z00,/VQ-MRL_KELMU/,7,\r\nDA1,\x81\x20,\r\n");
  // One byte over the size limit.
  WriteBytes(Path("big.kl3"), std::string(kMaxDesignFileBytes + 1, ','));
  fs::create_directory(Path("dir.kl3"));
  // A whole header and a damaged DA1 line: nothing of it may mix into the case.
  WriteBytes(Path("damaged.kl3"), "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,x,\r\nDA1,abc,,,\r\n" +
                                      Rev(7).substr(Rev(7).find("DA2")));
  WriteBytes(Path("noda4.kl3"), Rev(7).substr(0, Rev(7).find("DA4")));
  // A bar size that is no number, and DA4 cut after qa: the open case's
  // values must not fill in for them.
  const auto rev7With = [](std::string_view from, std::string_view to) {
    std::string bytes = Rev(7);
    return bytes.replace(bytes.find(from), from.size(), to);
  };
  WriteBytes(Path("bar1e.kl3"), rev7With("DA2,0,0,", "DA2,0,1e,"));
  WriteBytes(Path("da4short.kl3"), rev7With("DA4,0,0,0,0,1,", "DA4,0,0,0,"));
  // A link that points at itself, so resolving it loops.
  fs::create_symlink(Path("loop.kl3"), Path("loop.kl3"));
  const std::string notData = " はVQ-MRLﾃﾞｰﾀﾌｧｲﾙとして読み込めません。\r\rﾌｧｲﾙが壊れているか、別の形式のﾌｧｲﾙです。";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Path("none.kl3"),
       "ﾌｧｲﾙ " + Path("none.kl3") + " が見つかりません。\r\rﾊﾟｽ および ﾌｧｲﾙ名を確認してください。"},
      {Path("refused.kl3"), "本システムはVer.3ファイルにのみ対応しております。"},
      {Path("empty.kl3"), "ﾌｧｲﾙ " + Path("empty.kl3") + notData},
      {Path("bad.kl3"), "ﾌｧｲﾙ " + Path("bad.kl3") + notData},
      {Path("damaged.kl3"), "ﾌｧｲﾙ " + Path("damaged.kl3") + notData},
      {Path("noda4.kl3"), "ﾌｧｲﾙ " + Path("noda4.kl3") + notData},
      {Path("bar1e.kl3"), "ﾌｧｲﾙ " + Path("bar1e.kl3") + notData},
      {Path("da4short.kl3"), "ﾌｧｲﾙ " + Path("da4short.kl3") + notData},
      {Path("big.kl3"), "ﾌｧｲﾙ " + Path("big.kl3") + notData},
      {Path("dir.kl3"), "ﾌｧｲﾙ " + Path("dir.kl3") +
                            " を読み込めません。\r\rﾌｧｲﾙの読み取りが許可されているか確認してください。"},
      // There, but it loops: neither "not found" nor a matter of permission.
      {Path("loop.kl3"), "ﾌｧｲﾙ " + Path("loop.kl3") + " を読み込めません。\r\rｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
  };
  // Snapshot before any load; every failing load must leave the data as SetUp made it.
  const DesignCase before = data_;
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    // Cleared each round, so each failure must show exactly one box of its own.
    ui_.boxes.clear();
    EXPECT_FALSE(LoadDesignFile(session_, path, PathUse::BecomesCurrent));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    ExpectWarning(ui_.boxes[0], message);
    EXPECT_EQ(data_.DesignInputs, before.DesignInputs);
    EXPECT_EQ(data_.SectionTable, before.SectionTable);
    EXPECT_EQ(data_.ArbitraryDepth, 0.4);
    EXPECT_EQ(data_.FileComment, "コメント");
    EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
    // A failed load never records a loaded path.
    EXPECT_EQ(state_.LoadedFilePath, "");
    EXPECT_EQ(state_.Modified, -1);
    EXPECT_EQ(ui_.title, "untouched");
    EXPECT_EQ(ui_.shows, 0);
    EXPECT_EQ(ui_.verdictClears, 0);
  }
}

// --- PromptSaveChanges ---------------------------------------------------------

TEST_F(FileCommandsTest, PromptOnlyWhenModified) {
  // An unmodified case goes on without a box, and SaveCancelled is reset to 0 from its scripted
  // -1.
  state_.Modified = 0;
  state_.SaveCancelled = -1;
  EXPECT_TRUE(PromptSaveChanges(session_));
  EXPECT_EQ(state_.SaveCancelled, 0);
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(FileCommandsTest, PromptCancelStopsNoGoesOn) {
  // Cancel stops the command and sets SaveCancelled; No goes on without a dialog and leaves the
  // case marked as changed.
  ui_.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(PromptSaveChanges(session_));
  EXPECT_EQ(state_.SaveCancelled, -1);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "このデータは変更されています。\r\r現在の変更内容を保存しますか？");
  EXPECT_EQ(ui_.boxes[0].caption, kT);
  EXPECT_EQ(ui_.boxes[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(ui_.boxes[0].icon, MessageIcon::Question);

  ui_.answers = {MessageAnswer::No};
  EXPECT_TRUE(PromptSaveChanges(session_));
  EXPECT_EQ(state_.SaveCancelled, 0);
  EXPECT_EQ(ui_.saveDialogs, 0);
  EXPECT_EQ(state_.Modified, -1);
}

TEST_F(FileCommandsTest, PromptYesAlwaysGoesThroughSaveAs) {
  // Yes opens the Save As dialog even though a current file is set, and the pick becomes the
  // current file.
  ui_.answers = {MessageAnswer::Yes};
  ui_.savePaths = {Path("b.kl3")};
  EXPECT_TRUE(PromptSaveChanges(session_));
  EXPECT_EQ(state_.SaveCancelled, 0);
  EXPECT_EQ(ui_.saveDialogs, 1);
  EXPECT_EQ(ReadBytes(Path("b.kl3")), ExpectedBytes());
  EXPECT_EQ(state_.CurrentFilePath, Path("b.kl3"));
  EXPECT_EQ(state_.Modified, 0);
}

// Yes and then no save must not let New/Open/Exit throw the changes away.
TEST_F(FileCommandsTest, PromptYesWithoutASaveStopsTheCommand) {
  WriteBytes(Path("newer.kl3"), Rev(8));
  // Each way Save As can end without writing: the scripted pick, plus answers needed after the
  // first Yes.
  struct Script {
    const char* what;
    std::optional<std::string> path;
    std::deque<MessageAnswer> more;
  };
  const std::vector<Script> scripts = {
      {"dialog cancelled", std::nullopt, {}},
      {"wrong extension", Path("b.txt"), {}},
      {"newer file declined", Path("newer.kl3"), {MessageAnswer::No}},
      {"folder missing", Path("missing/b.kl3"), {}},
  };
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.what);
    ui_.answers = {MessageAnswer::Yes};
    // The Yes comes first, then any answers the save itself asks for.
    ui_.answers.insert(ui_.answers.end(), s.more.begin(), s.more.end());
    ui_.savePaths = {s.path};
    EXPECT_FALSE(PromptSaveChanges(session_));
    EXPECT_EQ(state_.SaveCancelled, -1);
    EXPECT_EQ(state_.Modified, -1);
    EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
  }
  // Declining the question leaves the newer file as it was.
  EXPECT_EQ(ReadBytes(Path("newer.kl3")), Rev(8));
}

// --- Open / Save As / Save / basic file ---------------------------------------

TEST_F(FileCommandsTest, OpenUsesTheFilterAndChecksTheExtension) {
  WriteBytes(Path("UPPER.KL3"), Rev(7));
  // Four picks in turn: cancel with no box, a wrong extension, a name "kl3" without a dot, and an
  // upper-case extension that is accepted.
  ui_.openPaths = {std::nullopt, Path("a.txt"), Path("kl3"), Path("UPPER.KL3")};
  EXPECT_FALSE(OpenDesignFile(session_));
  EXPECT_TRUE(ui_.boxes.empty());
  // Both filters come from the first dialog, and later dialogs pass the same ones.
  ASSERT_EQ(ui_.filter.size(), 2u);
  EXPECT_EQ(ui_.filter[0].Description, "VQ-MRL ケルマ Ver.3Ver.3ﾃﾞｰﾀ(*.kl3)");
  EXPECT_EQ(ui_.filter[0].Pattern, "*.kl3");
  EXPECT_EQ(ui_.filter[1].Description, "すべてのﾌｧｲﾙ (*.*)");
  EXPECT_EQ(ui_.filter[1].Pattern, "*.*");

  // The second and third picks each give the extension warning.
  for (int i = 0; i < 2; ++i) {
    ui_.boxes.clear();
    EXPECT_FALSE(OpenDesignFile(session_));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    ExpectWarning(ui_.boxes[0], "ケルマVer.3のファイルではありません");
  }
  ui_.boxes.clear();
  EXPECT_TRUE(OpenDesignFile(session_));
  EXPECT_EQ(data_.DesignInputs[B], "9");
  EXPECT_EQ(state_.CurrentFilePath, Path("UPPER.KL3"));
}

TEST_F(FileCommandsTest, SaveAsChecksNameAndTarget) {
  WriteBytes(Path("empty.kl3"), "");
  WriteBytes(Path("text.kl3"), "hello\r\nZ00,/VQ-MRL_KELMU/,7,\r\n");
  WriteBytes(Path("old.kl3"), Rev(6));
  // Five picks used in order by the calls below: cancel, wrong extension, two files that aren't
  // data files, and an older data file.
  ui_.savePaths = {std::nullopt, Path("a.doc"), Path("empty.kl3"), Path("text.kl3"), Path("old.kl3")};
  EXPECT_FALSE(SaveDesignFileAs(session_));
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_FALSE(SaveDesignFileAs(session_));
  ExpectWarning(ui_.boxes.back(), "ケルマVer.3のファイルではありません");
  EXPECT_FALSE(fs::exists(Path("a.doc")));
  // An empty file and one whose first line is not the header are both refused and kept unchanged.
  for (const char* name : {"empty.kl3", "text.kl3"}) {
    const std::string before = ReadBytes(Path(name));
    EXPECT_FALSE(SaveDesignFileAs(session_));
    ExpectWarning(ui_.boxes.back(), "VQ-MRLﾃﾞｰﾀﾌｧｲﾙ ではありません。");
    EXPECT_EQ(ReadBytes(Path(name)), before);
  }
  // Three warnings: one for the extension and one for each refused target.
  EXPECT_EQ(ui_.boxes.size(), 3u);
  EXPECT_TRUE(SaveDesignFileAs(session_));  // an older data file: no question
  EXPECT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(ReadBytes(Path("old.kl3")), ExpectedBytes());
  EXPECT_EQ(state_.CurrentFilePath, Path("old.kl3"));
}

// Where no file can be, Save As tells the cause and writes nothing: the
// name, or a folder's name on the way, too long (300 bytes), a link that
// loops, a plain file on the way. None of them is "not a data file".
TEST_F(FileCommandsTest, SaveAsWhereNoFileCanBeTellsWhy) {
  // The data file serves as a folder on the way for the last row; 98 three-byte characters and
  // "ab.kl3" make the 300-byte name.
  WriteBytes(Path("plain.kl3"), Rev(7));
  fs::create_symlink(Path("loop.kl3"), Path("loop.kl3"));
  std::string longName;
  for (int i = 0; i < 98; ++i) longName += "水";
  longName += "ab.kl3";
  ASSERT_EQ(longName.size(), 300u);
  const std::pair<std::string, std::string> rows[] = {
      {Path(longName.c_str()), "ファイル名が長すぎます。"},
      {Path((std::string(300, 'b') + "/a.kl3").c_str()), "保存先のﾊﾟｽが長すぎます。"},
      {Path("loop.kl3"), "保存先のｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。"},
      {Path("plain.kl3/a.kl3"), "保存先のﾊﾟｽにﾌｫﾙﾀﾞではなくﾌｧｲﾙがあります。"},
  };
  for (const auto& [path, why] : rows) {
    SCOPED_TRACE(why);
    ui_.boxes.clear();
    ui_.savePaths = {path};
    EXPECT_FALSE(SaveDesignFileAs(session_));
    ASSERT_EQ(ui_.boxes.size(), 1u);
    ExpectWarning(ui_.boxes[0], "ﾌｧｲﾙ " + path + " に保存できませんでした。\r\r" + why + "\rデータは保存されていません。");
    EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
    EXPECT_EQ(state_.Modified, -1);
  }
  // Only the data file and the looping link remain: none of the four saves created anything.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
  EXPECT_EQ(ReadBytes(Path("plain.kl3")), Rev(7));
}

TEST_F(FileCommandsTest, NewerTargetAsksFirst) {
  // A revision-8 file counts as newer: the first pick is answered No, with a beep and the
  // question, and the second pick is answered Yes and overwrites it.
  WriteBytes(Path("new.kl3"), Rev(8));
  ui_.savePaths = {Path("new.kl3"), Path("new.kl3")};
  ui_.answers = {MessageAnswer::No, MessageAnswer::Yes};
  EXPECT_FALSE(SaveDesignFileAs(session_));
  EXPECT_EQ(ReadBytes(Path("new.kl3")), Rev(8));
  EXPECT_EQ(ui_.beeps, 1);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text,
            "このファイルは本プログラムより新しいバージョンで作成されています\r\r"
            "データを保存すると新バージョンで追加された内容は失われます\r\r続行しますか\r");
  EXPECT_EQ(ui_.boxes[0].caption, "VQ-MRL");
  EXPECT_EQ(ui_.boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(ui_.boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(SaveDesignFileAs(session_));
  EXPECT_EQ(ReadBytes(Path("new.kl3")), ExpectedBytes());
}

TEST_F(FileCommandsTest, CheckTargetFileReadsTheRevisionByTheLeadingNumberRule) {
  // "Z00" alone is accepted with no revision, "6abc" reads as revision 6, and a lower-case header
  // is not a header, so the target is refused.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Z00,/VQ-MRL_KELMU/,7,", true},      {"Z00,/VQ-MRL_KELMU/,6abc,", true},
      {"Z00,x,", true},                      {"Z00", true},
      {"Z00,/VQ-MRL_KELMU/, 1 0,", false},  // blanks ignored: 10, then No
      {"z00,/VQ-MRL_KELMU/,7,", false},
  };
  for (const auto& [line, ok] : cases) {
    SCOPED_TRACE(line);
    WriteBytes(Path("t.kl3"), line + "\r\n");
    // Only the revision-10 case asks, since it is newer than 7.
    if (line.find("1 0") != std::string::npos) ui_.answers = {MessageAnswer::No};
    EXPECT_EQ(CheckTargetFile(ui_, Path("t.kl3"), 7), ok);
  }
  // A target that does not exist is always fine to write.
  EXPECT_TRUE(CheckTargetFile(ui_, Path("none.kl3"), 7));
}

TEST_F(FileCommandsTest, SaveInPlace) {
  // No current file: Save As.
  state_.CurrentFilePath = "";
  // With no current file Save runs Save As; cancelling its dialog gives false.
  ui_.savePaths = {std::nullopt};
  EXPECT_FALSE(SaveDesignFileInPlace(session_));
  EXPECT_EQ(ui_.saveDialogs, 1);

  state_.CurrentFilePath = Path("cur.kl3");
  WriteBytes(Path("cur.kl3"), Rev(7));
  // An existing current file is overwritten with no dialog and no box.
  EXPECT_TRUE(SaveDesignFileInPlace(session_));
  EXPECT_EQ(ReadBytes(Path("cur.kl3")), ExpectedBytes());
  EXPECT_EQ(state_.Modified, 0);
  EXPECT_TRUE(ui_.boxes.empty());

  // The current file has gone.
  state_.Modified = -1;
  fs::remove(Path("cur.kl3"));
  // A current file that has gone gives a warning instead of being made again, and no Save As
  // dialog opens.
  EXPECT_FALSE(SaveDesignFileInPlace(session_));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  ExpectWarning(ui_.boxes[0], "ﾌｧｲﾙ " + Path("cur.kl3") + " が見つかりません");
  EXPECT_FALSE(fs::exists(Path("cur.kl3")));
  EXPECT_EQ(state_.Modified, -1);
  EXPECT_EQ(ui_.saveDialogs, 1);
}

TEST_F(FileCommandsTest, BasicFileAsksAndKeepsTheCurrentPath) {
  // The first call uses the Cancel and writes nothing; the Ok is left for the second call.
  ui_.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
  EXPECT_FALSE(SaveBasicFile(session_));
  EXPECT_FALSE(fs::exists(session_.BasicPath));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "データを基本ファイルに保存しますか？");
  EXPECT_EQ(ui_.boxes[0].caption, kT);
  EXPECT_EQ(ui_.boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(ui_.boxes[0].icon, MessageIcon::Question);

  EXPECT_TRUE(SaveBasicFile(session_));
  EXPECT_EQ(ReadBytes(session_.BasicPath), ExpectedBytes());
  EXPECT_EQ(state_.CurrentFilePath, "/old/current.kl3");
  // Save goes on writing the current file, and the title says so.
  EXPECT_EQ(ui_.title, kT + " [ /old/current.kl3 ]");
  // The basic save clears Modified although the current path stays elsewhere.
  EXPECT_EQ(state_.Modified, 0);

  // A new case has no current file: the title says new.
  state_.CurrentFilePath.clear();
  ui_.answers = {MessageAnswer::Ok};
  EXPECT_TRUE(SaveBasicFile(session_));
  EXPECT_EQ(state_.CurrentFilePath, "");
  EXPECT_EQ(ui_.title, kT + " [ 新規 ]");
}

// Saved under its name, the basic file is the current file like any other:
// Save would overwrite it, so the title names it.
TEST_F(FileCommandsTest, SaveAsTheBasicFileNamesItInTheTitle) {
  // Saved with BecomesCurrent, the basic path becomes the current path like any other file.
  ASSERT_TRUE(SaveDesignFile(session_, session_.BasicPath, PathUse::BecomesCurrent));
  EXPECT_EQ(state_.CurrentFilePath, session_.BasicPath);
  EXPECT_EQ(ui_.title, kT + " [ " + session_.BasicPath + " ]");
}

}  // namespace
}  // namespace kelmu
