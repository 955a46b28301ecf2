#pragma once

// The 24 functions of the level value X that a regression on the levels of a
// source may use, their names in the report and in the model dialog, and the
// model of one option as the dialog and the batch tool store it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anova/anova_request.h"
#include "core/extended.h"

namespace ondrel::comparisons {

inline constexpr int kTermCount = 24;

inline constexpr const char* kRegressionModelSizeMessage =
    "Modelo com mais de 10 parâmetros, ou sem parâmetro!";

// Name of term `code` (1..24) in the report ("X^2", "Ln(X)"...), and the caption of
// its check box in the model dialog ("X^2", "Ln (X)"...).
std::string_view TermReportName(int code);
std::string_view TermCaption(int code);

// A term named by its code ("2") or its report name ("X^2", "ln(x)": letter case
// and blanks do not matter); nullopt for anything else.
std::optional<int> TermOfText(std::string_view text);

// The value of term `code` at x, or nullopt where it has no finite value (the
// logarithm of a number that is not positive, 1/0, an overflowing exponential, a
// fractional power of a negative number...).
std::optional<Extended> EvaluateTerm(int code, Extended x);

// Stores a model into the option: the codes in ascending order (the order of the
// check boxes, whatever the order of choice). Returns false, leaving the option as
// it was, when the codes are not 1 to 10 distinct terms of 1..24.
bool StoreRegressionModel(anova::SourceOption& option, std::vector<int> codes);

// The option's terms, ascending; empty when it holds no valid model.
std::vector<int> RegressionModelOf(const anova::SourceOption& option);

}  // namespace ondrel::comparisons
