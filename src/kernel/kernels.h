#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace ondrel::kernel {

// The five kernels, numbered as the dialog's radio buttons are.
enum class KernelKind { Uniform = 1, Triangular = 2, Epanechnikov = 3, Quartic = 4, Gaussian = 5 };

// K(u) of one kernel, inline so that the estimator's loops are built per kernel. The
// bounded kernels are zero outside |u| <= 1.
template <KernelKind kKind>
inline Extended KernelValueOf(Extended u) {
  const Extended a = std::fabs(u);
  if constexpr (kKind == KernelKind::Uniform) {
    return a <= 1 ? 0.5L : 0.0L;
  } else if constexpr (kKind == KernelKind::Triangular) {
    return a <= 1 ? 1 - a : 0.0L;
  } else if constexpr (kKind == KernelKind::Epanechnikov) {
    return a <= 1 ? 3 * (1 - u * u) / 4 : 0.0L;
  } else if constexpr (kKind == KernelKind::Quartic) {
    if (a > 1) return 0;
    const Extended t = 1 - u * u;
    return 15 * t * t / 16;
  } else {
    // 1/sqrt(2 pi) to the 80-bit precision.
    constexpr Extended kInvSqrt2Pi = 0.398942280401432677939946059934381868L;
    return kInvSqrt2Pi * std::exp(-u * u / 2);
  }
}

// K(u) of a kernel chosen at run time.
Extended KernelValue(KernelKind kind, Extended u);

bool HasBoundedSupport(KernelKind kind);

// The batch name ("uniform", "gaussian", ...) and the dialog caption of each kernel.
std::string_view KernelName(KernelKind kind);
std::string_view KernelCaption(KernelKind kind);
std::optional<KernelKind> KernelOfName(std::string_view name);

}  // namespace ondrel::kernel
