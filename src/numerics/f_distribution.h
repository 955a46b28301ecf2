#pragma once

#include "core/extended.h"
#include "numerics/probability_copy.h"

namespace ondrel {

// P(F <= f) of Snedecor's F with df1, df2 degrees of freedom (AS 63 series with
// Soper's reduction; df1 = 1 or df2 = 1 go to FCdfApprox). The main copy evaluates
// f < 1e-8 at 1e-5 and clamps the value to [0, 1].
Extended FCdf(int df1, int df2, Extended f, ProbabilityCopy copy = ProbabilityCopy::kMain);

// P(F <= f) by the Peizer-Pratt normal approximation (exact through TCdf when
// df1 = 1 or df2 = 1). The main copy evaluates f <= 0 at 1e-11.
Extended FCdfApprox(int df1, int df2, Extended f, ProbabilityCopy copy = ProbabilityCopy::kMain);

// The F quantile of the lower-tail probability p: secant iteration on FCdf started
// from FQuantileApprox; p > 0.998 returns FQuantileApprox itself.
Extended FQuantile(int df1, int df2, Extended p, ProbabilityCopy copy = ProbabilityCopy::kMain);

// The F quantile of p by a cube-root normal approximation.
Extended FQuantileApprox(int df1, int df2, Extended p);

// g(x) = (1 - x^2 + 2 x ln x)/(1 - x)^2 of the Peizer-Pratt approximations
// (1 for x < 1e-9, 0 within 0.001 of x = 1).
Extended PeizerPrattG(Extended x);

}  // namespace ondrel
