// The chi-square distribution.
//   ChiSquareQuantile: D. J. Best and D. E. Roberts (1975), Algorithm AS 91, The
//     percentage points of the chi-squared distribution, Applied Statistics 24(3),
//     385-388, for integer df, with the program's start values: the small-p start
//     adds xx (not xx*ln 2) in the exponent and the large-ch switch is at
//     4*df + 6 (not 2.2*df + 6).
//   ChiSquareQuantileWH: E. B. Wilson and M. M. Hilferty (1931).
//   ChiSquareCdf: gamma series for df < 11, Peizer-Pratt normal approximation
//     above (the copy used by Scott-Knott, about five digits).
#include "numerics/chi_square.h"

#include <cmath>

#include "numerics/checked_math.h"
#include "numerics/f_distribution.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"
#include "numerics/stirling.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

constexpr Extended kLn2 = 0.69314718056L;  // ln 2 as AS 91 holds it

}  // namespace

Extended ChiSquareQuantileWH(Extended p, Extended df) {
  const Extended f = 2 / (9 * df);
  const Extended e = NormalQuantile(p) * nd::Sqrt(f) + 1 - f;
  return e < 0 ? 0 : df * e * e * e;
}

Extended ChiSquareQuantile(int df, Extended p) {
  if (p < 2e-6L) return 0;
  if (p > 0.999998L) return 1e10L;
  if (df < 1) nd::InvalidOperation();
  const Extended xx = df / 2.0L;
  const Extended c = xx - 1;
  // ln Gamma(df/2): Stirling above 1, exact 0 for df = 2, ln sqrt(pi) for df = 1.
  const Extended g = LnGammaStirling(xx);
  Extended ch;
  if (df < -1.24L * std::log(p)) {
    ch = std::exp(std::log(p * xx * std::exp(g + xx + kLn2)) / xx);
  } else {
    ch = ChiSquareQuantileWH(p, df);
    if (ch >= 4 * df + 6) ch = -2 * (std::log(1 - p) + g - c * nd::Log(0.5L * ch));
  }
  if (ch < 5e-7L) return ch;
  for (int iteration = 0;; ++iteration) {
    const Extended q = ch;
    const Extended p1 = 0.5L * ch;
    const Extended p2 = p - GammaIncLower(g, xx, p1);
    const Extended t = p2 * std::exp(xx * kLn2 + g + p1 - c * nd::Log(ch));
    const Extended b = t / ch;
    const Extended a = 0.5L * t - b * c;
    const Extended s1 = (210 + a * (140 + a * (105 + a * (84 + a * (70 + 60 * a))))) / 420;
    const Extended s2 = (420 + a * (735 + a * (966 + a * (1141 + 1278 * a)))) / 2520;
    const Extended s3 = (210 + a * (462 + a * (707 + 932 * a))) / 2520;
    const Extended s4 = (252 + a * (672 + 1182 * a) + c * (294 + a * (889 + 1740 * a))) / 5040;
    const Extended s5 = (84 + 264 * a + c * (175 + 606 * a)) / 2520;
    const Extended s6 = (120 + c * (346 + 127 * c)) / 5040;
    ch = ch + t * (1 + 0.5L * t * s1 -
                   b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
    nd::RequireFinite(ch);
    if (std::fabs(q / ch - 1) <= 5e-7L) break;
    // AS 91 converges in a few steps; a bound turns a runaway into a fault.
    if (iteration > 100000) nd::InvalidOperation();
  }
  return ch;
}

Extended ChiSquareCdf(Extended x, Extended df) {
  // The distribution function is 0 at and below 0 (the formulas take ln x).
  if (x <= 0) return 0;
  if (!(df > 0)) nd::InvalidOperation();
  const Extended h = x / 2;
  const Extended e = df / 2;
  if (df < 11) {
    Extended term = 1;
    Extended sum = 1;
    for (int k = 1;; ++k) {
      term = term * h / (e + k);
      sum += term;
      if (term / sum <= 5e-7L) break;
    }
    const Extended e2 = e + 2;
    return std::exp(e2 + e * std::log(h) - e2 * nd::StirlingW(e2) - (e + 1.5L) * std::log(e2) - h) *
           (e + 1) * sum * 0.3989422804L;
  }
  const Extended z =
      (x - df + 2.0L / 3 - 0.08L / df) * std::sqrt((1 + PeizerPrattG((df - 1) / x)) / (2 * x));
  return NormalCdf(z);
}

Extended ChiSquareQuantileSearch(Extended p, Extended df, int& err) {
  err = 0;
  if (df <= 0) {
    err = -1;
    return 0;
  }
  if (p < 0 || p >= 1) {
    err = -2;
    return 0;
  }
  if (p == 0) return 0;
  return 4 * GammaQuantile(0.5L, df / 2, p, err);
}

}  // namespace ondrel
