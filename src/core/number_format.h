#pragma once

#include <string>

#include "core/extended.h"

namespace ondrel {

// The fixed-width report formats. They always print "." as the decimal point.

// integer width W: the decimal digits right-aligned in w characters, longer when
// they do not fit.
std::string FormatInteger(long long value, int width);

// fixed W:D: rounded (halves away from zero) to `decimals` places, right-aligned in
// `width` characters. Magnitudes above 6.6e35, and non-zero values whose decimal
// exponent lies beyond +-35, switch to the exponent form of the same width.
std::string FormatFixed(Extended value, int width, int decimals);

// exponent W: exactly max(width, 10) characters, " d.dddE+dddd" with width - 9
// mantissa decimals and a four-digit exponent.
std::string FormatExponent(Extended value, int width);

// The general number text: shortest text with at most 15 significant digits, fixed
// notation for 1e-5 <= |x| < 1e15 and scientific ("1.5E-6", "1E20") otherwise.
std::string GeneralNumberText(Extended value, char decimalSeparator = '.');

// Exactly `decimals` places, with the given separator and no "-" on a value that
// rounds to zero: a computed critical value or estimate known to about that many
// places, where the general text would print digits the computation does not hold.
std::string PlacesText(Extended value, int decimals, char decimalSeparator = '.');

}  // namespace ondrel
