// Snedecor's F distribution.
//   FCdf: K. L. Majumder and G. P. Bhattacharjee (1973), Algorithm AS 63, The
//     incomplete beta integral, Applied Statistics 22(3), 409-411, with Soper's
//     reduction, ln B from the four-term Stirling series and the program's
//     tolerance 5e-6 (about five significant digits).
//   FCdfApprox: D. B. Peizer and J. W. Pratt (1968), A normal approximation for
//     binomial, F, beta, and other common, related tail probabilities, JASA 63.
//   FQuantileApprox: the cube-root (Paulson) normal approximation, with a
//     correction of the normal deviate for df2 <= 3.
#include "numerics/f_distribution.h"

#include <cmath>
#include <limits>

#include "numerics/checked_math.h"
#include "numerics/chi_square.h"
#include "numerics/gamma.h"
#include "numerics/normal.h"
#include "numerics/student_t.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

constexpr Extended kRescaleAbove = 1e300L;
const Extended kLnRescale = std::log(kRescaleAbove);
constexpr long long kUsualTailTerms = 5'000'000;
constexpr long long kOtherTailTerms = 200'000'000;

// One evaluation of the series from the chosen tail; false when it needs more
// than maxTerms terms.
bool FCdfSeries(bool complement, Extended P, Extended Q, Extended S, Extended X, Extended beta,
                ProbabilityCopy copy, long long maxTerms, Extended& value) {
  const Extended xx = complement ? X : 1 - X;
  const Extended cx = complement ? 1 - X : X;
  const Extended pp = complement ? Q : P;
  const Extended qq = complement ? P : Q;
  const Extended lnXx = nd::Log(xx);
  const Extended lnCx = nd::Log(cx);

  // Soper's reduction: while ns >= 0 the factors are (qq - i); afterwards the
  // series continues with the growing (S, S + 1, ...).
  //
  // With thousands of degrees of freedom on both sides the terms climb past the
  // Extended range before they fall (and the prefactor below underflows), where
  // the original arithmetic overflowed. Term and sum are then held divided by
  // e^scaleLog; the stopping rule and the value are those of unbounded arithmetic.
  Extended term = 1;
  Extended sum = 1;
  Extended scaleLog = 0;
  Extended i = 1;
  long long ns = static_cast<long long>(std::trunc(qq + cx * S));
  Extended rx = xx / cx;
  for (long long n = 0;; ++n) {
    if (n >= maxTerms) return false;
    Extended temp;
    if (ns >= 0) {
      temp = qq - i;
      if (ns == 0) rx = xx;
    } else {
      temp = S;
      S += 1;
    }
    term = term * temp * rx / (pp + i);
    sum += term;
    nd::RequireFinite(sum);
    if (std::fabs(sum) > kRescaleAbove || std::fabs(term) > kRescaleAbove) {
      sum /= kRescaleAbove;
      term /= kRescaleAbove;
      scaleLog += kLnRescale;
    }
    const bool small = scaleLog == 0
                           ? std::fabs(term) < 5e-6L
                           : term == 0 || std::log(std::fabs(term)) + scaleLog < std::log(5e-6L);
    if (small && std::fabs(term) < 5e-6L * sum) break;
    i += 1;
    ns -= 1;
  }
  value = std::exp(pp * lnXx + (qq - 1) * lnCx - beta + scaleLog) * sum / pp;
  if (copy == ProbabilityCopy::kMain) {
    if (value < 0) value = 0;
    if (value > 1) value = 1;
  }
  if (complement) value = 1 - value;
  return true;
}

}  // namespace

Extended FCdf(int df1, int df2, Extended f, ProbabilityCopy copy) {
  if (df1 < 1 || df2 < 1) nd::InvalidOperation();
  if (copy == ProbabilityCopy::kMain && f < 1e-8L) f = 1e-5L;
  if (df1 == 1 || df2 == 1) return FCdfApprox(df1, df2, f, copy);
  const Extended P = df1 / 2.0L;
  const Extended Q = df2 / 2.0L;
  const Extended S = P + Q;
  const Extended X = nd::Div(df2, df1 * f + df2);
  const Extended beta = LnGammaStirling(P) + LnGammaStirling(Q) - LnGammaStirling(S);

  // The tail is chosen as the algorithm has always chosen it. For extreme F
  // (1e-8 against equal degrees of freedom, or 1e9 against few) that choice needs
  // hundreds of millions of terms and the program would hang; past a cap the same
  // series is summed from the other tail, which converges in a few terms.
  const bool usual = Q < S * X;
  Extended value = 0;
  if (!FCdfSeries(usual, P, Q, S, X, beta, copy, kUsualTailTerms, value)) {
    if (!FCdfSeries(!usual, P, Q, S, X, beta, copy, kOtherTailTerms, value)) {
      throw FloatingPointFault("FCdf: série sem convergência");
    }
  }
  return value;
}

Extended FCdfApprox(int df1, int df2, Extended f, ProbabilityCopy copy) {
  if (copy == ProbabilityCopy::kMain && f <= 0) f = 1e-11L;
  if (df1 == 1) return 2 * TCdf(df2, nd::Sqrt(f)) - 1;
  if (df2 == 1) return 2 - 2 * TCdf(df1, nd::Sqrt(nd::Div(1, f)));
  if (df1 < 1 || df2 < 1) nd::InvalidOperation();
  const Extended P = nd::Div(df2, df1 * f + df2);
  const Extended Q = 1 - P;
  const Extended N = (df1 + df2 - 2) / 2.0L;
  const Extended S = (df2 - 1) / 2.0L;
  const Extended T = (df1 - 1) / 2.0L;
  const Extended d =
      S + 1.0L / 6 - (N + 1.0L / 3) * P + 0.04L * (Q / df2 - P / df1 + (Q + 0.5L) / (df1 + df2));
  const Extended z = d * nd::Sqrt(nd::Div(1 + Q * PeizerPrattG(nd::Div(S, N * P)) +
                                              P * PeizerPrattG(nd::Div(T, N * Q)),
                                          (N + 1.0L / 6) * P * Q));
  return NormalCdf(z);
}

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

Extended FQuantile(int df1, int df2, Extended p, ProbabilityCopy copy) {
  if (p > 0.998L) return FQuantileApprox(df1, df2, p);
  if (df1 == 1) {
    const Extended t = apinvte(df2, (p + 1) / 2, copy);
    return t * t;
  }
  if (df2 == 1) {
    const Extended t = apinvte(df1, (2 - p) / 2, copy);
    return nd::Div(1, t * t);
  }
  const bool direct = p >= 0.5L;
  const int n1 = direct ? df1 : df2;
  const int n2 = direct ? df2 : df1;
  const Extended c = direct ? p : 1 - p;
  Extended x0 = FQuantileApprox(n1, n2, c);
  Extended x1 = FQuantileApprox(n1, n2, (c + 1) / 2);
  Extended f0 = FCdf(n1, n2, x0, copy);
  // The secant converges in a handful of steps on any F the program meets; the
  // bound only turns a runaway into a fault instead of a hung window.
  for (int iteration = 0; iteration < 100000; ++iteration) {
    const Extended f1 = FCdf(n1, n2, x1, copy);
    Extended x2;
    if (f1 == f0 && std::fabs(x1 - x0) < 1e-4L) {
      x2 = x1;  // converged onto one value: the secant has nothing left to divide
    } else {
      x2 = x0 + (x1 - x0) * nd::Div(c - f0, f1 - f0);
    }
    nd::RequireFinite(x2);
    if (x2 < 0) x2 = 0.001L;
    if (std::fabs(x1 - x0) < 1e-4L) return direct ? x2 : nd::Div(1, x2);
    x0 = x1;
    f0 = f1;
    x1 = x2;
  }
  throw RuntimeFault("FQuantile: a iteração não convergiu");
}

}  // namespace ondrel
