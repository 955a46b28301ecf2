#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ondrel {

// The groups of levels that a multiple comparison does not tell apart (the rank
// comparisons and the tests on adjusted means), by Piepho's
// insert-absorb algorithm (H.-P. Piepho, "An algorithm for a letter-based
// representation of all-pairwise comparisons", J. Comput. Graph. Stat. 13(2), 2004):
// starting from one group of all levels, every significant pair (i, j) splits each
// group holding both into one without i and one without j, and a group inside another
// is dropped. Two levels then share a group exactly when their difference is not
// significant, even where the critical difference changes from pair to pair (unequal
// replication), which runs of sorted means cannot show.
//
// `order` lists the levels as the report prints them (ascending); each group is the
// ascending list of the positions in `order` it holds, and the groups come sorted by
// their first position, then by their last (then by their positions), so that "a1" is the group of
// the lowest. nullopt when the groups pass maxGroups: the representation would be no aid to
// reading.
using SignificantPair = std::function<bool(std::size_t, std::size_t)>;
std::optional<std::vector<std::vector<std::size_t>>> GroupsOfLevels(
    const std::vector<std::size_t>& order, const SignificantPair& significant,
    std::size_t maxGroups);

}  // namespace ondrel
