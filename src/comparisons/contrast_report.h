#pragma once

// The report of contrasts: one block per accepted contrast, one summary line per
// contrast, and the analysis-of-variance table of all contrasts of a source.

#include <string>
#include <vector>

#include "anova/anova_result.h"
#include "comparisons/contrast_math.h"
#include "core/extended.h"

namespace ondrel::comparisons {

struct ContrastBlockInput {
  std::string factorName;  // field name of the factor in the title
  Extended rh = 1;
  Extended qme = 0;
  std::string errorLine;                 // which error the contrast used (ErrorUsedLine)
  int number = 1;                        // the contrast's number within the source
  std::vector<std::string> levelLabels;  // of the levels with a coefficient
  std::vector<Extended> coefficients;
  ContrastResult result;
  bool inSplit = false;  // labels Scheffé's difference as the split does
  char decimalSeparator = ',';
};

std::string ContrastBlock(const ContrastBlockInput& in);

// The line of one contrast in the table.
std::string ContrastSummaryLine(int number, const ContrastResult& result);

// The table closing a source: its title, the summary lines and the error line.
std::string ContrastTable(const std::string& summaryLines, const anova::AnovaRow& error);

}  // namespace ondrel::comparisons
