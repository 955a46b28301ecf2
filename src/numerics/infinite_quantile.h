#pragma once

#include "core/extended.h"

namespace ondrel {

// What the quantile functions return in place of an infinite quantile: apinvte at
// p = 1 (and its negative at p = 0) and ChiSquareQuantile above p = 0.999998. The
// reports print it (an interval at a confidence of 100 %, or at an α below 4e-6),
// so it stays this finite number, as the program has always printed it.
inline constexpr Extended kInfiniteQuantile = 1e10L;

}  // namespace ondrel
