/*
 * Takes medians in Extended precision and turns a chi-square value into its upper-tail probability
 * through GammaP.
 */
#include "nonparametric/ranks.h"

#include <algorithm>

#include "numerics/gamma.h"

namespace ondrel::nonparametric {

Extended Median(const std::vector<double>& sorted) {
  const std::size_t n = sorted.size();
  const std::size_t h = n / 2;
  if (n % 2 == 1) return sorted[h];
  // For {1, 2, 4, 9}, h = 2 and the result is (2 + 4) / 2 = 3.
  return (static_cast<Extended>(sorted[h - 1]) + static_cast<Extended>(sorted[h])) / 2;
}

Extended MedianOfUnsorted(std::vector<double>& values) {
  const std::size_t n = values.size();
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
  // Only the middle element needs its sorted place; everything before it is then no larger, which
  // the even case relies on.
  std::nth_element(values.begin(), middle, values.end());
  if (n % 2 == 1) return *middle;
  // The lower middle value is the largest of those before the middle.
  const double below = *std::max_element(values.begin(), middle);
  return (static_cast<Extended>(below) + static_cast<Extended>(*middle)) / 2;
}

Extended ChiSquareUpperTail(Extended x, long long df) {
  if (!(x > 0)) return 1;
  return 1 - GammaP(static_cast<Extended>(df) / 2, x / 2);
}

}  // namespace ondrel::nonparametric
