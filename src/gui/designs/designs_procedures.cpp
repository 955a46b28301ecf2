// "&Análise" > "&Planos experimentais" in the main menu.
#include <memory>

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/designs/design_dialogs.h"

namespace ondrel::gui {

void InstallDesignProcedures(MainWindow& w) {
  // The dialogs are parented to the main window and live as long as the run.
  auto dialogs = std::make_shared<DesignDialogs>(&w);
  w.SetProcedure(QStringLiteral("Planosexperimentais1"),
                 [&w, dialogs] { RunDesignChain(w, *dialogs); });
}

}  // namespace ondrel::gui
