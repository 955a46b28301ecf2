#pragma once

// Critical differences (DMS) of the tests that compare every pair of means with
// one value: Tukey, Waller-Duncan, Bonferroni t, LSD t and Scheffé; the per-range
// differences of SNK and Duncan; and Dunnett's critical value.

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "core/extended.h"

namespace ondrel::comparisons {

// Studentized range quantiles already computed, by (means, ν, α). The split asks
// the same ones for every combination (SNK asks k − 1 of them each time), and each
// costs a search over a double quadrature.
class StudentizedRangeCache {
 public:
  // q(means, ν, 1 − α), 0 when there is no critical value (fewer than two means, ν
  // below 1). Throws RuntimeFault when the search faulted before finding a value.
  Extended Quantile(std::size_t means, int nu, Extended alpha);
  // q(r, ν, 1 − α) for r = 0..maxMeans (0 below two means), as SNK asks them.
  const std::vector<Extended>& Quantiles(std::size_t maxMeans, int nu, Extended alpha);
  // Duncan's q(r, ν, (1 − α)^(r − 1)) for r = 0..maxMeans (0 below two means).
  const std::vector<Extended>& DuncanQuantiles(std::size_t maxMeans, int nu, Extended alpha);
  // Dunnett's two-sided d(lambdas, ν, 1 − α), which the split asks for every
  // combination as well (DunnettQuantile; faults as there).
  Extended Dunnett(const std::vector<Extended>& lambdas, int nu, Extended alpha);

 private:
  std::map<std::tuple<std::vector<Extended>, int, Extended>, Extended> dunnett_;
  std::map<std::tuple<std::size_t, int, Extended>, Extended> known_;
  std::map<std::tuple<std::size_t, int, Extended>, std::vector<Extended>> ranges_;
  std::map<std::tuple<std::size_t, int, Extended>, std::vector<Extended>> duncan_;
};

// √(QME/r_h), the standard error of a mean. A negative error mean square (a
// negative residual of unbalanced data) has none: it throws FloatingPointFault,
// which the analysis reports as a problem with the data.
Extended StandardErrorOfMean(Extended qme, Extended rh);

struct CriticalDifferenceInput {
  std::uint8_t code = 0;   // 1 Tukey, 3 Bonferroni, 4 LSD, 8 Waller-Duncan, 10 Scheffé
  std::size_t k = 0;       // number of means
  int nu = 0;              // error degrees of freedom
  Extended qme = 0;        // error mean square
  Extended rh = 0;         // harmonic mean of the counts
  Extended alpha = 0.05L;  // the level the test uses (already clamped)
  Extended sourceF = 0;    // Waller-Duncan: F of the source
  Extended kRatio = 100;   // Waller-Duncan: K
};

struct CriticalDifference {
  Extended dms = 0;
  // The critical value: Waller-Duncan's t, Scheffé's √((k − 1)·F(α; k − 1, ν)); 0 for
  // the other tests.
  Extended t = 0;
};

// DMS = 0 when nu <= 0. Tukey: q(k, ν, 1 − α)·√(QME/r_h); Waller-Duncan:
// t(F, ν, k − 1, K)·√(2·QME/r_h) (t = 0 below two means); Bonferroni: t(ν, 1 − α/(2m))·√(2·QME/r_h)
// with m = k(k − 1)/2; LSD: t(ν, 1 − α/2)·√(2·QME/r_h); Scheffé: √((k − 1)·F(1 − α; k − 1, ν))
// ·√(2·QME/r_h), all pairs at the level of every contrast (0 below two means).
CriticalDifference ComputeCriticalDifference(const CriticalDifferenceInput& in,
                                             StudentizedRangeCache* cache = nullptr);

// SNK: entry p (2..k) is q(p, ν, 1 − α)·√(QME/r_h), or 0 when nu < 1; entries 0
// and 1 are 0.
std::vector<Extended> SnkCriticalDifferences(std::size_t k, int nu, Extended qme, Extended rh,
                                             Extended alpha,
                                             StudentizedRangeCache* cache = nullptr);

// Duncan: entry p (2..k) is q(p, ν, (1 − α)^(p − 1))·√(QME/r_h), the studentized range at
// the range's protection level, or 0 when nu < 1; entries 0 and 1 are 0.
std::vector<Extended> DuncanCriticalDifferences(std::size_t k, int nu, Extended qme, Extended rh,
                                                Extended alpha,
                                                StudentizedRangeCache* cache = nullptr);

}  // namespace ondrel::comparisons
