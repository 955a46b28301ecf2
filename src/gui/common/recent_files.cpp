/*
 * Keeps a short list of file paths in QSettings, reading it afresh on each call and holding no
 * copy in memory. Changes start from the filtered list that RecentFiles returns, so duplicates and
 * blanks in the stored value go at the next write.
 */
#include "gui/common/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace ondrel::gui {
namespace {

const QString kKey = QStringLiteral("arquivos/recentes");

// Makes the path absolute without resolving symbolic links, so a file reached through two links
// counts as two entries.
QString Canonical(const QString& path) {
  return QFileInfo(path).absoluteFilePath();
}

void Store(const QStringList& files) {
  QSettings().setValue(kKey, files);
}

}  // namespace

QStringList RecentFiles() {
  // The settings file is the user's to edit: read it defensively.
  QStringList files;
  for (const QString& f : QSettings().value(kKey).toStringList()) {
    if (f.isEmpty() || files.contains(f)) continue;
    files << f;
    if (files.size() == kMaxRecentFiles) break;
  }
  return files;
}

void NoteRecentFile(const QString& path) {
  if (path.isEmpty()) return;
  const QString file = Canonical(path);
  QStringList files = RecentFiles();
  // Removing before prepending keeps the path from being listed twice.
  files.removeAll(file);
  files.prepend(file);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  Store(files);
}

void ForgetRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  if (files.removeAll(Canonical(path)) > 0) Store(files);
}

void ClearRecentFiles() {
  QSettings().remove(kKey);
}

}  // namespace ondrel::gui
