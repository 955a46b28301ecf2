#pragma once

// The report of a regression on the level means: the header with the terms, every
// sequential reduced model with its fitted means, and the type I table.

#include <string>
#include <vector>

#include "anova/anova_result.h"
#include "comparisons/level_regression_fit.h"
#include "core/extended.h"

namespace ondrel::comparisons {

struct LevelRegressionReportInput {
  std::string factorName;
  bool withTitle = true;  // a split leaves the title line out
  Extended rh = 1;
  std::vector<int> terms;       // codes, in the order they entered
  std::vector<Extended> x;      // level values
  std::vector<Extended> means;  // level means
  anova::AnovaRow error;
  std::string errorLine;  // which error the tests used (ErrorUsedLine)
  char decimalSeparator = ',';
};

std::string LevelRegressionReport(const LevelRegressionReportInput& in,
                                  const LevelRegressionFit& fit);

}  // namespace ondrel::comparisons
