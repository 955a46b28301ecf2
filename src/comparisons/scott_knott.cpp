#include "comparisons/scott_knott.h"

#include "numerics/chi_square.h"

namespace ondrel::comparisons {
namespace {

struct Splitter {
  const std::vector<Extended>& means;
  Extended nu;
  Extended errorOfMean;  // ν·QME/r_h, the error's share of σ̂0²
  Extended alpha;
  std::vector<MeanGroup>& groups;

  void Split(std::size_t a, std::size_t b) {
    if (a == b) {
      groups.push_back({a, a});
      return;
    }
    const ScottKnottSplit best = BestScottKnottSplit(means, a, b);
    const Extended m = static_cast<Extended>(b - a + 1);
    const Extended sigma2 = (best.s0 + errorOfMean) / (m + nu);
    // A part whose means are all equal (and, with ν = 0, no error) has nothing
    // to separate; dividing would only turn 0/0 into a split.
    if (sigma2 > 0) {
      const Extended lambda = kScottKnottLambdaFactor * best.b0max / sigma2;
      const Extended nu0 = m / kScottKnottPiMinusTwo;
      const Extended p = lambda <= 0 ? Extended{1} : 1 - ChiSquareCdf(lambda, nu0);
      if (p <= alpha) {
        Split(a, best.split);
        Split(best.split + 1, b);
        return;
      }
    }
    groups.push_back({a, b});
  }
};

}  // namespace

ScottKnottSplit BestScottKnottSplit(const std::vector<Extended>& y, std::size_t a, std::size_t b) {
  const std::size_t m = b - a + 1;
  Extended total = 0;
  for (std::size_t i = a; i <= b; ++i) total += y[i];
  const Extended mean = total / static_cast<Extended>(m);
  // Deviations from the part's mean: the sums of squares are the same as from the
  // raw totals (T1²/m1 + T2²/m2 − T²/m), without their cancellation when the means
  // are large next to their differences.
  ScottKnottSplit out;
  for (std::size_t i = a; i <= b; ++i) out.s0 += (y[i] - mean) * (y[i] - mean);
  out.b0max = -1;
  out.split = a;    // replaced at the first j: every B0 is at least 0
  Extended d1 = 0;  // Σ (y − mean) over [a, j]
  for (std::size_t j = a; j < b; ++j) {
    d1 += y[j] - mean;
    const Extended m1 = static_cast<Extended>(j - a + 1);
    const Extended m2 = static_cast<Extended>(m) - m1;
    // T1²/m1 + T2²/m2 − T²/m with T2 − m2·mean = −(T1 − m1·mean).
    const Extended b0 = d1 * d1 * (1 / m1 + 1 / m2);
    if (b0 > out.b0max) {
      out.b0max = b0;
      out.split = j;
    }
  }
  return out;
}

std::vector<MeanGroup> ScottKnottGroups(const std::vector<Extended>& sortedMeans, int nu,
                                        Extended qme, Extended rh, Extended alpha) {
  std::vector<MeanGroup> groups;
  if (sortedMeans.empty()) return groups;
  const Extended nuE = static_cast<Extended>(nu);
  Splitter s{sortedMeans, nuE, nuE * qme / rh, alpha, groups};
  s.Split(0, sortedMeans.size() - 1);
  return groups;
}

}  // namespace ondrel::comparisons
