// Student's t distribution.
//   TCdf: closed forms for df <= 4; G. W. Hill (1970), Algorithm 395, Student's
//     t-distribution, Comm. ACM 13(10), 617-619, for df >= 5.
//   apinvte: G. W. Hill (1970), Algorithm 396, Student's t-quantiles, Comm. ACM
//     13(10), 619-620, in the program's own form: 2700 (not 20700), the switch at
//     a + 0.25 (not a + 0.05), the normal quantile of p itself and no 0.3 factor in
//     the df < 5 correction. These are deliberate and give about four significant
//     digits for df >= 3.
#include "numerics/student_t.h"

#include <cmath>
#include <iostream>
#include <numbers>

#include "numerics/checked_math.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Hill 396 for df >= 3 (and any real df that does not round to 1 or 2).
Extended HillQuantile(Extended n, Extended p) {
  const Extended a = 1 / (n - 0.5L);
  const Extended b = 48 / (a * a);
  Extended c = ((2700 * a / b - 98) * a - 16) * a + 96.36L;
  const Extended d = ((94.5L / (b + c) - 3) / b + 1) * nd::Sqrt(a * kPi / 2) * n;
  Extended y = std::exp(2 * nd::Log(d * 2 * (1 - p)) / n);
  if (y > a + 0.25L) {
    const Extended x = NormalQuantile(p);
    const Extended x2 = x * x;
    if (n < 5) c = c + (n - 4.5L) * (x + 0.6L);
    c = (((0.05L * d * x - 5) * x - 7) * x - 2) * x + b + c;
    y = (((((0.4L * x2 + 6.3L) * x2 + 36) * x2 + 94.5L) / c - x2 - 3) / b + 1) * x;
    y = a * y * y;
    y = y > 0.002L ? std::exp(y) - 1 : y + 0.5L * y * y;
  } else {
    y = ((1 / (((n + 6) / (n * y) - 0.089L * d - 0.822L) * (n + 2) * 3) + 0.5L / (n + 4)) * y - 1) *
            (n + 1) / (n + 2) +
        1 / y;
  }
  const Extended t = nd::Sqrt(n * y);
  return p < 0.5L ? -t : t;
}

// p outside [0, 1]. The program used to stop here; it now reports the same line
// and leaves the decision to the copy in use.
Extended ImpossibleProbability(Extended p, ProbabilityCopy copy) {
  const char* what = p < 0 ? "menor que zero " : "maior que 1 ";
  std::cerr << "probabilidade em apinvte " << what << std::endl;
  if (copy == ProbabilityCopy::kComparisons) return 0;
  throw InvalidProbabilityFault(std::string("probabilidade em apinvte ") + what);
}

Extended Quantile(int roundedDf, Extended n, Extended p, ProbabilityCopy copy) {
  if (p == 0) return -1e10L;
  if (p == 1) return 1e10L;
  if (p < 0 || p > 1 || std::isnan(p)) return ImpossibleProbability(p, copy);
  if (!(n > 0)) nd::InvalidOperation();
  if (roundedDf == 1) return -std::cos(p * kPi) / std::sin(p * kPi);
  if (roundedDf == 2) {
    const Extended v = 1 / (2 * p * (1 - p)) - 2;
    return p >= 0.5L ? nd::Sqrt(v) : -nd::Sqrt(v);
  }
  return HillQuantile(n, p);
}

}  // namespace

Extended TCdf(int df, Extended t) {
  // Hill's approximation divides by df and takes logs of df - 0.5: no meaning below 1.
  if (df < 1) nd::InvalidOperation();
  switch (df) {
    case 1:
      return std::atan(t) / kPi + 0.5L;
    case 2:
      return t * 0.5L / std::sqrt(t * t + 2) + 0.5L;
    case 3:
      // sqrt(3) as the program holds it, to ten decimals.
      return (std::atan(t / 1.7320508076L) + t * 1.7320508076L / (t * t + 3)) / kPi + 0.5L;
    case 4:
      return t * 0.5L * (1 + 2 / (t * t + 4)) / std::sqrt(t * t + 4) + 0.5L;
    default:
      break;
  }
  const Extended a = df - 0.5L;
  const Extended b = 48 * a * a;
  Extended y = t * t / df;
  if (y >= 0.04L) {
    y = a * std::log(1 + y);
  } else {
    y = a * y * (1 + y * (y * (1 - 0.75L * y) / 3 - 0.5L));
  }
  const Extended z =
      std::sqrt(y) *
      (1 + (y + 3 - (((0.4L * y + 3.3L) * y + 24) * y + 85.5L) / (0.8L * y * y + 100 + b)) / b);
  return t >= 0 ? NormalCdf(z) : 1 - NormalCdf(z);
}

Extended apinvte(int df, Extended p, ProbabilityCopy copy) {
  return Quantile(df, df, p, copy);
}

Extended apinvte(Extended df, Extended p, ProbabilityCopy copy) {
  const Extended rounded = std::nearbyint(df);
  const int pick = rounded == 1 ? 1 : rounded == 2 ? 2 : 0;
  return Quantile(pick, df, p, copy);
}

double TDensity(Extended df, Extended t) {
  if (!(df > 0)) nd::InvalidOperation();
  int err = 0;
  const Extended logDensity = LnGamma((df + 1) / 2, err) - LnGamma(df / 2, err) -
                              0.5L * std::log(df * kPi) - ((df + 1) / 2) * std::log(t * t / df + 1);
  return static_cast<double>(std::exp(logDensity));
}

}  // namespace ondrel
