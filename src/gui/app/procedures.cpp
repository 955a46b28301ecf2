#include "gui/app/procedures.h"

#include "gui/app/main_window.h"

namespace ondrel::gui {

void InstallProcedures(MainWindow& w) {
  // One line per subsystem, in the order the program creates its dialogs.
  (void)w;
  InstallTableProcedures(w);
  InstallAnovaProcedures(w);
  InstallCalculatorProcedures(w);
  InstallEstimationProcedures(w);
  InstallBootstrapProcedures(w);
  InstallKernelProcedures(w);
  InstallRegressionProcedures(w);
  InstallDescriptiveProcedures(w);
  InstallNormalityProcedures(w);
  InstallDesignProcedures(w);
  InstallNonparametricProcedures(w);
}

}  // namespace ondrel::gui
