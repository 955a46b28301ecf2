#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace ondrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads the invariant grammar into T. from_chars also reads "inf", "nan" and
// "infinity" and takes no leading "+": a number here starts with a digit or a point
// once its sign is off. Its general format has no hexadecimal form, and whatever it
// leaves unread ("1e", "1,5", "1 2") makes the text no number.
template <typename T>
std::optional<T> ParseInvariant(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || (!IsDigit(s.front()) && s.front() != '.')) return std::nullopt;
  T v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Underflow to zero is a number (1e-400 reads as 0); overflow is not. The value
    // is left untouched on range errors, so decide by the exponent's sign.
    const auto e = s.find_first_of("eE");
    if (e != std::string_view::npos && s.substr(e + 1, 1) == "-") return negative ? -T(0) : T(0);
    return std::nullopt;
  }
  if (ec != std::errc()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace

std::optional<double> ParseInvariantNumber(std::string_view text) {
  return ParseInvariant<double>(text);
}

std::optional<Extended> ParseInvariantExtended(std::string_view text) {
  return ParseInvariant<Extended>(text);
}

std::optional<double> ParseDecimalMarkNumber(std::string_view text) {
  // Clinger's fast path (1990): an integer below 2^53 and a power of ten up to 10^22
  // are both exact doubles, so their quotient, rounded once, is the double nearest
  // the decimal, the one the general parser finds.
  std::string_view s = TrimBlanks(text);
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) i = 1;
  std::uint64_t mantissa = 0;
  int digits = 0, fraction = 0;
  bool mark = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      fraction += mark ? 1 : 0;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
    } else {
      break;
    }
  }
  if (i == s.size() && digits > 0 && digits <= 19 && mantissa <= (std::uint64_t{1} << 53)) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double v = static_cast<double>(mantissa) / kPowers[fraction];
    return negative ? -v : v;
  }
  // Anything else (an exponent, long digits, no number at all) takes the general
  // parser, with "," read as ".".
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos) return ParseInvariantNumber(s);
  std::string withPoint(s);
  for (char& c : withPoint) {
    if (c == ',') c = '.';
  }
  return ParseInvariantNumber(withPoint);
}

std::optional<Extended> ParseTypedNumber(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    const auto v = ParseInvariantExtended(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
  }
  if (text.find('.') != std::string_view::npos ||
      text.find(',', comma + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string withPoint(text);
  withPoint[comma] = '.';
  const auto v = ParseInvariantExtended(withPoint);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty() || !IsDigit(s.front())) return std::nullopt;
  // Read as unsigned so that the most negative long long still reads.
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (negative)
    return magnitude == kMax + 1 ? std::numeric_limits<long long>::min()
                                 : -static_cast<long long>(magnitude);
  return static_cast<long long>(magnitude);
}

DecimalDigits ScientificDigits(Extended value, int decimals) {
  // 1 + decimals digits, the point, "e", the exponent's sign and up to 4 digits.
  std::string buffer(static_cast<std::size_t>(decimals) + 16, '\0');
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                               std::chars_format::scientific, decimals);
  DecimalDigits d;
  const std::string_view s(buffer.data(), static_cast<std::size_t>(r.ptr - buffer.data()));
  const std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] != '.') d.digits.push_back(s[i]);
  }
  std::string_view exponent = s.substr(e + 1);
  const bool negative = exponent.front() == '-';
  exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), d.exponent);
  if (negative) d.exponent = -d.exponent;
  return d;
}

std::string FixedDigits(Extended value, int decimals) {
  // An 80-bit value has at most 4933 integer digits.
  std::string buffer(static_cast<std::size_t>(decimals) + 4960, '\0');
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                               std::chars_format::fixed, decimals);
  buffer.resize(static_cast<std::size_t>(r.ptr - buffer.data()));
  return buffer;
}

std::string ShortestText(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string FixedText(double value, int decimals) {
  std::string buffer(static_cast<std::size_t>(decimals) + 330, '\0');
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                               std::chars_format::fixed, decimals);
  buffer.resize(static_cast<std::size_t>(r.ptr - buffer.data()));
  return buffer;
}

std::string GeneralText(Extended value, int significant, bool keepZeros) {
  if (significant < 1) significant = 1;
  std::string buffer(static_cast<std::size_t>(significant) + 4960, '\0');
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  if (!keepZeros || !std::isfinite(value)) {
    const auto r = std::to_chars(first, last, value, std::chars_format::general, significant);
    buffer.resize(static_cast<std::size_t>(r.ptr - first));
    return buffer;
  }
  // "%#g": the exponent after rounding to `significant` digits chooses the notation,
  // and every digit and the point stay.
  const int x = value == 0 ? 0 : ScientificDigits(value, significant - 1).exponent;
  std::to_chars_result r{};
  if (x < -4 || x >= significant) {
    r = std::to_chars(first, last, value, std::chars_format::scientific, significant - 1);
  } else {
    r = std::to_chars(first, last, value, std::chars_format::fixed, significant - 1 - x);
  }
  buffer.resize(static_cast<std::size_t>(r.ptr - first));
  if (buffer.find('.') == std::string::npos) {
    const std::size_t e = buffer.find('e');
    buffer.insert(e == std::string::npos ? buffer.size() : e, ".");
  }
  return buffer;
}

}  // namespace ondrel
