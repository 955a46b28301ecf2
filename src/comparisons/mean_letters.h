#pragma once

// The letters of a publication for the groups of means: a, b, c… with the same
// letter on means that do not differ, one letter or a run of letters per mean and
// no numbers, and the footnote that says what the letters mean.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "comparisons/mean_groups.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// The name of the n-th letter (0-based): a…z, then A…Z, then aa, ab… .
std::string LetterName(std::size_t n);

// Per group (in the order given), its letter index: the groups ordered by their
// highest mean, from the top (kHighestFirst), or by their lowest, from the bottom
// (kLowestFirst). kNumbered keeps the order given.
std::vector<std::size_t> LetterOrder(const std::vector<MeanGroup>& groups,
                                     anova::LetterStyle style);

// Per sorted position 0..positions-1, its letters in alphabetical order ("ab";
// "Z aa" once names of two letters are among them). A run of more than
// kLetterRunShown consecutive letters is written first–last ("c–h") so that a mean
// in many groups keeps a short label.
inline constexpr std::size_t kLetterRunShown = 4;
std::vector<std::string> LettersOfPositions(const std::vector<MeanGroup>& groups,
                                            std::size_t positions, anova::LetterStyle style);

// The same for groups that need not be runs of the order (means compared pair by
// pair with their own standard errors, core/pairwise_groups.h): each group the
// sorted positions it holds.
// Letters go to the groups by their highest position, from the top
// (kHighestFirst), or by their lowest, from the bottom (kLowestFirst and
// kNumbered).
std::vector<std::string> LettersOfSets(const std::vector<std::vector<std::size_t>>& sets,
                                       std::size_t positions, anova::LetterStyle style);

// "Médias seguidas pela mesma letra não diferem entre si pelo teste de Tukey a 5%."
std::string LettersFootnote(std::uint8_t code, Extended alpha, char decimalSeparator);

}  // namespace ondrel::comparisons
