/*
 * Turns typed text into numbers through the core parsers; a whole number that parses but does not
 * fit an int is refused, never truncated.
 */
#include "calculators/typed_number.h"

#include <limits>

#include "core/number_text.h"

namespace ondrel {

std::optional<int> ParseTypedInteger(std::string_view text) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

std::optional<Extended> ParseTypedReal(std::string_view text) {
  return ParseTypedNumber(text);
}

}  // namespace ondrel
