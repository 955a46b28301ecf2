#pragma once

#include "core/extended.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// What NoncentralTQuantile returns for p <= 0 and for p >= 1. The mean tests print
// them as the critical t at α = 0; the tiny negative value below is the program's
// own and stays.
inline constexpr Extended kNoncentralTQuantileAtZero = -9e-161L;
inline constexpr Extended kNoncentralTQuantileAtOne = 1e161L;

// P(T <= t) of the noncentral t with noncentrality delta and real df (Benton and
// Krishnamoorthy 2003). 0 for df <= 0; a NaN argument, or a t whose square
// overflows, throws DomainFault.
Extended NoncentralTCdf(Extended delta, Extended df, Extended t);

// The noncentral t quantile of p (bracketing and TOMS 748). df <= 0 throws
// DomainFault; p <= 0 and p >= 1 give the two constants above; a p so near 0 or 1
// that the distribution function never reaches it throws NoConvergenceFault.
Extended NoncentralTQuantile(Extended delta, Extended df, Extended p);

// P(X <= x) of the noncentral chi-square with noncentrality lambda and real df
// (Benton and Krishnamoorthy). 0 for df <= 0, x < 0 or lambda < 0.
Extended NoncentralChiSquareCdf(Extended lambda, Extended df, Extended x);

}  // namespace ondrel
