#pragma once

// What runs after the analysis-of-variance table of a (response, transformation)
// pair: the option slots of every source. The engine knows only this interface;
// the mean comparisons, contrasts, regression on levels and the splitting of
// interactions implement it elsewhere (they depend on the engine, not the other
// way round).

#include <cstddef>
#include <string>
#include <vector>

#include "anova/anova_store.h"
#include "anova/working_data.h"
#include "core/prompter.h"
#include "core/report.h"

namespace ondrel::anova {

// Everything one option slot needs. The store is writable: tests write their
// significance level back into Op_Alpha, the last level into alpha and the last
// Waller-Duncan value into t_waller.
struct PostAnalysisRequest {
  AnovaStore& store;
  const WorkingData& data;
  // The analysed response: column, transformation and the records that enter
  // (group with data.Cells(columns, response)).
  const Response& response;
  int v = 0;              // response number, 1..nva
  int s = 0;              // transformation slot (1 = untransformed)
  int j = 0;              // model line
  int k = 0;              // option slot, 1..Op_FV[j][0]
  std::uint8_t code = 0;  // Op_FV[j][k]
  // The line's term: factor names in written order (inner names, then outer
  // names of a nested term) and their columns, in the same order.
  std::vector<std::string> factorNames;
  std::vector<std::size_t> factorColumns;
  // The error term of the slot (the complex variance when the slot's is active,
  // else the first error line at or below j).
  Var_Q_Anava errorTerm;
  int errorLine = 0;  // first error line at or below j
  Report& report;     // the current report window
  Prompter& prompter;
  char decimalSeparator = ',';  // for the general number text
};

class PostAnalysisRunner {
 public:
  virtual ~PostAnalysisRunner() = default;
  // A slot of a factor line (codes 0..8): the per-source test driver. A thrown
  // exception is reported by the engine and the next slot runs.
  virtual void RunFactorSlot(PostAnalysisRequest& request) = 0;
  // A slot of an interaction or nested line: the splitting of the source within
  // the levels of the others (the factor to split is Op_FVC[j][k], a 1-based
  // position in DistinctNamesOfLine(line)). A thrown exception is reported by the
  // engine and the line's remaining slots are skipped.
  virtual void RunSplitSlot(PostAnalysisRequest& request) = 0;
};

}  // namespace ondrel::anova
