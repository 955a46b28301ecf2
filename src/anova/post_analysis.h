#pragma once

// What runs after the analysis-of-variance table of a (response, transformation)
// pair: the option slots of every source. The engine knows only this interface;
// the mean comparisons, contrasts, regression on levels and the splitting of
// interactions implement it elsewhere (they depend on the engine, not the other
// way round).

#include <cstddef>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/least_squares_model.h"
#include "anova/working_data.h"
#include "core/prompter.h"
#include "core/report.h"

namespace ondrel::anova {

// Everything one option of a source needs.
struct PostAnalysisRequest {
  const AnovaRequest& model;
  // The run's copy of the option: tests that clamp the significance level write
  // the level used back into it, so that the next response starts from it.
  SourceOption& option;
  const AnovaTable& table;  // the pair's table
  // Where the mean comparison tests record the means and groups they decided (the
  // pair's table's comparisons).
  std::vector<LevelMeans>& comparisons;
  std::vector<ContrastEstimate>& contrasts;           // the pair's table's contrasts
  std::vector<LevelRegressionEstimate>& regressions;  // and its regressions on levels
  const WorkingData& data;
  // The analysed response: column, transformation and the records that enter
  // (group with data.Cells(columns, response)).
  const Response& response;
  const std::string& responseName;
  int j = 0;  // model line
  int k = 0;  // option number, 1..options of the line
  // The columns of the line's term, in the order of its names (inner names, then
  // outer names of a nested term).
  std::vector<std::size_t> factorColumns;
  // The error term of the option (its complex variance when it has one, else the
  // first error line at or below j).
  AnovaRow errorTerm;
  std::string errorName;  // its name in the reports (ErrorTermName)
  Report& report;         // the current report window
  Prompter& prompter;
  char decimalSeparator = ',';  // for the general number text
  // The model's least-squares fit when the means compared are the adjusted ones
  // (asked for, or a covariate); null otherwise.
  const LeastSquaresFit* leastSquares = nullptr;

  const ModelSource& Source() const { return model.Source(j); }
  TestCode Code() const { return option.test; }
};

class PostAnalysisRunner {
 public:
  virtual ~PostAnalysisRunner() = default;
  // An option of a factor line: the per-source test driver. A thrown exception is
  // reported by the engine and the next option runs.
  virtual void RunFactorSlot(PostAnalysisRequest& request) = 0;
  // An option of an interaction or nested line: the splitting of the source within
  // the levels of the others (the factor to split is option.splitFactor, a 1-based
  // position in the source's distinctNames). A thrown exception is reported by the
  // engine and the line's remaining options are skipped.
  virtual void RunSplitSlot(PostAnalysisRequest& request) = 0;
};

}  // namespace ondrel::anova
