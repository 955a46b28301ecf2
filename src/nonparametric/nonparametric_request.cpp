/*
 * Reads the typed significance level and checks a request against the table before any cell is
 * used.
 */
#include "nonparametric/nonparametric_request.h"

#include "core/number_text.h"
#include "nonparametric/nonparametric_messages.h"

namespace ondrel::nonparametric {

std::optional<Extended> ReadAlpha(std::string_view text) {
  const auto v = ParseTypedNumber(text);
  // The negated comparisons also turn away a NaN, which fails both of them.
  if (!v || !(*v > 0) || !(*v < 1)) return std::nullopt;
  return *v;
}

std::string CheckRequest(const Table& table, const NonparametricRequest& request) {
  const std::size_t columns = table.ColumnCount();
  // The column numbers are checked before anything else, since the IsText call below needs a
  // column that exists.
  if (columns == 0 || request.classColumn >= columns || request.responseColumn >= columns) {
    return kNoTableMessage;
  }
  if (request.blockColumn && *request.blockColumn >= columns) return kNoTableMessage;
  if (request.classColumn == request.responseColumn ||
      (request.blockColumn && (*request.blockColumn == request.classColumn ||
                               *request.blockColumn == request.responseColumn))) {
    return kSameColumnMessage;
  }
  if (table.IsText(request.responseColumn)) return kTextResponseMessage;
  if (!(request.alpha > 0) || !(request.alpha < 1)) return kAlphaMessage;
  return {};
}

}  // namespace ondrel::nonparametric
