#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "core/extended.h"
#include "core/number_text.h"

// What a user types, read once into a typed value: the named readers of numbers
// beyond the grammars of number_text.h, and the significance level with the policy of
// the analysis that takes it.
namespace ondrel {

// A whole number within int: a count typed into a field (trials, a sample size).
std::optional<int> ParseTypedInteger(std::string_view text);

// A number as spreadsheets put it on the clipboard: "," or "." as the decimal
// separator ("3,5", "3.5", "-1,5E-3"); with both present, the last one is the
// decimal separator and the other groups thousands ("1.234,56", "1,234.56").
// Blanks around it are ignored; anything else is no number.
std::optional<double> ParsePastedNumber(std::string_view text);

// ---- Significance levels ----

// How an analysis mends a typed level: one row per place a level is typed. A text
// that is no number, or a number outside [low, high] (an open end excludes its bound),
// becomes `fallback`, or with `clamp` the nearer bound. `warns`: a text that is no
// number is corrected with the message the analysis shows for it.
struct AlphaPolicy {
  Extended fallback;
  Extended low;
  Extended high;
  bool lowOpen;
  bool highOpen;
  bool clamp;
  bool warns;
};

// An option of the analysis of variance (a test of a source): any number stands; a
// text that is no number is 0.05, with the warning.
inline constexpr AlphaPolicy kSourceOptionAlpha{0.05L,
                                                -std::numeric_limits<Extended>::infinity(),
                                                std::numeric_limits<Extended>::infinity(),
                                                false,
                                                false,
                                                false,
                                                true};
// The bootstrap comparisons: kept within [0.0001, 0.9999]; no number is 0.05.
inline constexpr AlphaPolicy kBootstrapAlpha{0.05L, 1e-4L, 0.9999L, false, false, true, false};
// Descriptive statistics: within [0, 0.5], anything else 0.05.
inline constexpr AlphaPolicy kDescriptiveAlpha{0.05L, 0.0L, 0.5L, false, false, false, false};
// Estimation from a table: within (0, 1), anything else 0.05.
inline constexpr AlphaPolicy kTableEstimationAlpha{0.05L, 0.0L, 1.0L, true, true, false, false};

struct SignificanceLevel {
  Extended value = 0.05L;
  bool corrected = false;  // the text was no number and the policy warns of it
};

SignificanceLevel ReadSignificanceLevel(std::string_view text, const AlphaPolicy& policy);

}  // namespace ondrel
