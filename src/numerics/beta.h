#pragma once

#include "core/extended.h"

namespace ondrel {

// I_x(p, q), the regularized incomplete beta function. err: 0 success, 1 for x
// outside [0, 1] (result 0).
Extended IncompleteBeta(Extended x, Extended p, Extended q, int& err);

// The continued fraction of the incomplete beta function at x with parameters p, q
// (modified Lentz, tiny 1e-30, relative tolerance 3e-17, at most 10000 terms).
Extended BetaContinuedFraction(Extended x, Extended p, Extended q);

// P(Y <= y) of the binomial with success probability pi and n trials (n and y real).
// err: 0 success, 1 for n <= 0, pi <= 0 or pi >= 1 (result 0).
Extended BinomialCdf(Extended pi, Extended n, Extended y, int& err);

}  // namespace ondrel
