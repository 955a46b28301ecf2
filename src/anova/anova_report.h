#pragma once

// The report text of an analysis of variance's table, written from its result.

#include <string>

#include "anova/anova_request.h"
#include "anova/anova_result.h"

namespace ondrel::anova {

// The table of one pair: heading, rows, total, CVs, mean, and the codification
// block when a source's name is cut; with a covariate, its row and the lines on
// what was adjusted (their general numbers with the separator given).
std::string TableReport(const AnovaRequest& request, const AnovaTable& table,
                        char decimalSeparator = '.');

// The coefficient of variation, in percent, of the error line numbered n
// (1..ErrorCount()); 0 when its mean square or the mean is 0.
Extended CoefficientOfVariation(const AnovaRequest& request, const AnovaTable& table, int n);

// The header that "Fim" writes at the top of the report.
std::string AnalysedFileHeader(const std::string& fileName);

}  // namespace ondrel::anova
