/*
 * Builds one JSON object from the sample's column and size, the request's kernel and the
 * estimate's bandwidth, grid and densities.
 */
#include "kernel/kernel_json.h"

#include "core/json_number.h"

namespace ondrel::kernel {

nlohmann::json KernelResultJson(const KernelSample& sample, const KernelRequest& request,
                                const DensityEstimate& estimate) {
  // Indexed by the enumerator's value; these start at 1 (Uniform), so slot 0 is a filler.
  static constexpr const char* kKernels[] = {"",        "uniform", "triangular", "epanechnikov",
                                             "quartic", "gaussian"};
  const auto k = static_cast<std::size_t>(request.kernel);
  return {{"column", sample.column},
          {"n", sample.sorted.size()},
          {"kernel", k < std::size(kKernels) ? kKernels[k] : "unknown"},
          {"h", JsonNumber(estimate.h)},
          {"x", JsonNumbers(estimate.x)},
          {"density", JsonNumbers(estimate.f)}};
}

}  // namespace ondrel::kernel
