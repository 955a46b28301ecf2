#pragma once

#include "core/extended.h"
#include "numerics/numerics_fault.h"
#include "numerics/probability_copy.h"

namespace ondrel {

// P(T <= t) of Student's t with df >= 1 degrees of freedom (exact; df < 1 or a NaN
// t is a FloatingPointFault).
Extended TCdf(int df, Extended t);

// The t quantile of the lower-tail probability p with df degrees of freedom (exact).
// p = 0 gives -1e10, p = 1 gives +1e10. p < 0 or p > 1 writes
// "probabilidade em apinvte menor que zero " (or "maior que 1 ") to standard error;
// the main copy then throws InvalidProbabilityFault, the comparisons copy returns 0.
Extended apinvte(int df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain);
// Real df > 0.
Extended apinvte(Extended df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain);
inline Extended apinvte(double df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain) {
  return apinvte(static_cast<Extended>(df), p, copy);
}

// The Student t density at t with real df degrees of freedom, returned in Double.
double TDensity(Extended df, Extended t);

}  // namespace ondrel
