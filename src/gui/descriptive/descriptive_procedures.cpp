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

DescriptiveDialogs& DescriptiveForms() {
  static DescriptiveDialogs forms;
  return forms;
}

void RunTypedSample(TypedSampleDialog& form, QWidget* chartParent) {
  form.Reset();
  form.exec();
  // The analysis runs however the dialog was closed.
  if (form.n() <= 0) {
    CurrentPrompter().Warning(descriptive::kTypedEmpty);
    return;
  }
  const auto values = form.Values();
  if (!values) return;
  const descriptive::TypedSampleResult r = descriptive::AnalyseTypedSample(*values);
  if (ReportWindow* s = StartupReportWindow()) {
    s->AppendReport(descriptive::TypedSampleReport(*values, r));
  }
  if (ReportWindow* current = HandStartupTextToCurrentReport()) current->show();
  HistogramWindow chart(HistogramWindow::Kind::TypedSample, chartParent);
  chart.SetData(descriptive::HistogramPoints(r), {}, QString());
  DescriptiveForms().typedChart = &chart;
  chart.exec();
  DescriptiveForms().typedChart = nullptr;
}

void InstallDescriptiveProcedures(MainWindow& w) {
  DescriptiveDialogs& f = DescriptiveForms();
  f.choice = new SampleSourceDialog(&w);
  f.typed = new TypedSampleDialog(&w);
  f.procedure = new DescriptiveProcedureDialog(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Estatisticasdescritivas1"), [&w] {
    DescriptiveDialogs& forms = DescriptiveForms();
    w.OpenNumberedReport(false);
    if (ReportWindow* s = w.StartupReport()) s->ClearReport();
    if (forms.choice->exec() != QDialog::Accepted) return;
    if (forms.choice->Digitar->isChecked()) {
      RunTypedSample(*forms.typed, &w);
    } else {
      forms.procedure->exec();
    }
  });
}

}  // namespace ondrel::gui
