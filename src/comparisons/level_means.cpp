/*
 * Turns a run of table cells into the levels a test works on, and derives from them the harmonic
 * mean of the counts and the order by mean. The levels keep cell order; sorting yields positions
 * only.
 */
#include "comparisons/level_means.h"

#include <algorithm>
#include <numeric>

#include "core/errors.h"

namespace ondrel::comparisons {

std::vector<SlotLevel> LevelsOfCells(const anova::CellTable& cells, std::size_t first,
                                     std::size_t last, std::size_t factor,
                                     const anova::FactorCoding& coding, std::size_t countBefore) {
  std::vector<SlotLevel> levels;
  levels.reserve(last - first);
  // Starts from the observations of earlier cells: with countBefore 6 and counts 2 and 3, the
  // levels get 8 and 11.
  std::size_t cumulative = countBefore;
  for (std::size_t c = first; c < last; ++c) {
    SlotLevel level;
    level.value = coding.levels[cells.LevelCode(c, factor)];
    level.count = cells.Count(c);
    level.mean = cells.Mean(c);
    level.number = levels.size() + 1;
    cumulative += level.count;
    level.cumulative = cumulative;
    levels.push_back(std::move(level));
  }
  return levels;
}

Extended HarmonicMeanOfCounts(const std::vector<SlotLevel>& levels) {
  Extended inverseSum = 0;
  for (const auto& level : levels) {
    // Checked before the division by the count. Counts 2 and 4 give 2 / (0.5 + 0.25), about 2.67.
    if (level.count == 0) throw RuntimeFault("nível sem observações");
    inverseSum += 1 / static_cast<Extended>(level.count);
  }
  if (levels.empty()) throw RuntimeFault("fonte sem níveis");
  return static_cast<Extended>(levels.size()) / inverseSum;
}

std::vector<std::size_t> OrderByMean(const std::vector<SlotLevel>& levels) {
  std::vector<std::size_t> order(levels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Means 5, 3, 5 give positions 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return levels[a].mean < levels[b].mean; });
  return order;
}

}  // namespace ondrel::comparisons
