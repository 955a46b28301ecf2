/*
 * Maps the term codes 1 to 24 to names and to functions of X, and checks the list of codes that
 * makes up a regression model. Text is turned into a code by TermOfText, a model passes through
 * the same rules when stored and when read back, and EvaluateTerm turns each failure of the
 * arithmetic into an empty result. The name table and the switch in Raw are tied only by the code,
 * so they must change together.
 */
#include "comparisons/regression_terms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace ondrel::comparisons {
namespace {

struct TermNames {
  // Also the spelling TermOfText accepts, so changing it changes which input is understood; the
  // caption is for display.
  std::string_view report;
  std::string_view caption;
};

// Entry i belongs to code i + 1, so the order must follow the cases of Raw.
constexpr std::array<TermNames, kTermCount> kNames{{
    {"X", "X"},
    {"X^2", "X^2"},
    {"X^3", "X^3"},
    {"X^4", "X^4"},
    {"X^5", "X^5"},
    {"X^6", "X^6"},
    {"X^0.5", "SQRT(X)"},
    {"X^(1/3)", "X^(1/3)"},
    {"1/X", "1/X"},
    {"Log10(X)", "Log (X)"},
    {"Ln(X)", "Ln (X)"},
    {"Sen(X)", "Sen (X)"},
    {"Cos(X)", "Cos (X)"},
    {"Tan(X)", "Tg (X)"},
    {"1/(X+0.5)", "1 / ( X + 0.5 )"},
    {"Exp(X)", "Exp ( X)"},
    {"Exp(-(X^2)/2)", "Exp [ - (X^2) / 2 ]"},
    {"Log2(X)", "Log2 ( X )"},
    {"Senh(X)", "SenH ( X )"},
    {"Cosh(X)", "CosH ( X )"},
    {"Tanh(X)", "TangH ( X )"},
    {"Cotan(X)", "Cotg ( X )"},
    {"Ln(X)*Tan(X)", "Ln(X)*Tg(X)"},
    {"Exp(X)*Senh(X)", "Exp (X) * SenH (X)"},
}};

bool ValidCode(int code) {
  return code >= 1 && code <= kTermCount;
}

std::string Folded(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    // The cast is needed because std::tolower is undefined for negative char values, which bytes
    // outside ASCII can be.
    s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return s;
}

// The general power of the original run time: integer exponents multiply (so a
// negative base is fine), other exponents go through exp(e·ln b), which has no
// value for a negative base.
Extended Power(Extended base, Extended exponent) {
  // Zero is settled before the exponent is looked at, which holds here because Raw passes only
  // positive exponents.
  if (base == 0) return 0;
  if (exponent == std::floor(exponent)) return std::pow(base, exponent);
  // The cube root of a negative number therefore has no value either: term 8 at -8 gives NaN, not
  // -2, and EvaluateTerm returns nullopt.
  if (base < 0) return std::numeric_limits<Extended>::quiet_NaN();
  return std::pow(base, exponent);
}

Extended Raw(int code, Extended x) {
  switch (code) {
    case 1:
      return x;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      // For codes 2 to 6 the code is itself the exponent.
      return Power(x, code);
    case 7:
      return Power(x, 0.5L);
    case 8:
      return Power(x, 1.0L / 3.0L);
    case 9:
      return 1 / x;
    case 10:
      return std::log10(x);
    case 11:
      return std::log(x);
    case 12:
      return std::sin(x);
    case 13:
      return std::cos(x);
    case 14:
      return std::tan(x);
    case 15:
      return 1 / (x + 0.5L);
    case 16:
      return std::exp(x);
    case 17:
      return std::exp(-(x * x) / 2);
    case 18:
      return std::log2(x);
    case 19:
      return std::sinh(x);
    case 20:
      return std::cosh(x);
    case 21:
      return std::tanh(x);
    case 22:
      return 1 / std::tan(x);
    case 23:
      return std::log(x) * std::tan(x);
    case 24:
      return std::exp(x) * std::sinh(x);
    default:
      return std::numeric_limits<Extended>::quiet_NaN();
  }
}

}  // namespace

std::string_view TermReportName(int code) {
  return ValidCode(code) ? kNames[static_cast<std::size_t>(code - 1)].report : std::string_view{};
}

std::string_view TermCaption(int code) {
  return ValidCode(code) ? kNames[static_cast<std::size_t>(code - 1)].caption : std::string_view{};
}

std::optional<int> TermOfText(std::string_view text) {
  const std::string folded = Folded(text);
  if (folded.empty()) return std::nullopt;
  if (std::all_of(folded.begin(), folded.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Bounds the length before parsing, so the parse sees one or two digits; "007" is refused here
    // and "25" by ValidCode.
    if (folded.size() > 2) return std::nullopt;
    const int code = static_cast<int>(*ParseWholeNumber(folded));
    return ValidCode(code) ? std::optional<int>(code) : std::nullopt;
  }
  for (int code = 1; code <= kTermCount; ++code) {
    // Both sides are folded, so "ln (x)" matches "Ln(X)" and gives 11. Captions are not compared:
    // "sqrt(x)" finds nothing, while "x^0.5" gives 7.
    if (Folded(TermReportName(code)) == folded) return code;
  }
  return std::nullopt;
}

std::optional<Extended> EvaluateTerm(int code, Extended x) {
  // Poles and domain errors come out as infinities or NaN; an overflowing
  // exponential as an infinity. An underflow is a plain 0, as it was.
  if (!std::isfinite(x)) return std::nullopt;
  const Extended v = Raw(code, x);
  // One check covers every term: at x = 0, term 9 is infinite and term 23 is infinity times 0, a
  // NaN, and both give nullopt.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool StoreRegressionModel(anova::SourceOption& option, std::vector<int> codes) {
  // Sorting also brings equal codes together, which adjacent_find relies on: 3, 1, 3 becomes 1, 3,
  // 3 and is refused. codes is a copy, and the option is assigned only after the last check.
  std::sort(codes.begin(), codes.end());
  if (std::adjacent_find(codes.begin(), codes.end()) != codes.end()) return false;
  if (codes.empty() || codes.size() > static_cast<std::size_t>(anova::kMaxRegressionTerms)) {
    return false;
  }
  if (!std::all_of(codes.begin(), codes.end(), ValidCode)) return false;
  option.regressionTerms = std::move(codes);
  return true;
}

std::vector<int> RegressionModelOf(const anova::SourceOption& option) {
  // Works on a copy and repeats the checks of StoreRegressionModel, since regressionTerms is a
  // plain field that can be set without it.
  std::vector<int> codes = option.regressionTerms;
  if (codes.empty() || codes.size() > static_cast<std::size_t>(anova::kMaxRegressionTerms)) {
    return {};
  }
  std::sort(codes.begin(), codes.end());
  if (std::adjacent_find(codes.begin(), codes.end()) != codes.end()) return {};
  if (!std::all_of(codes.begin(), codes.end(), ValidCode)) return {};
  return codes;
}

}  // namespace ondrel::comparisons
