/*
 * Turns typed texts into checked contrast coefficients, and level values into labels.
 * CoefficientList filters the texts in order; CheckContrast then parses what remains and stops at
 * the first failure. The coefficients are filled only when ok is set, so callers must test it
 * first.
 */
#include "comparisons/contrast_entries.h"

#include <cmath>

#include "anova/source_options.h"
#include "core/number_format.h"
#include "core/number_text.h"

namespace ondrel::comparisons {

bool AcceptsCoefficientText(std::string_view text, std::size_t listed, std::size_t levels) {
  if (text.empty() || text == " " || text == "  ") return false;
  return listed < levels;
}

std::vector<std::string> CoefficientList(const std::vector<std::string>& typed,
                                         std::size_t levels) {
  std::vector<std::string> list;
  for (const auto& t : typed) {
    // A rejected text takes no position: with three levels, "1", "" and "-1" give a list of two,
    // and -1 falls to the second level.
    if (AcceptsCoefficientText(t, list.size(), levels)) list.push_back(t);
  }
  return list;
}

ContrastCheck CheckContrast(const std::vector<std::string>& entries) {
  ContrastCheck check;
  if (entries.size() < 2) return check;
  std::vector<Extended> c;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto v = ParseTypedNumber(entries[i]);
    if (!v || !std::isfinite(*v)) {
      check.messages.push_back(kCoefficientErrorPrefix + std::to_string(i + 1));
      return check;
    }
    c.push_back(*v);
  }
  Extended sum = 0;
  bool positive = false, negative = false;
  for (const Extended v : c) {
    sum += v;
    positive = positive || v > 0;
    negative = negative || v < 0;
  }
  // The tolerance admits rounded fractions: 0.3333333 three times with -1 leaves about -1e-7 and
  // passes; 0.333 three times leaves -0.001 and fails.
  if (sum != 0 && std::fabs(sum) > 1e-6L) {
    check.messages.push_back(kNotAContrastMessage);
    return check;
  }
  if (!positive || !negative) {
    check.messages.push_back(kContrastSignsMessage);
    return check;
  }
  check.ok = true;
  check.coefficients = std::move(c);
  return check;
}

std::string ContrastLevelLabel(const anova::LevelValue& value) {
  if (value.isText) return value.text;
  const Extended r = std::nearbyint(value.number);
  // The bound keeps the cast within the range of long long; larger values, and NaN, take the other
  // path.
  if (std::fabs(r) < 9e18L) return FormatInteger(static_cast<long long>(r), 16);
  return FormatFixed(r, 16, 0);
}

}  // namespace ondrel::comparisons
