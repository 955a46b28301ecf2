#pragma once

// The false-position refinement shared by GammaQuantile and NoncentralTQuantile.
#include <cmath>

#include "core/extended.h"

namespace ondrel::numerics_detail {

// Starts from lo and hi around the quantile and runs at most maxIterations steps;
// the end point lo only moves to hi when hi lies below p and is the closer one.
// Stops once F(lo) is within 5e-19 of p; returns the last interpolated point.
template <class Cdf>
Extended FalsePosition(const Cdf& cdf, Extended lo, Extended hi, Extended p, int maxIterations) {
  Extended r = hi;
  Extended fLo = cdf(lo);
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const Extended fHi = cdf(hi);
    const Extended den = (fHi - p) - (fLo - p);
    if (std::fabs(den) <= 1e-14L) {
      r = (hi + lo) / 2;
    } else {
      r = (lo * (fHi - p) - hi * (fLo - p)) / den;
    }
    if (std::fabs(fHi - p) <= std::fabs(fLo - p) && fHi <= p) {
      lo = hi;
      fLo = fHi;
    }
    if (std::fabs(fLo - p) < 5e-19L) break;
    hi = r;
  }
  return r;
}

}  // namespace ondrel::numerics_detail
