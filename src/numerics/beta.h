#pragma once

#include "core/extended.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// I_x(p, q), the regularized incomplete beta function (exact). x outside [0, 1],
// p or q not positive and finite, or a NaN throws DomainFault.
Extended IncompleteBeta(Extended x, Extended p, Extended q);

// The continued fraction of the incomplete beta function at x with parameters p, q
// (modified Lentz, tiny 1e-30, relative tolerance 3e-17, at most 10000 terms).
Extended BetaContinuedFraction(Extended x, Extended p, Extended q);

// P(Y <= y) of the binomial with success probability pi and n trials (n and y real).
// n <= 0, pi <= 0, pi >= 1 or a NaN throws DomainFault.
Extended BinomialCdf(Extended pi, Extended n, Extended y);
// P(Y = y) of the same binomial (integral 0 <= y <= n), to full relative accuracy
// also far in the tails; the faults of BinomialCdf.
Extended BinomialProbability(Extended pi, Extended n, Extended y);

}  // namespace ondrel
