#pragma once

#include "core/extended.h"
#include "numerics/numerics_fault.h"
#include "numerics/probability_copy.h"

namespace ondrel {

// P(T <= t) of Student's t with df >= 1 degrees of freedom (closed forms for df <= 4,
// Hill's ACM 395 normal approximation above).
Extended TCdf(int df, Extended t);

// The t quantile of the lower-tail probability p with df degrees of freedom (Hill's
// ACM 396 in the program's form, about four significant digits for df >= 3).
// p = 0 gives -1e10, p = 1 gives +1e10. p < 0 or p > 1 writes
// "probabilidade em apinvte menor que zero " (or "maior que 1 ") to standard error;
// the main copy then throws InvalidProbabilityFault, the comparisons copy returns 0.
Extended apinvte(int df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain);
// Real df: rounded to the nearest integer only to pick the df = 1 and df = 2 forms.
Extended apinvte(Extended df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain);
inline Extended apinvte(double df, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain) {
  return apinvte(static_cast<Extended>(df), p, copy);
}

// The Student t density at t with real df degrees of freedom, returned in Double.
double TDensity(Extended df, Extended t);

}  // namespace ondrel
