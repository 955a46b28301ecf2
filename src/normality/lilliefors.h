#pragma once

#include <optional>

#include "core/extended.h"

namespace ondrel::normality {

// Smallest sample for which the probability below is given: the approximations were
// fitted from n = 5 on.
inline constexpr long kLillieforsMinN = 5;

// The upper-tail probability of the Kolmogorov-Smirnov distance D between a sample of
// n values and the normal whose mean and variance were estimated from that sample
// (Lilliefors' test). The classical Kolmogorov distribution assumes a known mean and
// variance and, with estimated ones, gives probabilities far too large at every n.
//
// Below 0.1 the probability is Dallal and Wilkinson's approximation (The American
// Statistician 40(4), 1986), with D scaled by (n/100)^0.49 above n = 100; above 0.1 it
// is a quartic in Stephens' modified statistic D(sqrt(n) - 0.01 + 0.85/sqrt(n)), fitted
// to the published upper-tail points of that statistic, and never below 0.1 there, so
// that P falls as D grows. nullopt when n < 5.
std::optional<Extended> LillieforsProbability(Extended d, long n);

}  // namespace ondrel::normality
