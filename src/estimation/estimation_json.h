#pragma once

#include <nlohmann/json.hpp>

#include "estimation/hypothesis_tests.h"
#include "estimation/summary_estimation.h"

namespace ondrel::estimation {

// The estimates of ondrel-batch estimate --json from summary statistics
// (docs/schema/ondrel-batch.schema.json, $defs/statistics_result, "estimate"): the
// statistic, n, the level and each interval.
nlohmann::json SummaryEstimateJson(const SummaryEstimate& e);

// The test of ondrel-batch test --json ($defs/hypothesis_test): the statistic, its
// probability or rejection limits, and the decision at the level read.
nlohmann::json HypothesisTestJson(const HypothesisTestResult& t);

}  // namespace ondrel::estimation
