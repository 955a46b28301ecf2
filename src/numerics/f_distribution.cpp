// Snedecor's F distribution.
//   FCdf and FQuantile: the regularized incomplete beta function and its inverse
//     (Boost.Math, long double), exact to a few units in the last place. The AS 63
//     series with a 5e-6 tolerance that served before printed P values off in the
//     fifth digit.
//   FCdfApprox: D. B. Peizer and J. W. Pratt (1968), A normal approximation for
//     binomial, F, beta, and other common, related tail probabilities, JASA 63.
//   FQuantileApprox: the cube-root (Paulson) normal approximation, with a
//     correction of the normal deviate for df2 <= 3.
#include "numerics/f_distribution.h"

#include <cmath>
#include <limits>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/tools/roots.hpp>
#include <cstdint>
#include <exception>
#include "numerics/checked_math.h"
#include "numerics/chi_square.h"
#include "numerics/exact_policy.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/student_t.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

// Both copies' distribution function of f as given.
Extended ExactCdf(int df1, int df2, Extended f) {
  if (df1 < 1 || df2 < 1 || std::isnan(f)) nd::InvalidOperation();
  if (f <= 0) return 0;
  if (std::isinf(f)) return 1;
  const Extended a = df1 / 2.0L;
  const Extended b = df2 / 2.0L;
  const Extended x = df1 * f / (df1 * f + df2);
  // Near x = 1 the complement y = 1 - x is formed directly and the value read as
  // 1 - I_y(b, a), so neither tail loses digits to the rounding of x.
  const Extended value = x <= a / (a + b)
                             ? boost::math::ibeta(a, b, x, nd::ExactPolicy())
                             : boost::math::ibetac(b, a, df2 / (df1 * f + df2), nd::ExactPolicy());
  nd::RequireFinite(value);
  return value;
}

// Both copies' Peizer-Pratt approximation of f as given.
Extended PeizerPrattCdf(int df1, int df2, Extended f) {
  if (df1 == 1) return 2 * TCdf(df2, nd::Sqrt(f)) - 1;
  if (df2 == 1) return 2 - 2 * TCdf(df1, nd::Sqrt(nd::Div(1, f)));
  if (df1 < 1 || df2 < 1) nd::InvalidOperation();
  const Extended P = nd::Div(df2, static_cast<Extended>(df1) * f + df2);
  const Extended Q = 1 - P;
  const Extended N = (static_cast<Extended>(df1) + df2 - 2) / 2;
  const Extended S = (df2 - 1) / 2.0L;
  const Extended T = (df1 - 1) / 2.0L;
  const Extended d = S + 1.0L / 6 - (N + 1.0L / 3) * P +
                     0.04L * (Q / df2 - P / df1 + (Q + 0.5L) / (static_cast<Extended>(df1) + df2));
  const Extended z = d * nd::Sqrt(nd::Div(1 + Q * PeizerPrattG(nd::Div(S, N * P)) +
                                              P * PeizerPrattG(nd::Div(T, N * Q)),
                                          (N + 1.0L / 6) * P * Q));
  return NormalCdf(z);
}

}  // namespace

Extended FCdf(int df1, int df2, Extended f) {
  return ExactCdf(df1, df2, f < 1e-8L ? 1e-5L : f);
}

Extended FCdfApprox(int df1, int df2, Extended f) {
  return PeizerPrattCdf(df1, df2, f <= 0 ? 1e-11L : f);
}

bool UsesFApproximation(FTailMethod method, int df1, int df2, Extended f) {
  // A NaN goes to the exact function, which refuses it, rather than to the
  // approximation, which can return NaN.
  switch (method) {
    case FTailMethod::kExact:
      return false;
    case FTailMethod::kApproximateFromF100:
      return f >= 100;
    case FTailMethod::kApproximateUpToF1:
      return f <= 1;
    case FTailMethod::kApproximateAboveDf25000:
      return df1 > 25000 || df2 > 25000;
  }
  return false;
}

Extended FUpperTail(int df1, int df2, Extended f, FTailMethod method) {
  return 1 -
         (UsesFApproximation(method, df1, df2, f) ? FCdfApprox(df1, df2, f) : FCdf(df1, df2, f));
}

namespace comparisons_copy {

Extended FCdf(int df1, int df2, Extended f) {
  return ExactCdf(df1, df2, f);
}

Extended FCdfApprox(int df1, int df2, Extended f) {
  return PeizerPrattCdf(df1, df2, f);
}

Extended FUpperTail(int df1, int df2, Extended f, FTailMethod method) {
  return 1 -
         (UsesFApproximation(method, df1, df2, f) ? FCdfApprox(df1, df2, f) : FCdf(df1, df2, f));
}

}  // namespace comparisons_copy

Extended PeizerPrattG(Extended x) {
  if (x < 1e-9L) return 1;
  if (std::fabs(1 - x) < 0.001L) return 0;
  return (1 - x * x + 2 * x * std::log(x)) / ((1 - x) * (1 - x));
}

Extended FQuantileApprox(int df1, int df2, Extended p) {
  if (df1 < 1 || df2 < 1) nd::InvalidOperation();
  Extended z = NormalQuantile(p);
  if (df2 <= 3) {
    const Extended d2 = df2;
    const Extended s = std::pow(d2 * d2 * d2, 0.25L);
    const Extended u = z / s;
    z = z * (1.1581L - u * (u * (0.0027L * u + 0.0042L) + 0.229L));
  }
  const Extended a1 = 2 / (9.0L * df1);
  const Extended a2 = 2 / (9.0L * df2);
  const Extended A = 1 + a2 * (a2 - z * z - 2);
  const Extended B = a1 + a2 - a1 * a2 - 1;
  const Extended C = 1 + a1 * (a1 - z * z - 2);
  // At z = 0 (p = 0.5) the discriminant is exactly 0 and rounding can leave it a
  // few ulps below; that is a zero, not an invalid operation.
  Extended discriminant = B * B - A * C;
  if (discriminant < 0 && discriminant > -64 * std::numeric_limits<Extended>::epsilon() * B * B) {
    discriminant = 0;
  }
  const Extended w = nd::Div(nd::Sqrt(discriminant) - B, A);
  return w * w * w;
}

Extended FQuantile(int df1, int df2, Extended p) {
  if (df1 < 1 || df2 < 1 || std::isnan(p)) nd::InvalidOperation();
  if (p == 0) return 0;
  if (!(p > 0 && p < 1))
    throw InvalidProbabilityFault("probabilidade inválida para o quantil de F");
  const Extended a = df1 / 2.0L;
  const Extended b = df2 / 2.0L;
  // F = (b x)/(a (1 - x)) at x = I^-1(a, b; p); from the upper tail where p is near 1.
  Extended x = 0;
  Extended y = 0;
  try {
    x = p <= 0.5L ? boost::math::ibeta_inv(a, b, p, &y, nd::ExactPolicy())
                  : boost::math::ibetac_inv(a, b, 1 - p, &y, nd::ExactPolicy());
  } catch (const std::exception&) {
    // Boost's Newton step can give up in a flat stretch of long double (seen at
    // df 1 against a million); bracketing on the distribution function itself
    // always ends.
    const auto g = [&](Extended t) { return boost::math::ibeta(a, b, t, nd::ExactPolicy()) - p; };
    std::uintmax_t iterations = 200;
    const auto [lo, hi] = boost::math::tools::toms748_solve(
        g, Extended{0}, Extended{1}, -p, 1 - p, boost::math::tools::eps_tolerance<Extended>(60),
        iterations);
    x = (lo + hi) / 2;
    y = 1 - x;
  }
  nd::RequireFinite(x);
  return nd::Div(b * x, a * y);
}

}  // namespace ondrel
