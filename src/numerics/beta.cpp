// The incomplete beta function and the binomial distribution.
//   IncompleteBeta: the continued fraction of the incomplete beta integral, by the
//     modified Lentz method (W. J. Lentz 1976; Thompson and Barnett 1986), the
//     classic "betacf" routine with tiny 1e-30 and relative tolerance 3e-17.
#include "numerics/beta.h"

#include <cmath>

#include "numerics/gamma.h"

namespace ondrel {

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

Extended IncompleteBeta(Extended x, Extended p, Extended q, int& err) {
  err = 0;
  // p <= 0 or q <= 0 has no incomplete beta function either; flagging it keeps a
  // meaningless value out of the caller's hands.
  if (x < 0 || x > 1 || !(p > 0) || !(q > 0)) {
    err = 1;
    return 0;
  }
  Extended bt = 0;
  if (x != 0 && x != 1) {
    int lnErr = 0;
    bt = std::exp(LnGamma(p + q, lnErr) - LnGamma(p, lnErr) - LnGamma(q, lnErr) + p * std::log(x) +
                  q * std::log(1 - x));
  }
  if (x < (p + 1) / (p + q + 2)) return bt * BetaContinuedFraction(x, p, q) / p;
  return 1 - bt * BetaContinuedFraction(1 - x, q, p) / q;
}

Extended BinomialCdf(Extended pi, Extended n, Extended y, int& err) {
  err = 0;
  if (n <= 0 || pi <= 0 || pi >= 1) {
    err = 1;
    return 0;
  }
  if (y < 0) return 0;
  if (n <= y) return 1;
  return 1 - IncompleteBeta(pi, y + 1, n - y, err);
}

}  // namespace ondrel
