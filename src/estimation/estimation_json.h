#pragma once

#include <nlohmann/json.hpp>

#include "estimation/summary_estimation.h"

namespace ondrel::estimation {

// The estimates of ondrel-batch estimate --json from summary statistics
// (docs/schema/ondrel-batch.schema.json, $defs/statistics_result, "estimate"): the
// statistic, n, the level and each interval.
nlohmann::json SummaryEstimateJson(const SummaryEstimate& e);

}  // namespace ondrel::estimation
