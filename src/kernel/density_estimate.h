#pragma once

#include <span>
#include <vector>

#include "core/extended.h"
#include "kernel/kernels.h"

namespace ondrel::kernel {

// The density on a grid of points: x from min - 2h up to, not including, max + 2h in
// steps of (max - min + 4h) / points, and f(x) = sum K((x - xi) / h) / (n h).
struct DensityEstimate {
  Extended h = 0;
  std::vector<Extended> x;
  std::vector<Extended> f;
};

// The plain sum over every value for every point; the reference of the fast path.
// `sorted` ascending and not empty, h > 0, points > 0.
DensityEstimate DirectDensity(std::span<const double> sorted, Extended h, KernelKind kernel,
                              int points);

// The same estimate, computed without visiting every (point, value) pair: each value
// feeds only the points where its kernel is not negligible. Bounded kernels give the
// direct sum's terms exactly; the Gaussian is cut at |u| = 12, and any point whose
// discarded mass could exceed 1e-12 of its sum is summed again from its nearest values
// outward until the rest cannot matter. Small problems take the direct sum.
DensityEstimate EstimateDensity(std::span<const double> sorted, Extended h, KernelKind kernel,
                                int points);

}  // namespace ondrel::kernel
