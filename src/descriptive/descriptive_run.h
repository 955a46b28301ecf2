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

// Runs the procedure over the table and returns the report text that the new report
// window receives.
std::string RunDescriptive(const Table& table, const DescriptiveRequest& request,
                           const ChartSink& charts = {});

// The line written in place of the statistics of a column or level without values.
inline constexpr const char* kEmptySample =
    "Nenhum valor não ausente nos registros escolhidos: nada a calcular.";

}  // namespace ondrel::descriptive
