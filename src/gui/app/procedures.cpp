#include "gui/app/procedures.h"

#include "gui/app/ondrel_main_window.h"

namespace ondrel::gui {

void InstallProcedures(TOndrel1& w) {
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
}

}  // namespace ondrel::gui
