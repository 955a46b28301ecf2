#pragma once

// Scott and Knott (1974), "A cluster analysis method for grouping means in the
// analysis of variance", Biometrics 30(3):507-512: the sorted means are split in
// two where the between-group sum of squares is largest, as long as the
// likelihood-ratio statistic is significant against a chi-square with m/(π − 2)
// degrees of freedom, and each part is split again.

#include <cstddef>
#include <vector>

#include "comparisons/mean_groups.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// Constants of the statistic, as the program has always used them.
inline constexpr Extended kScottKnottLambdaFactor = 1.3759691969420543306L;  // π/(2(π − 2))
inline constexpr Extended kScottKnottPiMinusTwo = 1.1415926535897932385L;    // π − 2

// The best split of positions [a, b] (b > a) of the sorted means.
struct ScottKnottSplit {
  std::size_t split = 0;  // the first part is [a, split]
  Extended s0 = 0;        // sum of squares of the means of [a, b] about their mean
  Extended b0max = 0;     // the largest between-parts sum of squares
};
ScottKnottSplit BestScottKnottSplit(const std::vector<Extended>& sortedMeans, std::size_t a,
                                    std::size_t b);

// Disjoint groups covering every position, left to right. nu and qme are the error
// term's degrees of freedom and mean square, rh the harmonic mean of the counts.
std::vector<MeanGroup> ScottKnottGroups(const std::vector<Extended>& sortedMeans, int nu,
                                        Extended qme, Extended rh, Extended alpha);

}  // namespace ondrel::comparisons
