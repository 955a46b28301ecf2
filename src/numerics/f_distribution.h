#pragma once

#include "core/extended.h"

namespace ondrel {

// P(F <= f) of Snedecor's F with df1, df2 degrees of freedom (exact). f below 1e-8
// is evaluated at 1e-5, as the program always did (the analysis-of-variance table
// and the regressions print the probability of F = 0 so).
Extended FCdf(int df1, int df2, Extended f);

// P(F <= f) by the Peizer-Pratt normal approximation (exact through TCdf when
// df1 = 1 or df2 = 1). f <= 0 is evaluated at 1e-11.
Extended FCdfApprox(int df1, int df2, Extended f);

// The F quantile of the lower-tail probability p (exact); 0 for p = 0. p outside
// [0, 1) throws InvalidProbabilityFault.
Extended FQuantile(int df1, int df2, Extended p);

// The F quantile of p by a cube-root normal approximation.
Extended FQuantileApprox(int df1, int df2, Extended p);

// g(x) = (1 - x^2 + 2 x ln x)/(1 - x)^2 of the Peizer-Pratt approximations
// (1 for x < 1e-9, 0 within 0.001 of x = 1).
Extended PeizerPrattG(Extended x);

// Where an upper tail of F comes from the Peizer-Pratt approximation instead of the
// exact distribution function. Each report has taken its probabilities one way for
// as long as it has existed (the series of old was slow or lost its digits out
// there), and its readers compare them from run to run, so each keeps its rule.
enum class FTailMethod {
  kExact,                    // regressions, estimation, tests, bootstrap
  kApproximateFromF100,      // F >= 100: the analysis-of-variance table, the splitting
  kApproximateUpToF1,        // F <= 1: the contrasts' F test
  kApproximateAboveDf25000,  // df1 or df2 above 25000: the F calculator
};

// Whether method takes the approximation for these arguments: the one place where
// exact and approximate are chosen.
bool UsesFApproximation(FTailMethod method, int df1, int df2, Extended f);

// P(F > f) = 1 - P(F <= f), by FCdf or FCdfApprox as the method says.
Extended FUpperTail(int df1, int df2, Extended f, FTailMethod method = FTailMethod::kExact);

// The copy of the F functions that the mean comparisons, Scott-Knott and the
// splitting of interactions have always used. It takes f as given: FCdf does not
// evaluate f below 1e-8 at 1e-5 and FCdfApprox does not evaluate f <= 0 at 1e-11
// (so that an F of 0 there has the upper tail 1, and FCdfApprox of 0 with both df
// above 1 divides by zero). Everything else is the same.
namespace comparisons_copy {

Extended FCdf(int df1, int df2, Extended f);
Extended FCdfApprox(int df1, int df2, Extended f);
Extended FUpperTail(int df1, int df2, Extended f, FTailMethod method = FTailMethod::kExact);

}  // namespace comparisons_copy

// An F upper tail of either copy, for the computations that run both in the main
// analysis and inside the splitting (contrasts, regression on the levels).
using FUpperTailFunction = Extended (*)(int df1, int df2, Extended f, FTailMethod method);

}  // namespace ondrel
