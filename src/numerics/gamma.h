#pragma once

#include "core/extended.h"

namespace ondrel {

// ln Gamma(x) by Lanczos (g = 7, nine coefficients). err: 0 success, 1 for x <= 0
// (result 0).
Extended LnGamma(Extended x, int& err);

// ln Gamma(x) by the first four Stirling terms, meant for half-integer x: exact 0 at
// x = 1, ln 1.77246 at x = 0.5, 0 for any other x <= 1.
Extended LnGammaStirling(Extended x);

// P(a, x), the regularized lower incomplete gamma function (AS 239). err: 0 success,
// 1 for a <= 0 or x < 0 (result 0).
Extended GammaP(Extended a, Extended x, int& err);

// P(a, x) given lnGammaA = ln Gamma(a), with AS 91's own series and continued
// fraction (relative accuracy about 5e-7).
Extended GammaIncLower(Extended lnGammaA, Extended a, Extended x);

// P(X <= x) of the gamma distribution with scale s and shape a (0 for x <= 0).
Extended GammaCdf(Extended s, Extended a, Extended x);

// P(Y <= k) of Poisson with mean m (0 unless m > 0 and k >= 0).
Extended PoissonCdf(int k, Extended m);

// The gamma quantile (scale s, shape a) of p, by stepping and false position.
// err: 0 success, 1 for s <= 0 or a <= 0 (result 0), 9 an inner fault.
Extended GammaQuantile(Extended s, Extended a, Extended p, int& err);

}  // namespace ondrel
