#include "table/number_text.h"

#include <charconv>
#include <system_error>

namespace ondrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> ParseInvariantNumber(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars also reads "inf", "nan" and "infinity": a number here starts with a
  // digit or a point. Its general format has no hexadecimal form, and whatever it
  // leaves unread ("1e", "1,5", "1 2") makes the text no number.
  if (s.empty() || (!IsDigit(s.front()) && s.front() != '.')) return std::nullopt;
  // from_chars takes no leading "+": it reads the text without its sign.
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Underflow to zero is a number (1e-400 reads as 0); overflow is not. The value
    // is left untouched on range errors, so decide by the exponent's sign.
    const auto e = s.find_first_of("eE");
    if (e != std::string_view::npos && s.substr(e + 1, 1) == "-") return negative ? -0.0 : 0.0;
    return std::nullopt;
  }
  if (ec != std::errc()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace ondrel
