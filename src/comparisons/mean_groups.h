#pragma once

// Groups of means declared not different, over means sorted ascending. A group is
// a run of positions [first, last] (0-based) in the sorted order; groups are kept
// in the order they are recorded and labelled "a1", "a2"... in that order.

#include <cstddef>
#include <vector>

#include "core/extended.h"

namespace ondrel::comparisons {

struct MeanGroup {
  std::size_t first = 0;
  std::size_t last = 0;
  bool Contains(std::size_t position) const { return first <= position && position <= last; }
  bool operator==(const MeanGroup&) const = default;
};

// Tukey, Bonferroni t, LSD t and Waller-Duncan: each mean opens the run of the
// means within dms above it (a difference equal to dms is not significant), and
// the run is recorded when it reaches beyond the last recorded one.
std::vector<MeanGroup> GroupsByCriticalDifference(const std::vector<Extended>& sortedMeans,
                                                  Extended dms);

// SNK: dmsOfRange[p] is the critical difference of a range of p means (p = 2..k;
// entries 0 and 1 unused). Ranges are examined from the widest down, left to
// right; a non-significant range is recorded unless it lies inside a recorded
// one; means in no range close the list as groups of one.
std::vector<MeanGroup> SnkGroups(const std::vector<Extended>& sortedMeans,
                                 const std::vector<Extended>& dmsOfRange);

}  // namespace ondrel::comparisons
