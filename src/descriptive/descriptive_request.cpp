/*
 * Turns text typed into dialog fields into usable numbers, with a default or an empty result for
 * unreadable input and most values out of range.
 */
#include "descriptive/descriptive_request.h"

#include <charconv>
#include <cmath>

#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel::descriptive {

int ReadDecimals(const std::string& text) {
  const auto v = ParseWholeNumber(text);
  if (!v || *v < 0 || *v >= 20) return 12;
  return static_cast<int>(*v);
}

Extended ReadHypothesisedMean(const std::string& text) {
  return ParseTypedNumber(text).value_or(0);
}

std::optional<Extended> ReadManualClasses(const std::string& text) {
  const auto v = ParseTypedNumber(text);
  if (!v || *v <= 1 || *v > kMaxManualClasses) return std::nullopt;
  return v;
}

RecordRange CorrectRecordRange(const std::string& firstText, const std::string& lastText,
                               std::size_t records) {
  const auto read = [](const std::string& t) {
    const auto v = ParseTypedNumber(t);
    if (!v || !std::isfinite(*v)) return 1.0L;
    return std::nearbyint(*v);
  };
  Extended first = read(firstText);
  Extended last = read(lastText);
  const Extended n = static_cast<Extended>(records);
  // Each end is corrected on its own before the two are compared: 8 and 3 in 10 records are both
  // in range but reversed, which gives 1 to 10. With no records the result is first 1 and last 0,
  // an empty range.
  if (first < 1 || first > n) first = 1;
  if (last < 1 || last > n) last = n;
  if (last < first) {
    first = 1;
    last = n;
  }
  RecordRange r;
  r.first = static_cast<std::size_t>(first);
  r.last = static_cast<std::size_t>(std::max<Extended>(last, 0));
  return r;
}

}  // namespace ondrel::descriptive
