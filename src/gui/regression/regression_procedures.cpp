// "&Análise" > "&Regressão linear" and "Se&leção de modelos" in the main menu.
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/regression/regression_dialogs.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

void InstallRegressionProcedures(MainWindow& w) {
  const RegressionDialogs dialogs = CreateRegressionDialogs(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Regressolinear1"),
                 [dialogs] { RunLinearRegression(dialogs, TableWindowSource()); });
  w.SetProcedure(QStringLiteral("Seleo1"),
                 [dialogs] { RunModelSelection(dialogs, TableWindowSource()); });
}

}  // namespace ondrel::gui
