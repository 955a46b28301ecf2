#pragma once

#include "core/extended.h"

namespace ondrel {

// P(T <= t) of the noncentral t with noncentrality delta and real df (Benton and
// Krishnamoorthy 2003). 0 for df <= 0.
Extended NoncentralTCdf(Extended delta, Extended df, Extended t);

// The noncentral t quantile of p (bracketing and false position). err: 0 success,
// 1 df <= 0, 2 p outside (0, 1) (result -9e-161 for p <= 0, 1e161 for p >= 1),
// 9 an inner fault.
Extended NoncentralTQuantile(Extended delta, Extended df, Extended p, int& err);

// P(X <= x) of the noncentral chi-square with noncentrality lambda and real df
// (Benton and Krishnamoorthy). 0 for df <= 0, x < 0 or lambda < 0.
Extended NoncentralChiSquareCdf(Extended lambda, Extended df, Extended x);

}  // namespace ondrel
