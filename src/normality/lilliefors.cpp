#include "normality/lilliefors.h"

#include <algorithm>
#include <cmath>

namespace ondrel::normality {

std::optional<Extended> LillieforsProbability(Extended d, long n) {
  if (n < kLillieforsMinN || !std::isfinite(d)) return std::nullopt;
  const Extended rn = std::sqrt(static_cast<Extended>(n));
  // The approximation was fitted for n <= 100; beyond, D shrinks like n^-0.49 and is
  // carried back to n = 100.
  Extended dd = d;
  Extended nd = static_cast<Extended>(n);
  if (n > 100) {
    dd = d * std::pow(nd / 100, 0.49L);
    nd = 100;
  }
  const Extended na = nd + 2.78019L;
  Extended p = std::exp(-7.01256L * dd * dd * na + 2.99587L * dd * std::sqrt(na) - 0.122119L +
                        0.974598L / std::sqrt(nd) + 1.67997L / nd);
  if (p > 0.1L) {
    const Extended k = (rn - 0.01L + 0.85L / rn) * d;
    if (k <= 0.302L) {
      p = 1;
    } else if (k <= 0.5L) {
      p = 2.76773L - 19.828315L * k + 80.709644L * k * k - 138.55152L * k * k * k +
          81.218052L * k * k * k * k;
    } else if (k <= 0.9L) {
      p = -4.901232L + 40.662806L * k - 97.490286L * k * k + 94.029866L * k * k * k -
          32.355711L * k * k * k * k;
    } else if (k <= 1.31L) {
      p = 6.198765L - 19.558097L * k + 23.186922L * k * k - 12.234627L * k * k * k +
          2.423045L * k * k * k * k;
    } else {
      p = 0;
    }
    // Where the first approximation already puts P above 0.1, so does the result: the
    // quartic dips a little under 0.1 there for n <= 8, and P must not rise with D.
    p = std::max<Extended>(p, 0.1L);
  }
  return std::clamp<Extended>(p, 0, 1);
}

}  // namespace ondrel::normality
