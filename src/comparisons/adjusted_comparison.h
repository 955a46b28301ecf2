#pragma once

// The means tests on least-squares (adjusted) means: each pair of levels compared
// with the standard error of its own difference (Tukey-Kramer for Tukey; the same
// per-pair form for Bonferroni, LSD and Scheffé), the groups from the pairs, and the
// report's block for them. The tests that work on one minimum difference for every
// pair (SNK, Duncan, Scott-Knott, Waller-Duncan, Dunnett) compare the observed means
// instead, and say so.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anova/least_squares_model.h"
#include "comparisons/mean_tests.h"
#include "comparisons/slot_context.h"

namespace ondrel::comparisons {

// Tukey, Bonferroni, LSD and Scheffé.
bool ComparesAdjustedMeans(std::uint8_t code);

// The adjusted means of levels given by their codes (per level, pairs of a factor's
// position in the fit and its level code), or why there are none.
AdjustedMeans AdjustedMeansOf(
    const anova::LeastSquaresFit& fit,
    const std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>>& levels);

// Runs the test on ctx.adjusted's means (which must be there) and writes its block;
// the outcome's groups are left empty (they need not be runs of the order: the
// record holds them). Throws FloatingPointFault for a negative error mean square.
ComparisonOutcome RunAdjustedComparison(SlotContext& ctx, StudentizedRangeCache* cache = nullptr);

// The line ahead of a test that compares the observed means although the adjusted
// ones were asked for: the test does not compare them, or they are not to be had.
std::string ObservedMeansNote(std::uint8_t code, const std::string& unavailable);

// In place of a test, contrast or regression under a covariate that cannot use the
// adjusted means: why it did not run.
std::string NotRunWithCovariateBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                     const std::string& unavailable);

}  // namespace ondrel::comparisons
