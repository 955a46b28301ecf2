/*
 * Turns the level held by an option into the one its test works with, by a rule chosen from the
 * test's code, and tells which codes carry that level back.
 */
#include "comparisons/significance_level.h"

#include <algorithm>

#include "anova/anova_request.h"

namespace ondrel::comparisons {

Extended EffectiveAlpha(std::uint8_t code, Extended alpha) {
  switch (code) {
    case anova::kTukey:
      // The replacement comes before the clamp: 0.6 becomes 0.05, whereas 0.3 becomes 0.1.
      if (alpha >= 0.5L || alpha <= 0) alpha = 0.05L;
      return std::clamp(alpha, 0.01L, 0.1L);
    case anova::kSnk:
    case anova::kDuncan:
      return std::clamp(alpha, 0.01L, 0.1L);
    case anova::kBonferroni:
    case anova::kLsd:
    case anova::kWallerDuncan:
    case anova::kScheffe:
    case anova::kDunnett:
      return (alpha >= 0.5L || alpha <= 0) ? 0.05L : alpha;
    case anova::kScottKnott:
      return (alpha >= 1 || alpha <= 0) ? 0.05L : alpha;
    default:
      return alpha;
  }
}

bool WritesAlphaBack(std::uint8_t code) {
  return code == anova::kTukey || code == anova::kSnk || code == anova::kDuncan;
}

}  // namespace ondrel::comparisons
