#pragma once

#include "core/extended.h"

namespace ondrel {

// Phi(z), the standard normal lower tail (Hart's double-precision approximation in
// West's form). Exactly 1 above z = 37 and 0 below -37.
Extended NormalCdf(Extended z);

// Phi^-1(p), the standard normal quantile of the lower-tail probability p
// (AS 241, PPND16). Returns 0 for p <= 0 and p >= 1.
Extended NormalQuantile(Extended p);

}  // namespace ondrel
