#pragma once

// Transformations of the response variable, shared by the engine and every
// post-analysis.

#include <cstdint>
#include <optional>
#include <string>

#include "core/extended.h"

namespace ondrel::anova {

inline constexpr std::uint8_t kNoTransform = 0;
inline constexpr std::uint8_t kSqrt = 1;
inline constexpr std::uint8_t kSqrtHalf = 2;
inline constexpr std::uint8_t kSqrtOne = 3;
inline constexpr std::uint8_t kLog10 = 4;
inline constexpr std::uint8_t kLn = 5;
// The angular transformation of proportions, in radians: asin √x for x in [0, 1], and
// for percentages asin √(x/100), x in [0, 100].
inline constexpr std::uint8_t kArcsine = 6;
inline constexpr std::uint8_t kArcsinePercent = 7;
inline constexpr std::uint8_t kLastTransform = kArcsinePercent;

// y for the code, or nullopt when x lies outside the code's domain. A code other
// than 1..kLastTransform returns x.
std::optional<Extended> TransformValue(std::uint8_t code, Extended x);

// Name printed in the report heading ("Variável sem transformação ( Y )"...).
std::string TransformationReportName(std::uint8_t code);
// Caption of the choice in the transformation dialog ("Nenhuma", "X^0.5"...).
std::string TransformationCaption(std::uint8_t code);

// The message shown when a value lies outside the transformation's domain.
inline constexpr const char* kIllegalTransformMessage =
    "Operação ilegal na variável resposta\rEscolha uma opção de transformação adequada "
    "para os seus dados";

}  // namespace ondrel::anova
