#pragma once

#include <nlohmann/json.hpp>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/bootstrap_request.h"

namespace ondrel::bootstrap {

// The "bootstrap" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/bootstrap_result): per response its
// one-way analysis, the bootstrap probability of F and the method's comparisons.
nlohmann::json BootstrapResultJson(const BootstrapRequest& request, const BootstrapResult& result);

}  // namespace ondrel::bootstrap
