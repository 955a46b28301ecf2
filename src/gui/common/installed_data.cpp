/*
 * Tries the candidate folders in order and returns the first that exists, or an empty string.
 */
#include "gui/common/installed_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ondrel::gui {

QString ExamplesFolder() {
  const QStringList candidates = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ondrel/exemplos"),
#ifdef ONDREL_EXAMPLES_DIR
      QStringLiteral(ONDREL_EXAMPLES_DIR),
#endif
  };
  for (const QString& c : candidates) {
    // cleanPath folds the "..", so /usr/bin/../share/ondrel/exemplos becomes
    // /usr/share/ondrel/exemplos.
    if (QFileInfo(c).isDir()) return QDir::cleanPath(c);
  }
  return {};
}

}  // namespace ondrel::gui
