#pragma once

#include "core/extended.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// ln Gamma(x) for x > 0 (exact); x <= 0, infinite or NaN throws DomainFault.
Extended LnGamma(Extended x);

// ln Gamma(x) by the first four Stirling terms, meant for half-integer x: exact 0 at
// x = 1, ln 1.77246 at x = 0.5, 0 for any other x <= 1.
Extended LnGammaStirling(Extended x);

// P(a, x), the regularized lower incomplete gamma function (exact). a <= 0, x < 0
// or a NaN throws DomainFault.
Extended GammaP(Extended a, Extended x);

// P(a, x) given lnGammaA = ln Gamma(a), with AS 91's own series and continued
// fraction (relative accuracy about 5e-7).
Extended GammaIncLower(Extended lnGammaA, Extended a, Extended x);

// P(X <= x) of the gamma distribution with scale s and shape a (0 for x <= 0;
// otherwise GammaP's faults).
Extended GammaCdf(Extended s, Extended a, Extended x);

// P(Y <= k) of Poisson with mean m (0 unless m > 0 and k >= 0).
Extended PoissonCdf(int k, Extended m);
// P(Y = k) of Poisson with mean m, to full relative accuracy also far in the tails
// (0 unless m > 0 and k >= 0).
Extended PoissonProbability(long long k, Extended m);

// The gamma quantile (scale s, shape a) of p (exact); 0 for |p| < 1e-19. s <= 0 or
// a <= 0 throws DomainFault, any other p outside (0, 1) InvalidProbabilityFault,
// a quantile that cannot be represented NoConvergenceFault.
Extended GammaQuantile(Extended s, Extended a, Extended p);

}  // namespace ondrel
