// Handing files and addresses to the desktop. Everything goes through a
// DesktopOpener so that tests can see what would be opened without opening it.
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QUrl>

namespace kelmu {

class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // True when the desktop took the address.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// QDesktopServices.
class QtDesktopOpener : public DesktopOpener {
 public:
  bool OpenUrl(const QUrl& url) override;
};

// The help file "kelmu3.*" in the program folder that the desktop can show
// (html, htm, pdf, txt, then hlp); nullopt when there is none.
std::optional<QString> FindHelpFile(const QString& programFolder);
// Help > topics: opens the help file when there is one; false otherwise.
bool OpenHelpFile(DesktopOpener& desktop, const QString& programFolder);

// The folder above the program folder; a root stays itself.
QString ParentFolder(const QString& programFolder);
// The http or https address on the URL= line of "marbex_s.url" in the folder
// above the program folder; nullopt when the file is missing or unreadable,
// has no such line or its address is of another kind.
std::optional<QUrl> HomePageUrl(const QString& programFolder);
// Help > home page: opens that address; false when there is none. The file
// itself is never handed to the desktop.
bool OpenHomePage(DesktopOpener& desktop, const QString& programFolder);

// The version dialog's hidden gesture: the settings file in the program the
// desktop associates with it; false when the file does not exist.
bool OpenSettingsFile(DesktopOpener& desktop, const std::string& settingsPath);

}  // namespace kelmu
