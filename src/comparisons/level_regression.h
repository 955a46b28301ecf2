#pragma once

// Regression of the level means on chosen functions of the level value (code 7).

#include "comparisons/slot_context.h"

namespace ondrel::comparisons {

// Fits the option's terms to the level means (level order)
// and writes the report into context.report. Inside a split (context.inSplit) the
// title line is left out and a term that cannot be evaluated throws RuntimeFault
// (the split's caller reports it) instead of asking and using 0.
void RunLevelRegression(SlotContext& context);

}  // namespace ondrel::comparisons
