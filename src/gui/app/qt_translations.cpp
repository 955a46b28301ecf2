#include "gui/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace ondrel::gui {

QTranslator* InstallPortugueseQtTranslations(QCoreApplication& app) {
  auto translator = std::make_unique<QTranslator>();
  const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
  if (!translator->load(portuguese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  // Owned by the application, so it lives as long as the texts it translates.
  translator->setParent(&app);
  QTranslator* installed = translator.release();
  QCoreApplication::installTranslator(installed);
  return installed;
}

}  // namespace ondrel::gui
