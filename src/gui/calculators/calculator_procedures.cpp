// "&Análise" > "&Cálculo de probabilidade" in the main menu.
#include <QPointer>

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/calculators/calculator_dialogs.h"

namespace ondrel::gui {

void InstallCalculatorProcedures(MainWindow& w) {
  QPointer<DistributionChoiceDialog> selector = new DistributionChoiceDialog(&w);
  w.SetProcedure(QStringLiteral("Clculodeprobabilidades1"), [&w, selector] {
    w.OpenNumberedReport(true);
    if (selector) selector->exec();
  });
}

}  // namespace ondrel::gui
