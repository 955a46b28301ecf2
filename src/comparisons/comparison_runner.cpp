/*
 * Hands each slot request on to the free function that does the work.
 */
#include "comparisons/comparison_runner.h"

#include "comparisons/interaction_split.h"
#include "comparisons/source_driver.h"

namespace ondrel::comparisons {

void ComparisonRunner::RunFactorSlot(anova::PostAnalysisRequest& request) {
  // The qualified name reaches the namespace function; unqualified, the call would find this
  // member and recurse.
  comparisons::RunFactorSlot(request);
}

void ComparisonRunner::RunSplitSlot(anova::PostAnalysisRequest& request) {
  comparisons::RunSplitSlot(request, *buffer_);
}

}  // namespace ondrel::comparisons
