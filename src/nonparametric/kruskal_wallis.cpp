/*
 * Ranks all records together and tests whether the levels' mean ranks differ. One sorted pass
 * gathers each level's rank sum, values and the shared tie total. Levels without records are then
 * left out, and the statistic, its tie correction and the pairwise comparison are computed from
 * what remains.
 */
#include "nonparametric/kruskal_wallis.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "nonparametric/nonparametric_messages.h"
#include "nonparametric/rank_comparison.h"
#include "nonparametric/ranks.h"
#include "numerics/gamma.h"

namespace ondrel::nonparametric {

std::optional<KruskalWallisResult> KruskalWallis(const std::vector<double>& values,
                                                 const std::vector<std::int32_t>& level,
                                                 const LevelCoding& treatments, Extended alpha,
                                                 std::string& refusal) {
  const std::size_t n = values.size();
  if (n == 0) {
    refusal = kNoRecordsMessage;
    return std::nullopt;
  }
  // Sorting (value, level) pairs keeps each level's values ascending too, for its median.
  std::vector<std::pair<double, std::int32_t>> sorted(n);
  for (std::size_t r = 0; r < n; ++r) sorted[r] = {values[r], level[r]};
  std::sort(sorted.begin(), sorted.end());

  const std::size_t all = treatments.Count();
  std::vector<Extended> rankSum(all, 0);
  std::vector<std::size_t> count(all, 0);
  std::vector<std::vector<double>> ofLevel(all);
  // Counted ahead of the ranking so that each level's vector can reserve its exact size.
  for (const auto& [v, l] : sorted) ++count[static_cast<std::size_t>(l)];
  for (std::size_t l = 0; l < all; ++l) ofLevel[l].reserve(count[l]);
  const Extended ties = ForEachMidRank(
      n, [&](std::size_t i) { return sorted[i].first; },
      [&](std::size_t i, Extended rank) {
        const auto l = static_cast<std::size_t>(sorted[i].second);
        rankSum[l] += rank;
        ofLevel[l].push_back(sorted[i].first);
      });

  KruskalWallisResult result;
  result.n = n;
  const auto N = static_cast<Extended>(n);
  const Extended centre = (N + 1) / 2;
  Extended spread = 0;  // sum n_i (Rbar_i - (N + 1)/2)^2: no cancellation, unlike sum R_i^2/n_i
  for (std::size_t l = 0; l < all; ++l) {
    // Skipping empty levels avoids a division by zero and keeps them out of k and the degrees of
    // freedom.
    if (count[l] == 0) continue;
    RankedLevel rl;
    rl.name = treatments.Name(l);
    rl.count = count[l];
    rl.median = Median(ofLevel[l]);
    rl.rankSum = rankSum[l];
    rl.meanRank = rankSum[l] / static_cast<Extended>(count[l]);
    const Extended d = rl.meanRank - centre;
    spread += static_cast<Extended>(count[l]) * d * d;
    result.levels.push_back(std::move(rl));
  }
  const std::size_t k = result.levels.size();
  // Must precede the tie correction: two levels with records mean n >= 2, so N^3 - N below is not
  // zero.
  if (k < 2) {
    refusal = kOneLevelMessage;
    return std::nullopt;
  }
  result.tieCorrection = 1 - ties / (N * N * N - N);
  // When all values are equal, ties is N^3 - N and the correction is 0, which could not divide h.
  if (!(result.tieCorrection > 0)) {
    refusal = kAllEqualMessage;
    return std::nullopt;
  }
  // For levels {1, 2} and {3, 4} the mean ranks are 1.5 and 3.5 around 2.5, so spread = 4 and h =
  // 48 / 20 = 2.4.
  result.h = 12 * spread / (N * (N + 1));
  result.correctedH = result.h / result.tieCorrection;
  result.df = static_cast<long long>(k) - 1;
  result.p = ChiSquareUpperTail(result.correctedH, result.df);
  // The variance of the ranks with divisor N - 1; ranks 1 to 4 without ties give 20 / 12.
  result.rankVariance = N * (N + 1) * result.tieCorrection / 12;

  // Both vectors follow the order of result.levels, so an index means the same level in all three.
  std::vector<Extended> meanRanks;
  std::vector<std::size_t> counts;
  for (const RankedLevel& rl : result.levels) {
    meanRanks.push_back(rl.meanRank);
    counts.push_back(rl.count);
  }
  const long long df = static_cast<long long>(n) - static_cast<long long>(k);
  // The rank variance left within levels; in the example, 20 / 12 * (3 - 2.4) / 2 = 0.5. With one
  // record per level df is 0, and scale is set to 0 instead of dividing.
  const Extended scale =
      df > 0 ? result.rankVariance * (N - 1 - result.correctedH) / static_cast<Extended>(df) : 0;
  result.comparison = CompareLevels(meanRanks, counts, scale, df, alpha);
  return result;
}

}  // namespace ondrel::nonparametric
