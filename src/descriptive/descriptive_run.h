#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "descriptive/basic_statistics.h"
#include "descriptive/descriptive_request.h"
#include "descriptive/frequency.h"
#include "descriptive/mean_tests.h"
#include "table/table.h"

namespace ondrel::descriptive {

// What the histogram window of one sample draws.
struct ChartData {
  std::string title;  // column name, and " - Nível: " + level on the by-variable path
  FrequencyTable table;
  Extended mean = 0;
  Extended sd = 0;
  bool normalCurve = false;
};

// Called, in report order, for every sample whose histogram was asked for. Returning
// false stops the analysis (the user cancelled); what was written so far stays.
using ChartSink = std::function<bool(const ChartData&)>;

// Whether the request names a column the procedure analyses (a numeric one, not the
// by-variable itself). Without one the report would be empty: callers refuse with
// kNoAnalysedColumn instead.
bool HasAnalysedColumn(const Table& table, const DescriptiveRequest& request);
inline constexpr const char* kNoAnalysedColumn =
    "Nenhuma das variáveis escolhidas é numérica: nada a calcular.";

// What one sample (a column, or a column at one level of the by-variable) gave: the
// statistics of the options ticked, none when the sample had no value.
struct SampleResult {
  std::string column;
  std::optional<std::string> level;  // of the by-variable, as the report labels it
  std::size_t notFinite = 0;         // values left out for being NaN or infinite
  std::optional<BasicStatistics> basic;
  std::vector<PercentileRow> percentiles;
  std::optional<NormalityTests> normality;
  std::optional<TTestResult> t;
  std::optional<SignTestResult> sign;
  std::optional<WilcoxonResult> wilcoxon;
  std::optional<FrequencyTable> frequencies;
};

struct DescriptiveResult {
  std::string report;                 // the text the new report window receives
  std::vector<SampleResult> samples;  // in report order
};

// Runs the procedure over the table. Numbers that are not finite are left out of
// every sample, with a line that counts them.
DescriptiveResult RunDescriptiveResult(const Table& table, const DescriptiveRequest& request,
                                       const ChartSink& charts = {});
// The report text alone.
std::string RunDescriptive(const Table& table, const DescriptiveRequest& request,
                           const ChartSink& charts = {});

// The line written in place of the statistics of a column or level without values.
inline constexpr const char* kEmptySample =
    "Nenhum valor não ausente nos registros escolhidos: nada a calcular.";

}  // namespace ondrel::descriptive
