#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "table/table.h"

namespace ondrel::nonparametric {

// Everything one run needs besides the table, already read. The window and the batch
// tool fill it, and CheckRequest refuses the same input with the same message for both.
// Without a block column the run is Kruskal-Wallis; with one, Friedman.
struct NonparametricRequest {
  std::string fileName;  // named at the head of the report
  std::size_t classColumn = 0;
  std::size_t responseColumn = 0;
  std::optional<std::size_t> blockColumn;
  Extended alpha = 0.05L;  // of the multiple comparison
  // The decimal separator of the report's general number texts (levels of numeric
  // classifications, the level, the critical differences).
  char decimalSeparator = ',';
};

// The significance level as typed ("." or ","): nullopt unless 0 < alpha < 1.
std::optional<Extended> ReadAlpha(std::string_view text);

// Empty when the request fits the table; otherwise the message to show: no table, a
// column outside it, the same column twice, a response that is not numeric.
std::string CheckRequest(const Table& table, const NonparametricRequest& request);

}  // namespace ondrel::nonparametric
