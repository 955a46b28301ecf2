#pragma once

// The analysis-of-variance engine: a request run against a table, giving the table
// of every (response, transformation) pair and running its post-analyses.

#include <optional>
#include <string>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/post_analysis.h"
#include "anova/working_data.h"
#include "core/prompter.h"
#include "core/report.h"
#include "table/table.h"

namespace ondrel::anova {

struct AnovaRunOptions {
  // Decimal separator of the general number text (post-analyses).
  char decimalSeparator = ',';
  // The working data of the table, when the caller keeps it for later work on the
  // same table (the charts): the factors are then coded once. Null: made for the run.
  const WorkingData* data = nullptr;
};

// Runs the analysis: checks the table's width (at most 60 fields) and the model's
// names, then, for every response and transformation, computes the table, appends
// its report to `report` and runs the options of every source through the runner
// (a null runner runs none). The request's options are copied for the run: the
// levels the tests write back stay in the copy. Messages go through the prompter;
// the only question asked during the run is the contrast dialog, through the
// runner.
AnovaResult RunAnova(const AnovaRequest& request, const Table& table, Report& report,
                     Prompter& prompter, PostAnalysisRunner* runner,
                     const AnovaRunOptions& options = {});

// Step by step, for the tests and the post-analyses' own tests.

// The names check: every name of every line must be a field of the table (exactly).
// Returns false and shows the message when it is not so.
bool CheckModelNames(const AnovaRequest& request, const WorkingData& data, Prompter& prompter);

// F of a source against its error line, and the probability of a larger F; not
// defined (fUndefined) without degrees of freedom or for 0/0.
void CompleteFTest(AnovaRow& row, const AnovaRow& error);

// Totals, sums of squares, residual, F and probabilities of one (response,
// transformation) pair. nullopt, with the message shown, when the pair cannot be
// computed (a value outside the transformation's domain, no value at all).
// Without `sequential`, unbalanced cells keep the marginal sums: for a caller that
// replaces the rows the marginal sums get wrong (the joint analysis).
std::optional<AnovaTable> ComputeTable(const AnovaRequest& request, const WorkingData& data,
                                       const Response& response, Prompter& prompter,
                                       bool sequential = true);

}  // namespace ondrel::anova
