#include "comparisons/critical_difference.h"

#include <algorithm>
#include <cmath>

#include "anova/anova_request.h"
#include "core/errors.h"
#include "numerics/dunnett.h"
#include "numerics/f_distribution.h"
#include "numerics/student_t.h"
#include "numerics/studentized_range.h"
#include "numerics/waller_duncan.h"

namespace ondrel::comparisons {
namespace {

// Fewer than two means or no degrees of freedom: no critical value, and the
// difference is 0. (A search that finds no value throws instead: it must not pass
// for a difference of 0, which would separate every pair of means.)
bool HasCriticalValue(std::size_t means, int nu) {
  return means >= 2 && nu >= 1;
}

Extended ComputeStudentizedRange(std::size_t means, int nu, Extended alpha) {
  if (!HasCriticalValue(means, nu)) return 0;
  return StudentizedRangeQuantile(static_cast<Extended>(means), static_cast<Extended>(nu),
                                  1 - alpha);
}

// q for every range size 2..maxMeans in one pass (SNK): at thousands of means one
// search per size would take minutes.
std::vector<Extended> ComputeStudentizedRanges(std::size_t maxMeans, int nu, Extended alpha) {
  if (!HasCriticalValue(maxMeans, nu)) {
    return std::vector<Extended>(std::max<std::size_t>(maxMeans + 1, 2), 0);
  }
  return StudentizedRangeQuantiles(maxMeans, static_cast<Extended>(nu), 1 - alpha);
}

std::vector<Extended> ComputeDuncanRanges(std::size_t maxMeans, int nu, Extended alpha) {
  if (!HasCriticalValue(maxMeans, nu)) {
    return std::vector<Extended>(std::max<std::size_t>(maxMeans + 1, 2), 0);
  }
  return DuncanRangeQuantiles(maxMeans, static_cast<Extended>(nu), alpha);
}

Extended StudentizedRange(std::size_t means, int nu, Extended alpha, StudentizedRangeCache* cache) {
  return cache ? cache->Quantile(means, nu, alpha) : ComputeStudentizedRange(means, nu, alpha);
}

}  // namespace

Extended StudentizedRangeCache::Quantile(std::size_t means, int nu, Extended alpha) {
  const auto key = std::make_tuple(means, nu, alpha);
  const auto it = known_.find(key);
  if (it != known_.end()) return it->second;
  const Extended q = ComputeStudentizedRange(means, nu, alpha);
  known_.emplace(key, q);
  return q;
}

namespace {

// The entry of `known` for (maxMeans, nu, alpha), computed by `compute` the first time.
template <class Map, class Compute>
const std::vector<Extended>& Remembered(Map& known, std::size_t maxMeans, int nu, Extended alpha,
                                        const Compute& compute) {
  const auto key = std::make_tuple(maxMeans, nu, alpha);
  const auto it = known.find(key);
  if (it != known.end()) return it->second;
  return known.emplace(key, compute(maxMeans, nu, alpha)).first->second;
}

}  // namespace

const std::vector<Extended>& StudentizedRangeCache::Quantiles(std::size_t maxMeans, int nu,
                                                              Extended alpha) {
  return Remembered(ranges_, maxMeans, nu, alpha, ComputeStudentizedRanges);
}

const std::vector<Extended>& StudentizedRangeCache::DuncanQuantiles(std::size_t maxMeans, int nu,
                                                                    Extended alpha) {
  return Remembered(duncan_, maxMeans, nu, alpha, ComputeDuncanRanges);
}

Extended StudentizedRangeCache::Dunnett(const std::vector<Extended>& lambdas, int nu,
                                        Extended alpha) {
  const auto key = std::make_tuple(lambdas, nu, alpha);
  const auto it = dunnett_.find(key);
  if (it != dunnett_.end()) return it->second;
  const Extended d = DunnettQuantile(lambdas, static_cast<Extended>(nu), 1 - alpha);
  dunnett_.emplace(key, d);
  return d;
}

Extended StandardErrorOfMean(Extended qme, Extended rh) {
  const Extended v = qme / rh;
  if (!(v >= 0)) throw FloatingPointFault("raiz quadrada de um quadrado médio do erro negativo");
  return std::sqrt(v);
}

CriticalDifference ComputeCriticalDifference(const CriticalDifferenceInput& in,
                                             StudentizedRangeCache* cache) {
  CriticalDifference out;
  if (in.code == anova::kWallerDuncan && in.k >= 2) {
    // The rule's q is the numerator degrees of freedom of the source's F (k − 1),
    // the df that goes with F in the integrands, not the number of means.
    out.t = WallerDuncanT(static_cast<double>(in.sourceF), static_cast<double>(in.nu),
                          static_cast<double>(in.k - 1), static_cast<double>(in.kRatio));
  }
  if (in.nu <= 0) return out;
  switch (in.code) {
    case anova::kTukey:
      out.dms = StudentizedRange(in.k, in.nu, in.alpha, cache) * StandardErrorOfMean(in.qme, in.rh);
      break;
    case anova::kWallerDuncan:
      out.dms = out.t * StandardErrorOfMean(2 * in.qme, in.rh);
      break;
    case anova::kBonferroni: {
      // One mean has no pair to compare: nothing to divide α among.
      if (in.k < 2) break;
      const Extended kk = static_cast<Extended>(in.k);
      const Extended pairs = kk * (kk - 1) / 2;
      out.dms = apinvte(in.nu, 1 - in.alpha / 2 / pairs) * StandardErrorOfMean(2 * in.qme, in.rh);
      break;
    }
    case anova::kLsd:
      out.dms = apinvte(in.nu, 1 - in.alpha / 2) * StandardErrorOfMean(2 * in.qme, in.rh);
      break;
    case anova::kScheffe: {
      if (in.k < 2) break;
      const int df1 = static_cast<int>(in.k - 1);
      out.t = std::sqrt(static_cast<Extended>(df1) * FQuantile(df1, in.nu, 1 - in.alpha));
      out.dms = out.t * StandardErrorOfMean(2 * in.qme, in.rh);
      break;
    }
    default:
      break;
  }
  return out;
}

std::vector<Extended> SnkCriticalDifferences(std::size_t k, int nu, Extended qme, Extended rh,
                                             Extended alpha, StudentizedRangeCache* cache) {
  std::vector<Extended> dms(std::max<std::size_t>(k + 1, 2), 0);
  if (nu < 1) return dms;
  const Extended se = StandardErrorOfMean(qme, rh);
  if (k < 2) return dms;
  const std::vector<Extended> fresh =
      cache ? std::vector<Extended>{} : ComputeStudentizedRanges(k, nu, alpha);
  const std::vector<Extended>& q = cache ? cache->Quantiles(k, nu, alpha) : fresh;
  for (std::size_t p = k; p >= 2; --p) dms[p] = q[p] * se;
  return dms;
}

std::vector<Extended> DuncanCriticalDifferences(std::size_t k, int nu, Extended qme, Extended rh,
                                                Extended alpha, StudentizedRangeCache* cache) {
  std::vector<Extended> dms(std::max<std::size_t>(k + 1, 2), 0);
  if (nu < 1) return dms;
  const Extended se = StandardErrorOfMean(qme, rh);
  if (k < 2) return dms;
  // A range of p means is protected at (1 − α)^(p − 1): its own α grows with p.
  const std::vector<Extended> fresh =
      cache ? std::vector<Extended>{} : ComputeDuncanRanges(k, nu, alpha);
  const std::vector<Extended>& q = cache ? cache->DuncanQuantiles(k, nu, alpha) : fresh;
  for (std::size_t p = 2; p <= k; ++p) dms[p] = q[p] * se;
  return dms;
}

}  // namespace ondrel::comparisons
