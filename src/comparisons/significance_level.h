#pragma once

// The significance level each test actually uses, from the level held in its
// option slot.

#include <cstdint>

#include "core/extended.h"

namespace ondrel::comparisons {

// The comparison tests (codes 1 to 5 and 8 to 11): the level the test uses and
// reports. Tukey, Bonferroni t, LSD t, Waller-Duncan, Scheffé and Dunnett replace a
// level outside (0, 0.5) by 0.05; Tukey then, and the range tests SNK and Duncan
// always, keep it within [0.01, 0.1]; Scott-Knott replaces only a level outside
// (0, 1) by 0.05. Other codes return the level unchanged.
Extended EffectiveAlpha(std::uint8_t code, Extended slotAlpha);

// True for the codes whose level is written back to the option slot (Tukey and the
// range tests).
bool WritesAlphaBack(std::uint8_t code);

}  // namespace ondrel::comparisons
