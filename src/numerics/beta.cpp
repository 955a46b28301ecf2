// The incomplete beta function and the binomial distribution.
//   IncompleteBeta, BinomialCdf: Boost.Math's regularized incomplete beta in long
//     double. BetaContinuedFraction keeps the classic "betacf" routine (modified
//     Lentz, W. J. Lentz 1976; Thompson and Barnett 1986) for its own callers.
#include "numerics/beta.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>

#include "numerics/exact_policy.h"

#include "numerics/gamma.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

namespace {

constexpr const char* kBetaDomain = "função beta incompleta fora do domínio";
constexpr const char* kBinomialDomain = "distribuição binomial fora do domínio";

}  // namespace

Extended BetaContinuedFraction(Extended x, Extended p, Extended q) {
  constexpr Extended kTiny = 1e-30L;
  constexpr Extended kEps = 3e-17L;
  constexpr int kMaxIterations = 10000;
  const Extended qab = p + q;
  const Extended qap = p + 1;
  const Extended qam = p - 1;
  Extended c = 1;
  Extended d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  Extended h = d;
  for (int m = 1; m <= kMaxIterations; ++m) {
    const int m2 = 2 * m;
    Extended aa = m * (q - m) * x / ((qam + m2) * (p + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    aa = -(p + m) * (qab + m) * x / ((p + m2) * (qap + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const Extended del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kEps) break;
  }
  return h;
}

Extended IncompleteBeta(Extended x, Extended p, Extended q) {
  // p <= 0 or q <= 0 has no incomplete beta function either; refusing it keeps a
  // meaningless value out of the caller's hands.
  if (!(x >= 0 && x <= 1) || !(p > 0) || !(q > 0) || std::isinf(p) || std::isinf(q)) {
    throw DomainFault(kBetaDomain);
  }
  const Extended value = x <= p / (p + q)
                             ? boost::math::ibeta(p, q, x, numerics_detail::ExactPolicy())
                             : 1 - boost::math::ibetac(p, q, x, numerics_detail::ExactPolicy());
  if (std::isnan(value)) throw DomainFault(kBetaDomain);
  return value;
}

Extended BinomialCdf(Extended pi, Extended n, Extended y) {
  if (!(n > 0) || !(pi > 0) || !(pi < 1)) throw DomainFault(kBinomialDomain);
  if (y < 0) return 0;
  if (n <= y) return 1;
  if (std::isnan(y) || std::isinf(n)) throw DomainFault(kBinomialDomain);
  // P(Y <= y) = I_{1-pi}(n - y, y + 1), the upper tail of the beta directly.
  const Extended value = boost::math::ibetac(y + 1, n - y, pi, numerics_detail::ExactPolicy());
  if (std::isnan(value)) throw DomainFault(kBinomialDomain);
  return value;
}

Extended BinomialProbability(Extended pi, Extended n, Extended y) {
  if (!(n > 0) || !(pi > 0) || !(pi < 1) || std::isnan(y) || std::isinf(n))
    throw DomainFault(kBinomialDomain);
  if (y < 0 || y > n) return 0;
  // C(n, y) pi^y (1 - pi)^(n - y) = I'_pi(y + 1, n - y + 1) / (n + 1).
  return boost::math::ibeta_derivative(y + 1, n - y + 1, pi, numerics_detail::ExactPolicy()) /
         (n + 1);
}

}  // namespace ondrel
