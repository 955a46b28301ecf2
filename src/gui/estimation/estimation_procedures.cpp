// "&Análise" > "E&stimação" and "&Testes de hipóteses" in the main menu.
#include <QPointer>
#include <QRadioButton>

#include "gui/anova/anova_table_source.h"
#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/calculators/collecting_buffer.h"
#include "gui/estimation/estimation_forms.h"

namespace ondrel::gui {

void InstallEstimationProcedures(TOndrel1& w) {
  QPointer<TForm_Est_Par1> entry = new TForm_Est_Par1(&w);
  QPointer<TForm_Est_Par4> file = new TForm_Est_Par4(*entry, TableWindowSource(), &w);
  QPointer<TForm_Teste_Hipo1> tests = new TForm_Teste_Hipo1(&w);
  w.SetProcedure(QStringLiteral("Estimao1"), [&w, entry, file] {
    ClearCollectingBuffer();
    w.OpenNumberedReport(true);
    if (!entry) return;
    entry->exec();
    if (entry->Rd_Arq->isChecked() && file) file->exec();
  });
  w.SetProcedure(QStringLiteral("Testesdehipsteses1"), [&w, tests] {
    ClearCollectingBuffer();
    w.OpenNumberedReport(true);
    if (tests) tests->exec();
  });
}

}  // namespace ondrel::gui
