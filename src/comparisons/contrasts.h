#pragma once

// Contrasts among the level means of a source (code 6): the user types the
// coefficients of each contrast; each one is tested, then a table of all of them
// closes the source.

#include "comparisons/slot_context.h"

namespace ondrel::comparisons {

// Reads the levels in level order (context.levels is never sorted), asks the
// coefficients through context.prompter and writes into context.report. Inside a
// split (context.inSplit) the dialog shows "codificação " and the code, and the
// report labels Scheffé's difference as a split does.
void RunContrasts(SlotContext& context);

}  // namespace ondrel::comparisons
