/*
 * Tests for the program's dialogs and the helpers behind them: the comment-cleaning rule and the
 * file-info dialog, the options dialog and the settings key it reads and writes, the version
 * dialog, the desktop openers for the home page, help and settings file, and the message boxes and
 * file dialogs of QtFileUi. Tests that open a modal window hand WhenModal a callback before making
 * the blocking call, and that callback answers the window by clicking, accepting or rejecting.
 * FakeDesktop collects every URL that would be opened, so the openers are checked without starting
 * anything. Nested callbacks handle a question that appears over a file dialog, and a dialog that
 * appears again after that question.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "design/settings_file.h"
#include "report/page_document.h"
#include "tests/ui/when_modal.h"
#include "ui/desktop.h"
#include "ui/file_info_dialog.h"
#include "ui/options_dialog.h"
#include "ui/qtfileui.h"
#include "ui/version_dialog.h"

using namespace kelmu;

namespace {

// Stands in for the desktop. It records each URL in order and always reports success, so a test
// checks only what would have been opened.
class FakeDesktop : public DesktopOpener {
 public:
  std::vector<QUrl> opened;
  bool OpenUrl(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
};

// Searches every descendant button and returns the first whose text matches exactly, mnemonic
// ampersand included, or nullptr if none does. Callers click the result straight away.
QAbstractButton* ButtonWithText(QWidget* w, const QString& text) {
  for (auto* b : w->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Creates or truncates the file. The QFile closes when it goes out of scope, so the bytes are on
// disk before the caller opens the path again.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Settings kept in the file at `path`.
SettingsValues SettingsAt(const std::string& path) {
  // Only the path is set, and every other field keeps its default.
  SettingsValues settings;
  settings.SettingsPath = path;
  return settings;
}

}  // namespace

// ---- comment rules ----

TEST(Comment, CleanRefusesCommasLineBreaksAndOverflow) {
  struct Row {
    QString in, out;
  };
  // The cleaner drops commas, CR and LF in any mix, the Unicode line and paragraph separators,
  // tabs, and characters outside Shift_JIS. It keeps the full-width comma. It cuts the result to
  // 25 characters, not bytes: 30 'x' and 30 CJK characters both leave 25.
  const std::vector<Row> rows = {
      {"abc", "abc"},
      {"a,b,c", "abc"},
      {"a\r\nb\nc\rd", "abcd"},
      {QString("a") + QChar(0x2028) + "b" + QChar(0x2029), "ab"},
      {"a\tb", "ab"},
      {QString::fromUtf8("水路，幅"), QString::fromUtf8("水路，幅")},  // full-width comma is safe
      {QString::fromUtf8("ｱｲｳ漢字"), QString::fromUtf8("ｱｲｳ漢字")},
      {QString::fromUtf8("a😀b"), "ab"},  // Shift_JIS cannot hold it
      {QString(30, QChar('x')), QString(25, QChar('x'))},
      {QString(30, QChar(0x6C34)), QString(25, QChar(0x6C34))},
  };
  for (const auto& r : rows) EXPECT_EQ(CleanComment(r.in), r.out) << r.in.toStdString();
}

class FileInfoDialogTest : public ::testing::Test {
 protected:
  DesignCase c;
  WorkingState s;
};

// The comma key is swallowed, Shift+Return adds nothing, and typed text stops at
// kCommentMaxLength.
TEST_F(FileInfoDialogTest, TypingRefusesCommaLineBreakAndOverflow) {
  c.FileComment = "";
  FileInfoDialog dlg(c, s);
  dlg.show();
  CommentEdit* box = dlg.CommentBox();
  box->setFocus();
  QTest::keyClicks(box, "ab,c");
  EXPECT_EQ(box->toPlainText(), "abc");
  QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);  // would be a line separator
  EXPECT_EQ(box->toPlainText(), "abc");
  // After "abc", only kCommentMaxLength − 3 of the 30 x's get in.
  QTest::keyClicks(box, QString(30, QChar('x')));
  EXPECT_EQ(box->toPlainText().size(), kCommentMaxLength);
  // A full box still takes a character in place of a selected one.
  box->selectAll();
  QTest::keyClicks(box, "z");
  EXPECT_EQ(box->toPlainText(), "z");
}

// Twenty a's leave room for 5 more characters. The clipboard text is cleaned to "123456789" and
// then cut to "12345".
TEST_F(FileInfoDialogTest, PasteIsCleanedAndCutToTheRoom) {
  FileInfoDialog dlg(c, s);
  dlg.show();
  CommentEdit* box = dlg.CommentBox();
  box->setPlainText(QString(20, QChar('a')));
  box->moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText("1,2\r\n3456789");
  box->paste();
  EXPECT_EQ(box->toPlainText(), QString(20, QChar('a')) + "12345");
  // Text set behind the box's back is cleaned as well.
  box->setPlainText("x,y\nz");
  EXPECT_EQ(box->toPlainText(), "xyz");
}

// Return accepts the dialog. Appending "er" changes the comment, and Modified is set to −1.
TEST_F(FileInfoDialogTest, EnterPressesOkAndAChangeMarksModified) {
  c.FileComment = "old";
  s.Modified = 0;
  FileInfoDialog dlg(c, s);
  dlg.show();
  CommentEdit* box = dlg.CommentBox();
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "er");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(c.FileComment, "older");
  EXPECT_EQ(s.Modified, -1);
}

// Cancel keeps the old comment even after an edit. OK with no edit leaves Modified at 0.
TEST_F(FileInfoDialogTest, CancelKeepsTheOldCommentAndUnchangedOkChangesNothing) {
  c.FileComment = "old";
  s.Modified = 0;
  {
    FileInfoDialog dlg(c, s);
    dlg.show();
    dlg.CommentBox()->setPlainText("new");
    dlg.CancelButton()->click();
    EXPECT_EQ(c.FileComment, "old");
    EXPECT_EQ(s.Modified, 0);
  }
  {
    FileInfoDialog dlg(c, s);
    dlg.show();
    dlg.OkButton()->click();
    EXPECT_EQ(c.FileComment, "old");
    EXPECT_EQ(s.Modified, 0);
  }
  // A comment from a file longer than the box allows survives an OK unedited.
  c.FileComment = std::string(30, 'q');
  FileInfoDialog dlg(c, s);
  dlg.show();
  EXPECT_EQ(dlg.CommentBox()->toPlainText().size(), kCommentMaxLength);
  dlg.OkButton()->click();
  EXPECT_EQ(c.FileComment, std::string(30, 'q'));
  EXPECT_EQ(s.Modified, 0);
}

// A fixed modification time is shown as year/month/day with an unpadded hour. Once the file is
// removed, Fill() empties the time box, and an empty path gives empty text.
TEST_F(FileInfoDialogTest, ShowsNameAndTimeAndEmptyTimeForAMissingFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sample.kl3");
  WriteFile(path, "Z00,x,7\r\n");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  f.close();

  s.LoadedFileName = "sample.kl3";
  s.LoadedFilePath = path.toStdString();
  FileInfoDialog dlg(c, s);
  dlg.show();
  EXPECT_EQ(dlg.FileNameBox()->text(), "sample.kl3");
  EXPECT_EQ(dlg.TimeBox()->text(), "2024/03/05 7:08:09");
  EXPECT_TRUE(dlg.FileNameBox()->isReadOnly());

  QFile::remove(path);
  dlg.Fill();
  EXPECT_EQ(dlg.TimeBox()->text(), "");
  EXPECT_EQ(ModificationTimeText(""), "");
}

// ---- options dialog ----

TEST(OptionsDialog, ReadsToTickedForAnyValueButZero) {
  struct Row {
    const char* to;  // nullptr: key missing
    bool ticked;
  };
  // Any value other than a zero ticks the box, including −1, 0.5 and non-numeric text. "0", "0.0",
  // "-0" and a missing key leave it unticked.
  const std::vector<Row> rows = {{"1", true},    {"-1", true},  {"2", true},  {"0.5", true},
                                 {"abc", true},  {"0", false},  {"0.0", false}, {"-0", false},
                                 {nullptr, false}};
  QTemporaryDir dir;
  const std::string ini = dir.filePath("VUZOVERI3.INI").toStdString();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.to ? r.to : "missing");
    // Each row starts again from a file with only TEKKIN, so no To key carries over from the row
    // before.
    QFile::remove(QString::fromStdString(ini));
    WriteFile(QString::fromStdString(ini), "[DANMEN]\r\nTEKKIN=13\r\n");
    if (r.to) {
      ASSERT_TRUE(WriteSetting(ini, "DANMEN", "To", r.to));
    }
    SettingsValues settings = SettingsAt(ini);
    OptionsDialog dlg(settings);
    EXPECT_EQ(dlg.BondStressBox()->isChecked(), r.ticked);
  }
}

// OK writes "0" or "1" and creates the key if it is absent. A stored −1 is read as ticked and
// written back as "1". Unrelated keys in the section are left alone.
TEST(OptionsDialog, OkWritesOneOrZeroAndCreatesTheKey) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("VUZOVERI3.INI").toStdString();
  WriteFile(QString::fromStdString(ini), "[DANMEN]\r\nTEKKIN=13\r\n");
  SettingsValues settings = SettingsAt(ini);
  {
    OptionsDialog dlg(settings);
    EXPECT_FALSE(dlg.BondStressBox()->isChecked());
    dlg.show();
    dlg.OkButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ReadSetting(ini, "DANMEN", "To", "missing"), "0");
  }
  ASSERT_TRUE(WriteSetting(ini, "DANMEN", "To", "-1"));
  {
    OptionsDialog dlg(settings);
    dlg.show();
    dlg.OkButton()->click();
    EXPECT_EQ(ReadSetting(ini, "DANMEN", "To", "missing"), "1");
  }
  {
    OptionsDialog dlg(settings);
    dlg.show();
    // Clicking the caption label toggles the box: the key was −1 (ticked), so after the click it
    // is unticked.
    QTest::mouseClick(dlg.findChild<QWidget*>("bondStressCaption"), Qt::LeftButton);
    EXPECT_FALSE(dlg.BondStressBox()->isChecked());
    dlg.OkButton()->click();
    EXPECT_EQ(ReadSetting(ini, "DANMEN", "To", "missing"), "0");
  }
  EXPECT_EQ(ReadSetting(ini, "DANMEN", "TEKKIN", ""), "13");
}

TEST(OptionsDialog, EscapeDoesNotCloseIt) {
  QTemporaryDir dir;
  SettingsValues settings = SettingsAt(dir.filePath("VUZOVERI3.INI").toStdString());
  OptionsDialog dlg(settings);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
}

// The file sits in folders that do not exist. Close() reports failure and shows a message box, yet
// the dialog still closes.
TEST(OptionsDialog, UnwritableSettingsFileIsReported) {
  QTemporaryDir dir;
  SettingsValues settings = SettingsAt(dir.filePath("no/such/folder/VUZOVERI3.INI").toStdString());
  OptionsDialog dlg(settings);
  dlg.show();
  QString shown;
  // The callback is registered before Close(), so it answers the box that Close() opens.
  WhenModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      shown = box->text();
      box->accept();
    }
  });
  EXPECT_FALSE(dlg.Close());
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("設定ファイルに書き込めませんでした。")));
  EXPECT_FALSE(dlg.isVisible());
}

// ---- version dialog ----

TEST(VersionDialog, TextsAndTheSettingsGesture) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("VUZOVERI3.INI");
  WriteFile(ini, "[FORM]\r\n");
  FakeDesktop desktop;
  const SettingsValues settings = SettingsAt(ini.toStdString());
  // The platform label follows the pointer size of this build. Only a right click with exactly
  // Ctrl+Alt opens the settings file: Ctrl alone, the left button and an added Shift open nothing.
  VersionDialog dlg(settings, desktop);
  dlg.show();
  EXPECT_EQ(dlg.VersionLabel()->text(), "Version 3.11");
  // The platform this program is built for, not the one of old.
  EXPECT_EQ(dlg.PlatformLabel()->text().toStdString(),
            sizeof(void*) == 8 ? "for 64bit Linux" : "for 32bit Linux");
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));

  QWidget* icon = dlg.Icon();
  QTest::mouseClick(icon, Qt::RightButton, Qt::ControlModifier);
  QTest::mouseClick(icon, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
  QTest::mouseClick(icon, Qt::RightButton,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(desktop.opened.empty());
  QTest::mouseClick(icon, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(ini));
}

// The program name is in the Mincho face "ＭＳ 明朝" stands for, as in the
// report.
TEST(VersionDialog, ProgramNameInMincho) {
  FakeDesktop desktop;
  // Default settings are enough, because only the name label is examined.
  const SettingsValues settings;
  VersionDialog dlg(settings, desktop);
  auto* name = dlg.findChild<QLabel*>(QStringLiteral("nameLabel"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QString::fromUtf8("ケルマ"));
  // The requested family comes from ResolveFontFamily, and the family actually used must be the
  // installed one; the size is 11.25 pt.
  EXPECT_EQ(name->font().family(), QString::fromStdString(ResolveFontFamily("ＭＳ 明朝")));
  EXPECT_EQ(QFontInfo(name->font()).family(), QString::fromStdString(InstalledFamily("IPAMincho")));
  EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 11.25);
}

// ---- help and home page ----

TEST(Desktop, HomePageOpensOnlyWebAddresses) {
  // The shortcut lies beside the program folder, in the folder that ParentFolder returns, as the
  // check just below shows.
  QTemporaryDir root;
  const QString program = root.filePath("Channel");
  ASSERT_TRUE(QDir().mkpath(program));
  const QString shortcut = root.filePath("marbex_s.url");
  EXPECT_EQ(QDir(ParentFolder(program)).canonicalPath(), QDir(root.path()).canonicalPath());

  struct Row {
    QByteArray content;  // empty: no file
    QString url;         // empty: nothing opened
  };
  // Only http and https URLs are opened. The key matches in either case, and LF-only lines are
  // read. file:, javascript:, a drive path, a missing URL key and a missing file open nothing and
  // return false.
  const std::vector<Row> rows = {
      {"", ""},
      {"[InternetShortcut]\r\nURL=https://www.example.co.jp/\r\n", "https://www.example.co.jp/"},
      {"[InternetShortcut]\nurl=http://example.com/a?b=c\n", "http://example.com/a?b=c"},
      {"[InternetShortcut]\r\nURL=file:///etc/passwd\r\n", ""},
      {"[InternetShortcut]\r\nURL=javascript:alert(1)\r\n", ""},
      {"[InternetShortcut]\r\nURL=C:\\Windows\\calc.exe\r\n", ""},
      {"[InternetShortcut]\r\nIconFile=x\r\n", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.content.toStdString());
    // Removed for every row, so a row with empty content really has no file.
    QFile::remove(shortcut);
    if (!r.content.isEmpty()) WriteFile(shortcut, r.content);
    FakeDesktop desktop;
    EXPECT_EQ(OpenHomePage(desktop, program), !r.url.isEmpty());
    if (r.url.isEmpty()) {
      EXPECT_TRUE(desktop.opened.empty());
    } else {
      ASSERT_EQ(desktop.opened.size(), 1u);
      EXPECT_EQ(desktop.opened[0], QUrl(r.url));
    }
  }
}

// The help file is looked for in the program folder. When it is missing, nothing is opened. When
// present, it is opened as a local-file URL of its absolute path.
TEST(Desktop, HelpOpensOnlyAnExistingFile) {
  QTemporaryDir program;
  FakeDesktop desktop;
  EXPECT_FALSE(OpenHelpFile(desktop, program.path()));
  EXPECT_TRUE(desktop.opened.empty());
  WriteFile(program.filePath("kelmu3.html"), "<html></html>");
  EXPECT_TRUE(OpenHelpFile(desktop, program.path()));
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QFileInfo(program.filePath("kelmu3.html")).absoluteFilePath()));
}

TEST(Desktop, SettingsFileOpenedOnlyWhenItExists) {
  QTemporaryDir dir;
  FakeDesktop desktop;
  EXPECT_FALSE(OpenSettingsFile(desktop, dir.filePath("VUZOVERI3.INI").toStdString()));
  EXPECT_TRUE(desktop.opened.empty());
}

// ---- Qt file interface ----

namespace {

// Messages go through the real ExecMessageBox with no parent, so WhenModal callbacks can answer
// them. Beeping, waiting, the title and the data hooks do nothing, so no test pauses or touches a
// window.
class TestFileUi : public QtFileUi {
 public:
  using QtFileUi::QtFileUi;
  // The window's own boxes, as its message hook shows them.
  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageButtons buttons,
                            MessageIcon icon) override {
    return ExecMessageBox(nullptr, icon, QString::fromUtf8(caption), QString::fromUtf8(text), buttons);
  }
  void Beep() override {}
  void WaitSeconds(int) override {}
  void CollectDesignData(DesignCase&) override {}
  void ShowDesignData(const DesignCase&) override {}
  void SetWindowTitle(std::string_view) override {}
  void ClearVerdictLines() override {}
};

}  // namespace

// Each CR in the text becomes LF, so "\r\r" becomes "\n\n". Both button lists are sorted so that
// only the set of labels is compared, not their order.
TEST(MessageBoxTest, JapaneseButtonsCaptionAndLineBreaks) {
  QWidget parent;
  QStringList buttons;
  QString caption, text;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    for (auto* b : box->buttons()) buttons << b->text();
    caption = box->windowTitle();
    text = box->text();
    ButtonWithText(box, QString::fromUtf8("いいえ(&N)"))->click();
  });
  const auto answer = ExecMessageBox(&parent, MessageIcon::Question, QStringLiteral("VQ-MRL ケルマ Ver.3"),
                                     QStringLiteral("このデータは変更されています。\r\r現在の変更内容を保存しますか？"),
                                     MessageButtons::YesNoCancel);
  EXPECT_EQ(answer, MessageAnswer::No);
  EXPECT_EQ(caption, QString::fromUtf8("VQ-MRL ケルマ Ver.3"));
  EXPECT_EQ(text, QString::fromUtf8("このデータは変更されています。\n\n現在の変更内容を保存しますか？"));
  buttons.sort();
  QStringList expected = {QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)"),
                          QString::fromUtf8("キャンセル")};
  expected.sort();
  EXPECT_EQ(buttons, expected);
}

// Escape gives Cancel where the box has that button, otherwise No, otherwise Ok.
TEST(MessageBoxTest, ClosingABoxWithoutAButton) {
  struct Row {
    MessageButtons buttons;
    MessageAnswer answer;
  };
  for (const Row& r : {Row{MessageButtons::YesNoCancel, MessageAnswer::Cancel},
                       Row{MessageButtons::YesNo, MessageAnswer::No},
                       Row{MessageButtons::OkCancel, MessageAnswer::Cancel},
                       Row{MessageButtons::Ok, MessageAnswer::Ok}}) {
    // A fresh callback is needed before each call, since each box is a new modal window.
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(ExecMessageBox(nullptr, MessageIcon::Exclamation, QStringLiteral("t"), QStringLiteral("x"), r.buttons),
              r.answer);
  }
}

namespace {

// Pairs of caption and pattern; the dialog shows only the captions as its name filters, in this
// order.
const std::vector<DialogFilter> kFilter = {
    {"VQ-MRL ケルマ Ver.3Ver.3ﾃﾞｰﾀ(*.kl3)", "*.kl3"},
    {"すべてのﾌｧｲﾙ (*.*)", "*.*"},
};

}  // namespace

// Cancelling gives nullopt. An accepted choice is compared through canonical paths, so different
// spellings of the same folder still match.
TEST(QtFileUiTest, OpenDialogFilterCancelAndChoice) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.kl3");
  WriteFile(file, "Z00\r\n");
  TestFileUi ui(nullptr);

  QStringList filters;
  WhenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(dlg);
    filters = dlg->nameFilters();
    dlg->reject();
  });
  EXPECT_EQ(ui.ChooseOpenPath(kFilter), std::nullopt);
  EXPECT_EQ(filters, (QStringList{QString::fromUtf8("VQ-MRL ケルマ Ver.3Ver.3ﾃﾞｰﾀ(*.kl3)"),
                                  QString::fromUtf8("すべてのﾌｧｲﾙ (*.*)")}));

  WhenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(dlg);
    dlg->selectFile(file);
    static_cast<QDialog*>(dlg)->accept();
  });
  const auto chosen = ui.ChooseOpenPath(kFilter);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).canonicalFilePath(),
            QFileInfo(file).canonicalFilePath());
}

// The PDF file of a print without a printer: a save dialog for "*.pdf" in
// the design file's folder, proposing its name.
TEST(QtFileUiTest, PdfDialogStartsBesideTheDesignFile) {
  // The overridden DesignFilePath supplies the design file. The dialog opens in its folder with a
  // single PDF filter and default suffix "pdf", and proposes the stem with ".pdf".
  QTemporaryDir dir;
  class DesignUi : public TestFileUi {
   public:
    using TestFileUi::TestFileUi;
    std::string design;

   protected:
    std::string DesignFilePath() const override { return design; }
  } ui(nullptr);
  ui.design = dir.filePath("水路A.kl3").toStdString();
  QStringList filters;
  QString folder, suffix;
  WhenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(dlg);
    filters = dlg->nameFilters();
    folder = dlg->directory().absolutePath();
    suffix = dlg->defaultSuffix();
    static_cast<QDialog*>(dlg)->accept();
  });
  const auto chosen = ui.ChoosePdfPath();
  EXPECT_EQ(filters, QStringList{QString::fromUtf8("PDF ﾌｧｲﾙ (*.pdf)")});
  EXPECT_EQ(folder, QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_EQ(suffix, QStringLiteral("pdf"));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).fileName(), QString::fromUtf8("水路A.pdf"));
}

// The PDF file's question after an output file was named in the printer
// setup: that file's folder and name; the later jobs of a request its stem
// with "_2", "_3", ...; a folder since removed gives way to the design
// file's.
TEST(QtFileUiTest, PdfDialogProposesTheFileNamedInTheSetup) {
  QTemporaryDir dir, namedDir;
  // AnswerFileDialog records the request and answers it with no path, so no dialog is shown and
  // ChoosePdfPath returns empty.
  class RecordingUi : public TestFileUi {
   public:
    using TestFileUi::TestFileUi;
    std::string design;
    FileDialogRequest asked;

   protected:
    std::string DesignFilePath() const override { return design; }
    bool AnswerFileDialog(const FileDialogRequest& request, std::optional<std::string>& out) override {
      asked = request;
      out.reset();
      return true;
    }
  } ui(nullptr);
  ui.design = dir.filePath("水路A.kl3").toStdString();
  struct Row {
    QString named;
    int job;
    QString folder;
    QString fileName;
  };
  const QString n = namedDir.path();
  // Later jobs put _N before ".pdf". An upper-case ".PDF" comes back lower-case. A name without a
  // suffix is kept as it is for job 1 but becomes "out_2.pdf" for job 2. A missing folder falls
  // back to the design folder while keeping the named file's name.
  const Row rows[] = {
      {"", 1, dir.path(), "水路A.pdf"},
      {"", 2, dir.path(), "水路A_2.pdf"},
      {n + "/報告.pdf", 1, n, "報告.pdf"},
      {n + "/報告.pdf", 3, n, "報告_3.pdf"},
      {n + "/報告.PDF", 2, n, "報告_2.pdf"},
      {n + "/out", 1, n, "out"},
      {n + "/out", 2, n, "out_2.pdf"},
      {n + "/gone/報告.pdf", 1, dir.path(), "報告.pdf"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE((r.named + " job " + QString::number(r.job)).toStdString());
    // Each row names its own setup file, replacing the one from the row before; an empty name
    // makes SetupPdfFile fall back to the design file's PDF.
    ui.NamePdfFile(r.named);
    EXPECT_FALSE(ui.ChoosePdfPath(r.job));
    EXPECT_EQ(ui.asked.folder, r.folder);
    EXPECT_EQ(ui.asked.fileName, r.fileName);
    EXPECT_EQ(ui.asked.defaultSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(ui.SetupPdfFile(), r.named.isEmpty() ? dir.filePath("水路A.pdf") : r.named);
  }
}

// Where no file can be (a link that loops, a name or a folder's name too long)
// there is nothing to replace: no question, and the name goes on to the
// writer, which tells why it cannot write there.
TEST(QtFileUiTest, SaveDialogDoesNotAskWhereNoFileCanBe) {
  QTemporaryDir dir;
  // The link points at itself, so resolving it loops.
  ASSERT_TRUE(QFile::link(dir.filePath("loop.kl3"), dir.filePath("loop.kl3")));
  TestFileUi ui(nullptr);
  // 300 bytes in 104 characters: Qt's dialog takes it, the file system does not.
  const QString longName = QString(98, QChar(0x6C34)) + QStringLiteral("ab.kl3");
  ASSERT_EQ(longName.toUtf8().size(), 300);
  const QString names[] = {QStringLiteral("loop.kl3"), longName,
                           QString(300, QLatin1Char('b')) + QStringLiteral("/a.kl3")};
  for (const QString& name : names) {
    SCOPED_TRACE(name.left(20).toStdString());
    // A question over the dialog is noted and declined, and the dialog that
    // comes back is cancelled.
    QStringList questions;
    // A zero-interval timer looks for a message box on every loop turn. If one appears, it records
    // the text, arms a rejection for any dialog that comes back, and clicks いいえ(&N).
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      watch.stop();
      questions << box->text();
      WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
      ButtonWithText(box, QString::fromUtf8("いいえ(&N)"))->click();
    });
    watch.start();
    WhenModal([&](QWidget* w) {
      auto* dlg = qobject_cast<QFileDialog*>(w);
      ASSERT_TRUE(dlg);
      dlg->selectFile(dir.filePath(name));
      static_cast<QDialog*>(dlg)->accept();
    });
    const auto chosen = ui.ChooseSavePath(kFilter);
    EXPECT_TRUE(questions.isEmpty()) << questions.value(0).toStdString();
    ASSERT_TRUE(chosen);
    // The chosen path comes back absolute, with the unresolvable name kept as it is.
    EXPECT_EQ(QString::fromStdString(*chosen), QDir(dir.path()).absoluteFilePath(name));
  }
}

// Before an existing file is replaced the user is asked; "No" brings the
// dialog back where it was, so that another name can be chosen, and only
// Cancel there ends the command.
TEST(QtFileUiTest, SaveDialogAsksBeforeReplacing) {
  QTemporaryDir dir;
  const QString file = dir.filePath("b.kl3");
  const QString other = dir.filePath("c.kl3");
  WriteFile(file, "Z00\r\n");
  TestFileUi ui(nullptr);
  struct Row {
    const char* what;
    std::vector<const char*> answers;  // to the question, in turn
    const char* secondChoice;          // in the dialog shown again; null: Cancel
    std::optional<QString> chosen;
  };
  // answers are used in turn, and secondChoice is what the dialog picks if it is shown again.
  const Row rows[] = {
      {"yes", {"はい(&Y)"}, nullptr, file},
      {"no, then cancel", {"いいえ(&N)"}, nullptr, std::nullopt},
      {"no, then another name", {"いいえ(&N)"}, "c.kl3", other},
      {"no, then the same name and yes", {"いいえ(&N)", "はい(&Y)"}, "b.kl3", file},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QStringList questions;
    int dialogs = 0;
    std::size_t answered = 0;
    QString folderAgain, nameAgain;
    std::function<void(QWidget*)> answerDialog;
    std::function<void(QWidget*)> answerQuestion = [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_TRUE(box);
      questions << box->text();
      // std::min keeps reusing the last answer if more questions come than answers are listed.
      const char* answer = r.answers[std::min(answered++, r.answers.size() - 1)];
      // Any answer other than はい(&Y) brings the dialog back, so its callback must be armed before
      // the click that closes the box.
      if (QString::fromUtf8(answer) != QString::fromUtf8("はい(&Y)")) WhenModal(answerDialog);
      ButtonWithText(box, QString::fromUtf8(answer))->click();
    };
    answerDialog = [&](QWidget* w) {
      auto* dlg = qobject_cast<QFileDialog*>(w);
      ASSERT_TRUE(dlg);
      // The first dialog picks the existing b.kl3 and arms the question before accepting.
      if (++dialogs == 1) {
        dlg->selectFile(file);
        WhenModal(answerQuestion);
        static_cast<QDialog*>(dlg)->accept();
        return;
      }
      // Records where the dialog comes back, which should be the same folder with b.kl3 still
      // selected.
      folderAgain = dlg->directory().absolutePath();
      nameAgain = dlg->selectedFiles().value(0);
      if (!r.secondChoice) {
        dlg->reject();
        return;
      }
      dlg->selectFile(dir.filePath(QString::fromUtf8(r.secondChoice)));
      // A question follows only if the second name exists; c.kl3 does not, so it is accepted
      // without one.
      if (QFileInfo::exists(dir.filePath(QString::fromUtf8(r.secondChoice)))) WhenModal(answerQuestion);
      static_cast<QDialog*>(dlg)->accept();
    };
    WhenModal(answerDialog);
    const auto chosen = ui.ChooseSavePath(kFilter);
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_EQ(questions[0], QString::fromUtf8("b.kl3 は既に存在します。\n上書きしますか？"));
    // One dialog when the first answer is はい(&Y), two otherwise.
    EXPECT_EQ(dialogs, r.answers[0] == std::string_view("はい(&Y)") ? 1 : 2);
    if (dialogs == 2) {
      EXPECT_EQ(folderAgain, QFileInfo(dir.path()).absoluteFilePath());
      EXPECT_EQ(QFileInfo(nameAgain).fileName(), QStringLiteral("b.kl3"));
    }
    ASSERT_EQ(chosen.has_value(), r.chosen.has_value());
    if (chosen) {
      EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).fileName(), QFileInfo(*r.chosen).fileName());
    }
  }
}
