#include "calculators/typed_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace ondrel {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<int> ParseTypedInteger(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return std::nullopt;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (!IsDigit(s[j])) return std::nullopt;
  }
  // Leading zeros must not push a small number past the length check.
  std::size_t first = i;
  while (first + 1 < s.size() && s[first] == '0') ++first;
  if (s.size() - first > 10) return std::nullopt;
  long long value = 0;
  for (std::size_t j = first; j < s.size(); ++j) value = value * 10 + (s[j] - '0');
  if (s[0] == '-') value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<Extended> ParseTypedReal(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  // The grammar is checked by hand so that strtold's extras ("inf", "nan", hex
  // floats) are refused; strtold then converts the checked text.
  std::string normal;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    normal.push_back(s[i++]);
    ++mantissaDigits;
  }
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    normal.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      normal.push_back(s[i++]);
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    normal.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      normal.push_back(s[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const Extended value = std::strtold(normal.c_str(), &end);
  if (errno == ERANGE && !std::isfinite(value)) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace ondrel
