#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/report.h"
#include "regression/least_squares.h"
#include "regression/regression_request.h"
#include "table/table.h"

namespace ondrel::regression {

// The text printed where a statistic does not exist (no error degrees of freedom,
// a mean of zero under the coefficient of variation).
inline constexpr const char* kUndefined = "não definido";

// The statistics of one fitted model shared by the report and the selection rules.
// `step` selects the step-report conventions of model selection (1e-29 as the
// standard error of a singular parameter).
struct FitStatistics {
  bool mseDefined = false;              // dfE >= 1
  Extended mse = 0;                     // SSE/dfE, an exact 0 replaced by 1e-29 (1e-9 in steps)
  std::vector<Extended> typeI, typeII;  // q + 1, index 0 unused
  std::vector<Extended> se, t;          // q + 1
};
FitStatistics Statistics(const Fit& fit, bool step);

// Upper-tail probability of an F with v1 and dfE degrees of freedom, under the
// report's conventions; nullopt when dfE < 1.
std::optional<Extended> FProbability(Extended f, int v1, long long dfE);
// Two-sided probability of a t with dfE degrees of freedom; nullopt when dfE < 1.
std::optional<Extended> TProbability(Extended t, long long dfE);

// Report pieces, each ending its lines with CR LF.
void WriteHeader(Report& report, const std::string& response,
                 const std::vector<std::string>& termTexts, std::size_t skipped, std::size_t used,
                 std::size_t notFinite = 0);
void WriteAnalysisOfVariance(Report& report, const Fit& fit, const FitStatistics& s,
                             char decimalSeparator);
// The sequential (typeI) or partial table, without the closing dashes.
void WriteSumsOfSquares(Report& report, const Fit& fit, const FitStatistics& s, bool typeI);
void WriteEstimates(Report& report, const Fit& fit, const FitStatistics& s);

// The whole report of one response, with the sections the options ask for. The
// predicted values walk the table again.
void WriteRegressionReport(Report& report, const Table& table, const std::vector<ModelTerm>& terms,
                           std::size_t response, const DataFactor& factor, const Fit& fit,
                           const ReportOptions& options, char decimalSeparator);

}  // namespace ondrel::regression
