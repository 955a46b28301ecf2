#pragma once

// The analysis of covariance of one pair: the table's rows adjusted for a covariate
// from the model's least-squares fit, and the report lines that say so.

#include <string>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/least_squares_model.h"

namespace ondrel::anova {

// Replaces the table's rows by those of the fit with the covariate (each line
// adjusted for the covariate and the lines above it, the residual for everything)
// and fills table.covariance. The model's only error line is the residual. When the
// lines span the covariate, the rows stay as they are and covariance.fitted is
// false.
void AdjustForCovariate(const AnovaRequest& request, const LeastSquaresModel& model,
                        const CellSums& sums, AnovaTable& table);

// The covariate's row of the table (its name, 1 df, SQ, QM, F, P), in the table's
// columns.
std::string CovariateRowText(const CovarianceAnalysis& covariance);

// The lines under the table: the slope with its standard error, what each row is
// adjusted for, the value the means are adjusted to.
std::string CovarianceNote(const CovarianceAnalysis& covariance, char decimalSeparator);

}  // namespace ondrel::anova
