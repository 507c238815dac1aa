/*
 * Carries out the Help menu and version dialog actions: opening the help file, the home page
 * address read from a shortcut file one folder up, and the settings file. Each action hands a URL
 * to DesktopOpener::OpenUrl. Each returns false without calling it when there is nothing valid to
 * open.
 */
#include "ui/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelmu {

bool QtDesktopOpener::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

std::optional<QString> FindHelpFile(const QString& programFolder) {
  const QDir dir(programFolder);
  // The first extension that exists wins, so a folder holding both kelmu3.html and kelmu3.pdf
  // opens the html.
  for (const char* ext : {"html", "htm", "pdf", "txt", "hlp"}) {
    const QFileInfo fi(dir.filePath(QStringLiteral("kelmu3.") + QLatin1String(ext)));
    if (fi.isFile()) return fi.absoluteFilePath();
  }
  return std::nullopt;
}

bool OpenHelpFile(DesktopOpener& desktop, const QString& programFolder) {
  const auto file = FindHelpFile(programFolder);
  if (!file) return false;
  return desktop.OpenUrl(QUrl::fromLocalFile(*file));
}

QString ParentFolder(const QString& programFolder) {
  // The path is made absolute and cleaned first, so a relative or "." program folder still has a
  // real parent.
  QDir dir(QDir::cleanPath(QDir(programFolder).absolutePath()));
  if (dir.isRoot()) return dir.path();
  return QFileInfo(dir.path()).path();
}

std::optional<QUrl> HomePageUrl(const QString& programFolder) {
  QFile file(QDir(ParentFolder(programFolder)).filePath(QStringLiteral("marbex_s.url")));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A shortcut is a few lines; anything much larger is not one.
  const QByteArray bytes = file.read(64 * 1024);
  // Only the first line starting with URL= (any case) is considered. A bad address there returns
  // nullopt without looking at later lines.
  for (QByteArray line : bytes.split('\n')) {
    line = line.trimmed();
    if (line.size() < 4 || qstrnicmp(line.constData(), "URL=", 4) != 0) continue;
    const QUrl url(QString::fromLatin1(line.mid(4).trimmed()), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a host, or with any scheme other than http or https, is refused.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
      return url;
    return std::nullopt;
  }
  return std::nullopt;
}

bool OpenHomePage(DesktopOpener& desktop, const QString& programFolder) {
  const auto url = HomePageUrl(programFolder);
  if (!url) return false;
  return desktop.OpenUrl(*url);
}

bool OpenSettingsFile(DesktopOpener& desktop, const std::string& settingsPath) {
  const QString path = QString::fromStdString(settingsPath);
  // An empty path, a missing path or a folder returns false. The absolute path lets a relative
  // settings path still become a local file URL.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  return desktop.OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

}  // namespace kelmu
