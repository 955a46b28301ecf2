#pragma once

#include "core/extended.h"
#include "numerics/infinite_quantile.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// P(T <= t) of Student's t with df >= 1 degrees of freedom (exact; df < 1 or a NaN
// t is a FloatingPointFault).
Extended TCdf(int df, Extended t);

// P(T > t) = 1 - TCdf(df, t).
Extended TUpperTail(int df, Extended t);

// P(|T| > |t|) = 2 (1 - TCdf(df, |t|)), the probability of a two-sided t test.
Extended TTwoSidedProbability(int df, Extended t);

// The t quantile of the lower-tail probability p with df degrees of freedom (exact).
// p = 0 gives -kInfiniteQuantile, p = 1 gives +kInfiniteQuantile. p < 0, p > 1 or
// a NaN p throws InvalidProbabilityFault, whose message is
// "probabilidade em apinvte menor que zero " (or "maior que 1 ").
Extended apinvte(int df, Extended p);
// Real df > 0.
Extended apinvte(Extended df, Extended p);
inline Extended apinvte(double df, Extended p) {
  return apinvte(static_cast<Extended>(df), p);
}

// The Student t density at t with real df degrees of freedom, returned in Double.
double TDensity(Extended df, Extended t);

}  // namespace ondrel
