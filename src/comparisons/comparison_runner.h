#pragma once

// The post-analyses of the analysis of variance: the runner the engine calls for
// every option slot. Factor lines go to the per-source test driver, interaction
// and nested lines to the splitting.

#include "anova/post_analysis.h"
#include "core/report.h"

namespace ondrel::comparisons {

class ComparisonRunner : public anova::PostAnalysisRunner {
 public:
  // The split collects each slot's post-analyses in a buffer before appending them
  // after its table. The GUI passes its start-up report window, which holds what
  // a failed split had written; without one the runner keeps its own.
  ComparisonRunner() : buffer_(&ownBuffer_) {}
  explicit ComparisonRunner(Report& splitBuffer) : buffer_(&splitBuffer) {}
  ComparisonRunner(const ComparisonRunner&) = delete;
  ComparisonRunner& operator=(const ComparisonRunner&) = delete;

  void RunFactorSlot(anova::PostAnalysisRequest& request) override;
  void RunSplitSlot(anova::PostAnalysisRequest& request) override;

 private:
  Report ownBuffer_;
  Report* buffer_;
};

}  // namespace ondrel::comparisons
