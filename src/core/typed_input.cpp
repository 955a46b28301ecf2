/*
 * Turns typed or pasted text into numbers by checking or rewriting it first and leaving the final
 * parse to the readers of number_text.h. Pasted numbers are brought to a form with a decimal point
 * and no grouping. Significance levels are parsed, then mended by the caller's policy.
 */
#include "core/typed_input.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ondrel {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Pasted cells keep a carriage return or line feed of their own as text.
std::string_view TrimSpacesAndTabs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "1.234.567,5" with `decimal` = ',' and `group` = '.': the digits before the first
// group separator are 1 to 3, every group after it exactly 3.
std::optional<std::string> WithoutGrouping(std::string_view s, char decimal, char group) {
  std::string out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
  std::size_t run = 0;
  bool grouped = false;
  for (; i < s.size() && s[i] != decimal; ++i) {
    if (IsDigit(s[i])) {
      out.push_back(s[i]);
      ++run;
    } else if (s[i] == group) {
      // A separator closes the group before it. In "1.234.567,5" run is 1, then 3; "1234.567,8"
      // fails at the first point with run 4.
      if (run == 0 || run > 3 || (grouped && run != 3)) return std::nullopt;
      grouped = true;
      run = 0;
    } else {
      return std::nullopt;
    }
  }
  // The last group has no separator after it to check it, so "12.34,5" is refused here with run 2.
  if (grouped && run != 3) return std::nullopt;
  if (i < s.size()) {
    out.push_back('.');
    // The tail is copied unchecked, so an exponent such as E-3 survives and ParseInvariantNumber
    // judges it.
    out.append(s.substr(i + 1));
  }
  return out;
}

}  // namespace

std::optional<int> ParseTypedInteger(std::string_view text) {
  const auto v = ParseWholeNumber(text);
  // The range is tested on the wide value, before the cast could change it.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

std::optional<double> ParsePastedNumber(std::string_view text) {
  const std::string_view s = TrimSpacesAndTabs(text);
  const std::size_t comma = s.rfind(',');
  const std::size_t point = s.rfind('.');
  if (comma != std::string_view::npos && point != std::string_view::npos) {
    // The later mark is the decimal one: "1,234.56" has its point last, so the comma groups and
    // the result is 1234.56.
    const char decimal = comma > point ? ',' : '.';
    const auto plain = WithoutGrouping(s, decimal, decimal == ',' ? '.' : ',');
    return plain ? ParseInvariantNumber(*plain) : std::nullopt;
  }
  if (comma == std::string_view::npos) return ParseInvariantNumber(s);
  // Pasted columns hold millions of these: short ones are rewritten on the stack.
  char local[64];
  std::string big;
  char* p = local;
  if (s.size() > sizeof local) {
    big.assign(s);
    p = big.data();
  } else {
    std::copy(s.begin(), s.end(), local);
  }
  // p points to local or to big, and both outlive the parse that reads the view.
  std::replace(p, p + s.size(), ',', '.');
  return ParseInvariantNumber(std::string_view(p, s.size()));
}

SignificanceLevel ReadSignificanceLevel(std::string_view text, const AlphaPolicy& policy) {
  SignificanceLevel level;
  const auto v = ParseTypedNumber(text);
  if (!v) {
    level.value = policy.fallback;
    level.corrected = policy.warns;
    return level;
  }
  // An open end counts its bound as outside: 0 becomes 0.05 under kTableEstimationAlpha but stands
  // under kDescriptiveAlpha.
  const bool belowLow = policy.lowOpen ? !(*v > policy.low) : *v < policy.low;
  const bool aboveHigh = policy.highOpen ? !(*v < policy.high) : *v > policy.high;
  if (!belowLow && !aboveHigh) {
    level.value = *v;
  } else if (policy.clamp) {
    // Under kBootstrapAlpha, 2 becomes 0.9999. The corrected flag stays false, since it marks only
    // text that was no number.
    level.value = belowLow ? policy.low : policy.high;
  } else {
    level.value = policy.fallback;
  }
  return level;
}

}  // namespace ondrel
