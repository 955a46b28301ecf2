// Student's t distribution.
//   TCdf and apinvte go through Boost.Math's students_t distribution in long
//   double (the incomplete beta function and its inverse), exact to a few units in
//   the last place. Hill's approximations (ACM 395 and 396) that served before
//   printed critical values that were off in the fifth digit (6e-5 relative).
#include "numerics/student_t.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <iostream>
#include <numbers>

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

// p outside [0, 1]. The program used to stop here; it now reports the same line
// and leaves the decision to the copy in use.
Extended ImpossibleProbability(Extended p, ProbabilityCopy copy) {
  const char* what = p < 0 ? "menor que zero " : "maior que 1 ";
  std::cerr << "probabilidade em apinvte " << what << std::endl;
  if (copy == ProbabilityCopy::kComparisons) return 0;
  throw InvalidProbabilityFault(std::string("probabilidade em apinvte ") + what);
}

Extended Quantile(Extended n, Extended p, ProbabilityCopy copy) {
  if (p == 0) return -1e10L;
  if (p == 1) return 1e10L;
  if (p < 0 || p > 1 || std::isnan(p)) return ImpossibleProbability(p, copy);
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

Extended apinvte(int df, Extended p, ProbabilityCopy copy) {
  return Quantile(df, p, copy);
}

Extended apinvte(Extended df, Extended p, ProbabilityCopy copy) {
  if (std::isnan(df) || std::isinf(df)) nd::InvalidOperation();
  return Quantile(df, p, copy);
}

double TDensity(Extended df, Extended t) {
  if (!(df > 0)) nd::InvalidOperation();
  int err = 0;
  const Extended logDensity = LnGamma((df + 1) / 2, err) - LnGamma(df / 2, err) -
                              0.5L * std::log(df * kPi) - ((df + 1) / 2) * std::log(t * t / df + 1);
  return static_cast<double>(std::exp(logDensity));
}

}  // namespace ondrel
