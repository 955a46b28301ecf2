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
  w.SetProcedure(QStringLiteral("Comparaesmltiplas1"), [window] {
    window->exec();
    // The menu closes the data table once the window is done with it.
    TableSource& table = TableWindowSource();
    if (table.TableOpen()) table.CloseTable();
  });
}

}  // namespace ondrel::gui
