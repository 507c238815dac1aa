// The main window: start-up and shutdown, the input boxes, check boxes and
// options, the transfer to and from the case, and the Calculate button.
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QAction>
#include <QDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "design/checks.h"
#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/fileio.h"
#include "design/numtext.h"
#include "design/settings_file.h"
#include "design/settings_values.h"
#include "printing/print_range_dialog.h"
#include "printing/window_helpers.h"
#include "report/layout.h"
#include "ui/boxrules.h"
#include "ui/mainwindow.h"
#include "ui/options_dialog.h"
#include "ui/reinforcement_dialog.h"
#include "ui/sketch.h"
#include "ui/startup.h"
#include "ui/transfer.h"
#include "tests/as_user.h"
#include "tests/report/pdf_pages.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/event_loop.h"
#include "tests/ui/when_modal.h"

namespace kelmu {
namespace {

// An environment variable set back at the end of the scope to what it was.
class KeptVariable {
 public:
  explicit KeptVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) old_ = value;
  }
  ~KeptVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FakeHook : public MessageHook {
 public:
  struct Shown {
    MessageIcon icon;
    QString caption;
    QString text;
  };
  std::vector<Shown> shown;
  std::deque<MessageAnswer> answers;
  int beeps = 0;

  MessageAnswer Show(QWidget*, MessageIcon icon, const QString& caption, const QString& text,
                     MessageButtons buttons) override {
    shown.push_back({icon, caption, text});
    if (onShow) onShow();
    if (!answers.empty()) {
      const MessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
  void Beep() override { ++beeps; }
  void Wait(int) override {
    if (onWait) onWait();
  }
  // Every file dialog is recorded and answered from `files`, cancelled once
  // they run out.
  bool ChooseFile(const FileDialogRequest& request, std::optional<std::string>& out) override {
    dialogs.push_back(request);
    if (onChooseFile) onChooseFile();
    out.reset();
    if (!files.empty()) {
      out = files.front();
      files.pop_front();
    }
    return true;
  }
  std::function<void()> onChooseFile;
  std::function<void()> onShow;
  std::function<void()> onWait;  // events of a save's wait
  std::vector<FileDialogRequest> dialogs;
  std::deque<std::optional<std::string>> files;
};

class Program : public ProgramTest<FakeHook> {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartAndShow());
    QApplication::setActiveWindow(win_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win_));
  }
  AppState& App() { return program_->App(); }
  InputControls& W() { return win_->Controls(); }
  InputBox* Box(int i) { return win_->Box(i); }
  std::string SettingsPath() const { return SettingsFileIn(cfg_.path().toStdString()); }
  std::string Setting(const char* section, const char* key) const {
    return ReadSetting(SettingsPath(), section, key, "(none)");
  }
  void Focus(int box) {
    Box(box)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  void Type(int box, const char* text) {
    Focus(box);
    Box(box)->selectAll();
    QTest::keyClicks(Box(box), QString::fromUtf8(text));
  }
  void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
  }
  QString Text(int box) { return Box(box)->text(); }
  // Keys to whatever has the focus.
  void TypeHere(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
  }
  bool HasFocus(QWidget* w) { return QApplication::focusWidget() == w; }
  // A click on the toolbar's button of the key ("New", "Print", ...).
  void ClickToolbar(const char* key) {
    auto* tb = win_->findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(tb, nullptr);
    for (QAction* a : tb->actions())
      if (a->objectName() == QLatin1String(key)) {
        QTest::mouseClick(tb->widgetForAction(a), Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no toolbar button " << key;
  }
  // A settings file far larger than any real one, starting with `head`.
  void WriteTooLargeSettings(const std::string& head) {
    QFile f(QString::fromStdString(SettingsPath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head.data(), qint64(head.size()));
    ASSERT_TRUE(f.resize(40 << 20));  // sparse: 40 MiB that take no room
  }
  // Fills every required box with a small, hand-checked case.
  void FillCase(const std::vector<std::pair<int, const char*>>& extra = {}) {
    const std::vector<std::pair<int, const char*>> base = {
        {0, "1.0"}, {1, "1.0"}, {2, "0.15"}, {3, "0.15"}, {4, "0.2"}, {10, "0.5"},
        {12, "24.5"}, {13, "18"}, {14, "9"}, {15, "9.8"}, {26, "30"}, {27, "160"},
        {28, "1.4"}, {29, "15"}, {24, "1.2"}, {23, "20"}};
    for (const auto& [box, text] : base) Box(box)->setText(QString::fromUtf8(text));
    for (const auto& [box, text] : extra) Box(box)->setText(QString::fromUtf8(text));
  }
};

// --- Start-up and shutdown -------------------------------------------------

TEST_F(Program, StartupWithEmptyFoldersWritesKeysAndCreatesTheBasicFile) {
  Start();
  EXPECT_TRUE(hook_.shown.empty());
  EXPECT_EQ(Setting("Marume", "Car"), "41");
  EXPECT_EQ(Setting("Marume", "K_S"), "42");
  EXPECT_EQ(Setting("Hyojun", "JK_T"), "6,10,14,20,25,");
  EXPECT_EQ(Setting("Print", "X"), "0");
  EXPECT_EQ(Setting("Print", "Y"), "0");
  EXPECT_EQ(Setting("FORM", "HEIGHT"), "(none)");  // only at the first exit
  EXPECT_TRUE(QFile::exists(data_.filePath("Kihon.bs3")));
  EXPECT_TRUE(win_->windowTitle().endsWith(QStringLiteral(" [ 新規 ]")));
  EXPECT_EQ(Text(0), QString());
  EXPECT_EQ(App().State.CurrentFilePath, "");
  // Start-up ends as the window appears: box 0 has the focus and the case is
  // unmodified; no later focus clears Modified.
  EXPECT_TRUE(HasFocus(Box(0)));
  EXPECT_EQ(App().StartupFlag, 0);
  EXPECT_EQ(App().State.Modified, 0);
  App().State.Modified = -1;
  Focus(3);
  EXPECT_EQ(App().State.Modified, -1);
}

// The user's first click into a box comes after changes of the check boxes
// and options: it must not forget them.
TEST_F(Program, ChangesBeforeTheFirstClickIntoABoxAskToBeSaved) {
  Start();
  QTest::mouseClick(W().haunchCheck, Qt::LeftButton);
  ASSERT_TRUE(W().haunchCheck->isChecked());
  QTest::mouseClick(W().formulaOptions[1], Qt::LeftButton);
  ASSERT_TRUE(W().formulaOptions[1]->isChecked());
  QTest::mouseClick(Box(0), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(App().State.Modified, -1);
  hook_.answers = {MessageAnswer::Cancel};
  win_->Action(Command::Exit)->trigger();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_TRUE(hook_.shown[0].text.startsWith(QStringLiteral("このデータは変更されています。")));
  EXPECT_TRUE(win_->isVisible());
}

TEST_F(Program, StartupLoadsAnExistingBasicFileWithoutMovingTheFocus) {
  DesignCase c;
  c.DesignInputs[B] = "2";
  c.DesignInputs[HH] = "1.2";
  c.T4 = 0.15;
  c.Case3 = 0;
  QFile f(data_.filePath("Kihon.bs3"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const std::string bytes = FormatDesignFile(c);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  f.close();
  Start();
  EXPECT_EQ(Text(0), QStringLiteral("2.000"));
  EXPECT_TRUE(W().haunchCheck->isChecked());
  EXPECT_TRUE(Box(5)->isEnabled());
  EXPECT_EQ(Text(5), QStringLiteral("0.150"));
  EXPECT_FALSE(HasFocus(Box(5)));
  EXPECT_TRUE(W().caseOptions[0]->isChecked());
  EXPECT_EQ(W().caseExplanation->text(), QString::fromUtf8(kCaseIIText));
  EXPECT_EQ(App().State.Modified, 0);
}

TEST_F(Program, SecondInstanceIsRefusedAndWritesNothing) {
  FileLock other;
  ASSERT_EQ(other.Take(SettingsPath() + ".lock"), FileLock::Result::Locked);
  KelmuProgram second(hook_);
  EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(hook_.shown[0].text, QStringLiteral("すでに起動しています"));
  EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("VQ-MRL ケルマ Ver.3"));
  EXPECT_EQ(hook_.beeps, 1);
  EXPECT_EQ(second.Window(), nullptr);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
  EXPECT_FALSE(QFile::exists(data_.filePath("Kihon.bs3")));
}

TEST_F(Program, SecondProgramWhileTheFirstRunsIsRefused) {
  Start();
  FakeHook otherHook;
  KelmuProgram second(otherHook);
  EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
  ASSERT_EQ(otherHook.shown.size(), 1u);
  EXPECT_EQ(otherHook.shown[0].text, QStringLiteral("すでに起動しています"));
}

// Another login or a remote display of the same user has its own runtime
// folder but the same settings: its program is refused all the same, and so
// is one beside a program in another process. A program killed while it holds
// the lock leaves nothing that refuses the next.
TEST_F(Program, ASecondProgramWithAnotherRuntimeFolderIsRefused) {
  const KeptVariable restore("XDG_RUNTIME_DIR");
  QTemporaryDir firstRuntime, secondRuntime;
  setenv("XDG_RUNTIME_DIR", firstRuntime.path().toLocal8Bit().constData(), 1);
  Start();
  setenv("XDG_RUNTIME_DIR", secondRuntime.path().toLocal8Bit().constData(), 1);
  {
    FakeHook otherHook;
    KelmuProgram second(otherHook);
    EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
    ASSERT_EQ(otherHook.shown.size(), 1u);
    EXPECT_EQ(otherHook.shown[0].text, QStringLiteral("すでに起動しています"));
  }
  program_.reset();

  // Another process that holds the lock, as a running program does, and is
  // then killed.
  const std::string lockPath = SettingsPath() + ".lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock;
    const char taken = lock.Take(lockPath) == FileLock::Result::Locked ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char taken = 0;
  EXPECT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(taken, 'y');
  {
    FakeHook otherHook;
    KelmuProgram second(otherHook);
    EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(lockPath)));
  {
    FakeHook otherHook;
    KelmuProgram third(otherHook);
    EXPECT_EQ(third.Start(), KelmuProgram::Outcome::Running);
    EXPECT_TRUE(otherHook.shown.empty());
  }
}

// What a copy that ended without letting go leaves on disk never refuses a
// start: an empty lock file (a power cut just after the start) or one naming
// another host (a copy that crashed on a machine sharing the home folder, or
// in a container whose host name changes at each run).
TEST_F(Program, ALockFileLeftBehindNeverRefusesTheStart) {
  struct Row {
    const char* what;
    QByteArray bytes;
  };
  const Row rows[] = {
      {"empty", {}},
      {"naming another host", "4242\nkelmu\nsome-other-host\n"},
  };
  const QString lockPath = QString::fromStdString(SettingsPath()) + QStringLiteral(".lock");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QFile::remove(lockPath);
    QFile f(lockPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(r.bytes), r.bytes.size());
    f.close();
    FakeHook hook;
    KelmuProgram program(hook);
    EXPECT_EQ(program.Start(), KelmuProgram::Outcome::Running);
    EXPECT_TRUE(hook.shown.empty());
  }
}

// A copy that finds the settings folder full (here: no byte may be written)
// still finds the lock of the copy that runs, beside the settings file.
TEST_F(Program, ASecondProgramFindingTheSettingsFolderFullIsRefused) {
  Start();
  struct NoWrites {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    NoWrites() {
      ::getrlimit(RLIMIT_FSIZE, &old);
      oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write fails with EFBIG instead
      const rlimit none{0, old.rlim_max};
      ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoWrites() {
      ::setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, oldHandler);
    }
  };
  FakeHook otherHook;
  KelmuProgram second(otherHook);
  {
    NoWrites full;
    EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
  }
  ASSERT_EQ(otherHook.shown.size(), 1u);
  EXPECT_EQ(otherHook.shown[0].text, QString::fromUtf8(kAlreadyRunningMessage));
}

// A settings folder that takes no files is not another running program: the
// user is told which folder and why, and the program starts.
TEST_F(Program, ASettingsFolderThatTakesNoFilesIsNotAnotherProgram) {
  struct Row {
    const char* what;
    std::function<QString()> make;  // the folder, made unusable
    const char* why;
  };
  const Row rows[] = {
      {"a file where the folder should be",
       [this] {
         const QString path = cfg_.filePath("settings-file");
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::WriteOnly));
         return path;
       },
       "同じ名前のファイルがあり、フォルダとして使えません。"},
      {"a folder without write permission",
       [this] {
         const QString path = cfg_.filePath("read-only");
         QDir().mkpath(path);
         EXPECT_TRUE(GiveToChild(path.toStdString()));
         QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
         return path;
       },
       "書き込みが許可されていません。"},
      {"a link that loops where the folder should be",
       [this] {
         const QString path = cfg_.filePath("loop");
         EXPECT_TRUE(QFile::link(path, path));
         return path;
       },
       "フォルダにアクセスできません。"},
  };
  QTemporaryDir runtime;
  for (const QTemporaryDir* d : {&cfg_, &data_, &runtime}) ASSERT_TRUE(GiveToChild(d->path().toStdString()));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const QString folder = r.make();
    const auto checks = [&] {
      setenv("KELMU_CONFIG_DIR", folder.toLocal8Bit().constData(), 1);
      setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
      FakeHook hook;
      KelmuProgram program(hook);
      ASSERT_EQ(program.Start(), KelmuProgram::Outcome::Running);
      ASSERT_EQ(hook.shown.size(), 1u);
      const QString& text = hook.shown[0].text;
      EXPECT_EQ(hook.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_TRUE(text.startsWith(QStringLiteral("設定ファイルのフォルダに書き込めません。"))) << text.toStdString();
      EXPECT_TRUE(text.contains(folder)) << text.toStdString();
      EXPECT_TRUE(text.contains(QString::fromUtf8(r.why))) << text.toStdString();
      EXPECT_FALSE(text.contains(QString::fromUtf8(kAlreadyRunningMessage)));
      ASSERT_NE(program.Window(), nullptr);
      EXPECT_TRUE(program.Window()->windowTitle().endsWith(QStringLiteral(" [ 新規 ]")));
      // The lock against a second program is kept all the same.
      FakeHook otherHook;
      KelmuProgram second(otherHook);
      EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
      ASSERT_EQ(otherHook.shown.size(), 1u);
      EXPECT_EQ(otherHook.shown[0].text, QString::fromUtf8(kAlreadyRunningMessage));
    };
    EXPECT_TRUE(InChildAsUser(checks));
  }
}

// Whatever an ordinary user finds in the lock file's place beside the
// settings file, the start goes on at once, makes nothing through a link and
// gives no warning while the settings can be written; a lock file that can
// be read but not written still keeps out a second copy that has another
// runtime folder.
TEST_F(Program, WhateverIsInTheLockFilesPlaceTheStartGoesOn) {
  struct Row {
    const char* what;
    std::function<bool(const std::string& lock)> make;  // by the test's user
  };
  const auto file = [](mode_t mode) {
    return [mode](const std::string& lock) {
      const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
      return fd >= 0 && ::fchmod(fd, mode) == 0 && ::close(fd) == 0;
    };
  };
  std::vector<Row> rows = {
      {"a pipe the user may only read",
       [](const std::string& lock) { return ::mkfifo(lock.c_str(), 0444) == 0 && ::chmod(lock.c_str(), 0444) == 0; }},
      {"a folder", [](const std::string& lock) { return ::mkdir(lock.c_str(), 0755) == 0; }},
      {"a link to nothing",
       [](const std::string& lock) { return ::symlink((lock + "-target").c_str(), lock.c_str()) == 0; }},
      {"a file the user may only read", file(0444)},
  };
  if (RunAsSuperUser()) rows.push_back({"a file of mode 0400 that the super-user left", file(0400)});
  QTemporaryDir firstRuntime, secondRuntime;
  for (const QTemporaryDir* d : {&cfg_, &data_, &firstRuntime, &secondRuntime})
    ASSERT_TRUE(GiveToChild(d->path().toStdString()));
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string folder = cfg_.filePath(QString::number(++n)).toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(GiveToChild(folder));
    const std::string lock = SettingsFileIn(folder) + ".lock";
    ASSERT_TRUE(r.make(lock));
    const auto checks = [&] {
      setenv("KELMU_CONFIG_DIR", folder.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", firstRuntime.path().toLocal8Bit().constData(), 1);
      FakeHook hook;
      KelmuProgram first(hook);
      EXPECT_EQ(first.Start(), KelmuProgram::Outcome::Running);
      EXPECT_TRUE(hook.shown.empty()) << hook.shown[0].text.toStdString();
      EXPECT_EQ(ReadSetting(SettingsFileIn(folder), "Marume", "Car", "(none)"), "41");
      EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(lock + "-target")));
      // A second copy with a runtime folder of its own still finds the first.
      setenv("XDG_RUNTIME_DIR", secondRuntime.path().toLocal8Bit().constData(), 1);
      FakeHook otherHook;
      KelmuProgram second(otherHook);
      EXPECT_EQ(second.Start(), KelmuProgram::Outcome::AlreadyRunning);
    };
    EXPECT_TRUE(InChildAsUser(checks));
  }
}

// Without a runtime folder the lock goes to the shared temporary folder,
// where another user may have put a file in its place first (and a folder in
// the runtime folder's): that file keeps nothing out, however it is held.
TEST_F(Program, ALockFileAnotherUserPutInTheTemporaryFolderRefusesNothing) {
  if (!RunAsSuperUser()) GTEST_SKIP() << "no other user to put the file there";
  QTemporaryDir shared;
  ASSERT_EQ(::chmod(shared.path().toLocal8Bit().constData(), 01777), 0);
  const passwd* user = ::getpwuid(ChildUid());
  ASSERT_NE(user, nullptr);
  ASSERT_TRUE(QDir().mkdir(shared.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name))));
  // No lock beside the settings file, the user's own neither.
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(SettingsPath()) + QStringLiteral(".lock")));
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(SettingsPath() + "." + std::to_string(ChildUid()) + ".lock")));
  ASSERT_TRUE(GiveToChild(cfg_.path().toStdString()) && GiveToChild(data_.path().toStdString()));
  const auto start = [&] {
    setenv("TMPDIR", shared.path().toLocal8Bit().constData(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    FakeHook hook;
    KelmuProgram program(hook);
    EXPECT_EQ(program.Start(), KelmuProgram::Outcome::Running);
    EXPECT_TRUE(hook.shown.empty()) << hook.shown[0].text.toStdString();
  };
  // The lock's place: where the user's own program puts it.
  ASSERT_TRUE(InChildAsUser(start));
  const QStringList made = QDir(shared.path()).entryList({QStringLiteral("kelmu-*.lock")}, QDir::Files);
  ASSERT_EQ(made.size(), 1);
  const std::string lock = shared.filePath(made[0]).toStdString();
  for (const mode_t mode : {0644, 0666}) {
    SCOPED_TRACE(::testing::Message() << "mode " << std::oct << mode);
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    ASSERT_TRUE(fd >= 0 && ::fchmod(fd, mode) == 0 && ::close(fd) == 0);
    FileLock held;
    ASSERT_EQ(held.Take(lock), FileLock::Result::Locked);
    EXPECT_TRUE(InChildAsUser(start));
  }
}

// Settings folders whose names are not UTF-8: Latin-1 "café" and Shift_JIS
// "設定". Such a name is used byte for byte: the program starts without a
// warning and keeps its settings there.
const std::string kNonUtf8FolderNames[] = {"caf\xe9", "\x90\xdd\x92\xe8"};

TEST_F(Program, ASettingsFolderNamedInOtherBytesThanUtf8StartsWithoutAWarning) {
  for (const std::string& name : kNonUtf8FolderNames) {
    SCOPED_TRACE(name);
    const std::string folder = cfg_.path().toStdString() + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    setenv("KELMU_CONFIG_DIR", folder.c_str(), 1);
    {
      FakeHook hook;
      KelmuProgram program(hook);
      ASSERT_EQ(program.Start(), KelmuProgram::Outcome::Running);
      EXPECT_TRUE(hook.shown.empty()) << hook.shown[0].text.toStdString();
      EXPECT_EQ(program.App().SettingsFolder, folder);
    }
    EXPECT_EQ(ReadSetting(SettingsFileIn(folder), "Marume", "Car", "(none)"), "41");
    // The probe of the folder is gone again.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().find("probe") != std::string::npos)
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left[0];
  }
}

// Without a lock beside the settings, folders that differ only in bytes
// that are not UTF-8 still have locks of their own in the runtime folder,
// while two spellings of one folder share theirs.
TEST_F(Program, SettingsFoldersNamedInOtherBytesThanUtf8HaveRuntimeLocksOfTheirOwn) {
  const KeptVariable restore("XDG_RUNTIME_DIR");
  QTemporaryDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
  const std::string base = cfg_.path().toStdString() + "/";
  const auto make = [&](const std::string& folder) {
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // Folders where the lock files beside the settings would go.
    ASSERT_EQ(::mkdir((SettingsFileIn(folder) + ".lock").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((SettingsFileIn(folder) + "." + std::to_string(::getuid()) + ".lock").c_str(), 0755), 0);
  };
  ASSERT_NO_FATAL_FAILURE(make(base + "caf\xe9"));
  ASSERT_NO_FATAL_FAILURE(make(base + "caf\xe8"));
  ASSERT_EQ(::symlink("caf\xe9", (base + "link").c_str()), 0);
  struct Row {
    const char* what;
    std::string folder;
    KelmuProgram::Outcome outcome;
  };
  const Row rows[] = {
      {"the first", base + "caf\xe9", KelmuProgram::Outcome::Running},
      {"another folder", base + "caf\xe8", KelmuProgram::Outcome::Running},
      {"the first through a link", base + "link", KelmuProgram::Outcome::AlreadyRunning},
      {"the first with a trailing slash", base + "caf\xe9/", KelmuProgram::Outcome::AlreadyRunning},
  };
  std::vector<std::unique_ptr<KelmuProgram>> running;
  std::vector<std::unique_ptr<FakeHook>> hooks;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    setenv("KELMU_CONFIG_DIR", r.folder.c_str(), 1);
    hooks.push_back(std::make_unique<FakeHook>());
    running.push_back(std::make_unique<KelmuProgram>(*hooks.back()));
    EXPECT_EQ(running.back()->Start(), r.outcome);
  }
  running.clear();
  EXPECT_EQ(QDir(runtime.path()).entryList({QStringLiteral("kelmu-*.lock")}, QDir::Files).size(), 2);
}

// Why the folder takes no files is asked of the folder by its bytes: a
// writable one that failed all the same had trouble while writing.
TEST(SettingsFolderWarning, AWritableFolderNamedInOtherBytesThanUtf8FailedWhileWriting) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const std::string& name : kNonUtf8FolderNames) {
    SCOPED_TRACE(name);
    const std::string folder = dir.path().toStdString() + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string text = SettingsFolderUnwritableText(folder);
    EXPECT_NE(text.find(folder), std::string::npos);
    EXPECT_NE(text.find("書き込み中にエラーが起きました"), std::string::npos) << text;
  }
}

TEST_F(Program, ShutdownWritesTheWindowPlacement) {
  Start();
  win_->resize(700, 500);
  win_->move(30, 40);
  QApplication::processEvents();
  ASSERT_TRUE(win_->close());
  EXPECT_EQ(Setting("FORM", "WINDOWSTATE"), "0");
  EXPECT_EQ(Setting("FORM", "WIDTH"), "10500");
  EXPECT_EQ(Setting("FORM", "HEIGHT"), "7500");
  EXPECT_EQ(Setting("FORM", "LEFT"), std::to_string(win_->x() * 15));
  EXPECT_EQ(Setting("FORM", "TOP"), std::to_string(win_->y() * 15));
}

// Two screens side by side: A with a panel along its bottom, B smaller.
TEST(Placement, AWindowOutOfSightIsBroughtOntoTheNearestScreen) {
  const QList<QRect> areas = {QRect(0, 0, 1280, 1000), QRect(1280, 0, 1024, 768)};
  struct Row {
    const char* what;
    QRect window;
    QRect placed;
  };
  const Row rows[] = {
      {"within A", QRect(100, 50, 800, 500), QRect(100, 50, 800, 500)},
      {"across both screens", QRect(1000, 100, 600, 400), QRect(1000, 100, 600, 400)},
      {"right of B", QRect(3000, 100, 800, 500), QRect(1504, 100, 800, 500)},
      {"above and left of A", QRect(-2000, -500, 800, 500), QRect(0, 0, 800, 500)},
      {"through B's bottom edge", QRect(1500, 700, 400, 200), QRect(1500, 568, 400, 200)},
      {"larger than any screen", QRect(0, 0, 66666, 66666), QRect(0, 0, 1280, 1000)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(PlacementOnScreen(r.window, areas), r.placed);
  }
  EXPECT_EQ(PlacementOnScreen(QRect(-5000, 0, 10, 10), {}), QRect(-5000, 0, 10, 10));
}

// The title bar and borders must be seen too: with a frame of 4 px borders
// and a 24 px title bar, the client area is what is left of the screen.
TEST(Placement, TheFrameIsFittedOntoTheScreen) {
  const QList<QRect> areas = {QRect(0, 0, 1280, 984)};
  const QMargins frame(4, 24, 4, 4);
  struct Row {
    const char* what;
    QRect window;  // the frame's top-left, the client's size
    QRect placed;
  };
  const Row rows[] = {
      {"frame within", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
      // 600 + 28 high from 500 ends at 1128: up to 984 - 628 = 356.
      {"frame through the bottom", QRect(100, 500, 800, 600), QRect(100, 356, 800, 600)},
      // The frame made 1280 x 984: the client 1272 x 956.
      {"as high as the screen", QRect(0, 0, 1280, 1000), QRect(0, 0, 1272, 956)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(FramedPlacementOnScreen(r.window, frame, areas), r.placed);
  }
  EXPECT_EQ(FramedPlacementOnScreen(QRect(0, 0, 1280, 1000), QMargins(), areas), QRect(0, 0, 1280, 984));
}

// Far off the screen and far too wide: the window opens within the screen,
// and that placement is the one written back at exit.
TEST_F(Program, AStoredPlacementOutOfSightOpensOnTheScreen) {
  ASSERT_TRUE(WriteSetting(SettingsPath(), "FORM", "LEFT", "-90000"));
  ASSERT_TRUE(WriteSetting(SettingsPath(), "FORM", "TOP", "150000"));
  ASSERT_TRUE(WriteSetting(SettingsPath(), "FORM", "WIDTH", "1500000"));
  ASSERT_TRUE(WriteSetting(SettingsPath(), "FORM", "HEIGHT", "4500"));
  Start();
  // The frame, title bar and borders included, lies on the screen.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = win_->frameGeometry();
  const int borders = frame.width() - win_->width();
  const QRect expected(area.left(), area.bottom() + 1 - frame.height(), area.width(), frame.height());
  EXPECT_EQ(win_->height(), 300);
  EXPECT_EQ(frame, expected);
  ASSERT_TRUE(win_->close());
  EXPECT_EQ(Setting("FORM", "LEFT"), std::to_string(expected.left() * 15));
  EXPECT_EQ(Setting("FORM", "TOP"), std::to_string(expected.top() * 15));
  EXPECT_EQ(Setting("FORM", "WIDTH"), std::to_string((expected.width() - borders) * 15));
  EXPECT_EQ(Setting("FORM", "HEIGHT"), "4500");
}

// The program ends with its window shown and a box holding the focus, or
// lending it to an open menu: Qt closes the window and moves that focus
// while tearing the window down, after the window's own part is gone.
TEST_F(Program, DestroyingTheShownWindowWithAFocusedBoxIsClean) {
  for (const bool menuOpen : {false, true}) {
    SCOPED_TRACE(menuOpen ? "menu open" : "box focused");
    Start();
    Focus(3);
    ASSERT_TRUE(HasFocus(Box(3)));
    if (menuOpen) {
      QMenu* file = win_->menuBar()->actions().at(0)->menu();
      file->popup(win_->mapToGlobal(QPoint(0, 0)));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
      QApplication::processEvents();
      ASSERT_EQ(QApplication::activePopupWidget(), file);
    }
    const QPointer<InputBox> box = Box(3);
    program_.reset();
    EXPECT_TRUE(box.isNull());
  }
}

// A settings file far larger than any real one is not read: start-up says
// so and runs on the defaults, and neither start-up nor exit writes that
// file.
TEST_F(Program, ASettingsFileTooLargeToReadIsToldAndNeverWritten) {
  const std::string path = SettingsPath();
  ASSERT_NO_FATAL_FAILURE(WriteTooLargeSettings("[Marume]\r\nCar=43\r\n"));
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  Start();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("VQ-MRL ケルマ Ver.3"));
  EXPECT_EQ(hook_.shown[0].text,
            QString::fromStdString("ﾌｧｲﾙ " + path + " は大きすぎます。\r\r設定ﾌｧｲﾙは 1048576 ﾊﾞｲﾄ以下です。"
                                   "既定の設定を使い、このﾌｧｲﾙには書き込みません。"));
  EXPECT_EQ(App().Settings.RoundingCodes[1], 41);
  win_->resize(700, 500);
  QApplication::processEvents();
  ASSERT_TRUE(win_->close());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, off_t(40 << 20));
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  std::string start;
  EXPECT_EQ(ReadFirstLine(path, start), true);
  EXPECT_EQ(start, "[Marume]");
}

// A data file is checked as the boxes show it: the largest double as φ is
// shown as a number that large and refused as φ = 1E+308 is, and a revision
// 7 file without its DA4 line is refused as damaged and changes nothing.
TEST_F(Program, OpenedFilesAreTakenAsTheBoxesShowThem) {
  Start();
  QTemporaryDir dir;
  auto write = [&](const char* name, const std::string& bytes) {
    QFile f(dir.filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
    return f.fileName().toStdString();
  };
  FillCase();
  DesignCase c = App().Case;
  win_->CollectDesignData(c);
  const std::string whole = FormatDesignFile(c);
  const std::string noDa4 = write("noda4.kl3", whole.substr(0, whole.find("DA4,")));
  c.DesignInputs[Phi] = "1.7976931348623157E+308";
  const std::string largest = write("phi.kl3", FormatDesignFile(c));

  hook_.files = {largest};
  win_->Action(Command::Open)->trigger();
  EXPECT_TRUE(hook_.shown.empty());
  EXPECT_EQ(Text(26).toStdString(), "179769313486231" + std::string(294, '0'));
  win_->CalculateButton()->click();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_TRUE(hook_.shown[0].text.startsWith(
      QStringLiteral("内部摩擦角 φ = 1.79769313486231E+308 では土圧係数を計算できません。")))
      << hook_.shown[0].text.toStdString();

  hook_.shown.clear();
  const QString title = win_->windowTitle();
  hook_.files = {noDa4};
  win_->Action(Command::Open)->trigger();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].text.toStdString(), NotDataFileText(noDa4));
  EXPECT_EQ(win_->windowTitle(), title);
  EXPECT_EQ(App().State.CurrentFilePath, largest);
  EXPECT_EQ(App().State.Modified, 0);
  EXPECT_EQ(App().Case.DesignInputs[Phi], "1.79769313486231E+308");
}

TEST_F(Program, ClosingAModifiedDesignStopsWhenNothingWasSaved) {
  Start();
  App().State.Modified = -1;
  // Cancel in the prompt.
  hook_.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(win_->close());
  EXPECT_TRUE(win_->isVisible());
  EXPECT_EQ(Setting("FORM", "WINDOWSTATE"), "(none)");
  // Yes, then the Save As dialog cancelled: the changes are not dropped.
  hook_.answers = {MessageAnswer::Yes};
  EXPECT_FALSE(win_->close());
  EXPECT_TRUE(win_->isVisible());
  // File > Exit: Cancel keeps the window, and the close box asks again.
  hook_.answers = {MessageAnswer::Cancel};
  const size_t before = hook_.shown.size();
  win_->Action(Command::Exit)->trigger();
  EXPECT_TRUE(win_->isVisible());
  EXPECT_EQ(hook_.shown.size(), before + 1);
  hook_.answers = {MessageAnswer::No};
  EXPECT_TRUE(win_->close());
  EXPECT_EQ(hook_.shown.size(), before + 2);
  EXPECT_EQ(Setting("FORM", "WINDOWSTATE"), "0");
}

TEST_F(Program, ExitAsksOnceAndCloses) {
  Start();
  App().State.Modified = -1;
  hook_.answers = {MessageAnswer::No};
  win_->Action(Command::Exit)->trigger();
  EXPECT_FALSE(win_->isVisible());
  EXPECT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(Setting("FORM", "WINDOWSTATE"), "0");
}

// --- Input boxes -----------------------------------------------------------

enum class Leave { Enter, Tab, Mouse };

TEST_F(Program, BoxCleanUpTable) {
  Start();
  struct Row {
    int box;
    const char* typed;
    Leave how;
    const char* shown;
  };
  const Row rows[] = {
      {0, "1.5", Leave::Enter, "1.500"},  {0, "0", Leave::Enter, ""},
      {0, "abc", Leave::Enter, ""},       {3, "abc", Leave::Mouse, ""},
      {3, "0.3", Leave::Tab, "0.300"},    {9, "2", Leave::Mouse, "2.00"},
      {17, "8.4", Leave::Mouse, "8.4"},   {17, "8.4", Leave::Enter, "8"},
      {27, "160.4", Leave::Tab, "160.4"}, {27, "160.4", Leave::Enter, "160"},
      {10, "1.2", Leave::Enter, "1.200"}, {12, "24.46", Leave::Tab, "24.5"},
      {16, "24", Leave::Enter, "24"},     {18, "0.45", Leave::Mouse, "0.45"},
      {2, " 0.2 ", Leave::Tab, "0.200"},  {13, "1.5.2", Leave::Tab, ""},
      {23, "-3", Leave::Enter, "-3.000"}, {26, "0", Leave::Mouse, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "box " << r.box << " typed " << r.typed);
    Type(r.box, r.typed);
    if (r.how == Leave::Enter) Key(Qt::Key_Return);
    if (r.how == Leave::Tab) Key(Qt::Key_Tab);
    if (r.how == Leave::Mouse) {
      QWidget* other = r.box == 20 ? Box(24) : Box(20);
      QTest::mouseClick(other, Qt::LeftButton);
      QApplication::processEvents();
      ASSERT_TRUE(HasFocus(other));
    }
    EXPECT_FALSE(HasFocus(Box(r.box)));
    EXPECT_EQ(Text(r.box).toStdString(), r.shown);
  }
  EXPECT_TRUE(hook_.shown.empty());
}

// A click into a box selects its text as Tab does, so typing replaces it; a
// selection dragged with that first click is the user's and stays.
TEST_F(Program, AClickSelectsTheBoxsText) {
  Start();
  Box(0)->setText(QStringLiteral("1.000"));
  Box(2)->setText(QStringLiteral("0.150"));
  Focus(1);
  const QPoint middle = Box(0)->rect().center();
  QTest::mouseClick(Box(0), Qt::LeftButton, Qt::NoModifier, middle);
  ASSERT_TRUE(HasFocus(Box(0)));
  EXPECT_EQ(Box(0)->selectedText().toStdString(), "1.000");
  QTest::keyClicks(Box(0), QStringLiteral("1.5"));
  EXPECT_EQ(Text(0).toStdString(), "1.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(0).toStdString(), "1.500");

  // A drag across the first two characters of box 2.
  Focus(1);
  Box(2)->setCursorPosition(0);
  const int x0 = Box(2)->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  Box(2)->setCursorPosition(2);
  const int x2 = Box(2)->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  const int y = Box(2)->rect().center().y();
  QTest::mousePress(Box(2), Qt::LeftButton, Qt::NoModifier, QPoint(x0, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(x2, y), Box(2)->mapToGlobal(QPointF(x2, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Box(2), &move);
  QTest::mouseRelease(Box(2), Qt::LeftButton, Qt::NoModifier, QPoint(x2, y));
  ASSERT_TRUE(HasFocus(Box(2)));
  EXPECT_EQ(Box(2)->selectedText().toStdString(), "0.");
}

// Numbers typed with the input method on (full-width digits, full stop,
// minus, plus, and the minus sign) are read as their ASCII forms; what is
// still not a number is emptied as before.
TEST_F(Program, FullWidthNumbersAreReadAsAscii) {
  Start();
  struct Row {
    int box;
    const char* typed;
    const char* shown;
  };
  const Row rows[] = {
      {0, "１．５", "1.500"},  {23, "－０．３", "-0.300"}, {23, "−１２", "-12.000"},
      {24, "＋１．２", "1.200"}, {26, "３０", "30"},        {0, "１ａ", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "box " << r.box << " typed " << r.typed);
    Focus(r.box);
    Box(r.box)->selectAll();
    // As the input method hands over its text.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(r.typed));
    QApplication::sendEvent(Box(r.box), &commit);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(r.box).toStdString(), r.shown);
  }
  // A full-width key typed straight into the box.
  Focus(0);
  Box(0)->selectAll();
  for (const char* ch : {"２", "．", "５"}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(ch));
    QApplication::sendEvent(Box(0), &key);
  }
  EXPECT_EQ(Text(0).toStdString(), "2.5");
  EXPECT_TRUE(hook_.shown.empty());
}

TEST_F(Program, TypingMarksModifiedAndClearsTheVerdictLines) {
  Start();
  Focus(0);
  App().State.Modified = 0;
  W().verdictLines[0]->setText(QStringLiteral("x"));
  W().verdictLines[1]->setText(QStringLiteral("y"));
  Key(Qt::Key_Return);  // Enter alone changes nothing
  EXPECT_EQ(App().State.Modified, 0);
  EXPECT_EQ(W().verdictLines[0]->text(), QStringLiteral("x"));
  Focus(0);
  QTest::keyClick(Box(0), Qt::Key_1);
  EXPECT_EQ(App().State.Modified, -1);
  EXPECT_TRUE(W().verdictLines[0]->text().isEmpty());
  EXPECT_TRUE(W().verdictLines[1]->text().isEmpty());
  App().State.Modified = 0;
  QTest::keyClick(Box(0), Qt::Key_Backspace);
  EXPECT_EQ(App().State.Modified, -1);
}

// The menu's keys work while a box has the focus, which it nearly always has:
// Ctrl+A is Save As there, not the box's select-all.
TEST_F(Program, MenuKeysWinOverTheBoxesEditingKeys) {
  Start();
  struct Row {
    Qt::Key key;
    bool save;
  };
  const Row rows[] = {{Qt::Key_A, true}, {Qt::Key_O, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.save ? "Save As" : "Open");
    hook_.dialogs.clear();
    Type(2, "0.12");
    App().State.Modified = 0;  // Open asks nothing first
    ASSERT_TRUE(HasFocus(Box(2)));
    QTest::keyClick(Box(2), r.key, Qt::ControlModifier);
    ASSERT_EQ(hook_.dialogs.size(), 1u);
    EXPECT_EQ(hook_.dialogs[0].save, r.save);
  }
  // A key the menu does not use still edits the box.
  hook_.dialogs.clear();
  Focus(2);
  Box(2)->deselect();
  QTest::keyClick(Box(2), Qt::Key_Home);
  QTest::keyClick(Box(2), Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Box(2)->selectedText(), Text(2));
  EXPECT_TRUE(hook_.dialogs.empty());
}

// The verdict frames are black; red is for an OUT text only, and an emptied
// line is black again.
TEST_F(Program, VerdictFramesStayBlack) {
  Start();
  auto frameColours = [](QLabel* l) {
    const QImage img = l->grab().toImage();
    std::set<QRgb> colours;
    for (int x = 0; x < img.width(); ++x) {
      colours.insert(img.pixel(x, 0) & 0xFFFFFF);
      colours.insert(img.pixel(x, img.height() - 1) & 0xFFFFFF);
    }
    for (int y = 0; y < img.height(); ++y) {
      colours.insert(img.pixel(0, y) & 0xFFFFFF);
      colours.insert(img.pixel(img.width() - 1, y) & 0xFFFFFF);
    }
    return colours;
  };
  auto hasRed = [](QLabel* l) {
    const QImage img = l->grab().toImage();
    for (int y = 1; y + 1 < img.height(); ++y)
      for (int x = 1; x + 1 < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  const std::set<QRgb> black{0};
  FillCase({{23, "15"}, {24, "3"}});  // both lines OUT
  win_->CalculateButton()->click();
  for (QLabel* l : W().verdictLines) {
    ASSERT_TRUE(l->text().endsWith(QStringLiteral("OUT")));
    EXPECT_EQ(frameColours(l), black);
    EXPECT_TRUE(hasRed(l));
  }
  App().State.Modified = 0;
  win_->Action(Command::New)->trigger();
  for (QLabel* l : W().verdictLines) {
    EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(frameColours(l), black);
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  }
}

TEST_F(Program, EveryToolbarButtonHasAPicture) {
  Start();
  auto* tb = win_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  ASSERT_NE(tb, nullptr);
  int buttons = 0;
  for (QAction* a : tb->actions()) {
    if (a->isSeparator()) continue;
    ++buttons;
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
  }
  EXPECT_EQ(buttons, 6);
}

// Open and save dialogs start in the design file's folder, else in the one
// last chosen, else at home; the chosen folder is kept for the run.
TEST_F(Program, FileDialogsStartWhereTheUserWorks) {
  Start();
  QTemporaryDir chosen, design;
  App().State.Modified = 0;
  win_->Action(Command::Open)->trigger();
  hook_.files = {(chosen.path() + "/missing.kl3").toStdString()};
  win_->Action(Command::Open)->trigger();  // not found: still no design file
  win_->Action(Command::SaveAs)->trigger();
  App().State.CurrentFilePath = (design.path() + "/a.kl3").toStdString();
  win_->Action(Command::Open)->trigger();
  win_->Action(Command::SaveAs)->trigger();
  const QString expected[] = {QDir::homePath(), QDir::homePath(), chosen.path(), design.path(),
                              design.path()};
  ASSERT_EQ(hook_.dialogs.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(hook_.dialogs[i].folder, expected[i]) << i;
  EXPECT_EQ(hook_.dialogs[2].nameFilters,
            (QStringList{QStringLiteral("VQ-MRL ケルマ Ver.3Ver.3ﾃﾞｰﾀ(*.kl3)"),
                         QStringLiteral("すべてのﾌｧｲﾙ (*.*)")}));
}

TEST(Navigation, NextFocusTable) {
  struct Row {
    int box;
    NavKey key;
    BoxTicks ticks;
    int next;
  };
  const BoxTicks none;
  BoxTicks all;
  all.chk1 = all.chk2 = all.chk3 = all.chk4 = all.chk5 = all.chk6 = true;
  BoxTicks only5;
  only5.chk5 = true;
  BoxTicks only6;
  only6.chk6 = true;
  BoxTicks only2;
  only2.chk2 = true;
  const Row rows[] = {
      {0, NavKey::Forward, none, 1},        {0, NavKey::Back, none, kCaseOption},
      {4, NavKey::Forward, none, 7},        {4, NavKey::Forward, all, 5},
      {4, NavKey::Forward, only5, 6},       {7, NavKey::Back, none, 4},
      {7, NavKey::Back, only5, 6},          {7, NavKey::Back, all, 6},
      {6, NavKey::Back, none, 4},           {10, NavKey::Forward, none, 12},
      {10, NavKey::Forward, all, 11},       {12, NavKey::Back, none, 10},
      {17, NavKey::Forward, none, 18},      {18, NavKey::Forward, none, 28},
      {28, NavKey::Forward, none, 19},      {19, NavKey::Back, none, 28},
      {20, NavKey::Forward, none, 23},      {20, NavKey::Forward, only6, 30},
      {21, NavKey::Forward, only2, 22},     {30, NavKey::Back, none, 20},
      {23, NavKey::Back, none, 20},         {23, NavKey::Back, only6, 30},
      {23, NavKey::Back, all, 22},          {22, NavKey::Back, only6, 30},
      {24, NavKey::Forward, none, 26},      {26, NavKey::Forward, none, kFormulaOption},
      {27, NavKey::Back, none, kFormulaOption}, {29, NavKey::Forward, none, kCaseOption},
      {29, NavKey::Back, none, 27},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NextFocus(r.box, r.key, r.ticks), r.next)
        << "box " << r.box << (r.key == NavKey::Forward ? " forward" : " back");
  }
}

TEST_F(Program, KeysMoveTheFocusAroundTheWindow) {
  Start();
  Focus(4);
  Key(Qt::Key_Return);
  EXPECT_TRUE(HasFocus(Box(7)));
  Key(Qt::Key_Up);
  EXPECT_TRUE(HasFocus(Box(4)));
  Key(Qt::Key_Down);
  EXPECT_TRUE(HasFocus(Box(7)));
  Focus(26);
  Key(Qt::Key_Return);
  EXPECT_TRUE(HasFocus(W().formulaOptions[0]));
  Key(Qt::Key_Return);
  EXPECT_TRUE(HasFocus(Box(27)));
  EXPECT_TRUE(W().formulaOptions[0]->isChecked());  // moving on does not change the choice
  Focus(29);
  Key(Qt::Key_Down);
  EXPECT_TRUE(HasFocus(W().caseOptions[1]));  // the selected case option
  Key(Qt::Key_Up);
  EXPECT_TRUE(HasFocus(W().caseOptions[0]));
  EXPECT_TRUE(W().caseOptions[1]->isChecked());
  Key(Qt::Key_Return);
  EXPECT_TRUE(HasFocus(Box(0)));
}

TEST_F(Program, EnterOnAnOptionScrollsTheBoxIntoView) {
  Start();
  win_->resize(500, 200);
  QApplication::processEvents();
  QScrollArea* area = win_->ScrollArea();
  Focus(26);
  Key(Qt::Key_Return);
  ASSERT_TRUE(HasFocus(W().formulaOptions[0]));
  area->verticalScrollBar();
  Key(Qt::Key_Return);
  ASSERT_TRUE(HasFocus(Box(27)));
  const int top = Box(27)->mapTo(area->viewport(), QPoint(0, 0)).y();
  EXPECT_GE(top, 0);
  EXPECT_LE(top + Box(27)->height(), area->viewport()->height());
}

TEST_F(Program, VehicleClassCheck) {
  Start();
  // A listed class: shown whole, with its surcharge.
  Type(19, "25.0");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(19), QStringLiteral("25"));
  EXPECT_EQ(W().vehicleLoadLabel->text(), QStringLiteral("10.0(kN/m2)"));
  Type(19, "6");
  Key(Qt::Key_Return);
  EXPECT_EQ(W().vehicleLoadLabel->text(), QStringLiteral("3.0(kN/m2)"));
  EXPECT_TRUE(hook_.shown.empty());
  // Not listed: the message, the box emptied and the focus back.
  Type(19, "12");
  Key(Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("自動車荷重"));
  EXPECT_EQ(hook_.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(hook_.shown[0].text,
            QStringLiteral("入力可能な自動車荷重(T)は以下の通りです。\n\n6 , 10 , 14 , 20 , 25"));
  EXPECT_TRUE(Text(19).isEmpty());
  EXPECT_TRUE(W().vehicleLoadLabel->text().isEmpty());
  EXPECT_TRUE(HasFocus(Box(19)));
  // Leaving the emptied box again does not loop.
  Key(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(hook_.shown.size(), 1u);
  // Not a number: emptied with its label.
  Type(19, "10");
  Key(Qt::Key_Tab);
  Type(19, "x");
  Key(Qt::Key_Tab);
  EXPECT_TRUE(Text(19).isEmpty());
  EXPECT_TRUE(W().vehicleLoadLabel->text().isEmpty());
  // A negative class goes at the next key in any box.
  Box(19)->setText(QStringLiteral("-6"));
  Focus(0);
  QTest::keyClick(Box(0), Qt::Key_1);
  EXPECT_TRUE(Text(19).isEmpty());
}

TEST_F(Program, InnerWaterLevelStaysAboveTheSlab) {
  Start();
  Type(1, "1.2");
  Key(Qt::Key_Return);
  W().innerWaterCheck->setChecked(true);
  ASSERT_TRUE(HasFocus(Box(11)));
  QTest::keyClicks(Box(11), QStringLiteral("1.5"));
  EXPECT_TRUE(Text(11).isEmpty());  // gone as soon as the 5 was typed
  QTest::keyClicks(Box(11), QStringLiteral("0"));
  EXPECT_EQ(Text(11), QStringLiteral("0"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(Text(11).isEmpty());
  // F typed below HH, then HH lowered under it or emptied to be retyped: F
  // stays as typed (a calculation refuses it while it is not below HH).
  Type(11, "1.0");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(11), QStringLiteral("1.0"));
  Type(1, "0.8");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Text(11), QStringLiteral("1.0"));
  Type(1, "");
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(11), QStringLiteral("1.0"));
}

TEST_F(Program, VehicleSurchargeLabelSitsInItsFrame) {
  Start();
  // The label: 1455 x 285 at 2670, 270, right-aligned; its frame: 1440 x 285 at 2760, 210.
  QLabel* label = W().vehicleLoadLabel;
  EXPECT_EQ(label->geometry(), QRect(TwipsToPx(2670), TwipsToPx(270), TwipsToPx(1455), TwipsToPx(285)));
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  auto* frame = label->parentWidget()->findChild<QLabel*>(QStringLiteral("vehicleLoadFrame"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->geometry(), QRect(TwipsToPx(2760), TwipsToPx(210), TwipsToPx(1440), TwipsToPx(285)));
}

// --- The focus lent to another window --------------------------------------

// A file of the design (B = 1) whose loading ticks no check box, so the focus
// stays where it was; and the same with a haunch, footing, F, qs2 and P.
constexpr const char* kPlainDesign =
    "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,,\r\n"
    "DA1,1,1.5,0.2,0.25,0.3,1,1.2,1.5,0.8,24.5,18,9,9.8,24,8,0.39,25,,,0,0,5,0,180,1.6,15,0,1.2,30,\r\n"
    "DA2,13,13,13,16,16,16,13,16,13,13,16,13,250,250,250,200,200,200,250,125,250,250,125,250,"
    "5,5,5,6,6,6,7,7,7,7,7,7,\r\n"
    "DA3,0,0,0,1,1,\r\nDA4,0,0,200,0,0,0,1,0,1,0,\r\n";
constexpr const char* kTickedDesign =
    "Z00,/VQ-MRL_KELMU/,7,\r\nMEM,,\r\n"
    "DA1,1,1.5,0.2,0.25,0.3,1,1.2,1.5,0.8,24.5,18,9,9.8,24,8,0.39,25,,,0,0,5,0,180,1.6,15,0,1.2,30,\r\n"
    "DA2,13,13,13,16,16,16,13,16,13,13,16,13,250,250,250,200,200,200,250,125,250,250,125,250,"
    "5,5,5,6,6,6,7,7,7,7,7,7,\r\n"
    "DA3,0.6,0.3,5,1,1,\r\nDA4,0.15,0.2,200,0,0,2.5,1,0,1,-1,\r\n";

class LentFocus : public Program {
 protected:
  // A real modal window takes the focus while it is open, as the file
  // dialogs and the message boxes do; `whileOpen` runs while it is up.
  void LendTheFocus(const std::function<void()>& whileOpen = {}) {
    QDialog dialog(win_);
    auto* edit = new QLineEdit(&dialog);
    edit->setFocus();
    WhenModal([&](QWidget* w) {
      QApplication::processEvents();
      ++lent_;
      if (whileOpen) whileOpen();
      static_cast<QDialog*>(w)->accept();
    });
    dialog.exec();
  }
  // The main window is active again, as a window manager makes it.
  void BackToTheWindow() {
    QApplication::setActiveWindow(win_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win_));
    BackInTheEventLoop();
  }
  QString DesignFile(const char* bytes) {
    const QString path = data_.filePath(QStringLiteral("chan%1.kl3").arg(++files_));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // File > Open of the file, its dialog a real window.
  void Open(const QString& path) {
    hook_.files = {path.toStdString()};
    hook_.onChooseFile = [this] { LendTheFocus(); };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    hook_.onChooseFile = nullptr;
    BackToTheWindow();
  }
  void Click(int box) {
    QTest::mouseClick(Box(box), Qt::LeftButton, Qt::NoModifier, Box(box)->rect().center());
    QApplication::processEvents();
  }
  int lent_ = 0;
  int files_ = 0;
};

// Open, then type at once: the typing replaces B's text; the focus moved by
// the loaded check boxes and a click into B afterwards work the same way.
TEST_F(LentFocus, TypingAfterOpenReplacesTheBoxsText) {
  Start();
  ASSERT_TRUE(HasFocus(Box(0)));
  Open(DesignFile(kPlainDesign));
  ASSERT_EQ(lent_, 1);
  ASSERT_TRUE(HasFocus(Box(0)));
  EXPECT_EQ(Box(0)->selectedText().toStdString(), "1.000");
  TypeHere("1.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(0).toStdString(), "1.500");

  // The haunch's check box takes the focus while the file is read.
  Focus(0);
  App().State.Modified = 0;
  Open(DesignFile(kTickedDesign));
  QWidget* landed = QApplication::focusWidget();
  ASSERT_NE(landed, Box(0));
  ASSERT_TRUE(qobject_cast<InputBox*>(landed));
  const auto* box = static_cast<InputBox*>(landed);
  EXPECT_EQ(box->selectedText(), box->text());
  EXPECT_EQ(win_->Sketch()->FocusedBox(), box->index());
  Click(0);
  EXPECT_EQ(Box(0)->selectedText().toStdString(), "1.000");
  EXPECT_EQ(win_->Sketch()->FocusedBox(), 0);
  TypeHere("2.2");
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(0).toStdString(), "2.200");
  CollectDesignData(W(), App().Case);
  EXPECT_EQ(App().Case.DesignInputs[B], "2.2");
}

// New from the toolbar asks nothing and opens no window: the focus never
// leaves the box whose text it replaces, and typing replaces the new text.
TEST_F(LentFocus, TypingAfterNewReplacesTheBoxsText) {
  Start();
  QFile basic(data_.filePath(QStringLiteral("Kihon.bs3")));
  ASSERT_TRUE(basic.open(QIODevice::WriteOnly | QIODevice::Truncate));
  basic.write(kPlainDesign);
  basic.close();
  Type(0, "2.2");
  Focus(0);
  Box(0)->deselect();
  Box(0)->setCursorPosition(2);
  App().State.Modified = 0;
  ClickToolbar("New");
  ASSERT_TRUE(HasFocus(Box(0)));
  EXPECT_EQ(Box(0)->selectedText().toStdString(), "1.000");
  TypeHere("3");
  EXPECT_EQ(Text(0).toStdString(), "3");
}

// The refused vehicle class: its message takes the focus from the box that
// was clicked, and the focus goes back to the class's box. A later click
// into the clicked box is a new visit: its text is selected.
TEST_F(LentFocus, AfterTheVehicleClassMessageAClickSelectsTheText) {
  Start();
  Box(24)->setText(QStringLiteral("1.200"));
  hook_.onShow = [this] { LendTheFocus(); };
  Type(19, "12");
  Click(24);
  QApplication::processEvents();
  BackToTheWindow();
  ASSERT_EQ(hook_.shown.size(), 1u);
  ASSERT_EQ(lent_, 1);
  ASSERT_TRUE(HasFocus(Box(19)));
  EXPECT_TRUE(Text(19).isEmpty());
  Click(24);
  EXPECT_EQ(Box(24)->selectedText().toStdString(), "1.200");
  TypeHere("1.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Text(24).toStdString(), "1.500");
}

// The focus comes back somewhere else than the box that lent it: that box is
// left as the mouse would have left it, and the new place is a new visit.
TEST_F(LentFocus, ComingBackElsewhereLeavesTheLendingBox) {
  Start();
  struct Row {
    const char* what;
    std::function<QWidget*()> target;
  };
  const Row rows[] = {
      {"another box", [this] { return static_cast<QWidget*>(Box(4)); }},
      {"the Calculate button", [this] { return static_cast<QWidget*>(win_->CalculateButton()); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Box(4)->setText(QStringLiteral(" 0.3 "));
    Type(2, "abc");
    ASSERT_EQ(win_->Sketch()->FocusedBox(), 2);
    QWidget* target = r.target();
    LendTheFocus([target] { target->setFocus(Qt::OtherFocusReason); });
    BackToTheWindow();
    ASSERT_TRUE(HasFocus(target));
    EXPECT_TRUE(Text(2).isEmpty()) << "not left";
    if (target == Box(4)) {
      EXPECT_EQ(Text(4).toStdString(), "0.3");
      EXPECT_EQ(Box(4)->selectedText().toStdString(), "0.3");
      EXPECT_EQ(win_->Sketch()->FocusedBox(), 4);
    } else {
      EXPECT_EQ(win_->Sketch()->FocusedBox(), kNoFocusedBox);
    }
    // Box 2's next visit is a visit.
    Box(2)->setText(QStringLiteral("0.150"));
    Click(2);
    EXPECT_EQ(Box(2)->selectedText().toStdString(), "0.150");
  }
}

// Back in the same box with its text as it was. Another program's window
// only borrowed the focus: the cursor stays where the user left it, and
// typing goes on there. A dialog of the program took it: the return is a
// new visit, and typing replaces the text.
TEST_F(LentFocus, BackInTheSameBoxTheSelectionFollowsTheFocus) {
  Start();
  const auto anotherProgram = [] {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  };
  struct Row {
    const char* what;
    std::function<void()> lend;
    const char* typed;
  };
  const Row rows[] = {
      {"another program's window", anotherProgram, "0.215"},
      {"a dialog of the program", [this] { LendTheFocus(); }, "2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Type(2, "0.15");
    Box(2)->setCursorPosition(2);
    r.lend();
    BackToTheWindow();
    ASSERT_TRUE(HasFocus(Box(2)));
    EXPECT_EQ(win_->Sketch()->FocusedBox(), 2);
    TypeHere("2");
    EXPECT_EQ(Text(2).toStdString(), r.typed);
  }
}

// The menus from the keyboard: Alt+letter opens one, a letter chooses in it,
// Esc closes it and then leaves the menu bar. Whatever happened, typing
// replaces B's text: a menu closed without a command gives B back as it was,
// a command visits it anew.
class KeyboardMenus : public LentFocus {
 protected:
  // Keys as the user types them: to the open menu, else to the focus.
  void Keys(const std::vector<QKeyCombination>& keys) {
    for (const QKeyCombination k : keys) {
      QWidget* to = QApplication::activePopupWidget();
      if (!to) to = QApplication::focusWidget();
      ASSERT_TRUE(to);
      QTest::keyClick(to, k.key(), k.keyboardModifiers());
      BackInTheEventLoop();
    }
  }
  // The next modal window of the program is closed with Esc.
  static void EscapeTheDialog() {
    WhenModal([](QWidget* w) {
      QApplication::processEvents();
      QTest::keyClick(w, Qt::Key_Escape);
    });
  }
};

TEST_F(KeyboardMenus, TypingAfterAMenuReplacesTheBoxsText) {
  Start();
  FillCase();
  for (int k = 1; k <= 12; ++k) App().Case.SectionTable[k] = RebarSpec{13, 250, 7};
  const QString current = DesignFile(kPlainDesign);
  App().State.CurrentFilePath = current.toStdString();
  win_->Seams().printerCheck = [] { return true; };
  win_->Seams().printRangeDialog = [this](ReportRequest&, QWidget*) { LendTheFocus(); };
  win_->Seams().reinforcementDialog = [this](const ReinforcementDialogContext&, QWidget*) { LendTheFocus(); };
  constexpr auto Alt = Qt::AltModifier;
  struct Row {
    const char* what;
    std::vector<QKeyCombination> keys;
    std::function<void()> before;
  };
  const Row rows[] = {
      {"File menu, Esc, Esc", {Alt | Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape}, {}},
      {"Save", {Alt | Qt::Key_F, Qt::Key_S}, {}},
      {"basic file, OK",
       {Alt | Qt::Key_F, Qt::Key_B},
       [this] {
         hook_.answers = {MessageAnswer::Ok};
         hook_.onShow = [this] { LendTheFocus(); };
       }},
      {"reinforcement input, Esc", {Alt | Qt::Key_F, Qt::Key_D}, {}},
      {"print, Cancel", {Alt | Qt::Key_F, Qt::Key_P}, {}},
      {"file information, Esc", {Alt | Qt::Key_F, Qt::Key_I}, [] { EscapeTheDialog(); }},
      {"Help menu, Esc, Esc", {Alt | Qt::Key_H, Qt::Key_Escape, Qt::Key_Escape}, {}},
      {"version information, Esc", {Alt | Qt::Key_H, Qt::Key_A}, [] { EscapeTheDialog(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Box(0)->setText(QStringLiteral("1.200"));
    Focus(1);
    Click(0);
    ASSERT_EQ(Box(0)->selectedText().toStdString(), "1.200");
    if (r.before) r.before();
    Keys(r.keys);
    hook_.onShow = nullptr;
    BackToTheWindow();
    ASSERT_TRUE(HasFocus(Box(0)));
    TypeHere("2");
    EXPECT_EQ(Text(0).toStdString(), "2");
  }
}

// A menu closed without a command gives the box back exactly: the cursor and
// a part selection stay as the user left them.
TEST_F(KeyboardMenus, AMenuClosedWithoutACommandLeavesTheBoxAsItWas) {
  Start();
  struct Row {
    const char* what;
    int start, length;  // the selection, from its anchor; length 0: the cursor
  };
  const Row rows[] = {{"cursor", 2, 0}, {"part selected forward", 1, 2}, {"part selected back", 4, -3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Box(2)->setText(QStringLiteral("0.150"));
    Focus(2);
    if (r.length == 0) {
      Box(2)->setCursorPosition(r.start);
    } else {
      Box(2)->setSelection(r.start, r.length);
    }
    const QString selected = Box(2)->selectedText();
    const int cursor = Box(2)->cursorPosition();
    Keys({Qt::AltModifier | Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape});
    ASSERT_TRUE(HasFocus(Box(2)));
    EXPECT_EQ(Box(2)->selectedText(), selected);
    EXPECT_EQ(Box(2)->cursorPosition(), cursor);
    EXPECT_EQ(win_->Sketch()->FocusedBox(), 2);
  }
}

// A command that shows nothing never takes the focus from the box: the text,
// cursor and selection stay as the user left them, so typing goes on. Save
// in place writes the file meanwhile.
TEST_F(KeyboardMenus, ACommandThatShowsNothingLeavesTheBoxAsItWas) {
  Start();
  const QString current = DesignFile(kPlainDesign);
  App().State.CurrentFilePath = current.toStdString();
  int saves = 0;
  hook_.onWait = [&saves] { ++saves; };
  constexpr auto Alt = Qt::AltModifier;
  struct Row {
    const char* what;
    std::vector<QKeyCombination> keys;  // none: the toolbar's Save
    int saves;
  };
  const Row rows[] = {
      {"Ctrl+S", {Qt::ControlModifier | Qt::Key_S}, 1},
      {"File menu, Save", {Alt | Qt::Key_F, Qt::Key_S}, 1},
      {"toolbar, Save", {}, 1},
      {"F1 without a help file", {Qt::Key_F1}, 0},
      {"Help menu, home page without its shortcut", {Alt | Qt::Key_H, Qt::Key_W}, 0},
      {"File menu, Esc, Esc", {Alt | Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Type(0, "1.2");
    saves = 0;
    if (r.keys.empty())
      ClickToolbar("Save");
    else
      Keys(r.keys);
    ASSERT_EQ(saves, r.saves);
    ASSERT_TRUE(HasFocus(Box(0)));
    TypeHere("5");
    EXPECT_EQ(Text(0).toStdString(), "1.25");
  }
}

// --- Check boxes and options -----------------------------------------------

TEST_F(Program, CheckBoxesSwitchTheirBoxes) {
  Start();
  Focus(0);  // start-up is over: ticks move the focus
  struct Row {
    QCheckBox* chk;
    int box;
  };
  const Row rows[] = {{W().innerWaterCheck, 11}, {W().frostHeaveCheck, 22}, {W().packedSnowCheck, 21},
                      {W().haunchCheck, 5},  {W().footingCheck, 6},  {W().snowCoverCheck, 30}};
  Box(19)->setText(QStringLiteral("25"));
  Box(1)->setText(QStringLiteral("2"));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chk->objectName().toStdString());
    App().State.Modified = 0;
    EXPECT_FALSE(Box(r.box)->isEnabled());
    EXPECT_EQ(Box(r.box)->Background(), BoxOffColour());
    r.chk->click();
    EXPECT_TRUE(Box(r.box)->isEnabled());
    EXPECT_EQ(Box(r.box)->Background(), QColor(255, 255, 255));
    EXPECT_TRUE(HasFocus(Box(r.box)));
    EXPECT_EQ(App().State.Modified, -1);
    Box(r.box)->setText(QStringLiteral("1.5"));
    App().State.Modified = 0;
    r.chk->click();
    EXPECT_FALSE(Box(r.box)->isEnabled());
    EXPECT_EQ(Box(r.box)->Background(), BoxOffColour());
    EXPECT_EQ(NumericValue(Text(r.box).toStdString()), 1.5);  // keeps its value
    EXPECT_EQ(App().State.Modified, -1);                // unticking changes the case too
  }
  EXPECT_TRUE(hook_.shown.empty());
}

TEST_F(Program, CompactedSnowWarnsWithoutAVehicleClass) {
  Start();
  W().packedSnowCheck->click();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("圧雪荷重"));
  EXPECT_EQ(hook_.shown[0].text, QStringLiteral("自動車荷重が無い場合は、圧雪荷重は適用されません"));
  EXPECT_TRUE(Box(21)->isEnabled());
}

TEST_F(Program, FrostHeaveSwitchesTheTwoThirdsCheckBox) {
  Start();
  EXPECT_FALSE(W().frostAtTwoThirdsCheck->isEnabled());
  W().frostHeaveCheck->click();
  EXPECT_TRUE(W().frostAtTwoThirdsCheck->isEnabled());
  App().State.Modified = 0;
  W().frostAtTwoThirdsCheck->click();
  EXPECT_EQ(App().State.Modified, -1);
  W().frostHeaveCheck->click();
  EXPECT_FALSE(W().frostAtTwoThirdsCheck->isEnabled());
  EXPECT_TRUE(W().frostAtTwoThirdsCheck->isChecked());
}

TEST_F(Program, CaseOptionsShowTheirExplanation) {
  Start();
  W().case3LoadOptions[1]->click();
  App().State.Modified = 0;
  W().caseOptions[0]->click();
  EXPECT_EQ(App().State.Modified, -1);
  EXPECT_EQ(W().caseExplanation->text(), QString::fromUtf8(kCaseIIText));
  EXPECT_FALSE(W().case3LoadOptions[0]->isEnabled());
  EXPECT_FALSE(W().case3LoadLabel->isEnabled());
  W().caseOptions[1]->click();
  EXPECT_EQ(W().caseExplanation->text(), QString::fromUtf8(kCaseIIIText));
  EXPECT_TRUE(W().case3LoadOptions[1]->isEnabled());
  EXPECT_TRUE(W().case3LoadOptions[1]->isChecked());
  // Every option the case file stores marks the case modified.
  for (QRadioButton* r : {W().formulaOptions[1], W().upliftLoadOptions[1], W().bearingWaterOptions[1], W().case3LoadOptions[0]}) {
    App().State.Modified = 0;
    r->click();
    EXPECT_EQ(App().State.Modified, -1) << r->objectName().toStdString();
  }
}

// --- Window <-> data -------------------------------------------------------

TEST_F(Program, CollectReadsTheBoxesAndSwitches) {
  Start();
  Box(0)->setText(QStringLiteral("  2.50 "));
  Box(2)->setText(QStringLiteral("abc"));
  Box(11)->setText(QStringLiteral("0.4"));  // chk1 off
  Box(1)->setText(QStringLiteral("1.2"));
  Box(21)->setText(QStringLiteral("1.5"));
  W().packedSnowCheck->setChecked(true);
  Box(21)->setText(QString());
  Box(23)->setText(QStringLiteral("150"));
  W().formulaOptions[1]->setChecked(true);
  W().caseOptions[0]->setChecked(true);
  W().bearingWaterOptions[1]->setChecked(true);
  DesignCase c;
  CollectDesignData(W(), c);
  EXPECT_EQ(c.DesignInputs[B], "2.5");
  EXPECT_EQ(c.DesignInputs[T1], "0");
  EXPECT_EQ(c.DesignInputs[X1], "0");
  EXPECT_EQ(c.DesignInputs[qs1], "0");
  EXPECT_EQ(c.F, 0);
  EXPECT_EQ(c.qa, 150);
  EXPECT_EQ(c.PressureFormula, 1.0);
  EXPECT_EQ(c.Case3, 0);
  EXPECT_EQ(c.KisoK, 1);
  EXPECT_EQ(c.FujoQ, 0);
  W().innerWaterCheck->setChecked(true);
  Box(11)->setText(QStringLiteral("0.4"));
  CollectDesignData(W(), c);
  EXPECT_EQ(c.F, 0.4);
}

TEST_F(Program, ShowFormatsTheCaseIntoTheWindow) {
  Start();
  DesignCase c;
  c.ResetForStartup();
  c.DesignInputs[B] = "2";
  c.DesignInputs[m] = "1.5";
  c.DesignInputs[TClass] = "14";
  c.DesignInputs[qs1] = "0.7";
  c.DesignInputs[SigmaCk] = "0";
  c.qa = 0;
  c.P = 2.25;
  c.Toujo23 = -1;
  c.FujoQ = 1;
  ShowDesignData(W(), c, App().Settings);
  EXPECT_EQ(Text(0), QStringLiteral("2.000"));
  EXPECT_EQ(Text(9), QStringLiteral("1.50"));
  EXPECT_EQ(Text(16), QString());
  EXPECT_EQ(Text(23), QString());
  EXPECT_EQ(Text(19), QStringLiteral("14"));
  EXPECT_EQ(W().vehicleLoadLabel->text(), QStringLiteral("7.0(kN/m2)"));
  EXPECT_TRUE(W().packedSnowCheck->isChecked());
  EXPECT_EQ(Text(21), QStringLiteral("0.7"));
  EXPECT_TRUE(W().frostHeaveCheck->isChecked());
  EXPECT_EQ(Text(22), QStringLiteral("2.3"));  // "#####0.0" rounds half away from zero
  EXPECT_TRUE(W().frostAtTwoThirdsCheck->isChecked());
  EXPECT_TRUE(W().frostAtTwoThirdsCheck->isEnabled());
  EXPECT_TRUE(W().upliftLoadOptions[1]->isChecked());
  EXPECT_FALSE(W().haunchCheck->isChecked());
  EXPECT_FALSE(Box(5)->isEnabled());
  // A class that is not in the table leaves the label empty.
  c.DesignInputs[TClass] = "12";
  ShowDesignData(W(), c, App().Settings);
  EXPECT_TRUE(W().vehicleLoadLabel->text().isEmpty());
}

// --- Calculate ---------------------------------------------------------------

TEST_F(Program, CalculateShowsTheVerdictLines) {
  Start();
  // W = (0 + 1.3*0.2 + 0.3*1.0)*24.5 = 13.72; Qmax = (13.72 + 1.0*Hw*9.8)/1.3;
  // U = 1.3*0.5*9.8 = 6.37, Fs = 13.72/6.37 = 2.1538. Rankine: no earth-pressure weight.
  struct Row {
    const char* qa;
    const char* fa;
    const char* f;  // inner water level, "" for none
    const char* bearing;
    bool bearingRed;
    const char* uplift;
    bool upliftRed;
    int beeps;
  };
  const Row rows[] = {
      {"20", "1.2", "", "最大地盤反力度 Qmax = 18.092 ≦ qa = 20.000 OK", false,
       "浮上 Fs = 2.154 ≧ Fa = 1.200 OK", false, 0},
      {"15", "3", "", "最大地盤反力度 Qmax = 18.092 ＞ qa = 15.000 OUT", true,
       "浮上 Fs = 2.154 ＜ Fa = 3.000 OUT", true, 2},
      {"", "", "0.4", "最大地盤反力度 Qmax = 15.077", false, "浮上 Fs = 2.154", false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bearing);
    FillCase({{23, r.qa}, {24, r.fa}});
    W().innerWaterCheck->setChecked(*r.f != 0);
    Box(11)->setText(QString::fromUtf8(r.f));
    hook_.beeps = 0;
    win_->CalculateButton()->click();
    EXPECT_TRUE(hook_.shown.empty());
    EXPECT_EQ(W().verdictLines[0]->text(), QString::fromUtf8(r.bearing));
    EXPECT_EQ(W().verdictLines[1]->text(), QString::fromUtf8(r.uplift));
    EXPECT_EQ(W().verdictLines[0]->palette().color(QPalette::WindowText),
              r.bearingRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    EXPECT_EQ(W().verdictLines[1]->palette().color(QPalette::WindowText),
              r.upliftRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    EXPECT_EQ(hook_.beeps, r.beeps);
  }
}

TEST_F(Program, IncompleteDataIsRefusedWithTheMessage) {
  Start();
  FillCase({{15, ""}});  // no unit weight of water
  W().verdictLines[0]->setText(QStringLiteral("before"));
  win_->CalculateButton()->click();
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_EQ(hook_.shown[0].text, QStringLiteral("すべてのデータを入力してください"));
  EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("VQ-MRL ケルマ Ver.3"));
  EXPECT_EQ(hook_.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(W().verdictLines[0]->text(), QStringLiteral("before"));
  // The reinforcement input and the preview stop the same way.
  win_->Action(Command::ReinforcementInput)->trigger();
  ASSERT_EQ(hook_.shown.size(), 2u);
  EXPECT_EQ(hook_.shown[1].text, QStringLiteral("すべてのデータを入力してください"));
  win_->Action(Command::Preview)->trigger();
  ASSERT_EQ(hook_.shown.size(), 3u);
}

// With the intermediate rounding, HH + T3/2 = 0.00015 is H = 0: no verdict
// built on surcharges of 0, but the message naming H, for Calculate and Print.
TEST_F(Program, SurchargeThatCannotBeComputedIsRefused) {
  Start();
  App().Settings.RoundIntermediates = -1;
  FillCase({{1, "0.0001"}, {4, "0.0001"}});
  W().verdictLines[0]->setText(QStringLiteral("before"));
  win_->CalculateButton()->click();
  win_->Action(Command::Print)->trigger();
  ASSERT_EQ(hook_.shown.size(), 2u);
  for (const auto& shown : hook_.shown) {
    EXPECT_EQ(shown.text, QStringLiteral("上載荷重の影響係数 Iw を X2 = 0 (m), H = HH + T3/2 = 0 (m) では計算できません。\r"
                                         "H が 0 にならないよう HH と T3 を入力してください。"));
    EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
  }
  EXPECT_EQ(W().verdictLines[0]->text(), QStringLiteral("before"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Program, NewClearsTheWindowAndReloadsTheBasicFile) {
  Start();
  FillCase();
  W().verdictLines[0]->setText(QStringLiteral("x"));
  App().State.Modified = 0;
  win_->Action(Command::New)->trigger();
  EXPECT_TRUE(Text(0).isEmpty());
  EXPECT_TRUE(W().verdictLines[0]->text().isEmpty());
  EXPECT_TRUE(win_->windowTitle().endsWith(QStringLiteral(" [ 新規 ]")));
  EXPECT_TRUE(win_->Action(Command::New)->isEnabled());
}


TEST_F(Program, SaveKeepsItsDialogsUsable) {
  Start();
  FillCase();
  int dialogs = 0;
  hook_.onChooseFile = [this, &dialogs] {
    ++dialogs;
    QDialog d(win_);  // the Save As dialog of a case without a file
    EXPECT_TRUE(d.isEnabled());
    // No other command starts while Save runs.
    const QString b = Text(0);
    win_->Action(Command::New)->trigger();
    EXPECT_EQ(Text(0), b);
    EXPECT_FALSE(b.isEmpty());
    EXPECT_FALSE(win_->close());
  };
  Type(2, "0.1234");
  win_->Action(Command::Save)->trigger();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(win_->isEnabled());
  EXPECT_TRUE(win_->isVisible());
  // Save does not leave the box being typed in.
  EXPECT_TRUE(HasFocus(Box(2)));
  EXPECT_EQ(Text(2), QStringLiteral("0.1234"));
  EXPECT_EQ(App().Case.DesignInputs[T1], "0.1234");
}

// A key typed during a save's wait reaches the box and leaves the case marked
// modified, in every way a save runs: closing the window then asks.
TEST_F(Program, AKeyTypedWhileASaveWaitsIsKept) {
  Start();
  const std::string saved = data_.filePath(QStringLiteral("saved.kl3")).toStdString();
  struct Row {
    const char* what;
    std::function<void()> save;
    std::deque<MessageAnswer> answers;
    int prompts;  // save prompts shown
  };
  const Row rows[] = {
      {"Save", [this] { win_->Action(Command::Save)->trigger(); }, {}, 0},
      {"Save As", [this] { win_->Action(Command::SaveAs)->trigger(); }, {}, 0},
      {"basic file", [this] { win_->Action(Command::SaveBasic)->trigger(); }, {MessageAnswer::Ok}, 0},
      // Asked again after the save, Cancel keeps the window's case.
      {"Yes before New", [this] { win_->Action(Command::New)->trigger(); }, {MessageAnswer::Yes, MessageAnswer::Cancel}, 2},
      {"Yes before closing", [this] { EXPECT_FALSE(win_->close()); },
       {MessageAnswer::Yes, MessageAnswer::Cancel}, 2},
  };
  const QString question = QStringLiteral("このデータは変更されています。\r\r現在の変更内容を保存しますか？");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FillCase();
    Type(0, "1.2");
    Key(Qt::Key_Return);
    App().State.CurrentFilePath = saved;
    App().State.Modified = -1;
    {
      QFile f(QString::fromStdString(saved));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(kPlainDesign);
    }
    Focus(0);
    hook_.files = {saved};
    hook_.answers = r.answers;
    hook_.shown.clear();
    hook_.onWait = [this] {
      hook_.onWait = nullptr;
      ASSERT_TRUE(HasFocus(Box(0)));
      Box(0)->selectAll();
      TypeHere("3");
      Key(Qt::Key_Return);
    };
    r.save();
    EXPECT_FALSE(hook_.onWait) << "no wait";
    hook_.onWait = nullptr;
    EXPECT_EQ(Text(0).toStdString(), "3.000");
    EXPECT_EQ(App().State.Modified, -1);
    int prompts = 0;
    for (const auto& m : hook_.shown) prompts += m.text == question;
    EXPECT_EQ(prompts, r.prompts);
    EXPECT_TRUE(win_->isVisible());
    hook_.answers = {MessageAnswer::Cancel};
    hook_.shown.clear();
    if (win_->close()) {
      ADD_FAILURE() << "closed without a question";
      win_->show();
      QApplication::setActiveWindow(win_);
      ASSERT_TRUE(QTest::qWaitForWindowActive(win_));
    }
    ASSERT_EQ(hook_.shown.size(), 1u);
    EXPECT_EQ(hook_.shown[0].text, question);
  }
}

// What the user asks for during a save's wait does not start inside it (it
// would run in the middle of the save); it runs once the save is over, in the
// order given. A second Ctrl+S writes what was typed meanwhile; a close asks
// about the changes as usual.
TEST_F(Program, WhatIsAskedForDuringASavesWaitRunsOnceTheSaveIsOver) {
  Start();
  const QString saved = data_.filePath(QStringLiteral("saved.kl3"));
  const QString other = data_.filePath(QStringLiteral("other.kl3"));
  const auto bIn = [](const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::string("(no file)");
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("DA1,");
    return at < 0 ? std::string("(no DA1)") : bytes.mid(at + 4, bytes.indexOf(',', at + 4) - at - 4).toStdString();
  };
  const QString question = QStringLiteral("このデータは変更されています。\r\r現在の変更内容を保存しますか？");
  struct Row {
    const char* what;
    std::function<void()> ask;  // inside the wait
    std::deque<std::optional<std::string>> files;
    std::deque<MessageAnswer> answers;
    int waits;
    const char* box;             // B's box afterwards
    std::string savedB, otherB;  // B in the two files afterwards
    std::vector<bool> dialogs;   // the file dialogs afterwards: true for a save
    int questions;
    bool calculated;
    int incomplete;  // times Calculate refused incomplete inputs
  };
  const Row rows[] = {
      {"Ctrl+S again", [this] { QTest::keyClick(Box(0), Qt::Key_S, Qt::ControlModifier); }, {}, {},
       2, "1.25", "1.25", "(no file)", {}, 0, false, 0},
      {"close", [this] { EXPECT_FALSE(win_->close()); }, {}, {MessageAnswer::Cancel},
       1, "1.25", "1.2", "(no file)", {}, 1, false, 0},
      {"Calculate, Save As, Open",
       [this] {
         QTest::mouseClick(win_->CalculateButton(), Qt::LeftButton);
         win_->Action(Command::SaveAs)->trigger();
         win_->Action(Command::Open)->trigger();
       },
       // The click on Calculate leaves the box, which shows its value anew.
       {other.toStdString(), std::nullopt}, {}, 2, "1.250", "1.2", "1.25", {true, false}, 0, true, 0},
      // Given twice (a user who sees nothing happen asks again), a command
      // runs once.
      {"Ctrl+S twice",
       [this] {
         QTest::keyClick(Box(0), Qt::Key_S, Qt::ControlModifier);
         QTest::keyClick(Box(0), Qt::Key_S, Qt::ControlModifier);
       },
       {}, {}, 2, "1.25", "1.25", "(no file)", {}, 0, false, 0},
      {"close twice",
       [this] {
         EXPECT_FALSE(win_->close());
         EXPECT_FALSE(win_->close());
       },
       {}, {MessageAnswer::Cancel, MessageAnswer::Cancel}, 1, "1.25", "1.2", "(no file)", {}, 1, false, 0},
      {"Calculate twice, the inputs incomplete",
       [this] {
         Box(1)->clear();
         QTest::mouseClick(win_->CalculateButton(), Qt::LeftButton);
         QTest::mouseClick(win_->CalculateButton(), Qt::LeftButton);
       },
       {}, {}, 1, "1.250", "1.2", "(no file)", {}, 0, false, 1},
      // The second close is the one already held; the save still follows
      // the question it asks, as given.
      {"close, Ctrl+S, close",
       [this] {
         EXPECT_FALSE(win_->close());
         QTest::keyClick(Box(0), Qt::Key_S, Qt::ControlModifier);
         EXPECT_FALSE(win_->close());
       },
       {}, {MessageAnswer::Cancel, MessageAnswer::Cancel}, 2, "1.25", "1.25", "(no file)", {}, 1, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QFile::remove(other);
    {
      QFile f(saved);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(kPlainDesign);
    }
    App().State.CurrentFilePath = saved.toStdString();
    FillCase();
    W().verdictLines[0]->clear();
    Type(0, "1.2");
    hook_.files = r.files;
    hook_.answers = r.answers;
    hook_.shown.clear();
    hook_.dialogs.clear();
    int waits = 0;
    hook_.onWait = [&] {
      if (++waits > 1) return;
      TypeHere("5");
      const std::size_t dialogs = hook_.dialogs.size();
      const std::size_t shown = hook_.shown.size();
      r.ask();
      // Nothing of it inside the save.
      EXPECT_EQ(waits, 1);
      EXPECT_EQ(hook_.dialogs.size(), dialogs);
      EXPECT_EQ(hook_.shown.size(), shown);
      EXPECT_TRUE(W().verdictLines[0]->text().isEmpty());
      EXPECT_TRUE(win_->isVisible());
    };
    QTest::keyClick(Box(0), Qt::Key_S, Qt::ControlModifier);
    hook_.onWait = nullptr;
    EXPECT_EQ(Text(0).toStdString(), r.box);
    EXPECT_EQ(waits, r.waits);
    EXPECT_EQ(bIn(saved), r.savedB);
    EXPECT_EQ(bIn(other), r.otherB);
    std::vector<bool> dialogs;
    for (const FileDialogRequest& d : hook_.dialogs) dialogs.push_back(d.save);
    EXPECT_EQ(dialogs, r.dialogs);
    int questions = 0;
    for (const auto& m : hook_.shown) questions += m.text == question;
    EXPECT_EQ(questions, r.questions);
    int incomplete = 0;
    for (const auto& m : hook_.shown) incomplete += m.text == QString::fromUtf8(kIncompleteInputsMessage);
    EXPECT_EQ(incomplete, r.incomplete);
    EXPECT_EQ(!W().verdictLines[0]->text().isEmpty(), r.calculated);
    ASSERT_TRUE(win_->isVisible());
  }
}

// --- Print and preview -------------------------------------------------------

// What reached the print-range dialog of one request.
struct DialogSeen {
  int calls = 0;
  int16_t sectionTableInvalid = -1;
  double depth = -1;
  bool hourglass = false;
  bool previewButton = false;
  bool printButton = false;
  bool bondStress = false;
};

class PrintRequests : public Program {
 protected:
  void StartWithSeams() {
    Start();
    win_->Seams().printerCheck = [this] {
      ++printerChecks_;
      return printerAnswer_;
    };
    win_->Seams().printRangeDialog = [this](ReportRequest& req, QWidget* parent) {
      ++seen_.calls;
      seen_.sectionTableInvalid = req.State.SectionTableInvalid;
      seen_.depth = req.Data.Case.ArbitraryDepth;
      seen_.bondStress = req.Data.Calc.BondStressCheck;
      seen_.hourglass = QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      EXPECT_EQ(&req.State, &App().State);
      EXPECT_EQ(&req.Sections, &App().ReportSections);
      EXPECT_EQ(&req.Data.Case, &App().Case);
      // The real dialog, loaded but not shown: its buttons by the request.
      PrintRangeDialog dialog(req, parent);
      seen_.previewButton = dialog.PreviewButton()->isVisibleTo(&dialog);
      seen_.printButton = dialog.PrintButton()->isVisibleTo(&dialog);
    };
    win_->Seams().reinforcementDialog = [this](const ReinforcementDialogContext&, QWidget*) {
      ++reinforcementDialogs_;
    };
  }
  // Every check point usable.
  void UsableSectionTable() {
    for (int k = 1; k <= 12; ++k) App().Case.SectionTable[k] = RebarSpec{13, 250, 7};
  }
  // No printer, a one-page report with its summary, and a print-range dialog
  // whose Print is pressed at once; its warnings go to warnings_.
  void PrintWithoutAPrinter() {
    win_->Seams().defaultPrinter = [] { return QPrinterInfo(); };
    App().ReportSections = {ReportSectionEntry{
        {SecConditions},
        [](const ReportContext&) {
          return std::vector<PageWriter>{
              [](ReportContext& ctx) { PrintAtMm(ctx.Layout(), 30, 40, "Channel"); }};
        },
        [](ReportContext& ctx) { PrintAtMm(ctx.Layout(), 30, 40, "Summary"); }}};
    win_->Seams().printRangeDialog = [this](ReportRequest& req, QWidget* parent) {
      req.Wait = [](int) {};
      req.Messages.warn = [this](QWidget*, const QString& t) { warnings_.push_back(t); };
      PrintRangeDialog dialog(req, parent);
      dialog.Print();
    };
  }

  DialogSeen seen_;
  int printerChecks_ = 0;
  bool printerAnswer_ = true;
  int reinforcementDialogs_ = 0;
  std::vector<QString> warnings_;
};

TEST_F(PrintRequests, EachCommandOpensTheDialogWithItsButton) {
  StartWithSeams();
  FillCase();
  UsableSectionTable();
  struct Row {
    const char* what;
    std::function<void(MainWindow*)> run;
    Command code;
  };
  const Row rows[] = {
      {"File > Print", [](MainWindow* w) { w->Action(Command::Print)->trigger(); }, Command::Print},
      {"File > Preview", [](MainWindow* w) { w->Action(Command::Preview)->trigger(); }, Command::Preview},
      {"toolbar Print", [this](MainWindow*) { ClickToolbar("Print"); }, Command::Print},
      {"toolbar Preview", [this](MainWindow*) { ClickToolbar("Preview"); }, Command::Preview},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    seen_ = DialogSeen{};
    r.run(win_);
    EXPECT_EQ(seen_.calls, 1);
    EXPECT_EQ(seen_.previewButton, r.code == Command::Preview);
    EXPECT_EQ(seen_.printButton, r.code != Command::Preview);
    EXPECT_EQ(seen_.sectionTableInvalid, 0);
    EXPECT_TRUE(seen_.hourglass);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(printerChecks_, 4);
  EXPECT_TRUE(hook_.shown.empty());
}

TEST_F(PrintRequests, TheExtraDepthSetAsideComesBackAfterTheDialog) {
  StartWithSeams();
  FillCase();
  UsableSectionTable();
  App().Case.SectionTable[3].Pitch = 50;  // an extra check point unusable
  App().Case.ArbitraryDepth = 0.8;
  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(seen_.calls, 1);
  EXPECT_EQ(seen_.depth, 0);  // the run goes without the extra points
  EXPECT_EQ(seen_.sectionTableInvalid, 0);
  EXPECT_EQ(App().Case.ArbitraryDepth, 0.8);
  // Stopped at the printer check: the depth comes back all the same.
  printerAnswer_ = false;
  win_->Action(Command::Preview)->trigger();
  EXPECT_EQ(seen_.calls, 1);
  EXPECT_EQ(App().Case.ArbitraryDepth, 0.8);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A fixed check point unusable: the dialog is told, the depth stays.
  printerAnswer_ = true;
  App().Case.SectionTable[1].BarSize = 11;
  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(seen_.calls, 2);
  EXPECT_EQ(seen_.sectionTableInvalid, 1);
  EXPECT_EQ(seen_.depth, 0.8);
  EXPECT_EQ(App().Case.ArbitraryDepth, 0.8);
}

// H = HH + T3/2 = 1.1: a deeper extra check point is refused before any
// dialog, and the case keeps it for the reinforcement dialog to correct.
TEST_F(PrintRequests, AnExtraDepthBelowTheWallFootIsRefused) {
  StartWithSeams();
  FillCase();
  UsableSectionTable();
  App().Case.ArbitraryDepth = 1.2;
  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(seen_.calls, 0);
  EXPECT_EQ(printerChecks_, 0);
  ASSERT_EQ(hook_.shown.size(), 1u);
  EXPECT_TRUE(hook_.shown[0].text.startsWith(QStringLiteral("側壁の任意の値 = 1.2 (m) では計算できません。")))
      << hook_.shown[0].text.toStdString();
  EXPECT_EQ(App().Case.ArbitraryDepth, 1.2);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintRequests, IncompleteOrUncomputableCasesOpenNothing) {
  StartWithSeams();
  UsableSectionTable();
  struct Row {
    const char* box15;  // γw
    const char* phi;
    const char* textStart;
  };
  const Row rows[] = {
      {"", "30", "すべてのデータを入力してください"},
      {"9.8", "95", "内部摩擦角 φ = 95 では土圧係数を計算できません。"},
      {"9.8", "90", "内部摩擦角 φ = 90 では土圧係数を計算できません。"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.textStart);
    FillCase({{15, r.box15}, {26, r.phi}});
    for (QAction* command : {win_->Action(Command::ReinforcementInput), win_->Action(Command::Preview),
                             win_->Action(Command::Print), static_cast<QAction*>(nullptr)}) {
      SCOPED_TRACE(command ? command->text().toStdString() : "Calculate");
      hook_.shown.clear();
      if (!command)
        win_->CalculateButton()->click();
      else
        command->trigger();
      ASSERT_EQ(hook_.shown.size(), 1u);
      EXPECT_TRUE(hook_.shown[0].text.startsWith(QString::fromUtf8(r.textStart)));
      EXPECT_EQ(hook_.shown[0].caption, QStringLiteral("VQ-MRL ケルマ Ver.3"));
      EXPECT_EQ(hook_.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
  }
  EXPECT_EQ(seen_.calls, 0);
  EXPECT_EQ(printerChecks_, 0);
  EXPECT_EQ(reinforcementDialogs_, 0);
  // A computable angle opens the reinforcement dialog.
  FillCase({{26, "30"}});
  win_->Action(Command::ReinforcementInput)->trigger();
  EXPECT_EQ(reinforcementDialogs_, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With no printer, one Print writes one PDF file, the one the user names
// (starting beside the design file): the report's pages, then the summary. A
// cancelled choice prints nothing and says nothing, and the next Print still
// works.
TEST_F(PrintRequests, WithoutAPrinterOnePrintIsOnePdf) {
  Start();
  PrintWithoutAPrinter();
  FillCase();
  UsableSectionTable();
  QTemporaryDir out;
  App().State.CurrentFilePath = (out.path() + "/水路A.kl3").toStdString();
  const QString report = out.path() + "/水路A.pdf";
  auto files = [&out] { return QDir(out.path()).entryList(QDir::Files); };

  hook_.files = {report.toStdString()};
  win_->Action(Command::Print)->trigger();
  ASSERT_EQ(hook_.dialogs.size(), 1u);
  EXPECT_TRUE(hook_.dialogs[0].save);
  EXPECT_EQ(hook_.dialogs[0].nameFilters, QStringList{QStringLiteral("PDF ﾌｧｲﾙ (*.pdf)")});
  EXPECT_EQ(hook_.dialogs[0].folder, out.path());
  EXPECT_EQ(hook_.dialogs[0].fileName, QStringLiteral("水路A.pdf"));
  EXPECT_EQ(files(), QStringList{QStringLiteral("水路A.pdf")});
  EXPECT_EQ(PdfPageSizes(report), (std::vector<std::string>{"595x842", "842x595"}));

  QFile::remove(report);
  hook_.files = {std::nullopt};
  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(hook_.dialogs.size(), 2u);
  EXPECT_TRUE(files().isEmpty());

  hook_.files = {report.toStdString()};
  ClickToolbar("Print");
  EXPECT_EQ(hook_.dialogs.size(), 3u);
  EXPECT_EQ(hook_.dialogs[2].fileName, QStringLiteral("水路A.pdf"));
  EXPECT_EQ(files(), QStringList{QStringLiteral("水路A.pdf")});
  EXPECT_EQ(PdfPageSizes(report), (std::vector<std::string>{"595x842", "842x595"}));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_TRUE(hook_.shown.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With no printer, the printer setup's output file is the one the print
// proposes: the field shows that proposal, and a name the user puts there is
// what the later prints propose, whatever design file is open. A setup left
// as shown, or cancelled, keeps what was named before.
TEST_F(PrintRequests, APrintProposesTheFileNamedInThePrinterSetup) {
  Start();
  PrintWithoutAPrinter();
  FillCase();
  UsableSectionTable();
  QTemporaryDir out, named;
  auto design = [&](const char* name) {
    App().State.CurrentFilePath = (out.path() + "/" + QString::fromUtf8(name)).toStdString();
  };
  // The setup: its field showing `shown`, then `name` typed there (none:
  // left as shown), closed by OK or Cancel. A field showing another file is
  // not accepted: Qt's own check of that file could stop the dialog.
  auto setUp = [&](const QString& shown, std::optional<QString> name, bool ok) {
    WhenModalIs<QPrintDialog>([&](QPrintDialog* dlg) {
      auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(field, nullptr);
      ASSERT_EQ(field->text().toStdString(), shown.toStdString());
      if (name) field->setText(*name);
      auto* box = dlg->findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    win_->Action(Command::PrinterSetup)->trigger();
  };
  // A print whose file question is cancelled: its proposal.
  auto proposal = [&] {
    hook_.files = {std::nullopt};
    win_->Action(Command::Print)->trigger();
    EXPECT_FALSE(hook_.dialogs.empty());
    if (hook_.dialogs.empty()) return std::string();
    return QDir(hook_.dialogs.back().folder).filePath(hook_.dialogs.back().fileName).toStdString();
  };
  const QString report = named.filePath(QStringLiteral("報告.pdf"));

  design("水路A.kl3");
  setUp(out.filePath(QStringLiteral("水路A.pdf")), std::nullopt, true);
  design("水路B.kl3");
  EXPECT_EQ(proposal(), out.filePath(QStringLiteral("水路B.pdf")).toStdString());

  setUp(out.filePath(QStringLiteral("水路B.pdf")), report, true);
  design("水路C.kl3");
  EXPECT_EQ(proposal(), report.toStdString());
  setUp(report, named.filePath(QStringLiteral("別.pdf")), false);
  EXPECT_EQ(proposal(), report.toStdString());
  setUp(report, std::nullopt, true);
  EXPECT_EQ(proposal(), report.toStdString());

  // The print goes on as before: the file answered is the one written.
  hook_.files = {report.toStdString()};
  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(PdfPageSizes(report), (std::vector<std::string>{"595x842", "842x595"}));
  EXPECT_EQ(QDir(named.path()).entryList(QDir::Files), QStringList{QStringLiteral("報告.pdf")});
  EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_TRUE(hook_.shown.empty());
}

// A dialog may close without the window manager giving the activation back
// (here another window takes it meanwhile): whatever the dialog, the main
// window takes the keys again itself, and the box that had the focus gets
// it, its text selected since a dialog took the focus.
TEST_F(PrintRequests, EveryDialogGivesTheKeysBackToTheBox) {
  StartWithSeams();
  FillCase();
  UsableSectionTable();
  const auto modalDialog = [](QWidget* parent) {
    QDialog dialog(parent);
    dialog.exec();
  };
  win_->Seams().printRangeDialog = [&](ReportRequest&, QWidget* parent) { modalDialog(parent); };
  win_->Seams().reinforcementDialog = [&](const ReinforcementDialogContext&, QWidget* parent) {
    modalDialog(parent);
  };
  struct Row {
    const char* what;
    Command command;
    Qt::Key closingKey;
  };
  const Row rows[] = {
      {"file information", Command::FileInfo, Qt::Key_Escape},
      {"options", Command::Options, Qt::Key_Return},  // its only button
      {"version", Command::Version, Qt::Key_Escape},
      {"reinforcement input", Command::ReinforcementInput, Qt::Key_Escape},
      {"print range", Command::Print, Qt::Key_Escape},
      {"printer setup", Command::PrinterSetup, Qt::Key_Escape},
  };
  for (const auto& [what, command, closingKey] : rows) {
    SCOPED_TRACE(what);
    Box(2)->setText(QStringLiteral("0.150"));
    Focus(2);
    Box(2)->setCursorPosition(2);
    int dialogs = 0;
    WhenModal([&dialogs, closingKey](QWidget* w) {
      ++dialogs;
      {
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        QApplication::processEvents();
      }
      QTest::keyClick(w, closingKey);
    });
    win_->Action(command)->trigger();
    BackInTheEventLoop();
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(QApplication::activeWindow(), win_);
    ASSERT_TRUE(HasFocus(Box(2)));
    TypeHere("5");
    EXPECT_EQ(Text(2).toStdString(), "5");
  }
}

// With a settings file too large to read, a dialog's choice is held with
// the settings of the window and the report for the rest of the run, each OK
// says so, and the file is never written.
TEST_F(PrintRequests, ADialogsChoiceWithHeldSettingsReachesTheReport) {
  ASSERT_NO_FATAL_FAILURE(WriteTooLargeSettings("[DANMEN]\r\nTo=0\r\n"));
  const QFileInfo before(QString::fromStdString(SettingsPath()));
  StartWithSeams();
  win_->Seams().reinforcementDialog = nullptr;  // the real reinforcement dialog
  FillCase();
  UsableSectionTable();
  // Every message box on the way is answered, and what it said kept.
  std::vector<std::string> told;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&told] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      told.push_back(box->text().toStdString());
      box->accept();
    }
  });
  answerer.start(5);

  WhenModalIs<OptionsDialog>([](OptionsDialog* d) {
    d->BondStressBox()->setChecked(true);
    d->OkButton()->click();
  });
  win_->Action(Command::Options)->trigger();
  WhenModalIs<ReinforcementDialog>([](ReinforcementDialog* d) {
    d->standardBar->setCurrentIndex(3);
    d->standardPitch->setText(QStringLiteral("200"));
    d->standardCover->setText(QStringLiteral("7"));
    d->okButton->click();
  });
  win_->Action(Command::ReinforcementInput)->trigger();
  const std::string held =
      "この設定はﾌﾟﾛｸﾞﾗﾑを終了するまで使いますが、設定ﾌｧｲﾙには書き込みません。\n\n" + SettingsPath();
  EXPECT_EQ(told, std::vector<std::string>({held, held}));

  // The dialogs open again with what was chosen.
  bool ticked = false;
  WhenModalIs<OptionsDialog>([&ticked](OptionsDialog* d) {
    ticked = d->BondStressBox()->isChecked();
    d->OkButton()->click();
  });
  win_->Action(Command::Options)->trigger();
  EXPECT_TRUE(ticked);
  std::vector<std::string> standard;
  WhenModalIs<ReinforcementDialog>([&standard](ReinforcementDialog* d) {
    for (const QString& text : {d->standardBar->currentText(), d->standardPitch->text(), d->standardCover->text()})
      standard.push_back(text.toStdString());
    d->cancelButton->click();
  });
  win_->Action(Command::ReinforcementInput)->trigger();
  EXPECT_EQ(standard, std::vector<std::string>({"D19", "200", "7"}));
  EXPECT_EQ(told.size(), 2u);  // nothing new to tell

  win_->Action(Command::Print)->trigger();
  EXPECT_EQ(seen_.calls, 1);
  EXPECT_TRUE(seen_.bondStress);

  const QFileInfo after(QString::fromStdString(SettingsPath()));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.lastModified(), before.lastModified());
}

}  // namespace
}  // namespace kelmu
