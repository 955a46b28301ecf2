// "&Estatísticas descritivas" in the main menu: the choice between a ready table
// and a typed sample, and the two paths.
#include <QApplication>
#include <QRadioButton>

#include "descriptive/chart_points.h"
#include "descriptive/typed_sample.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/common/gui_prompter.h"
#include "gui/descriptive/descriptive_procedure_dialog.h"
#include "gui/descriptive/descriptive_procedures.h"
#include "gui/descriptive/histogram_window.h"
#include "gui/descriptive/option_dialogs.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

// Built on the first call and kept until the program ends. The dialog pointers stay null until
// InstallDescriptiveProcedures fills them, and QPointer turns them null again when the parent
// window deletes the dialogs.
DescriptiveDialogs& SharedDescriptiveDialogs() {
  static DescriptiveDialogs dialogs;
  return dialogs;
}

void RunTypedSample(TypedSampleDialog& dialog, QWidget* chartParent) {
  dialog.Reset();
  dialog.exec();
  // The analysis runs however the dialog was closed.
  if (dialog.n() <= 0) {
    CurrentPrompter().Warning(descriptive::kTypedEmpty);
    return;
  }
  // No value comes back when a row's text fails to parse; the run then ends with neither report
  // nor chart.
  const auto values = dialog.Values();
  if (!values) return;
  const descriptive::TypedSampleResult r = descriptive::AnalyseTypedSample(*values);
  if (ReportWindow* s = StartupReportWindow()) {
    s->AppendReport(descriptive::TypedSampleReport(*values, r));
  }
  // Follows the append so that the new report is part of the text handed over, and precedes the
  // chart, whose exec() holds this function until it is closed.
  if (ReportWindow* current = HandStartupTextToCurrentReport()) BringReportToFront(current);
  HistogramWindow chart(HistogramWindow::Kind::TypedSample, chartParent);
  chart.SetData(descriptive::HistogramPoints(r), {}, QString());
  // chart lives on this stack frame, so the shared pointer is valid just while exec() runs and
  // must be emptied before returning.
  SharedDescriptiveDialogs().typedChart = &chart;
  chart.exec();
  SharedDescriptiveDialogs().typedChart = nullptr;
}

void InstallDescriptiveProcedures(MainWindow& w) {
  DescriptiveDialogs& f = SharedDescriptiveDialogs();
  f.choice = new SampleSourceDialog(&w);
  f.typed = new TypedSampleDialog(&w);
  f.procedure = new DescriptiveProcedureDialog(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Estatisticasdescritivas1"), [&w] {
    DescriptiveDialogs& dialogs = SharedDescriptiveDialogs();
    w.OpenNumberedReport(false);
    if (ReportWindow* s = w.StartupReport()) s->ClearReport();
    // A cancel comes after the numbered report was asked for and the startup report cleared; both
    // effects stay.
    if (dialogs.choice->exec() != QDialog::Accepted) return;
    if (dialogs.choice->typedRadio->isChecked()) {
      RunTypedSample(*dialogs.typed, &w);
    } else {
      dialogs.procedure->exec();
    }
  });
}

}  // namespace ondrel::gui
