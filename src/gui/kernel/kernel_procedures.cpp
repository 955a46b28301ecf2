// "&Análise" > "Estimador kernel de &densidades": the kernel dialog, shown modally,
// with no report step of its own.
#include <QPointer>

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/kernel/kernel_density_dialog.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

void InstallKernelProcedures(MainWindow& w) {
  QPointer<KernelDensityDialog> dialog = new KernelDensityDialog(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Estimadorkerneldedensidades1"), [dialog] {
    if (dialog) dialog->exec();
  });
}

}  // namespace ondrel::gui
