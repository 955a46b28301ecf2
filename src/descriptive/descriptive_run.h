#pragma once

#include <functional>
#include <string>

#include "core/extended.h"
#include "descriptive/descriptive_request.h"
#include "descriptive/frequency.h"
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

// Runs the procedure over the table and returns the report text that the new report
// window receives. Numbers that are not finite are left out of every sample, with a
// line that counts them.
std::string RunDescriptive(const Table& table, const DescriptiveRequest& request,
                           const ChartSink& charts = {});

// The line written in place of the statistics of a column or level without values.
inline constexpr const char* kEmptySample =
    "Nenhum valor não ausente nos registros escolhidos: nada a calcular.";

}  // namespace ondrel::descriptive
