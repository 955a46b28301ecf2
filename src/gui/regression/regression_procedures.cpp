// "&Análise" > "&Regressão linear" and "Se&leção de modelos" in the main menu.
#include "gui/anova/anova_table_source.h"
#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/regression/regression_dialogs.h"

namespace ondrel::gui {

void InstallRegressionProcedures(TOndrel1& w) {
  const RegressionDialogs dialogs = CreateRegressionDialogs(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Regressolinear1"),
                 [dialogs] { RunLinearRegression(dialogs, TableWindowSource()); });
  w.SetProcedure(QStringLiteral("Seleo1"),
                 [dialogs] { RunModelSelection(dialogs, TableWindowSource()); });
}

}  // namespace ondrel::gui
