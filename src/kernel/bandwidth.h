#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/extended.h"

namespace ondrel::kernel {

// The bandwidth rules, numbered as the dialog's radio buttons are; User is the h
// typed in the chart window.
enum class BandwidthRule { H1 = 1, H2 = 2, H3 = 3, H4 = 4, User = 5 };

// What the rules need of the sorted sample.
struct SampleSpread {
  Extended q1 = 0;
  Extended q3 = 0;
  Extended s = 0;  // standard deviation with divisor n
  std::size_t n = 0;
};

// Quartile at p of ascending data: with m = floor(n p) and r its fraction, the value
// at 0-based position m when r > 0, else the mean of positions m - 1 and m.
Extended Quartile(std::span<const double> sorted, Extended p);
SampleSpread SpreadOf(std::span<const double> sorted);

// h of a rule; User returns userH. The first rule is scaled by S like the others,
// so that it follows the data's unit.
Extended Bandwidth(BandwidthRule rule, const SampleSpread& spread, Extended userH);

std::string_view BandwidthCaption(BandwidthRule rule);
// "h1".."h4" of the batch tool.
std::optional<BandwidthRule> BandwidthRuleOfName(std::string_view name);

}  // namespace ondrel::kernel
