// "&Análise" > "E&stimação" and "&Testes de hipóteses" in the main menu.
#include <QPointer>
#include <QRadioButton>

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/calculators/collecting_buffer.h"
#include "gui/estimation/estimation_dialogs.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

// Makes the dialogs once, as children of the main window. The QPointers turn null if Qt destroys a
// dialog, which the handlers check before exec().
void InstallEstimationProcedures(MainWindow& w) {
  QPointer<EstimationEntryDialog> entry = new EstimationEntryDialog(&w);
  QPointer<TableEstimationDialog> file = new TableEstimationDialog(*entry, TableWindowSource(), &w);
  QPointer<HypothesisTestDialog> tests = new HypothesisTestDialog(&w);
  w.SetProcedure(QStringLiteral("Estimao1"), [&w, entry, file] {
    // The table dialog does not clear the buffer itself, so it depends on this.
    ClearCollectingBuffer();
    w.OpenNumberedReport(true);
    if (!entry) return;
    entry->exec();
    // Runs after the entry dialog has closed, since its file choice opens nothing by itself.
    if (entry->fileRadio->isChecked() && file) file->exec();
  });
  w.SetProcedure(QStringLiteral("Testesdehipsteses1"), [&w, tests] {
    ClearCollectingBuffer();
    w.OpenNumberedReport(true);
    if (tests) tests->exec();
  });
}

}  // namespace ondrel::gui
