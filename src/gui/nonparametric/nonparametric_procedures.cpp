// "&Análise" > "Testes &não paramétricos" in the main menu, with the table window as
// the table the dialog reads.
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/nonparametric/nonparametric_dialog.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

void InstallNonparametricProcedures(MainWindow& w) {
  auto* dialog = new NonparametricDialog(TableWindowSource(), &w);
  // Beside the report it writes, so both can be read while it stays open.
  dialog->setWindowModality(Qt::NonModal);
  w.SetProcedure(QStringLiteral("Testesnoparamtricos1"), [dialog] {
    if (dialog->isMinimized()) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace ondrel::gui
