#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace ondrel {

// The one place where numbers become text and text becomes numbers. Everything here
// is independent of the process locale: the desktop program runs with the user's
// locale set in the C library, where "%f" and strtod would write and expect a comma.
// Where a user's comma is accepted, the variant says so by name.

// ---- Reading ----

// The invariant number of files and command lines: with blanks trimmed, an optional
// sign, digits with at most one "." (point), an optional exponent "e"/"E" with
// optional sign. No thousands separator, no "inf" or "nan", no hexadecimal, nothing
// that overflows a double (underflow reads as zero). Callers replace "," by "." first
// where their format says so.
std::optional<double> ParseInvariantNumber(std::string_view text);

// The same grammar read at 80 bits, so that 0.01 is the Extended nearest 0.01 and not
// a widened double.
std::optional<Extended> ParseInvariantExtended(std::string_view text);

// What a user types into a number field: the invariant grammar where the decimal mark
// may be "." or a single "," (never both). Blanks around are allowed; an empty field,
// a lone sign or any other text is no number.
std::optional<Extended> ParseTypedNumber(std::string_view text);

// A cell of a delimited text: the invariant grammar where the decimal mark may be
// "." or "," (a single mark, never both). Most cells are short decimals ("12.345",
// "-0,5") and are read without the general parser.
std::optional<double> ParseDecimalMarkNumber(std::string_view text);

// A whole decimal number: blanks trimmed, optional sign, digits only, within
// long long.
std::optional<long long> ParseWholeNumber(std::string_view text);

// ---- Writing (always with "." as the decimal point) ----

// The exact decimal expansion of |value| rounded to 1 + `decimals` significant digits
// (round half to even on the exact binary value, as the C library prints): `digits`
// holds them without a point, `exponent` is the power of ten of the first.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};
DecimalDigits ScientificDigits(Extended value, int decimals);

// |value| in fixed notation with exactly `decimals` places ("12.500"), exact.
std::string FixedDigits(Extended value, int decimals);

// The shortest text that reads back as the same double ("0.1", "1e+20").
std::string ShortestText(double value);

// `decimals` places in fixed notation, with its sign ("-0.50").
std::string FixedText(double value, int decimals);

// At most `significant` significant digits, fixed or scientific as the C library's
// "%g" chooses, trailing zeros removed unless `keepZeros` ("%#g").
std::string GeneralText(Extended value, int significant, bool keepZeros = false);

}  // namespace ondrel
