#pragma once

#include <string>
#include <vector>

#include "core/report.h"
#include "regression/least_squares.h"
#include "regression/regression_report.h"
#include "regression/regression_request.h"
#include "table/table.h"

namespace ondrel::regression {

// One response's fitted model, for callers that want the numbers without the report.
struct ResponseFit {
  std::string response;
  std::vector<std::string> termTexts;
  std::size_t skipped = 0;    // records left out for an empty cell
  std::size_t notFinite = 0;  // of skipped: a cell holding NaN or an infinity
  Fit fit;
  FitStatistics statistics;
};

struct RegressionOutcome {
  bool ok = false;                    // every response was fitted
  std::vector<std::string> messages;  // refusals, in the order met
  std::vector<ResponseFit> fits;
};

// Fits every response (in column order) and appends its report.
RegressionOutcome RunRegression(const Table& table, const RegressionRequest& request,
                                Report& report);

// Tab-separated estimates of the fits: response, term, estimate, standard error, t
// and P with 17 significant digits ("NA" where a value does not exist).
std::string EstimatesTable(const std::vector<ResponseFit>& fits);

// Forward, backward or stepwise selection for every response, each step reported.
struct SelectionOutcome {
  bool ok = false;
  std::vector<std::string> messages;
  std::vector<std::vector<std::string>> finalModels;  // per response, terms as typed
  std::vector<std::string> finalResponses;            // the response of each final model
};
SelectionOutcome RunSelection(const Table& table, const SelectionRequest& request, Report& report);

}  // namespace ondrel::regression
