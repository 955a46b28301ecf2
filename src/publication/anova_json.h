#pragma once

#include <nlohmann/json.hpp>

#include "anova/anova_request.h"
#include "anova/anova_result.h"

// The analysis of variance as JSON, the "anova" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/anova_result). It lives beside the
// tables for a paper because the groups' labels are the comparisons' letters, which
// the anova library does not see.
namespace ondrel::publication {

// The model's lines (those the tables' rows follow: the combined model of a group of
// experiments when there is one), every (response, transformation) table with its
// rows, coefficients of variation, means, groups, contrasts, regressions and checks,
// and the joint analyses. Numbers at double precision, null where none is defined.
nlohmann::json AnovaResultJson(const anova::AnovaRequest& request,
                               const anova::AnovaResult& result);

}  // namespace ondrel::publication
