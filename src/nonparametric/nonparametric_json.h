#pragma once

#include <nlohmann/json.hpp>

#include "nonparametric/nonparametric_result.h"

namespace ondrel::nonparametric {

// The "nonparametric" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/nonparametric_result): the test's
// statistic, the levels' ranks and the comparison's groups.
nlohmann::json NonparametricResultJson(const NonparametricResult& result);

}  // namespace ondrel::nonparametric
