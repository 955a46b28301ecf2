#pragma once

// The report texts of the mean-comparison tests: each test's opening block and the
// table of means with their group labels that closes every test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comparisons/mean_groups.h"
#include "comparisons/slot_context.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// Tukey, Bonferroni t, LSD t (dms and alpha) and Waller-Duncan (dms, K and t). In a
// split Waller-Duncan leaves its title line empty; the others keep theirs.
std::string CriticalDifferenceBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                    Extended dms, Extended alpha, Extended kRatio, Extended t,
                                    char decimalSeparator);

// SNK: its title (left out in a split), the level and one line per range p = k..2
// with its critical difference.
std::string SnkBlock(const std::string& factorName, bool inSplit, Extended alpha,
                     const std::vector<Extended>& dmsOfRange, std::size_t k, char decimalSeparator);

// Scott-Knott: its title (left out in a split) and the level.
std::string ScottKnottBlock(const std::string& factorName, bool inSplit, Extended alpha,
                            char decimalSeparator);

// The harmonic mean and standard error, then one row per mean in the sorted order
// (order[i] is the level at sorted position i) with the labels "a1", "a2"... of
// the groups: every group's column (blank when the row is outside it), or, with
// ownGroupOnly (Scott-Knott), only the label of the row's own group. When rows
// times groups pass kMaxGroupCells the columns are left out, with a note, and the
// groups listed as ranges of rows.
inline constexpr std::uint64_t kMaxGroupCells = 1'000'000;
std::string MeansTable(const std::vector<SlotLevel>& levels, const std::vector<std::size_t>& order,
                       const std::vector<MeanGroup>& groups, Extended rh, Extended standardError,
                       bool ownGroupOnly, char decimalSeparator);

}  // namespace ondrel::comparisons
