#pragma once

// The splitting of an interaction or nested source ("desdobramento"): the chosen
// factor is analysed within each combination of levels of the line's other
// factors, one table row per combination against the slot's error term, then the
// slot's test, contrasts or regression on the chosen factor's means within each
// combination.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/post_analysis.h"
#include "core/extended.h"
#include "core/report.h"

namespace ondrel::comparisons {

// The factor list of a split: the line's distinct factor names in written order
// with the split factor (1-based position among them) moved to the end. Throws
// RuntimeFault when the position names no factor.
std::vector<std::string> SplitFactorOrder(const std::vector<std::string>& distinctNames,
                                          int splitPosition);

// One row of the split's table: the split factor within combination `code`.
struct SplitRow {
  int code = 0;
  int gl = 0;
  Extended sq = 0;
  Extended qm = 0;
  Extended f = 0;
  Extended p = 0;
  // F is 0/0 (the row's and the error's mean squares both 0): printed as not
  // defined.
  bool fUndefined = false;
};

// F and P of a row from its degrees of freedom and mean square, against the error
// term's. F is not defined when both mean squares are 0; F = 1e99 over an error
// mean square of 0 otherwise; P = 1e-6 without degrees
// of freedom on either side, or when the probability comes out at or below 0.
void CompleteSplitRow(SplitRow& row, const anova::AnovaRow& errorTerm);

// The report pieces, exactly as the table shows them.
std::string SplitHeading(const std::string& splitName, const std::vector<std::string>& otherNames);
std::string SplitRowText(const std::string& splitName, const SplitRow& row);
std::string SplitErrorRow(const anova::AnovaRow& errorTerm);
// Legend lines: "Codificação usada no desdobramento", the names' line, and one
// line per code with the values of the other factors, each wrapped at 80 columns.
std::string SplitLegendHeader(const std::vector<std::string>& otherNames);
std::string SplitLegendLine(int code, const std::vector<std::string>& values);
// The lines that open the post-analysis of one code: the test's title line (none
// for code 0) and the two lines naming the code.
std::string SplitPostAnalysisOpening(std::uint8_t testCode, const std::string& splitName, int code);

// Runs the split of slot request.k of interaction or nested line request.j. The
// heading, rows, error row and legend go to request.report; the post-analyses of
// every combination are collected in `buffer` (cleared first and after use) and
// appended after the legend. A fault propagates to the caller; what was buffered
// then stays in the buffer.
void RunSplitSlot(anova::PostAnalysisRequest& request, Report& buffer);

}  // namespace ondrel::comparisons
