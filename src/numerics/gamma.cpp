// The gamma function and the incomplete gamma integral.
//   LnGamma, GammaP, PoissonCdf and GammaQuantile: Boost.Math's lgamma, incomplete
//     gamma functions and their inverses in long double, exact to a few units in
//     the last place. (Lanczos' nine-term LnGamma lost everything below x = 1e-17;
//     AS 239 switched to Wilson-Hilferty above a = 5000; the stepping search of
//     GammaQuantile took 1e9 steps for a large shape.)
//   LnGammaStirling: the Stirling series to the x^-7 term.
//   GammaIncLower: the series and continued fraction used inside AS 91 (tolerance
//     5e-7).
#include "numerics/gamma.h"

#include <cmath>

#include <boost/math/special_functions/gamma.hpp>
#include "numerics/checked_math.h"
#include "numerics/exact_policy.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/stirling.h"

namespace ondrel {

namespace nd = numerics_detail;

Extended LnGamma(Extended x) {
  if (!(x > 0) || std::isinf(x)) throw DomainFault("ln Gamma de um argumento não positivo");
  return boost::math::lgamma(x, nd::ExactPolicy());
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

Extended GammaP(Extended a, Extended x) {
  if (!(a > 0) || !(x >= 0) || std::isinf(a)) {
    throw DomainFault("função gama incompleta fora do domínio");
  }
  if (x == 0) return 0;
  if (std::isinf(x)) return 1;
  const Extended value = boost::math::gamma_p(a, x, nd::ExactPolicy());
  if (std::isnan(value)) throw DomainFault("função gama incompleta fora do domínio");
  return value;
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
  return GammaP(a, x / s);
}

Extended PoissonCdf(int k, Extended m) {
  if (!(m > 0 && k >= 0)) return 0;
  if (std::isinf(m)) return 0;
  // The upper incomplete gamma directly: 1 - P loses the digits of a small tail.
  return boost::math::gamma_q(k + 1.0L, m, nd::ExactPolicy());
}

Extended PoissonProbability(long long k, Extended m) {
  if (!(m > 0 && k >= 0) || std::isinf(m)) return 0;
  // m^k e^-m / k! is the derivative of P(k + 1, m) in m.
  return boost::math::gamma_p_derivative(static_cast<Extended>(k) + 1, m, nd::ExactPolicy());
}

Extended GammaQuantile(Extended s, Extended a, Extended p) {
  if (!(s > 0) || !(a > 0) || std::isinf(s) || std::isinf(a)) {
    throw DomainFault("quantil da gama com escala ou forma não positiva");
  }
  if (std::fabs(p) < 1e-19L) return 0;
  // p >= 1 or below 0 has no quantile.
  if (!(p > 0 && p < 1))
    throw InvalidProbabilityFault("probabilidade inválida para o quantil da gama");
  const Extended x = p <= 0.5L ? boost::math::gamma_p_inv(a, p, nd::ExactPolicy())
                               : boost::math::gamma_q_inv(a, 1 - p, nd::ExactPolicy());
  if (!std::isfinite(x)) throw NoConvergenceFault("quantil da gama não calculado");
  return s * x;
}

}  // namespace ondrel
