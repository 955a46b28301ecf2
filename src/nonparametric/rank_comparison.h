#pragma once

#include <cstddef>
#include <vector>

#include "core/extended.h"
#include "nonparametric/nonparametric_result.h"

namespace ondrel::nonparametric {

// Past this many treatments the comparison is left out, with a line that says so: its
// table of groups grows with the square of the treatments.
inline constexpr std::size_t kMaxComparedLevels = 500;
// Past this many groups the letters would be no aid to reading (core/pairwise_groups.h).
inline constexpr std::size_t kMaxGroups = 2000;

// The comparison of `statistic` (one per level) at level alpha with t on df degrees
// of freedom: levels i and j differ when |statistic_i - statistic_j| exceeds
// t * sqrt(scale * weight(i, j)), with weight 1/n_i + 1/n_j when `counts` is given
// and 1 when it is empty. df < 1 gives no comparison, with the reason.
RankComparison CompareLevels(const std::vector<Extended>& statistic,
                             const std::vector<std::size_t>& counts, Extended scale, long long df,
                             Extended alpha);

}  // namespace ondrel::nonparametric
