/*
 * Builds a submenu of recently opened files and opens the one that is chosen. The submenu is
 * filled once at installation and again each time it is about to show, so changes to the list need
 * no notification. A chosen entry goes through OpenDocumentAndShow, unless its file has vanished,
 * in which case the entry is dropped from the list.
 */
#include "gui/app/recent_files_menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QString>

#include "gui/app/main_window.h"
#include "gui/app/open_document.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/recent_files.h"

namespace ondrel::gui {
namespace {

void OpenRecentFile(MainWindow& w, const QString& file) {
  if (!QFileInfo::exists(file)) {
    CurrentPrompter().Error("O arquivo \"" + QDir::toNativeSeparators(file).toStdString() +
                            "\" não existe mais; ele sai da lista de arquivos recentes.");
    ForgetRecentFile(file);
    return;
  }
  OpenDocumentAndShow(w, file);
}

void Fill(MainWindow& w, QMenu& menu) {
  // clear() also deletes the actions the menu owns, and their connections go with them, so
  // refilling does not pile up handlers.
  menu.clear();
  const QStringList files = RecentFiles();
  int number = 0;
  for (const QString& file : files) {
    ++number;
    // "&1" ... "&8": the digit is the access key. An "&" in a file name is doubled,
    // or it would take that place.
    QString name = QFileInfo(file).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number is filled in before the name, so a "%1" inside a file name is left alone. The
    // third file, "a&b.fdt", becomes "&3 a&&b.fdt".
    QAction* a = menu.addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
    a->setObjectName(QStringLiteral("ArquivoRecente%1").arg(number));
    a->setToolTip(QDir::toNativeSeparators(file));
    a->setStatusTip(QDir::toNativeSeparators(file));
    // The path is captured by value because the loop variable is gone by the time the entry is
    // chosen.
    QObject::connect(a, &QAction::triggered, &w, [&w, file] { OpenRecentFile(w, file); });
  }
  if (files.isEmpty()) {
    QAction* none = menu.addAction(QStringLiteral("(nenhum arquivo)"));
    none->setObjectName(QStringLiteral("NenhumRecente1"));
    none->setEnabled(false);
  }
  menu.addSeparator();
  QAction* clear = menu.addAction(QStringLiteral("&Limpar lista"));
  clear->setObjectName(QStringLiteral("LimparRecentes1"));
  clear->setEnabled(!files.isEmpty());
  QObject::connect(clear, &QAction::triggered, &menu, [] { ClearRecentFiles(); });
}

}  // namespace

void OpenDocumentAndShow(MainWindow& w, const QString& path) {
  if (OpenDocument(w, path) == DocumentKind::Table) w.ShowTableWindow();
}

void InstallRecentFilesMenu(MainWindow& w) {
  auto* file = w.findChild<QMenu*>(QStringLiteral("Arquivo1"));
  QAction* quit = w.Action(QStringLiteral("Sair1"));
  if (file == nullptr) return;
  auto* recent = new QMenu(QStringLiteral("Arquivos &recentes"), file);
  recent->setObjectName(QStringLiteral("ArquivosRecentes1"));
  if (quit != nullptr && file->actions().contains(quit)) {
    file->insertMenu(quit, recent);
    // Both inserts go in front of quit, which gives the order submenu, separator, quit.
    file->insertSeparator(quit);
  } else {
    file->addMenu(recent);
  }
  QObject::connect(recent, &QMenu::aboutToShow, recent, [&w, recent] { Fill(w, *recent); });
  Fill(w, *recent);
}

}  // namespace ondrel::gui
