#pragma once

#include <nlohmann/json.hpp>

#include "designs/design_plan.h"

namespace ondrel::designs {

// The "design" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/design_result): the plan's kind, its
// columns as drawn (plot numbers, replications or blocks, factor levels) and the
// model lines of its analysis. The seed goes beside it, in the document's "seed".
nlohmann::json DesignPlanJson(const DesignPlan& plan);

}  // namespace ondrel::designs
