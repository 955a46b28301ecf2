#pragma once

#include "core/extended.h"

namespace ondrel {

// The chi-square quantile of the lower-tail probability p with integer df (AS 91).
// p < 2e-6 gives 0, p > 0.999998 gives 1e10.
Extended ChiSquareQuantile(int df, Extended p);

// The Wilson-Hilferty chi-square quantile of p with real df (note: p first).
Extended ChiSquareQuantileWH(Extended p, Extended df);

// P(X <= x) of chi-square with real df (series for df < 11, Peizer-Pratt normal
// approximation above); the copy used by Scott-Knott.
Extended ChiSquareCdf(Extended x, Extended df);

// The chi-square quantile of p with real df, by searching the gamma distribution
// function. err: 0 success, -1 df <= 0, -2 p < 0 or p >= 1 (result 0), 9 an inner
// fault.
Extended ChiSquareQuantileSearch(Extended p, Extended df, int& err);

}  // namespace ondrel
