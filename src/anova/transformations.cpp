/*
 * Computes a response's transformed value and supplies its two texts, a long name for reports and
 * a short caption. The three functions switch on the same code and treat one they don't list as no
 * transformation, so a new code needs a case in each. A value outside a function's domain gives
 * nullopt instead of a NaN or an infinity.
 */
#include "anova/transformations.h"

#include <cmath>

namespace ondrel::anova {

std::optional<Extended> TransformValue(std::uint8_t code, Extended x) {
  switch (code) {
    case kSqrt:
      if (x < 0) return std::nullopt;
      return std::sqrt(x);
    case kSqrtHalf:
      // The shifted value is what must not be negative: -0.5 is accepted and gives 0, while -0.6
      // is refused.
      if (x + 0.5L < 0) return std::nullopt;
      return std::sqrt(x + 0.5L);
    case kSqrtOne:
      if (x + 1 < 0) return std::nullopt;
      return std::sqrt(x + 1);
    case kLog10:
      // Zero is refused as well, unlike for the square root, because its logarithm is minus
      // infinity.
      if (x <= 0) return std::nullopt;
      return std::log10(x);
    case kLn:
      if (x <= 0) return std::nullopt;
      return std::log(x);
    case kArcsine:
      if (x < 0 || x > 1) return std::nullopt;
      return std::asin(std::sqrt(x));
    case kArcsinePercent:
      if (x < 0 || x > 100) return std::nullopt;
      // Scaled to a proportion first, so 25 gives the same result as 0.25 under kArcsine:
      // asin(0.5), about 0.5236 radians.
      return std::asin(std::sqrt(x / 100));
    default:
      return x;
  }
}

std::string TransformationReportName(std::uint8_t code) {
  switch (code) {
    case kSqrt:
      return "Raiz quadrada - SQRT ( Y )";
    case kSqrtHalf:
      return "Raiz quadrada de Y + 0.5 - SQRT ( Y + 0.5 )";
    case kSqrtOne:
      return "Raiz quadrada de Y + 1.0 - SQRT ( Y + 1.0 )";
    case kLog10:
      return "Logarítmo base 10 de Y  - Log10 ( Y )";
    case kLn:
      return "Logarítmo neperiano de Y  - Ln( Y )";
    case kArcsine:
      return "Arco seno da raiz quadrada de Y (proporção) - ASEN(SQRT( Y ))";
    case kArcsinePercent:
      return "Arco seno da raiz quadrada de Y/100 (porcentagem) - ASEN(SQRT( Y/100 ))";
    default:
      return "Variável sem transformação ( Y )";
  }
}

std::string TransformationCaption(std::uint8_t code) {
  switch (code) {
    case kSqrt:
      return "X^0.5";
    case kSqrtHalf:
      return "( X + 0.5 )^0.5";
    case kSqrtOne:
      return "( X + 1 )^0.5";
    case kLog10:
      return "Log( X)";
    case kLn:
      return "Ln (X)";
    case kArcsine:
      return "ArcSen(X^0.5)";
    case kArcsinePercent:
      return "ArcSen((X/100)^0.5)";
    default:
      return "Nenhuma";
  }
}

}  // namespace ondrel::anova
