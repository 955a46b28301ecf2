#include "charts/axis_ticks.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace ondrel::charts {
namespace {

// The fewest decimals that write every multiple of the step exactly.
int DecimalsOfStep(double step) {
  for (int d = 0; d < 10; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return 10;
}

}  // namespace

std::vector<Tick> RoundTicks(double& lo, double& hi, char separator) {
  std::vector<Tick> ticks;
  if (!(hi > lo)) {
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double raw = (hi - lo) / 6;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    step = m * mag;
    if (step >= raw) break;
  }
  lo = std::floor(lo / step + 1e-9) * step;
  hi = std::ceil(hi / step - 1e-9) * step;
  const int decimals = DecimalsOfStep(step);
  // A bounded count: far from zero k + 1 can equal k, and the loop would not end.
  for (int i = 0; i < 64; ++i) {
    const double v = lo + i * step;
    if (v > hi + step * 1e-9) break;
    ticks.push_back({std::fabs(v) < step * 1e-9 ? 0.0 : v, PlacesText(v, decimals, separator)});
  }
  return ticks;
}

}  // namespace ondrel::charts
