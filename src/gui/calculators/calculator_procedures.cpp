// "&Análise" > "&Cálculo de probabilidade" in the main menu.
#include <QPointer>

#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/calculators/calculator_forms.h"

namespace ondrel::gui {

void InstallCalculatorProcedures(TOndrel1& w) {
  QPointer<TForm_Calc_Prb> selector = new TForm_Calc_Prb(&w);
  w.SetProcedure(QStringLiteral("Clculodeprobabilidades1"), [&w, selector] {
    w.OpenNumberedReport(true);
    if (selector) selector->exec();
  });
}

}  // namespace ondrel::gui
