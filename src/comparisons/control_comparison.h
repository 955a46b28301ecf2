#pragma once

// Dunnett's test: every level against a control level, two-sided, each comparison
// with its own standard error √(QME·(1/n_i + 1/n_c)) and one critical value d of
// the multivariate t with the correlations of those comparisons.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "comparisons/critical_difference.h"
#include "comparisons/slot_context.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// The control's position among the levels: the level whose value is the text typed
// (a number by value on a numeric factor, "." or "," as separator; a text on its
// first 30 characters); the first level when nothing was typed; nullopt when no
// level matches.
std::optional<std::size_t> ControlLevel(const std::vector<SlotLevel>& levels,
                                        const std::string& typed);

struct ControlComparison {
  std::size_t control = 0;
  Extended d = 0;                    // the critical value
  std::vector<Extended> dms;         // per level, d·√(QME·(1/n_i + 1/n_c)); 0 for the control
  std::vector<Extended> difference;  // per level, mean_i − mean_c
  std::vector<bool> differs;         // |difference| > dms (a difference equal to it is not)
};

// Needs ν ≥ 1 and two levels or more; throws RuntimeFault for a negative error mean
// square, and the faults of DunnettQuantile.
ControlComparison CompareWithControl(const std::vector<SlotLevel>& levels, std::size_t control,
                                     int nu, Extended qme, Extended alpha,
                                     StudentizedRangeCache* cache = nullptr);

// The report block: title (kept in a split), control, critical value and level,
// the error used, and one row per level (the control first, then level order)
// with its mean, difference from the control, critical difference and verdict.
std::string ControlComparisonBlock(const std::string& factorName,
                                   const std::vector<SlotLevel>& levels,
                                   const ControlComparison& comparison, Extended alpha,
                                   const std::string& errorLine, char decimalSeparator);

// In place of the test when the control typed is none of the levels.
std::string MissingControlBlock(const std::string& factorName, bool inSplit,
                                const std::string& typed);

}  // namespace ondrel::comparisons
