#pragma once

#include <string>

#include "core/extended.h"

namespace ondrel::descriptive {

// "fixed W:D", or "não definido" right-aligned in the same width when the value
// could not be computed (a division by zero, the root of a negative number): the
// report never shows "nan" or "inf".
std::string FixedOrUndefined(Extended value, int width, int decimals);

inline constexpr const char* kUndefined = "não definido";

}  // namespace ondrel::descriptive
