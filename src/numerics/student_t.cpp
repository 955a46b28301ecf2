// Student's t distribution.
//   TCdf and apinvte go through Boost.Math's students_t distribution in long
//   double (the incomplete beta function and its inverse), exact to a few units in
//   the last place. Hill's approximations (ACM 395 and 396) that served before
//   printed critical values that were off in the fifth digit (6e-5 relative).
#include "numerics/student_t.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <numbers>
#include <string>

#include "numerics/checked_math.h"
#include "numerics/exact_policy.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;

using TPolicy = nd::ExactPolicy;

// The exact quantile for any real df > 0 (Boost.Math's inverse of the incomplete
// beta function, long double).
Extended ExactQuantile(Extended n, Extended p) {
  const boost::math::students_t_distribution<Extended, TPolicy> t(n);
  const Extended value = boost::math::quantile(t, p);
  if (std::isnan(value)) nd::InvalidOperation();
  return value;
}

// p outside [0, 1]: the program used to stop here with this line; it is now the
// fault's message.
[[noreturn]] void ImpossibleProbability(Extended p) {
  const char* what = p < 0 ? "menor que zero " : "maior que 1 ";
  throw InvalidProbabilityFault(std::string("probabilidade em apinvte ") + what);
}

Extended Quantile(Extended n, Extended p) {
  if (p == 0) return -kInfiniteQuantile;
  if (p == 1) return kInfiniteQuantile;
  if (p < 0 || p > 1 || std::isnan(p)) ImpossibleProbability(p);
  if (!(n > 0)) nd::InvalidOperation();
  return ExactQuantile(n, p);
}

}  // namespace

Extended TCdf(int df, Extended t) {
  if (df < 1) nd::InvalidOperation();
  if (std::isnan(t)) nd::InvalidOperation();
  const boost::math::students_t_distribution<Extended, TPolicy> dist(df);
  return boost::math::cdf(dist, t);
}

Extended TUpperTail(int df, Extended t) {
  return 1 - TCdf(df, t);
}

Extended TTwoSidedProbability(int df, Extended t) {
  return 2 * TUpperTail(df, std::fabs(t));
}

Extended apinvte(int df, Extended p) {
  return Quantile(df, p);
}

Extended apinvte(Extended df, Extended p) {
  if (std::isnan(df) || std::isinf(df)) nd::InvalidOperation();
  return Quantile(df, p);
}

double TDensity(Extended df, Extended t) {
  if (!(df > 0)) nd::InvalidOperation();
  const Extended logDensity = LnGamma((df + 1) / 2) - LnGamma(df / 2) - 0.5L * std::log(df * kPi) -
                              ((df + 1) / 2) * std::log(t * t / df + 1);
  return static_cast<double>(std::exp(logDensity));
}

}  // namespace ondrel
