/*
 * Gives the application object its names and then its Portuguese Qt texts, both settled before a
 * window is shown.
 */
#include "gui/app/application_setup.h"

#include <QApplication>

#include "gui/app/qt_translations.h"

namespace ondrel::gui {

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Ondrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Ondrel"));
  QApplication::setOrganizationName(QStringLiteral("Ondrel"));
  InstallPortugueseQtTranslations(app);
}

}  // namespace ondrel::gui
