#pragma once

// How a paper names a comparison's test and labels its means' groups: shared by the
// result tables and the charts, so that a bar carries the letters its table prints.

#include <cstdint>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"

namespace ondrel::publication {

// "Tukey", "SNK"... ("Teste" for a code without a test).
std::string TestName(std::uint8_t code);

// Each mean's group labels in the report's order (ascending means). The result's
// groups hold level positions; over that order they are runs for the tests of one
// minimum difference, and any set for those that compare pair by pair.
std::vector<std::string> GroupLabels(const anova::LevelMeans& m, anova::LetterStyle style);

// The same labels in level order (the order of m.labels); all empty when the result
// holds no order (no test ran).
std::vector<std::string> GroupLabelsByLevel(const anova::LevelMeans& m, anova::LetterStyle style);

}  // namespace ondrel::publication
