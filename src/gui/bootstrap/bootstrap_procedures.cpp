// "&Análise" > "Comparações múltiplas (bootstrap)" in the main menu, with the table
// window as the table the bootstrap window reads.
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/bootstrap/bootstrap_comparisons_window.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

void InstallBootstrapProcedures(MainWindow& w) {
  auto* window = new BootstrapComparisonsWindow(TableWindowSource(), &w);
  // A window beside the others, not a modal one: its report must be readable,
  // savable and closable while it stays open for the next run, and a modal window
  // out of sight (minimised, or under another) would leave the whole program
  // refusing every click.
  window->setWindowModality(Qt::NonModal);
  QObject::connect(window, &QDialog::finished, window, [] {
    // The menu closes the data table once the window is done with it.
    TableSource& table = TableWindowSource();
    if (table.TableOpen()) table.CloseTable();
  });
  w.SetProcedure(QStringLiteral("Comparaesmltiplas1"), [window] {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
  });
}

}  // namespace ondrel::gui
