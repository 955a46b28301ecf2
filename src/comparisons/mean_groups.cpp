#include "comparisons/mean_groups.h"

#include <algorithm>

namespace ondrel::comparisons {

std::vector<MeanGroup> GroupsByCriticalDifference(const std::vector<Extended>& sortedMeans,
                                                  Extended dms) {
  std::vector<MeanGroup> groups;
  const std::size_t k = sortedMeans.size();
  // The means are ascending, so the end of each run never moves back: one pass.
  std::size_t last = 0;
  for (std::size_t i = 0; i < k; ++i) {
    last = std::max(last, i);
    const Extended reach = sortedMeans[i] + dms;
    while (last + 1 < k && sortedMeans[last + 1] <= reach) ++last;
    if (groups.empty() || last > groups.back().last) groups.push_back({i, last});
  }
  return groups;
}

std::vector<MeanGroup> SnkGroups(const std::vector<Extended>& sortedMeans,
                                 const std::vector<Extended>& dmsOfRange) {
  std::vector<MeanGroup> groups;
  const std::size_t k = sortedMeans.size();
  // reach[i]: the largest last position of the recorded ranges that start at or
  // before i; a range (i, j) lies inside a recorded one exactly when reach[i] >= j.
  std::vector<std::ptrdiff_t> reach(k, -1);
  auto record = [&](std::size_t first, std::size_t last) {
    groups.push_back({first, last});
    for (std::size_t x = first; x < k; ++x) {
      reach[x] = std::max(reach[x], static_cast<std::ptrdiff_t>(last));
    }
  };
  for (std::size_t p = k; p >= 2; --p) {
    const Extended dms = dmsOfRange[p];
    for (std::size_t i = 0; i + p <= k; ++i) {
      const std::size_t j = i + p - 1;
      if (sortedMeans[j] > sortedMeans[i] + dms) continue;
      if (reach[i] >= static_cast<std::ptrdiff_t>(j)) continue;
      record(i, j);
    }
  }
  for (std::size_t u = 0; u < k; ++u) {
    if (reach[u] < static_cast<std::ptrdiff_t>(u)) record(u, u);
  }
  return groups;
}

}  // namespace ondrel::comparisons
