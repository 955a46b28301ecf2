/*
 * Lays out numbers as report text: right-aligned or exponent forms that always use a point, and
 * free-length forms with a chosen separator. The floating-point formatters deal with NaN and
 * infinity first, then take the digits of the magnitude from core/number_text and put the sign on
 * themselves. Most round through RoundDigits, halves away from zero; PlacesText keeps the rounding
 * of FixedDigits.
 */
#include "core/number_format.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/number_text.h"

namespace ondrel {
namespace {

// Rounds a digit string (no sign, no point) half away from zero, keeping `keep`
// digits. Returns true when the rounding carried into a new leading digit.
bool RoundDigits(std::string& digits, std::size_t keep) {
  if (keep >= digits.size()) {
    digits.append(keep - digits.size(), '0');
    return false;
  }
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  // The carry runs leftwards through the nines. "996" kept to 2 digits goes from "99" to "00" and
  // then "100", so after a true return the string is one digit longer than `keep`.
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Decimal digits of |v| rounded half away from zero to `sig` significant digits,
// with the decimal exponent of the first digit. The digits are those of the exact
// binary value, so taking 30 digits more than needed before rounding decides exact
// ties right.
void SignificantDigits(Extended v, int sig, std::string& digits, int& exponent) {
  DecimalDigits exact = ScientificDigits(v, sig + 30);
  digits = std::move(exact.digits);
  exponent = exact.exponent;
  if (RoundDigits(digits, static_cast<std::size_t>(sig))) {
    // After a carry the digits are a 1 followed by zeros, so dropping the last loses nothing:
    // 9.996 to 3 digits gives "1000", then "100" with exponent 1.
    digits.pop_back();
    ++exponent;
  }
}

std::string NonFinite(Extended value, int width) {
  std::string s = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string PadTo(std::string s, int width) {
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace

std::string FormatInteger(long long value, int width) {
  return PadTo(std::to_string(value), width);
}

std::string FormatExponent(Extended value, int width) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  if (width < 10) width = 10;
  // The other nine characters are the sign column, the leading digit, the point, "E", the
  // exponent's sign and its four digits. Width 12 leaves 3 decimals, as in " 1.235E+0003".
  const int decimals = width - 9;
  std::string digits;
  int exponent = 0;
  if (value == 0) {
    digits.assign(static_cast<std::size_t>(decimals) + 1, '0');
  } else {
    SignificantDigits(value, decimals + 1, digits, exponent);
  }
  std::string out;
  out.push_back(std::signbit(value) && value != 0 ? '-' : ' ');
  out.push_back(digits[0]);
  out.push_back('.');
  out.append(digits, 1, std::string::npos);
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const std::string exp = std::to_string(std::abs(exponent));
  if (exp.size() < 4) out.append(4 - exp.size(), '0');
  out.append(exp);
  return out;
}

std::string FormatFixed(Extended value, int width, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  if (decimals < 0) decimals = 0;
  const Extended mag = std::fabs(value);
  // Zero is exempt from the lower limit and stays in fixed notation. The exponent form takes at
  // least 10 characters, so it can overrun a narrower width.
  if (mag > 6.6e35L || (mag != 0 && (mag >= 1e36L || mag < 1e-35L))) {
    return FormatExponent(value, width);
  }
  const std::string s = FixedDigits(mag, decimals + 30);
  const std::size_t point = s.find('.');
  std::string digits = s.substr(0, point) + s.substr(point + 1);
  const std::size_t intLen = point;
  // The count kept includes the integer digits. For 9.996 at 2 places, "9996..." is cut to 3
  // digits and carries to "1000"; the integer part grows to 2 digits and the text is "10.00".
  const bool carried = RoundDigits(digits, intLen + static_cast<std::size_t>(decimals));
  const std::size_t newInt = intLen + (carried ? 1 : 0);
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  // The sign is decided after rounding, so -0.004 at 2 places prints "0.00".
  std::string body = value < 0 && !zero ? "-" : "";
  body.append(digits, 0, newInt);
  if (decimals > 0) {
    body.push_back('.');
    body.append(digits, newInt, std::string::npos);
  }
  return PadTo(body, width);
}

std::string PlacesText(Extended value, int decimals, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value, 0);
  // Ties go to the even digit here, unlike in FormatFixed: 0.125 at 2 places gives "0.12", not
  // "0.13".
  std::string text = FixedDigits(value, decimals);
  // This test must precede the separator swap, since a comma would count as a non-zero character
  // and give a rounded zero its "-".
  if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  for (char& c : text) {
    if (c == '.') c = decimalSeparator;
  }
  return text;
}

std::string GeneralNumberText(Extended value, char decimalSeparator) {
  if (!std::isfinite(value)) return NonFinite(value, 0);
  if (value == 0) return "0";
  std::string digits;
  int exponent = 0;
  SignificantDigits(value, 15, digits, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  // The exponent is the one after rounding, so 999999999999999.9 becomes 1 with exponent 15 and
  // prints as "1E15".
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0";
      out.push_back(decimalSeparator);
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto intLen = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intLen) {
        // Puts back the integer zeros trimmed above: 1200 arrives as "12" with exponent 3 and
        // needs 4 integer digits.
        out += digits + std::string(intLen - digits.size(), '0');
      } else {
        out += digits.substr(0, intLen);
        out.push_back(decimalSeparator);
        out += digits.substr(intLen);
      }
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out.push_back(decimalSeparator);
      out += digits.substr(1);
    }
    out.push_back('E');
    out += std::to_string(exponent);
  }
  return out;
}

}  // namespace ondrel
