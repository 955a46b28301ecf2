/*
 * Compares all pairs of levels by a critical difference and gathers those that do not differ into
 * groups. Conditions that rule the comparison out are tested first, and each returns with its
 * reason in omitted and made still false. The statistic is whatever the caller ranks by, and an
 * empty counts means that all pairs share one critical difference.
 */
#include "nonparametric/rank_comparison.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "core/pairwise_groups.h"
#include "numerics/student_t.h"

namespace ondrel::nonparametric {

RankComparison CompareLevels(const std::vector<Extended>& statistic,
                             const std::vector<std::size_t>& counts, Extended scale, long long df,
                             Extended alpha) {
  RankComparison c;
  c.alpha = alpha;
  c.df = df;
  const std::size_t k = statistic.size();
  if (df < 1) {
    c.omitted =
        "Comparações múltiplas não feitas: cada tratamento tem um só registro, e o t não tem "
        "graus de liberdade.";
    return c;
  }
  if (k > kMaxComparedLevels) {
    c.omitted = "Comparações múltiplas não feitas: mais de " + std::to_string(kMaxComparedLevels) +
                " tratamentos (a tabela dos grupos cresceria com o quadrado deles).";
    return c;
  }
  // Tested before the cast to int below, which would otherwise change a larger value.
  if (df > INT_MAX) {
    c.omitted = "Comparações múltiplas não feitas: graus de liberdade demais para o t.";
    return c;
  }
  c.scale = std::max<Extended>(scale, 0);  // rounding can take an exact 0 below it
  // The test is two-sided, so alpha 0.05 asks for the 0.975 quantile.
  c.t = apinvte(static_cast<int>(df), 1 - alpha / 2);
  const auto weight = [&](std::size_t i, std::size_t j) -> Extended {
    if (counts.empty()) return 1;
    return 1.0L / static_cast<Extended>(counts[i]) + 1.0L / static_cast<Extended>(counts[j]);
  };
  const auto critical = [&](std::size_t i, std::size_t j) {
    return c.t * std::sqrt(c.scale * weight(i, j));
  };
  c.order.resize(k);
  std::iota(c.order.begin(), c.order.end(), 0);
  // Stable, so that levels with equal statistics stay in level order.
  std::stable_sort(c.order.begin(), c.order.end(),
                   [&](std::size_t a, std::size_t b) { return statistic[a] < statistic[b]; });
  // The weight is smallest for the two largest counts and largest for the two smallest.
  std::vector<std::size_t> byCount(k);
  std::iota(byCount.begin(), byCount.end(), 0);
  if (!counts.empty()) {
    std::sort(byCount.begin(), byCount.end(),
              [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });
  }
  // Needs at least two levels, or k - 2 wraps around. Counts 5, 10 and 20 give weights of 1/20 +
  // 1/10 = 0.15 here and 1/5 + 1/10 = 0.3 for the largest.
  c.smallestDifference = critical(byCount[k - 1], byCount[k - 2]);
  c.largestDifference = critical(byCount[0], byCount[1]);
  // A difference equal to the critical one is not significant, as in the other tests.
  const auto significant = [&](std::size_t i, std::size_t j) {
    return std::fabs(statistic[i] - statistic[j]) > critical(i, j);
  };
  const auto groups = GroupsOfLevels(c.order, significant, kMaxGroups);
  if (!groups) {
    c.omitted = "Comparações múltiplas não feitas: mais de " + std::to_string(kMaxGroups) +
                " grupos de tratamentos que não diferem entre si.";
    // The order is emptied but t, scale and the differences stay filled, so made is what tells
    // whether they belong to a comparison.
    c.order.clear();
    return c;
  }
  c.groups = *groups;
  c.made = true;
  return c;
}

}  // namespace ondrel::nonparametric
