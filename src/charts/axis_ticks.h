#pragma once

// The ticks of a numeric axis: round steps (1, 2, 2.5 or 5 times a power of ten), about
// six of them, written with the decimals the step needs and the user's separator.

#include <string>
#include <vector>

namespace ondrel::charts {

struct Tick {
  double value;
  std::string label;
};

// Ticks over [lo, hi]; the range is widened to the outer ticks (and opened around
// a single value).
std::vector<Tick> RoundTicks(double& lo, double& hi, char separator);

}  // namespace ondrel::charts
