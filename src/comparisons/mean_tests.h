#pragma once

// One post-analysis of a source (or of a split combination), given its levels:
// the comparison tests write their block and table of means; contrasts and the
// regression on levels go to their own procedures.

#include <optional>
#include <vector>

#include "comparisons/critical_difference.h"
#include "comparisons/mean_groups.h"
#include "comparisons/slot_context.h"

namespace ondrel::comparisons {

// What a comparison test decided, for the callers that want more than the text.
struct ComparisonOutcome {
  Extended alpha = 0;                // the level used
  Extended dms = 0;                  // codes 1, 3, 4, 8
  Extended t = 0;                    // Waller-Duncan's t, Scheffé's √((k − 1)F), Dunnett's d
  std::vector<Extended> dmsOfRange;  // SNK, Duncan
  std::vector<std::size_t> order;    // level positions ascending by mean
  std::vector<MeanGroup> groups;     // over sorted positions
};

// Codes 1 to 5 and 8 to 11: computes and writes into context.report; the outcome's
// alpha is the level used (Dunnett compares with the option's control and draws no
// letters). Throws RuntimeFault on arithmetic that cannot
// be done (a negative error mean square, a source without levels); nothing is written then. A cache
// shared by the calls of one slot (the combinations of a split) spares recomputing the studentized
// range quantiles.
ComparisonOutcome RunComparisonTest(SlotContext& context, StudentizedRangeCache* cache = nullptr);

// Dispatches on context.code: 0 nothing, 6 RunContrasts, 7 RunLevelRegression, the
// others RunComparisonTest. Returns the level the option carries to its next run
// (the next combination of a split, the next response): for Tukey, SNK and Duncan
// the level they used, which their clamp may have changed; nothing for the others.
std::optional<Extended> RunSlot(SlotContext& context, StudentizedRangeCache* cache = nullptr);

}  // namespace ondrel::comparisons
