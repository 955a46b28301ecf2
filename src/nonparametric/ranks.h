#pragma once

#include <cstddef>
#include <vector>

#include "core/extended.h"

namespace ondrel::nonparametric {

// Walks n values in ascending order (valueAt(i) for i = 0..n-1) and gives each its
// mid-rank: tied values share the mean of the ranks they hold. Returns the sum of
// t^3 - t over the runs of t tied values, the numerator of the tie corrections.
template <typename ValueAt, typename Give>
Extended ForEachMidRank(std::size_t n, ValueAt valueAt, Give give) {
  Extended ties = 0;
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i + 1;
    while (j < n && valueAt(j) == valueAt(i)) ++j;
    // Ranks i+1..j share (i + 1 + j) / 2.
    const Extended rank = static_cast<Extended>(i + 1 + j) / 2;
    for (std::size_t x = i; x < j; ++x) give(x, rank);
    const auto t = static_cast<Extended>(j - i);
    ties += t * t * t - t;
    i = j;
  }
  return ties;
}

// The median of values sorted ascending (not empty).
Extended Median(const std::vector<double>& sorted);
// The median of values in any order (not empty); reorders them.
Extended MedianOfUnsorted(std::vector<double>& values);

// P(X > x) of chi-square with df degrees of freedom.
Extended ChiSquareUpperTail(Extended x, long long df);

}  // namespace ondrel::nonparametric
