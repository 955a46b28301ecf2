// "&Análise" > "&Anava" in the main menu, reading the table window's table.
#include "gui/anova/anova_chain.h"
#include "gui/anova/anova_forms.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

void InstallAnovaProcedures(MainWindow& w) {
  CreateAnovaForms(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Anava1"), [&w] { RunAnovaChain(w, AnovaDialogs()); });
}

}  // namespace ondrel::gui
