// "&Estatísticas descritivas" in the main menu: the choice between a ready table
// and a typed sample, and the two paths.
#include <QApplication>
#include <QRadioButton>

#include "descriptive/chart_points.h"
#include "descriptive/typed_sample.h"
#include "gui/anova/anova_table_source.h"
#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/common/gui_prompter.h"
#include "gui/descriptive/descriptive_procedures.h"
#include "gui/descriptive/histogram_window.h"
#include "gui/descriptive/option_dialogs.h"
#include "gui/descriptive/proc_desc.h"
#include "gui/report/form_nota_rich.h"
#include "gui/report/report_windows.h"

namespace ondrel::gui {

DescriptiveDialogs& DescriptiveForms() {
  static DescriptiveDialogs forms;
  return forms;
}

void RunTypedSample(TForm_Est_Desc& form, QWidget* chartParent) {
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
  if (TFormNotaRich* s = StartupReportWindow()) {
    s->AppendReport(descriptive::TypedSampleReport(*values, r));
  }
  if (TFormNotaRich* current = HandStartupTextToCurrentReport()) current->show();
  HistogramWindow chart(HistogramWindow::Kind::TypedSample, chartParent);
  chart.SetData(descriptive::HistogramPoints(r), {}, QString());
  DescriptiveForms().typedChart = &chart;
  chart.exec();
  DescriptiveForms().typedChart = nullptr;
}

void InstallDescriptiveProcedures(TOndrel1& w) {
  DescriptiveDialogs& f = DescriptiveForms();
  f.choice = new TDialogodeanal(&w);
  f.typed = new TForm_Est_Desc(&w);
  f.procedure = new TProcDesc(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Estatisticasdescritivas1"), [&w] {
    DescriptiveDialogs& forms = DescriptiveForms();
    w.OpenNumberedReport(false);
    if (TFormNotaRich* s = w.StartupReport()) s->ClearReport();
    if (forms.choice->exec() != QDialog::Accepted) return;
    if (forms.choice->Digitar->isChecked()) {
      RunTypedSample(*forms.typed, &w);
    } else {
      forms.procedure->exec();
    }
  });
}

}  // namespace ondrel::gui
