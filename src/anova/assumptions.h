#pragma once

// The checks of the model's assumptions on the residuals of one (response,
// transformation) pair: normality (Shapiro-Wilk), homogeneity of the variances
// across the levels of chosen sources (Bartlett; Levene in the Brown-Forsythe form,
// about the medians), and the records whose studentized residuals lie beyond ±3.

#include <cstddef>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/working_data.h"

namespace ondrel::anova {

inline constexpr Extended kOutlyingStudentized = 3;

// The groups' statistics, each from the residuals (or any values) of its group.
// Bartlett's K² with its chi-square probability; nullopt-like through the
// result's flags and reasons when a group has fewer than two values or no spread.
void BartlettTest(const std::vector<std::vector<double>>& groups, HomogeneityTest& out);
// Brown-Forsythe: the one-way F of |x − median of its group|.
void BrownForsytheTest(const std::vector<std::vector<double>>& groups, HomogeneityTest& out);

// Per record of the table, the model's fitted value and residual (the analysed,
// transformed response); NaN for the records that do not enter.
struct ModelResiduals {
  std::vector<double> fitted;
  std::vector<double> residuals;
};
ModelResiduals ResidualsOfModel(const AnovaRequest& request, const WorkingData& data,
                                const Response& response);

// The checks for the lines request.assumptionLines, the table being the pair's.
AssumptionChecks CheckAssumptions(const AnovaRequest& request, const WorkingData& data,
                                  const Response& response, const AnovaTable& table);

// The report block ("Pressupostos do modelo").
std::string AssumptionsReport(const AnovaRequest& request, const AssumptionChecks& checks,
                              char decimalSeparator);

}  // namespace ondrel::anova
