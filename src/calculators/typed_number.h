#pragma once

#include <optional>
#include <string_view>

#include "core/extended.h"

namespace ondrel {

// What a user types into a number field of the calculators and the estimation
// dialogs. Leading and trailing blanks are allowed; the decimal separator may be
// "." or ","; an empty field, a lone sign or any other text is a parse failure.

// A whole decimal integer in the 32-bit range.
std::optional<int> ParseTypedInteger(std::string_view text);

// A finite decimal real, with an optional exponent ("1e-3").
std::optional<Extended> ParseTypedReal(std::string_view text);

}  // namespace ondrel
