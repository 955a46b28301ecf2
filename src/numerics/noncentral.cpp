// The noncentral t and chi-square distributions.
//   D. Benton and K. Krishnamoorthy (2003), Computing discrete mixtures of
//   continuous distributions: noncentral chisquare, noncentral t and the
//   distribution of the square of the sample multiple correlation coefficient,
//   Computational Statistics & Data Analysis 43, 249-267. The Poisson mixture is
//   summed forward and backward from its mode; the noncentral t starts at
//   Ceil(delta^2/2).
#include "numerics/noncentral.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/tools/roots.hpp>
#include <cstdint>
#include <exception>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

#include "numerics/beta.h"
#include "numerics/exact_policy.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/quantile_search.h"

namespace ondrel {

namespace {

constexpr Extended kSqrt2 = std::numbers::sqrt2_v<Extended>;
constexpr Extended kMaxError = 1e-19L;
constexpr int kMaxIterations = 10000;

// One of the two beta series of the noncentral t: I_x(a + j, b) for j running
// forward and backward from the start index.
struct BetaSeries {
  Extended a;
  Extended forwardB, backwardB;
  Extended forwardTerm, backwardTerm;
};

// x and y = 1 - x are both given, each formed directly: above t^2 = 1e19 df, x =
// t^2/(df + t^2) rounds to 1 and 1 - x to 0, which once turned the upper tail of
// delta 30, df 1 at t = 5e9 into 1e-10 instead of 5e-9.
BetaSeries StartSeries(Extended a, Extended b, Extended x, Extended y) {
  if (!(x >= 0 && x <= 1) || !(y >= 0 && y <= 1)) {
    throw DomainFault("t não central fora do domínio");
  }
  BetaSeries s{};
  s.a = a;
  // I_x(a, b), from its complement I_y(b, a) where x is the larger.
  s.forwardB = s.backwardB = x <= a / (a + b)
                                 ? boost::math::ibeta(a, b, x, numerics_detail::ExactPolicy())
                                 : boost::math::ibetac(b, a, y, numerics_detail::ExactPolicy());
  if (std::isnan(s.forwardB)) throw DomainFault("t não central fora do domínio");
  const Extended lnX = x < 0.5L ? std::log(x) : std::log1p(-y);
  const Extended lnY = y < 0.5L ? std::log(y) : std::log1p(-x);
  s.forwardTerm = std::exp(LnGamma(a + b - 1) - LnGamma(a) - LnGamma(b) + (a - 1) * lnX + b * lnY);
  s.backwardTerm = s.forwardTerm * x * (a + b - 1) / a;
  return s;
}

Extended NoncentralT(Extended delta, Extended df, Extended t) {
  if (df <= 0) return 0;
  const bool negative = t < 0;
  if (negative) {
    t = -t;
    delta = -delta;
  }
  const Extended base = NormalCdf(-delta);
  if (t == 0) return base;
  Extended result;
  if (delta == 0) {
    const Extended x = df / (df + t * t);
    const Extended r = IncompleteBeta(x, df / 2, 0.5L) / 2;
    result = 1 - r;  // t >= 0 here; the sign is restored below
  } else {
    const Extended x = t * t / (df + t * t);
    const Extended y = df / (df + t * t);
    const Extended h = delta * delta / 2;
    const Extended k = std::ceil(h);
    const Extended b = df / 2;
    const Extended lnPoisson = k * std::log(h) - h;
    Extended forwardP = std::exp(lnPoisson - LnGamma(k + 1));
    Extended forwardQ = std::exp(lnPoisson - LnGamma(k + 1.5L));
    Extended backwardP = forwardP;
    Extended backwardQ = forwardQ;
    BetaSeries odd = StartSeries(k + 0.5L, b, x, y);
    BetaSeries even = StartSeries(k + 1, b, x, y);
    Extended remain = 1 - forwardP;
    Extended sum = forwardP * odd.forwardB + delta * forwardQ * even.forwardB / kSqrt2;
    for (int i = 1;; ++i) {
      for (BetaSeries* s : {&odd, &even}) {
        s->forwardTerm = s->forwardTerm * x * (s->a + b + i - 2) / (s->a + i - 1);
        s->forwardB -= s->forwardTerm;
      }
      forwardP = forwardP * h / (k + i);
      forwardQ = forwardQ * h / (k + i + 0.5L);
      sum += forwardP * odd.forwardB + delta * forwardQ * even.forwardB / kSqrt2;
      const Extended error = (1 + std::fabs(delta) / 2) * remain * odd.forwardB / 2;
      remain -= forwardP;
      if (i > k) {
        if (error <= kMaxError || i > kMaxIterations) break;
      } else {
        for (BetaSeries* s : {&odd, &even}) {
          s->backwardTerm = s->backwardTerm * (s->a - i + 1) / ((s->a + b - i) * x);
          s->backwardB += s->backwardTerm;
        }
        backwardP = backwardP * (k - i + 1) / h;
        backwardQ = backwardQ * (k - i + 1.5L) / h;
        sum += backwardP * odd.backwardB + delta * backwardQ * even.backwardB / kSqrt2;
        remain -= backwardP;
        if (remain <= kMaxError || i >= kMaxIterations) break;
      }
    }
    result = sum / 2 + base;
  }
  return negative ? 1 - result : result;
}

}  // namespace

Extended NoncentralTCdf(Extended delta, Extended df, Extended t) {
  return NoncentralT(delta, df, t);
}

Extended NoncentralTQuantile(Extended delta, Extended df, Extended p) {
  if (!(df > 0)) throw DomainFault("quantil do t não central com graus de liberdade não positivos");
  if (p <= 0) return kNoncentralTQuantileAtZero;
  if (p >= 1) return kNoncentralTQuantileAtOne;
  if (std::isnan(p)) throw InvalidProbabilityFault("probabilidade inválida para o quantil do t");
  const auto cdf = [&](Extended t) { return NoncentralT(delta, df, t); };
  // The bracket's moving end steps outward from delta by a tenth of its size (2
  // near 0) until it passes p; a p the distribution function cannot reach in
  // Extended would otherwise move it without end. The steps are known in advance,
  // so the first one past p is found by a galloping and binary search over them
  // instead of walking them all: the same bracket (the distribution function is
  // monotone) in a few dozen evaluations instead of hundreds, each a whole series.
  const Extended atDelta = cdf(delta);
  if (atDelta == p) return delta;
  const int direction = p > atDelta ? 1 : -1;
  constexpr std::size_t kMaxWidenings = 5001;
  std::vector<Extended> ends{delta};
  while (ends.size() <= kMaxWidenings) {
    const Extended v = ends.back();
    const Extended next = v + direction * (std::fabs(v) < 1 ? Extended{2} : 0.1L * std::fabs(v));
    if (!std::isfinite(next)) break;
    ends.push_back(next);
  }
  std::vector<Extended> values(ends.size(), std::numeric_limits<Extended>::quiet_NaN());
  values[0] = atDelta;
  const auto valueAt = [&](std::size_t i) {
    if (std::isnan(values[i])) values[i] = cdf(ends[i]);
    return values[i];
  };
  const auto beyond = [&](std::size_t i) {
    return direction > 0 ? valueAt(i) >= p : valueAt(i) <= p;
  };
  std::size_t before = 0;  // not beyond p
  std::size_t past = 1;    // candidate beyond p
  while (past < ends.size() && !beyond(past)) {
    before = past;
    past *= 2;
  }
  if (past >= ends.size()) {
    past = ends.size() - 1;
    if (past == before || !beyond(past)) {
      // Returning the last bracket end, as the search once did, printed a number
      // like 3e208 for delta 30, df 1 and p = 1 - 1e-19.
      throw NoConvergenceFault(
          "quantil do t não central não calculado: a probabilidade está além do alcance da "
          "função de distribuição");
    }
  }
  while (past - before > 1) {
    const std::size_t middle = before + (past - before) / 2;
    (beyond(middle) ? past : before) = middle;
  }
  const std::size_t iLo = direction > 0 ? past - 1 : past;
  const std::size_t iHi = direction > 0 ? past : past - 1;
  const Extended lo = ends[iLo];
  const Extended hi = ends[iHi];
  const Extended fLo = valueAt(iLo);
  const Extended fHi = valueAt(iHi);
  if (fLo == p) return lo;
  if (fHi == p) return hi;
  // TOMS 748 (Alefeld, Potra and Shi) converges in a few evaluations where false
  // position crawls along one side: each evaluation is a whole series, and at
  // extreme arguments false position needed hundreds of them (half a second).
  // 48 bits is below the series' own accuracy of about 1e-13.
  Extended result = 0;
  try {
    std::uintmax_t iterations = 300;
    const auto root = boost::math::tools::toms748_solve(
        [&](Extended t) { return cdf(t) - p; }, lo, hi, fLo - p, fHi - p,
        boost::math::tools::eps_tolerance<Extended>(48), iterations);
    result = (root.first + root.second) / 2;
  } catch (const std::exception&) {
    result = numerics_detail::FalsePosition(cdf, lo, hi, p, p > 0.9999L ? 999 : 199);
  }
  return result;
}

Extended NoncentralChiSquareCdf(Extended lambda, Extended df, Extended x) {
  if (df <= 0 || x < 0 || lambda < 0) return 0;
  // At x = 0 the distribution function is 0; the terms below take ln(x/2).
  if (x == 0) return 0;
  const Extended y = x / 2;
  if (lambda == 0) return GammaP(df / 2, y);
  const Extended h = lambda / 2;
  const Extended k = std::trunc(h);
  const Extended a = df / 2 + k;
  Extended forwardP = std::exp(k * std::log(h) - h - LnGamma(k + 1));
  Extended backwardP = forwardP;
  Extended forwardGamma = GammaP(a, y);
  Extended backwardGamma = forwardGamma;
  Extended forwardTerm = std::exp((a - 1) * std::log(y) - y - LnGamma(a));
  Extended backwardTerm = forwardTerm * y / a;
  Extended sum = forwardP * forwardGamma;
  Extended remain = 1 - forwardP;
  for (int i = 1;; ++i) {
    forwardTerm = forwardTerm * y / (a + i - 1);
    forwardGamma -= forwardTerm;
    forwardP = forwardP * h / (k + i);
    sum += forwardP * forwardGamma;
    Extended error = remain * forwardGamma;
    remain -= forwardP;
    if (i <= k) {
      backwardTerm = backwardTerm * (a - i + 1) / y;
      backwardGamma += backwardTerm;
      backwardP = backwardP * (k - i + 1) / h;
      sum += backwardP * backwardGamma;
      remain -= backwardP;
      error = remain;
    }
    if (error <= kMaxError || i > kMaxIterations) break;
  }
  return sum;
}

}  // namespace ondrel
