#pragma once

// The post-analyses of a factor line: the means of the source's levels, then the
// slot's test, contrasts or regression on them.

#include <string>

#include "anova/post_analysis.h"
#include "comparisons/slot_context.h"

namespace ondrel::comparisons {

// The context of a factor line's slot: its levels in level order with their
// counts and means, r_h, the error term of the request, the source's F and the
// slot's level. Throws RuntimeFault when the source has no level or no column.
SlotContext MakeFactorSlotContext(anova::PostAnalysisRequest& request);

// The per-source test driver of a factor line.
void RunFactorSlot(anova::PostAnalysisRequest& request);

}  // namespace ondrel::comparisons
