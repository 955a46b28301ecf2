// "&Análise" > "&Planos experimentais" in the main menu.
#include <memory>

#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/designs/design_forms.h"

namespace ondrel::gui {

void InstallDesignProcedures(TOndrel1& w) {
  // The dialogs are parented to the main window and live as long as the run.
  auto forms = std::make_shared<DesignForms>(&w);
  w.SetProcedure(QStringLiteral("Planosexperimentais1"),
                 [&w, forms] { RunDesignChain(w, *forms); });
}

}  // namespace ondrel::gui
