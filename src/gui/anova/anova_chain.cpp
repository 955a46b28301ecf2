#include "gui/anova/anova_chain.h"

#include <QApplication>
#include <memory>
#include <string_view>

#include "anova/anova_engine.h"
#include "comparisons/comparison_runner.h"
#include "core/report.h"
#include "gui/anova/anova_forms.h"
#include "gui/anova/anova_widgets.h"
#include "gui/anova/model_dialog.h"
#include "gui/anova/response_dialog.h"
#include "gui/anova/source_list_dialog.h"
#include "gui/anova/transformation_list_dialog.h"
#include "gui/app/main_window.h"
#include "gui/common/gui_prompter.h"
#include "gui/comparisons/regression_model_dialog.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"
#include "publication/analysis_charts.h"
#include "publication/result_tables.h"

namespace ondrel::gui {
namespace {

// The analysis writes into a Report; the report window receives the text in a few
// large pieces rather than in the many small ones the engine appends.
class ReportFeed {
 public:
  explicit ReportFeed(ReportWindow* window) : window_(window) {}
  void Flush() {
    const std::string& text = report.Text();
    if (sent_ < text.size()) window_->AppendReport(std::string_view(text).substr(sent_));
    sent_ = text.size();
  }

  Report report;

 private:
  ReportWindow* window_;
  std::size_t sent_ = 0;
};

// While the analysis runs: the table's grid stands still and the cursor is busy.
// Both come back however the analysis ends.
class BusyAnalysis {
 public:
  explicit BusyAnalysis(TableSource& table) : table_(table) {
    table_.DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyAnalysis() {
    QApplication::restoreOverrideCursor();
    table_.EnableControls();
  }
  BusyAnalysis(const BusyAnalysis&) = delete;
  BusyAnalysis& operator=(const BusyAnalysis&) = delete;

 private:
  TableSource& table_;
};

}  // namespace

void RunAnovaChain(MainWindow& w, AnovaForms& forms) {
  ModelDialog& modelo = *forms.modelDialog;
  anova::AnovaDialogState& state = modelo.State;
  TableSource& table = forms.Table();

  if (ReportWindow* startup = w.StartupReport()) startup->ClearReport();
  ReportWindow* window = w.OpenNumberedReport(true);
  ReportFeed feed(window);

  modelo.SetReport(&feed.report);
  modelo.exec();
  modelo.SetReport(nullptr);
  feed.Flush();
  if (!state.abandoned) forms.sourceList->exec();
  if (!state.abandoned) CollectRegressionOptions(state.request, &w);
  if (!state.abandoned) forms.responses->exec();
  if (!state.abandoned) forms.transformationList->exec();
  if (state.abandoned) {
    modelo.KeepLinesForNextTry();
    return;
  }

  {
    // The splits of interactions collect their post-analyses in the start-up
    // report window's text before moving them to the report; what a failed split
    // had written stays there.
    Report splitBuffer;
    const auto keepSplitBuffer = [&] {
      if (ReportWindow* startup = w.StartupReport(); startup != nullptr && !splitBuffer.Empty()) {
        startup->SetReportText(splitBuffer.Text());
      }
    };
    comparisons::ComparisonRunner runner(splitBuffer);
    const BusyAnalysis busy(table);
    anova::AnovaRunOptions options;
    options.decimalSeparator = anova_widgets::LocaleDecimalSeparator();
    feed.report.Append(ReaderNotesHead(table));
    try {
      const anova::AnovaResult result = anova::RunAnova(
          state.request, table.CurrentTable(), feed.report, CurrentPrompter(), &runner, options);
      window->AttachResultTables(
          publication::AnovaResultTables(state.request, result, options.decimalSeparator),
          options.decimalSeparator);
      if (!result.refused && !result.tables.empty()) {
        window->AttachAnalysisCharts(
            std::make_shared<const publication::ChartSource>(publication::MakeChartSource(
                state.request, result, table.CurrentTable(), options.decimalSeparator)));
      }
    } catch (...) {
      // What was written so far stays in the (hidden) report.
      feed.Flush();
      keepSplitBuffer();
      throw;
    }
    feed.Flush();
    keepSplitBuffer();
  }
  BringReportToFront(window);
}

}  // namespace ondrel::gui
