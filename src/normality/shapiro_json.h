#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "normality/shapiro_report.h"

// The "shapiro" results of ondrel-batch --json (docs/schema/ondrel-batch.schema.json,
// $defs/shapiro_result): one of the three actions, named by "action".
namespace ondrel::normality {

nlohmann::json ShapiroColumnsJson(const std::vector<ShapiroColumnResult>& results);
nlohmann::json ShapiroCoefficientsJson(long n, const std::vector<Extended>& a);
nlohmann::json ShapiroProbabilityJson(long n, Extended w, const ShapiroWilkResult& result);

}  // namespace ondrel::normality
