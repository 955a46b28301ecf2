#pragma once

#include "nonparametric/nonparametric_request.h"
#include "nonparametric/nonparametric_result.h"
#include "table/table.h"

namespace ondrel::nonparametric {

// Runs Kruskal-Wallis (no block column) or Friedman (a block column) on the table.
// Records with a classification, block or response cell missing (table/analysed_values.h)
// are left out and counted. A request that CheckRequest refuses, or data the test
// cannot take, comes back with the message in `refusal` and no test result.
NonparametricResult RunNonparametric(const NonparametricRequest& request, const Table& table);

}  // namespace ondrel::nonparametric
