#pragma once

#include <optional>
#include <string_view>

namespace ondrel {

// A text "parses as a number" when, with blanks trimmed, it is a decimal number in
// the invariant format: optional sign, digits with at most one "." (point), an
// optional exponent "e"/"E" with optional sign. No thousands separator, no "inf" or
// "nan", no hexadecimal, nothing that overflows a double. Callers replace "," by "."
// first where their format says so.
std::optional<double> ParseInvariantNumber(std::string_view text);

}  // namespace ondrel
