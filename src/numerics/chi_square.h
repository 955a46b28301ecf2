#pragma once

#include "core/extended.h"
#include "numerics/infinite_quantile.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// The chi-square quantile of the lower-tail probability p with integer df (exact).
// p < 2e-6 gives 0, p > 0.999998 gives kInfiniteQuantile.
Extended ChiSquareQuantile(int df, Extended p);

// The Wilson-Hilferty chi-square quantile of p with real df (note: p first).
Extended ChiSquareQuantileWH(Extended p, Extended df);

// From how many degrees of freedom a report takes Wilson-Hilferty's quantile
// instead of the exact one; each report has always switched at its own point.
enum class ChiSquareQuantileMethod {
  kApproximateFromDf999,   // estimation from a table (a sample of more than 999)
  kApproximateFromDf3000,  // the Poisson bounds of a proportion
};

// Whether method takes Wilson-Hilferty's quantile at df: the one place where exact
// and approximate are chosen.
bool UsesWilsonHilferty(ChiSquareQuantileMethod method, long long df);

// ChiSquareQuantile(df, p) or ChiSquareQuantileWH(p, df), as the method says.
Extended ChiSquareQuantile(long long df, Extended p, ChiSquareQuantileMethod method);

// P(X <= x) of chi-square with real df (series for df < 11, Peizer-Pratt normal
// approximation above); the copy used by Scott-Knott.
Extended ChiSquareCdf(Extended x, Extended df);

// The chi-square quantile of p with real df, through GammaQuantile; 0 for p = 0.
// df <= 0 throws DomainFault, p < 0 or p >= 1 InvalidProbabilityFault, and
// GammaQuantile's faults pass on.
Extended ChiSquareQuantileSearch(Extended p, Extended df);

}  // namespace ondrel
