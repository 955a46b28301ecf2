#pragma once

#include "core/extended.h"

namespace ondrel::numerics_detail {

// w(x) of the Stirling series: x*w(x) = 1/(12x) - 1/(360x^3) + 1/(1260x^5) -
// 1/(1680x^7). Shared by LnGammaStirling and the chi-square series of ChiSquareCdf.
inline Extended StirlingW(Extended x) {
  const Extended x2 = x * x;
  return (1 - (1 / x2) * (1.0L / 30 - (1 / x2) * (1.0L / 105 - 1 / (140 * x2)))) / (12 * x2);
}

}  // namespace ondrel::numerics_detail
