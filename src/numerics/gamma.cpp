// The gamma function and the incomplete gamma integral.
//   LnGamma: C. Lanczos (1964), g = 7 with nine coefficients (the widely copied
//     set), about 15 significant digits.
//   LnGammaStirling: the Stirling series to the x^-7 term.
//   GammaP: B. L. Shea (1988), Algorithm AS 239, Chi-squared and incomplete gamma
//     integral, Applied Statistics 37(3), 466-473, with the Wilson-Hilferty switch
//     moved from a > 1000 to a > 5000 and the overflow limit at 1e18.
//   GammaIncLower: the series and continued fraction used inside AS 91 (tolerance
//     5e-7).
#include "numerics/gamma.h"

#include <cmath>

#include "numerics/checked_math.h"
#include "numerics/normal.h"
#include "numerics/quantile_search.h"
#include "numerics/stirling.h"

namespace ondrel {

namespace nd = numerics_detail;

Extended LnGamma(Extended x, int& err) {
  err = 0;
  if (x <= 0) {
    err = 1;
    return 0;
  }
  static constexpr Extended c[9] = {
      0.9999999999995183L,  676.5203681218835L,    -1259.139216722289L,
      771.3234287757674L,   -176.6150291498386L,   12.50734324009056L,
      -0.1385710331296526L, 9.934937113930748e-6L, 1.659470187408462e-7L};
  Extended s = c[0];
  for (int k = 1; k <= 8; ++k) s += c[k] / (x + k - 1);
  return std::log(s) + 0.9189385332046727L - (x + 6.5L) + (x - 0.5L) * std::log(x + 6.5L);
}

Extended LnGammaStirling(Extended x) {
  if (x > 1) {
    return (x - 0.5L) * std::log(x) - x + x * nd::StirlingW(x) +
           std::log(std::sqrt(6.283185307179586477L));
  }
  // Only the half-integers below 1 are meant; sqrt(pi) as the program holds it.
  if (x == 0.5L) return std::log(1.77246L);
  return 0;
}

Extended GammaP(Extended a, Extended x, int& err) {
  err = 0;
  if (a <= 0 || x < 0) {
    err = 1;
    return 0;
  }
  if (x == 0) return 0;
  if (a > 5000) {
    return NormalCdf(3 * std::sqrt(a) * (std::cbrt(x / a) + 1 / (9 * a) - 1));
  }
  if (x > 1e18L) return 1;
  int lnErr = 0;
  if (x <= 1 || x < a) {
    Extended arg = a * std::log(x) - x - LnGamma(a + 1, lnErr);
    Extended c = 1;
    Extended sum = 1;
    Extended an = a;
    do {
      an += 1;
      c = c * x / an;
      sum += c;
    } while (c > 1e-14L);
    arg += std::log(sum);
    return arg >= -88 ? std::exp(arg) : 0;
  }
  Extended ap = 1 - a;
  Extended b = ap + x + 1;
  Extended c = 0;
  Extended pn1 = 1;
  Extended pn2 = x;
  Extended pn3 = x + 1;
  Extended pn4 = x * b;
  Extended gin = pn3 / pn4;
  for (long iteration = 0;; ++iteration) {
    ap += 1;
    b += 2;
    c += 1;
    const Extended an = ap * c;
    const Extended pn5 = b * pn3 - an * pn1;
    const Extended pn6 = b * pn4 - an * pn2;
    if (std::fabs(pn6) > 0) {
      const Extended rn = pn5 / pn6;
      if (std::fabs(gin - rn) <= std::fmin(1e-14L, 1e-14L * rn)) break;
      gin = rn;
    }
    nd::RequireFinite(gin);
    if (iteration > 1000000) nd::InvalidOperation();
    pn1 = pn3;
    pn2 = pn4;
    pn3 = pn5;
    pn4 = pn6;
    if (std::fabs(pn5) >= 1e37L) {
      pn1 /= 1e37L;
      pn2 /= 1e37L;
      pn3 /= 1e37L;
      pn4 /= 1e37L;
    }
  }
  const Extended arg = a * std::log(x) - x - LnGamma(a, lnErr) + std::log(gin);
  return arg >= -88 ? 1 - std::exp(arg) : 1;
}

Extended GammaIncLower(Extended lnGammaA, Extended a, Extended x) {
  if (x == 0) return 0;
  if (x < 0 || a <= 0) nd::InvalidOperation();
  const Extended factor = std::exp(a * std::log(x) - x - lnGammaA);
  if ((a <= x && x <= 1) || (0 < x && x < a)) {
    Extended term = x / (a + 1);
    Extended sum = 1 + term;
    for (int i = 2; term >= 5e-7L; ++i) {
      term = term * x / (a + i);
      sum += term;
    }
    return factor * sum / a;
  }
  // Forward recurrence of the convergents A/B of
  // 1/(x + (1-a)/(1 + 1/(x + (2-a)/(1 + 2/(x + ...))))).
  Extended aPrev = 0, aCur = 1;
  Extended bPrev = 1, bCur = x;
  Extended rPrev = aCur / bCur;
  Extended r = rPrev;
  for (int n = 2;; ++n) {
    const Extended partialDen = n % 2 == 0 ? 1 : x;
    const Extended partialNum = n % 2 == 0 ? n / 2 - a : (n - 1) / 2;
    const Extended aNext = partialDen * aCur + partialNum * aPrev;
    const Extended bNext = partialDen * bCur + partialNum * bPrev;
    aPrev = aCur;
    aCur = aNext;
    bPrev = bCur;
    bCur = bNext;
    if (bCur != 0) {
      r = aCur / bCur;
      nd::RequireFinite(r);
      if (std::fabs(r / rPrev - 1) <= 5e-7L) break;
      rPrev = r;
    }
    // Rescaling keeps the convergents' ratios and avoids overflow.
    if (std::fabs(bCur) > 1e300L) {
      aPrev /= 1e300L;
      aCur /= 1e300L;
      bPrev /= 1e300L;
      bCur /= 1e300L;
    }
    if (n > 10000000) nd::InvalidOperation();
  }
  return 1 - factor * r;
}

Extended GammaCdf(Extended s, Extended a, Extended x) {
  if (x <= 0) return 0;
  int err = 0;
  return GammaP(a, x / s, err);
}

Extended PoissonCdf(int k, Extended m) {
  if (!(m > 0 && k >= 0)) return 0;
  int err = 0;
  return 1 - GammaP(k + 1.0L, m, err);
}

Extended GammaQuantile(Extended s, Extended a, Extended p, int& err) {
  err = 0;
  if (s <= 0 || a <= 0) {
    err = 1;
    return 0;
  }
  if (std::fabs(p) < 1e-19L) return 0;
  // The upward walk below never ends for p >= 1, and p < 0 has no quantile.
  if (!(p > 0 && p < 1)) {
    err = 1;
    return 0;
  }
  bool innerFault = false;
  const auto cdf = [&](Extended x) {
    if (x <= 0) return Extended{0};
    int innerErr = 0;
    const Extended value = GammaP(a, x / s, innerErr);
    if (innerErr != 0) innerFault = true;
    return value;
  };
  Extended lo = 0;
  Extended x = 0.1L;
  while (cdf(x) < p) {
    lo = x;
    x += 0.1L;
  }
  const Extended result = numerics_detail::FalsePosition(cdf, lo, x, p, 99);
  if (innerFault) err = 9;
  return result;
}

}  // namespace ondrel
