#pragma once

#include <nlohmann/json.hpp>

#include "kernel/kernel_request.h"

namespace ondrel::kernel {

// The "kernel" result of ondrel-batch --json
// (docs/schema/ondrel-batch.schema.json, $defs/kernel_result): the sample's size,
// the kernel and bandwidth, and the density at every point of the grid.
nlohmann::json KernelResultJson(const KernelSample& sample, const KernelRequest& request,
                                const DensityEstimate& estimate);

}  // namespace ondrel::kernel
