#pragma once

// The error term of a source's option: its error line, or the complex variance
// the option names.

#include "anova/anova_request.h"
#include "anova/anova_result.h"

#include <string>

namespace ondrel::anova {

// The complex variance VC = (QMEa + b·QMEb)/k with Satterthwaite's degrees of
// freedom n* = (QMEa + b·QMEb)² / (QMEa²/νa + (b·QMEb)²/νb): qm = VC, gl = n*
// rounded, sq = (n* rounded)·VC. Throws RuntimeFault when the option names no
// error line or cannot be computed (k = 0, no degrees of freedom).
AnovaRow ComplexVarianceRow(const AnovaRequest& request, const AnovaTable& table,
                            const ComplexVariance& variance);

// The error term of an option of line j: its complex variance when it has one,
// else gl, sq and qm of the first error line at or below j.
AnovaRow ErrorTermOfOption(const AnovaRequest& request, const AnovaTable& table, int j,
                           const SourceOption& option);

// What the reports of an option call its error term: the error line as the table
// names it ("erro", "erro 2"), with its term when it is not the residual, or the
// complex variance and the error lines it combines.
std::string ErrorTermName(const AnovaRequest& request, int j, const SourceOption& option);

}  // namespace ondrel::anova
