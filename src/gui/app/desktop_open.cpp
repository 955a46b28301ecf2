/*
 * Sends URLs to an installed opener or else to the desktop, and finds the manual's first page on
 * disk.
 */
#include "gui/app/desktop_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace ondrel::gui {
namespace {

// Built on first use, so no start-up order matters; an empty function means the desktop's own
// opener.
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const QUrl&)> opener) {
  Opener() = std::move(opener);
}

QString ManualIndexPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      dir + QStringLiteral("/manual/index.html"),
      dir + QStringLiteral("/../share/ondrel/manual/index.html"),
#ifdef ONDREL_MANUAL_DIR
      QStringLiteral(ONDREL_MANUAL_DIR "/index.html"),
#endif
  };
  // The first existing file wins; for /usr/bin, cleanPath turns the second candidate into
  // /usr/share/ondrel/manual/index.html.
  for (const QString& c : candidates) {
    if (QFileInfo::exists(c)) return QDir::cleanPath(c);
  }
  // Opening a missing file lets the desktop say so, as the help viewer would.
  return QDir::cleanPath(candidates.front());
}

}  // namespace ondrel::gui
