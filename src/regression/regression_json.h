#pragma once

#include <nlohmann/json.hpp>

#include "regression/regression_run.h"

namespace ondrel::regression {

// The "regression" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/regression_result): per response the
// records used, the analysis of variance of the fit, R² and every coefficient.
nlohmann::json RegressionResultJson(const RegressionOutcome& outcome);

// The "selection" result: per response the terms of the model the method kept.
nlohmann::json SelectionResultJson(const SelectionRequest& request,
                                   const SelectionOutcome& outcome);

}  // namespace ondrel::regression
