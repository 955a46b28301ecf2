#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::nonparametric {

// One treatment: its records and its ranks (Kruskal-Wallis: ranks among all records;
// Friedman: ranks within each block, summed over the blocks).
struct RankedLevel {
  std::string name;
  std::size_t count = 0;
  Extended median = 0;  // of the response
  Extended rankSum = 0;
  Extended meanRank = 0;  // rankSum / count
};

// The multiple comparison that follows a test. Kruskal-Wallis compares mean ranks
// with Conover's t on ranks; Friedman compares rank sums with Conover's t for
// blocks. Each pair (i, j) differs when |statistic_i - statistic_j| exceeds
// t * sqrt(scale * (1/n_i + 1/n_j)) (Kruskal-Wallis) or t * sqrt(scale) (Friedman).
struct RankComparison {
  bool made = false;
  std::string omitted;  // why no comparison was made, when !made
  Extended alpha = 0.05L;
  long long df = 0;
  Extended t = 0;                   // t quantile of 1 - alpha/2 with df
  Extended scale = 0;               // see above
  Extended smallestDifference = 0;  // critical differences over the pairs
  Extended largestDifference = 0;
  std::vector<std::size_t> order;  // the levels by ascending compared statistic
  // Groups of positions in `order` (core/pairwise_groups.h), labelled "a1", "a2"...
  std::vector<std::vector<std::size_t>> groups;
};

struct RecordCounts {
  std::size_t used = 0;
  // Records left out because a cell the test reads (classification, response,
  // blocks) is empty; notFinite of them hold a response that is NaN or infinite.
  std::size_t omitted = 0;
  std::size_t notFinite = 0;
};

// Kruskal-Wallis: H = 12 / (N (N + 1)) * sum n_i (Rbar_i - (N + 1)/2)^2, corrected
// for ties by C = 1 - sum (t^3 - t) / (N^3 - N); chi-square with k - 1 df.
struct KruskalWallisResult {
  std::vector<RankedLevel> levels;  // level order
  std::size_t n = 0;
  Extended h = 0;              // without the correction
  Extended tieCorrection = 1;  // C
  Extended correctedH = 0;     // H / C
  long long df = 0;
  Extended p = 1;             // P(chi-square > H / C)
  Extended rankVariance = 0;  // S^2 = N (N + 1) C / 12, Conover's variance of the ranks
  RankComparison comparison;
};

// Friedman: ranks within each of b complete blocks of k treatments; Fr = 12 / (b k
// (k + 1)) * sum (R_j - b (k + 1)/2)^2, corrected for ties by C = 1 - sum over blocks
// of (t^3 - t) / (b (k^3 - k)); chi-square with k - 1 df. Conover's F form
// (b - 1) T / (b (k - 1) - T) of the corrected statistic T, with k - 1 and
// (b - 1)(k - 1) df, beside it.
struct FriedmanResult {
  std::vector<RankedLevel> levels;  // treatments in level order; count = b
  std::size_t blocks = 0;
  Extended statistic = 0;      // Fr without the correction
  Extended tieCorrection = 1;  // C
  Extended correctedStatistic = 0;
  long long df = 0;
  Extended p = 1;
  std::optional<Extended> f;  // none when every block ranks the treatments alike
  long long fDf1 = 0, fDf2 = 0;
  Extended fP = 0;
  RankComparison comparison;
};

struct NonparametricResult {
  std::string refusal;  // the message shown instead of a report; empty when run
  std::string className, responseName, blockName;
  RecordCounts records;
  std::optional<KruskalWallisResult> kruskalWallis;
  std::optional<FriedmanResult> friedman;
};

}  // namespace ondrel::nonparametric
