/*
 * Creates the table window under the main window and registers the procedure that shows it
 * modally.
 */
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/table/table_window.h"

namespace ondrel::gui {

void InstallTableProcedures(MainWindow& w) {
  CreateTableWindow(&w);
  w.SetProcedure(QStringLiteral("Manipular1"), [] { TableWindow::Instance().exec(); });
}

}  // namespace ondrel::gui
