#pragma once

#include <nlohmann/json.hpp>

#include "descriptive/descriptive_run.h"
#include "descriptive/typed_sample.h"

namespace ondrel::descriptive {

// The "descriptive" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/descriptive_result): per sample the
// values used and left out, and the statistics of each option asked for.
nlohmann::json DescriptiveResultJson(const DescriptiveResult& result);

// The same for a typed sample (--sample): its one sample.
nlohmann::json TypedSampleJson(const std::vector<Extended>& values, const TypedSampleResult& r);

}  // namespace ondrel::descriptive
