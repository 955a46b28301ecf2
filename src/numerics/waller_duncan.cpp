// The Waller-Duncan Bayesian k-ratio critical value.
//   R. A. Waller and D. B. Duncan (1969), A Bayes rule for the symmetric multiple
//   comparisons problem, JASA 64, 1484-1503, with the integrals of the critical
//   value written over (1, inf) in the ratio x of the treatment and error mean
//   squares. Both integrals go through a 32-point Gauss-Legendre rule after
//   x = (1 + u)/(1 - u) + 1, on the log scale, in Double.
#include "numerics/waller_duncan.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "core/errors.h"
#include "numerics/checked_math.h"
#include "numerics/student_t.h"

namespace ondrel {

namespace nd = numerics_detail;

namespace {

double Log(double x) {
  return static_cast<double>(nd::Log(x));
}

// W(y) = t density(f + q, y) * (f + q + y^2)/(f + q - 1) + y * T(f + q, y), the
// expected positive part of a t variable shifted by y.
double W(double y, double q, double f) {
  const double nu = f + q;
  const long long roundedNu = nd::RoundHalfEven(nu);
  if (roundedNu < 1 || roundedNu > 2147483647LL) nd::InvalidOperation();
  const double density = TDensity(nu, y);
  const double value = density * static_cast<double>(nd::Div(nu + y * y, nu - 1)) +
                       y * static_cast<double>(TCdf(static_cast<int>(roundedNu), y));
  return value < 1e-300 ? 1e-300 : value;
}

// L(x) = -((q + 3)/2) ln x - ((q + f - 1)/2) ln(q Fc/x + f).
double L(double x, double Fc, double q, double f) {
  return -((q + 3) / 2) * Log(x) - ((q + f - 1) / 2) * Log(q * Fc / x + f);
}

// s(x) = sqrt((f + q)(x - 1)/(f x + q Fc)).
double S(double x, double Fc, double q, double f) {
  return static_cast<double>(nd::Sqrt(nd::Div((f + q) * (x - 1), f * x + q * Fc)));
}

TLogFunc CreateLogFunc(double t, double Fc, double q, double f, double sign) {
  return [t, Fc, q, f, sign](double x) {
    return 0.5 * Log(x - 1) + L(x, Fc, q, f) + Log(W(sign * t * S(x, Fc, q, f), q, f));
  };
}

// Legendre P_32 and its derivative at u, by the three-term recurrence.
std::pair<long double, long double> Legendre32(long double u) {
  long double p0 = 1;
  long double p1 = u;
  for (int n = 2; n <= 32; ++n) {
    const long double p2 = ((2 * n - 1) * u * p1 - (n - 1) * p0) / n;
    p0 = p1;
    p1 = p2;
  }
  const long double derivative = 32 * (u * p1 - p0) / (u * u - 1);
  return {p1, derivative};
}

GaussLegendre32 ComputeRule() {
  GaussLegendre32 rule{};
  constexpr int n = 32;
  for (int i = 0; i < n / 2; ++i) {
    // Tricomi's start for the i-th largest root, then Newton in long double.
    long double u = std::cos(std::numbers::pi_v<long double> * (i + 0.75L) / (n + 0.5L));
    for (int iteration = 0; iteration < 100; ++iteration) {
      const auto [value, derivative] = Legendre32(u);
      const long double step = value / derivative;
      u -= step;
      if (std::fabs(step) < 1e-21L) break;
    }
    const long double derivative = Legendre32(u).second;
    const long double weight = 2 / ((1 - u * u) * derivative * derivative);
    rule.nodes[i] = static_cast<double>(-u);
    rule.nodes[n - 1 - i] = static_cast<double>(u);
    rule.weights[i] = rule.weights[n - 1 - i] = static_cast<double>(weight);
  }
  return rule;
}

}  // namespace

TLogFunc CreateN0LogFunc(double t, double Fc, double q, double f) {
  return CreateLogFunc(t, Fc, q, f, 1);
}

TLogFunc CreateD0LogFunc(double t, double Fc, double q, double f) {
  return CreateLogFunc(t, Fc, q, f, -1);
}

const GaussLegendre32& GaussLegendre32Rule() {
  static const GaussLegendre32 rule = ComputeRule();
  return rule;
}

std::pair<double, double> WallerDuncanIntegrals(const TLogFunc& n0, const TLogFunc& d0) {
  const GaussLegendre32& rule = GaussLegendre32Rule();
  std::array<double, 32> a{};
  std::array<double, 32> b{};
  double m = -1e300;
  for (int i = 0; i < 32; ++i) {
    const double u = rule.nodes[i];
    const double x = (1 + u) / (1 - u) + 1;
    a[i] = n0(x);
    b[i] = d0(x);
    m = std::max({m, a[i], b[i]});
  }
  double n = 0;
  double d = 0;
  for (int i = 0; i < 32; ++i) {
    const double u = rule.nodes[i];
    const double jacobian = 2 / ((1 - u) * (1 - u));
    n += rule.weights[i] * std::exp(a[i] - m) * jacobian;
    d += rule.weights[i] * std::exp(b[i] - m) * jacobian;
  }
  return {n, d};
}

double WallerDuncanT(double Fc, double f, double q, double K) {
  double lo = 1;
  double hi = 40;
  double mid = lo;
  for (int iteration = 0; iteration < 250; ++iteration) {
    mid = (lo + hi) / 2;
    try {
      const auto [n, d] =
          WallerDuncanIntegrals(CreateN0LogFunc(mid, Fc, q, f), CreateD0LogFunc(mid, Fc, q, f));
      const double g = d == 0 ? -1 : K - n / d;
      if (g <= 0) {
        hi = mid;
      } else {
        lo = mid;
      }
    } catch (const RuntimeFault& fault) {
      std::cerr << "Erro no cálculo: " << fault.what() << std::endl;
      return mid;
    }
    if (std::fabs(hi - lo) <= 1e-9) break;
  }
  return mid;
}

}  // namespace ondrel
