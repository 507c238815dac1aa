#include "ui/startup.h"

#include "report/page_document.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QRegion>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "design/datafile.h"
#include "design/filecommands.h"
#include "design/fileio.h"
#include "design/numtext.h"
#include "design/settings_file.h"
#include "design/settings_values.h"
#include "ui/mainwindow.h"
#include "ui/qtext.h"

namespace kelmu {

namespace {

// A file of that name in the folder, the case of its letters aside.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
  const QDir dir(QString::fromStdString(folder));
  const QString wanted = Q(name);
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry).toStdString();
  }
  return {};
}

int PlacementValue(const SettingsValues& settings, const char* key, const char* def) {
  const double v = NumericValue(ReadSetting(settings, "FORM", key, def));
  const auto i = ToInt32(v);
  if (!i) return ToInt32(NumericValue(def)).value_or(0);
  return *i;
}

// The settings folder as one text for all its spellings, from the bytes of
// its name: a name that is not UTF-8 would not survive a QString.
QByteArray FolderKey(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(folder, ec);
  if (ec) path = std::filesystem::absolute(folder, ec).lexically_normal();
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  const std::string& bytes = path.native();
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .left(16);
}

// This user's number, that names the lock files of the user's own.
std::string UserNumber() { return NumberText(double(::getuid())); }

// The lock for a settings folder in which no lock file can be opened: in the
// user's runtime folder, named after the settings folder, so that programs
// with different settings folders run side by side.
std::string RuntimeLockPath(const std::string& settingsFolder) {
  const QString key = QString::fromLatin1(FolderKey(settingsFolder));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // The shared temporary folder, where others write too, only by the user's name.
  const QString path = !runtime.isEmpty()
                           ? runtime + QStringLiteral("/kelmu-") + key
                           : QDir::tempPath() + QStringLiteral("/kelmu-") +
                                 Q(UserNumber()) + QLatin1Char('-') + key;
  return (path + QStringLiteral(".lock")).toStdString();
}

}  // namespace

std::string SettingsFolderUnwritableText(const std::string& folder) {
  const PathKind kind = KindOfPath(folder);
  const char* why = "書き込みが許可されていません。";
  if (kind == PathKind::LinkLoop || kind == PathKind::Unreachable)
    why = "フォルダにアクセスできません。";
  else if (HoldsNoFile(kind))
    why = "フォルダがなく、作成することもできません。";
  else if (kind != PathKind::Folder)
    why = "同じ名前のファイルがあり、フォルダとして使えません。";
  else if (::access(folder.c_str(), W_OK) == 0)
    why = "書き込み中にエラーが起きました（ディスクの空きが不足しているなど）。";
  std::string text = "設定ファイルのフォルダに書き込めません。\r\r";
  text += folder;
  text += "\r";
  text += why;
  text += "\r\rこのまま起動しますが、設定は保存されません。";
  return text;
}

QRect PlacementOnScreen(const QRect& window, const QList<QRect>& areas) {
  QRegion outside(window);
  for (const QRect& area : areas) outside -= area;
  if (outside.isEmpty() || areas.isEmpty()) return window;

  // The screen that shows most of the window; when none shows any of it,
  // the one closest to it (in 64 bits: a placement may be far away).
  auto shown = [&window](const QRect& area) {
    const QRect common = area.intersected(window);
    return common.isEmpty() ? qint64(0) : qint64(common.width()) * common.height();
  };
  auto gap = [&window](const QRect& area) {
    const qint64 dx = std::max({qint64(0), qint64(area.left()) - window.right(),
                                qint64(window.left()) - area.right()});
    const qint64 dy = std::max({qint64(0), qint64(area.top()) - window.bottom(),
                                qint64(window.top()) - area.bottom()});
    return dx * dx + dy * dy;
  };
  const QRect area =
      *std::min_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
        if (shown(a) != shown(b)) return shown(a) > shown(b);
        return gap(a) < gap(b);
      });

  QRect placed(window.topLeft(), QSize(std::min(window.width(), area.width()),
                                       std::min(window.height(), area.height())));
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.left() + area.width() - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.top() + area.height() - placed.height()));
  return placed;
}

QRect FramedPlacementOnScreen(const QRect& window, const QMargins& frame, const QList<QRect>& areas) {
  const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QRect placed = PlacementOnScreen(QRect(window.topLeft(), window.size() + border), areas);
  return QRect(placed.topLeft(), (placed.size() - border).expandedTo(QSize(1, 1)));
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

bool InstallJapaneseFonts() {
  // The database's own names: Japanese ones under a Japanese locale.
  const QString gothic = QString::fromStdString(InstalledFamily("IPAGothic"));
  const QString pgothic = QString::fromStdString(InstalledFamily("IPAPGothic"));
  const QString mincho = QString::fromStdString(InstalledFamily("IPAMincho"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), !gothic.isEmpty() ? gothic : pgothic);
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), !pgothic.isEmpty() ? pgothic : gothic);
  QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), !mincho.isEmpty() ? mincho : QStringLiteral("IPAMincho"));
  return !gothic.isEmpty() && !mincho.isEmpty();
}

namespace {

// Loads one translation file and puts it in front of those installed before.
bool InstallTranslation(QCoreApplication& app, const QString& name, const QString& folder = {}) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(name, folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace

bool InstallQtTranslations(QCoreApplication& app) {
  return InstallTranslation(app, QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallProgramTranslations(QCoreApplication& app) {
  return InstallTranslation(app, QStringLiteral(":/translations/kelmu_ja.qm"));
}

KelmuProgram::KelmuProgram(MessageHook& hook) : hook_(hook) {}

KelmuProgram::~KelmuProgram() {
  window_.reset();
}

KelmuProgram::Outcome KelmuProgram::Start() {
  app_.Case.ResetForStartup();
  app_.State.Modified = 0;
  app_.StartupFlag = -1;
  app_.State.TitleSuffix.clear();
  app_.State.CurrentFilePath.clear();
  app_.SettingsFolder = DefaultSettingsFolder();
  app_.DataFolder = ProgramDataFolder();

  // Before anything is read or written: one running program per settings
  // folder. The lock beside the settings file is found by every session and
  // every host that shares the folder; one that can no longer be written
  // still serves. One that this user cannot open at all (left by a run as the
  // super-user) gives way to one of the user's own beside it. Only when no
  // lock at all can be had there does the runtime folder serve, with a file
  // of this user's own: it may be the shared temporary folder.
  const std::string path = SettingsFileIn(app_.SettingsFolder);
  const auto none = [](FileLock::Result r) {
    return r == FileLock::Result::CannotOpen || r == FileLock::Result::CannotLock;
  };
  FileLock::Result lock = lock_.Take(path + ".lock");
  if (none(lock))
    lock = lock_.Take(path + "." + UserNumber() + ".lock", FileLock::Maker::ThisUser);
  if (none(lock)) lock = lock_.Take(RuntimeLockPath(app_.SettingsFolder), FileLock::Maker::ThisUser);
  if (lock == FileLock::Result::HeldElsewhere) {
    hook_.Beep();
    hook_.Show(nullptr, MessageIcon::Critical, Q(kProgramTitle), QString::fromUtf8(kAlreadyRunningMessage),
               MessageButtons::Ok);
    return Outcome::AlreadyRunning;
  }
  // A lock that cannot be had at all is not another program: the program
  // runs without one. Whether the settings will be kept is the folder's
  // matter, not the lock file's.
  if (!FolderTakesFiles(app_.SettingsFolder))
    hook_.Show(nullptr, MessageIcon::Exclamation, Q(kProgramTitle),
               Q(SettingsFolderUnwritableText(app_.SettingsFolder)), MessageButtons::Ok);

  if (TakeOverOldSettings(app_.SettingsFolder))
    hook_.Show(nullptr, MessageIcon::Information, Q(kTakeOverCaption), Q(kTakeOverMessage), MessageButtons::Ok);
  if (!LoadStartupSettings(path, app_.Settings))
    hook_.Show(nullptr, MessageIcon::Exclamation, Q(kProgramTitle), Q(SettingsFileTooLargeText(path)),
               MessageButtons::Ok);

  window_ = std::make_unique<MainWindow>(app_, hook_);
  const SettingsValues& settings = app_.Settings;
  const std::string state = ReadSetting(settings, "FORM", "WINDOWSTATE", "0");
  window_->ApplyPlacement(PlacementValue(settings, "HEIGHT", "8115"), PlacementValue(settings, "WIDTH", "12345"),
                          PlacementValue(settings, "TOP", "0"), PlacementValue(settings, "LEFT", "0"));

  // The basic file, created with the still empty window when missing; one
  // that is there but cannot be reached is left for New to tell of. A file
  // whose name differs only in case is the basic file (as it was on Windows).
  const std::string existing = FindFileIgnoringCase(app_.DataFolder, kBasicFileName);
  app_.BasicPath = existing.empty() ? BasicFilePathIn(app_.DataFolder) : existing;
  if (existing.empty() && KindOfPath(app_.BasicPath) == PathKind::Missing) {
    FileSession s = window_->Session();
    // The title names the basic file until New, just below, replaces it.
    SaveDesignFile(s, app_.BasicPath, PathUse::BecomesCurrent);
  }
  window_->ApplyWindowState(std::string(TrimBlanks(state)));
  window_->Action(Command::New)->trigger();
  window_->DrawSketch();
  return Outcome::Running;
}

}  // namespace kelmu
