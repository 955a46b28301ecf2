#pragma once

// The charts of an analysis of variance, built from its typed result and the table
// it analysed (never from the report's text): the means of a source with their
// standard errors and group letters (per combination of a split as bar groups), the
// interaction of two factors, the residuals against the fitted values, the normal
// QQ plot of the residuals, box plots of the response per level, and the fitted
// curve of a regression on the levels with the means as points.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/working_data.h"
#include "charts/chart.h"
#include "table/table.h"

namespace ondrel::publication {

enum class ChartKind { kMeans, kInteraction, kResiduals, kQq, kBox, kRegression };

// The kind's name on the command line ("means", "qq"...).
std::string_view ChartKindName(ChartKind kind);
std::optional<ChartKind> ChartKindOfName(std::string_view name);
// Whether the kind draws one source of the model (means, interaction, box,
// regression) or the whole model's residuals.
bool ChartNeedsSource(ChartKind kind);

// What one chart shows: its kind and, where it needs one, the model line (1-based).
struct ChartChoice {
  ChartKind kind = ChartKind::kMeans;
  int line = 0;
};

// Points that land in the same cell of a fine grid over their range are drawn once:
// a million residuals would otherwise make a vector file of a million circles, and
// on paper they overlap anyway (a cell is about 2 points of a 16 cm figure, a mark
// 1.8 across). Kept in order; at most (cells + 1)² points.
inline constexpr std::size_t kThinnedFrom = 20000;
std::vector<charts::Point> ThinnedPoints(const std::vector<charts::Point>& points,
                                         std::size_t cells = 200);

// The analysed variable of a pair as charts and their lists name it: the response,
// and its transformation in parentheses ("peso (X^0.5)").
std::string PairTitle(const anova::AnovaTable& pair);

// What the charts of a finished analysis need, kept apart from the open table (which
// the user may edit or close): the analysed model, the result, and a copy of only the
// columns the model and the responses use.
struct ChartSource {
  anova::AnovaRequest model;
  anova::AnovaResult result;
  Table data;
  char decimalSeparator = ',';
};
ChartSource MakeChartSource(const anova::AnovaRequest& request, const anova::AnovaResult& result,
                            const Table& table, char decimalSeparator);

// The charts of one finished analysis, sharing their work: the factors' level codes
// are made once for all charts, and each pair's response and residuals once for all
// its charts. The model, result and table must outlive it, and so must `data`, the
// analysis' own working data of the table when the caller kept it (null: made here).
class AnalysisCharts {
 public:
  AnalysisCharts(const anova::AnovaRequest& model, const anova::AnovaResult& result,
                 const Table& table, char decimalSeparator,
                 const anova::WorkingData* data = nullptr);
  ~AnalysisCharts();
  AnalysisCharts(const AnalysisCharts&) = delete;
  AnalysisCharts& operator=(const AnalysisCharts&) = delete;

  // The chart of the pair-th analysed pair (a table of the result), as AnalysisChart.
  std::optional<charts::Chart> Make(const ChartChoice& choice, std::size_t pair,
                                    std::string& reason);

  struct Shared;
  struct PairState;

 private:
  const anova::AnovaResult& result_;
  char decimalSeparator_;
  std::unique_ptr<Shared> shared_;
  std::vector<PairState> pairs_;
};

// The chart of one analysed pair (a table of the result). nullopt with a Portuguese
// reason when the result cannot give it (no mean test on the source, a source that
// is no interaction of two factors, no regression asked...).
std::optional<charts::Chart> AnalysisChart(const ChartChoice& choice,
                                           const anova::AnovaRequest& request,
                                           const anova::AnovaTable& pair, const Table& table,
                                           char decimalSeparator, std::string& reason);

}  // namespace ondrel::publication
