// The chi-square distribution.
//   ChiSquareQuantile, ChiSquareCdf: Boost.Math's incomplete gamma function and
//     its inverse in long double, exact to a few units in the last place (AS 91
//     with a 5e-7 tolerance, and a Peizer-Pratt approximation above 10 df, served
//     before; the latter's series could run without end). ChiSquareQuantile keeps
//     its 0 below p = 2e-6 and kInfiniteQuantile above p = 0.999998.
//   ChiSquareQuantileWH: E. B. Wilson and M. M. Hilferty (1931).
#include "numerics/chi_square.h"

#include <cmath>

#include <boost/math/special_functions/gamma.hpp>
#include "numerics/checked_math.h"
#include "numerics/exact_policy.h"
#include "numerics/f_distribution.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/stirling.h"

namespace ondrel {

namespace nd = numerics_detail;

Extended ChiSquareQuantileWH(Extended p, Extended df) {
  const Extended f = 2 / (9 * df);
  const Extended e = NormalQuantile(p) * nd::Sqrt(f) + 1 - f;
  return e < 0 ? 0 : df * e * e * e;
}

Extended ChiSquareQuantile(int df, Extended p) {
  if (std::isnan(p)) nd::InvalidOperation();
  if (p < 2e-6L) return 0;
  if (p > 0.999998L) return kInfiniteQuantile;
  if (df < 1) nd::InvalidOperation();
  const Extended a = df / 2.0L;
  const Extended x = p <= 0.5L ? boost::math::gamma_p_inv(a, p, nd::ExactPolicy())
                               : boost::math::gamma_q_inv(a, 1 - p, nd::ExactPolicy());
  nd::RequireFinite(x);
  return 2 * x;
}

bool UsesWilsonHilferty(ChiSquareQuantileMethod method, long long df) {
  switch (method) {
    case ChiSquareQuantileMethod::kApproximateFromDf999:
      return df >= 999;
    case ChiSquareQuantileMethod::kApproximateFromDf3000:
      return df >= 3000;
  }
  return false;
}

Extended ChiSquareQuantile(long long df, Extended p, ChiSquareQuantileMethod method) {
  if (UsesWilsonHilferty(method, df)) return ChiSquareQuantileWH(p, static_cast<Extended>(df));
  return ChiSquareQuantile(static_cast<int>(df), p);
}

Extended ChiSquareCdf(Extended x, Extended df) {
  if (std::isnan(x) || !(df > 0) || std::isinf(df)) nd::InvalidOperation();
  // The distribution function is 0 at and below 0.
  if (x <= 0) return 0;
  if (std::isinf(x)) return 1;
  const Extended value = boost::math::gamma_p(df / 2, x / 2, nd::ExactPolicy());
  nd::RequireFinite(value);
  return value;
}

Extended ChiSquareQuantileSearch(Extended p, Extended df) {
  if (!(df > 0) || std::isinf(df)) {
    throw DomainFault("quantil de qui-quadrado com graus de liberdade não positivos");
  }
  if (!(p >= 0 && p < 1)) {
    throw InvalidProbabilityFault("probabilidade inválida para o quantil de qui-quadrado");
  }
  if (p == 0) return 0;
  return 4 * GammaQuantile(0.5L, df / 2, p);
}

}  // namespace ondrel
