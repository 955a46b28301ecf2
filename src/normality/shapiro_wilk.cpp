/*
 * Computes the Shapiro-Wilk W of an ascending sample and its probability. ShapiroWilkCoefficients
 * builds half of an antisymmetric set of weights, ShapiroWilkTest takes W as the squared
 * correlation of those weights with the sample, and UpperTail converts 1 - W to a probability;
 * ShapiroWilkProbability joins at that last step with a W from the caller. Samples of three bypass
 * UpperTail for a closed formula. Read the fault field before W, because a failed check leaves the
 * default values in place.
 */
#include "normality/shapiro_wilk.h"

#include <algorithm>
#include <cmath>

#include "numerics/normal.h"

namespace ondrel::normality {
namespace {

// AS R94's constants, as the published routine holds them.
constexpr Extended kC1[] = {0.0L, 0.221157L, -0.147981L, -2.07119L, 4.434685L, -2.706056L};
constexpr Extended kC2[] = {0.0L, 0.042981L, -0.293762L, -1.752461L, 5.682633L, -3.582633L};
constexpr Extended kC3[] = {0.544L, -0.39978L, 0.025054L, -0.0006714L};
constexpr Extended kC4[] = {1.3822L, -0.77857L, 0.062767L, -0.0020322L};
constexpr Extended kC5[] = {-1.5861L, -0.31082L, -0.083751L, 0.0038915L};
constexpr Extended kC6[] = {-0.4803L, -0.082676L, 0.0030302L};
constexpr Extended kG[] = {-2.273L, 0.459L};
constexpr Extended kSqrtHalf = 0.707106781L;
constexpr Extended kTh = 0.375L;
constexpr Extended kSmall = 1e-19L;
constexpr Extended kPi6 = 1.909859L;
constexpr Extended kStqr = 1.047198L;

// c[0] + c[1] x + ... + c[m-1] x^(m-1), as AS R94's POLY (Horner's rule).
Extended Poly(const Extended* c, int m, Extended x) {
  Extended r = c[m - 1];
  for (int j = m - 2; j >= 0; --j) r = r * x + c[j];
  return r;
}

// The checks common to every mode, with n1 = n and n2 = n div 2.
int CheckSizes(int n) {
  if (n < 3) return kSwTooFew;
  return kSwOk;
}

// Maps ln(1 - W) to a roughly normal deviate whose mean m and spread s depend on n, through
// polynomials in ln n above 11 and in n up to 11. A larger w1 gives a smaller probability.
Extended UpperTail(Extended w1, int n, bool& tiny) {
  tiny = false;
  // W = 1 (w1 = 0), or a rounding just past it: as normal as a sample can be.
  if (w1 <= 0) return 1;
  Extended y = std::log(w1);
  const Extended an = n;
  const Extended lxx = std::log(an);
  Extended m = 0;
  Extended s = 1;
  if (n > 11) {
    m = Poly(kC5, 4, lxx);
    s = std::exp(Poly(kC6, 3, lxx));
  } else {
    // For small n, log(gamma - y) needs y below gamma. At n = 4 gamma is -0.437, so a w1 of 0.646
    // or more returns kSmall instead.
    const Extended gamma = Poly(kG, 2, an);
    if (gamma <= y) {
      tiny = true;
      return kSmall;
    }
    y = -std::log(gamma - y);
    m = Poly(kC3, 4, an);
    s = std::exp(Poly(kC4, 4, an));
  }
  return 1 - NormalCdf((y - m) / s);
}

}  // namespace

std::vector<Extended> ShapiroWilkCoefficients(int n) {
  if (n < 3) return {};
  const int n2 = n / 2;
  std::vector<Extended> a(static_cast<std::size_t>(n2), 0.0L);
  if (n == 3) {
    a[0] = kSqrtHalf;
    return a;
  }
  const Extended an25 = static_cast<Extended>(n) + 0.25L;
  std::vector<Extended> m(static_cast<std::size_t>(n2));
  Extended summ2 = 0;
  for (int i = 1; i <= n2; ++i) {
    m[i - 1] = NormalQuantile((i - kTh) / an25);
    summ2 += m[i - 1] * m[i - 1];
  }
  // The upper half mirrors the lower with opposite sign, which doubles the sum; the middle score
  // of an odd n is 0.
  summ2 *= 2;
  const Extended ssumm2 = std::sqrt(summ2);
  const Extended rsn = 1 / std::sqrt(static_cast<Extended>(n));
  const Extended a1 = Poly(kC1, 6, rsn) - m[0] / ssumm2;
  int first = 0;
  // fac scales the remaining scores so that the squares of all n weights add up to 1; the
  // polynomials correct only the outermost weight on each side, or the outer two when n > 5.
  Extended fac = 0;
  if (n > 5) {
    const Extended a2 = -m[1] / ssumm2 + Poly(kC2, 6, rsn);
    fac = std::sqrt((summ2 - 2 * m[0] * m[0] - 2 * m[1] * m[1]) / (1 - 2 * a1 * a1 - 2 * a2 * a2));
    a[0] = a1;
    a[1] = a2;
    first = 2;
  } else {
    fac = std::sqrt((summ2 - 2 * m[0] * m[0]) / (1 - 2 * a1 * a1));
    a[0] = a1;
    first = 1;
  }
  for (int i = first; i < n2; ++i) a[i] = -m[i] / fac;
  return a;
}

ShapiroWilkResult ShapiroWilkTest(const std::vector<Extended>& sorted,
                                  const std::vector<Extended>& a) {
  ShapiroWilkResult r;
  const int n = static_cast<int>(sorted.size());
  r.fault = CheckSizes(n);
  if (r.fault != kSwOk) return r;
  if (static_cast<int>(a.size()) != n / 2) {
    r.fault = kSwBadHalf;
    return r;
  }
  const int n1 = n;
  // x(i) and a(i) 1-based, as the published routine is written.
  const auto X = [&](int i) { return sorted[static_cast<std::size_t>(i - 1)]; };
  const auto A = [&](int i) { return a[static_cast<std::size_t>(i - 1)]; };
  const Extended range = X(n1) - X(1);
  if (range < kSmall) {
    r.fault = kSwZeroRange;
    return r;
  }
  Extended xx = X(1) / range;
  Extended sx = xx;
  Extended sa = -A(1);
  // j is the mirror position n + 1 - i. For n = 5 the weights run -A(1), -A(2), 0, A(2), A(1).
  int j = n - 1;
  for (int i = 2; i <= n1; ++i) {
    const Extended xi = X(i) / range;
    if (xx - xi > kSmall) {
      r.fault = kSwNotSorted;
      return r;
    }
    sx += xi;
    if (i != j) sa += (i > j ? 1 : -1) * A(std::min(i, j));
    xx = xi;
    --j;
  }
  sa /= n1;
  sx /= n1;
  Extended ssa = 0;
  Extended ssx = 0;
  Extended sax = 0;
  j = n;
  for (int i = 1; i <= n1; ++i) {
    const Extended asa = (i == j) ? -sa : (i > j ? 1 : -1) * A(std::min(i, j)) - sa;
    const Extended xsx = X(i) / range - sx;
    ssa += asa * asa;
    ssx += xsx * xsx;
    sax += asa * xsx;
    --j;
  }
  const Extended s = std::sqrt(ssa * ssx);
  // This is 1 - sax^2 / (ssa * ssx) in factored form, which keeps digits that a plain subtraction
  // would lose when W is close to 1.
  const Extended w1 = (s - sax) * (s + sax) / (ssa * ssx);
  r.w = 1 - w1;
  if (r.w < 0) r.w = -r.w;
  if (n == 3) {
    // Runs from about 0 at W = 0.75 to about 1 at W = 1; the rounded constants can bring it just
    // below 0.
    r.pw = kPi6 * (std::asin(std::sqrt(r.w)) - kStqr);
    return r;
  }
  bool tiny = false;
  r.pw = UpperTail(w1, n, tiny);
  return r;
}

ShapiroWilkResult ShapiroWilkTest(const std::vector<Extended>& sorted) {
  return ShapiroWilkTest(sorted, ShapiroWilkCoefficients(static_cast<int>(sorted.size())));
}

ShapiroWilkResult ShapiroWilkProbability(Extended w, int n) {
  ShapiroWilkResult r;
  r.fault = CheckSizes(n);
  if (r.fault != kSwOk) return r;
  r.w = w;
  if (n == 3) {
    r.pw = kPi6 * (std::asin(std::sqrt(w)) - kStqr);
    return r;
  }
  const Extended w1 = 1 - w;
  bool tiny = false;
  r.pw = UpperTail(w1, n, tiny);
  return r;
}

const char* ShapiroWilkFaultReason(int fault) {
  switch (fault) {
    case kSwOk:
      return nullptr;
    case kSwTooFew:
      return "menos de 3 valores";
    case kSwZeroRange:
      return "todos os valores são iguais";
    case kSwNotSorted:
      return "amostra fora de ordem";
    // Covers kSwBadHalf, set when the number of coefficients is not n div 2.
    default:
      return "amostra inválida para o teste";
  }
}

}  // namespace ondrel::normality
