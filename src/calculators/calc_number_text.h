#pragma once

#include <string>

#include "core/extended.h"

namespace ondrel::calculators {

// The two number texts of the probability calculators, written with the user's
// decimal separator and at most 18 significant digits (the 80-bit value holds
// about 19).

// fixed(d): exactly `decimals` digits after the separator, no padding; digits past
// the 18th significant one print as "0"; scientific notation (as CalcGeneral's)
// only when the integer part has more than 18 digits.
std::string CalcFixed(Extended value, int decimals, char decimalSeparator);

// general: the shortest text with at most 18 significant digits; fixed notation
// when 0.00001 <= |x| and the integer part has at most 18 digits, otherwise
// scientific ("1.5E-6", "1E20"); no trailing zeros, no separator for whole numbers.
std::string CalcGeneral(Extended value, char decimalSeparator);

}  // namespace ondrel::calculators
