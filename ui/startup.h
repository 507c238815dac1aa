// Start-up and the life of the program: the lock against a second instance,
// the settings, the basic file, the main window and File > New.
#pragma once

#include <memory>
#include <string>

#include <QList>
#include <QRect>

class QCoreApplication;

#include "design/fileio.h"
#include "ui/appstate.h"
#include "ui/messages.h"

namespace kelmu {

class MainWindow;

inline constexpr const char* kAlreadyRunningMessage = "すでに起動しています";

// Why the settings folder takes no files, and that the program goes on
// without keeping its settings.
std::string SettingsFolderUnwritableText(const std::string& folder);

// Where a window placed at `window` (pixels) is to go so that it can be
// seen: where it is when it lies within the available areas of the screens;
// else made no larger than the area of the nearest screen and moved into it.
// Unchanged when there are no areas.
QRect PlacementOnScreen(const QRect& window, const QList<QRect>& areas);
// The available areas of the screens, as PlacementOnScreen takes them.
QList<QRect> AvailableScreenAreas();

// Maps the window's Japanese font names to the IPA fonts. False when the IPA
// fonts are missing (Japanese text would show as boxes).
bool InstallJapaneseFonts();
inline constexpr const char* kMissingFontsMessage =
    "The IPA Japanese fonts (fonts-ipafont-gothic, fonts-ipafont-mincho) are not "
    "installed; Japanese text cannot be shown.";

// Loads Qt's own Japanese texts (qtbase_ja.qm, Debian's qt6-translations-l10n)
// from Qt's translations folder, whatever the system locale, so the standard
// dialogs and buttons speak Japanese like the rest of the program. False when
// the file is missing (the standard texts stay English).
bool InstallQtTranslations(QCoreApplication& app);
// Loads the program's own Japanese for Qt's texts that Qt's file leaves in
// English (built in); install it after Qt's, so that it is asked first.
// False when it cannot be loaded.
bool InstallProgramTranslations(QCoreApplication& app);

class KelmuProgram {
 public:
  explicit KelmuProgram(MessageHook& hook);
  ~KelmuProgram();

  enum class Outcome { Running, AlreadyRunning };
  // Runs the start-up sequence; the window is built but not shown.
  Outcome Start();

  AppState& App() { return app_; }
  MainWindow* Window() { return window_.get(); }

 private:
  MessageHook& hook_;
  AppState app_;
  FileLock lock_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace kelmu
