// The Waller-Duncan Bayesian k-ratio critical value.
//   R. A. Waller and D. B. Duncan (1969), A Bayes rule for the symmetric multiple
//   comparisons problem, JASA 64, 1484-1503, with the integrals of the critical
//   value written over (1, inf) in the ratio x of the treatment and error mean
//   squares. The critical value takes both integrals by an adaptive Gauss-Kronrod
//   rule in v = ln(x - 1) and finds the root of ln N - ln D = ln K by TOMS 748;
//   WallerDuncanIntegrals keeps the 32-point Gauss-Legendre rule for callers that
//   want the fixed rule.
#include "numerics/waller_duncan.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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

namespace {

// ln N(t) - ln D(t) by adaptive quadrature. In v = ln(x - 1) both integrands are
// smooth bells (x^(3/2) near x = 1, x^(-q/2) far out) whose peak moves with Fc
// (near x ~ q Fc/f); a fixed rule on x misses it at large Fc, which made t off by
// 85 % at Fc = 1e4. The range kept is where the log integrand is within e^-45 of
// its peak, found on a grid of v once per (Fc, f, q) and widened by a margin.
class WallerDuncanRatio {
 public:
  WallerDuncanRatio(double Fc, double f, double q) : Fc_(Fc), f_(f), q_(q) {
    // The t-free part L(x) + 1.5 v locates the bulk; W only bends it polynomially.
    double top = -INFINITY;
    std::vector<std::pair<double, double>> grid;
    for (double v = -60; v <= 60 + std::log1p(std::fabs(q * Fc)); v += 0.25) {
      const double value = Base(v);
      grid.emplace_back(v, value);
      top = std::max(top, value);
    }
    if (!std::isfinite(top)) nd::InvalidOperation();
    lo_ = INFINITY;
    hi_ = -INFINITY;
    for (const auto& [v, value] : grid) {
      if (value > top - 60) {
        lo_ = std::min(lo_, v);
        hi_ = std::max(hi_, v);
      }
    }
    lo_ -= 2;
    hi_ += 2;
  }

  double LogRatio(double t) const {
    double peak = -INFINITY;
    for (double v = lo_; v <= hi_; v += 0.5) peak = std::max(peak, LogIntegrand(v, t, 1));
    const auto integral = [&](double sign) {
      return boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
          [&](double v) { return std::exp(LogIntegrand(v, t, sign) - peak); }, lo_, hi_, 10, 1e-13);
    };
    const double n = integral(1);
    const double d = integral(-1);
    if (!(d > 0)) return INFINITY;
    return std::log(n) - std::log(d);
  }

 private:
  double Base(double v) const {
    const double x = 1 + std::exp(v);
    return 1.5 * v + L(x, Fc_, q_, f_);
  }
  double LogIntegrand(double v, double t, double sign) const {
    const double x = 1 + std::exp(v);
    // sqrt(x - 1) dx = e^(1.5 v) dv; s(x) written with x - 1 = e^v to keep it exact
    // near x = 1.
    const double s = std::sqrt((f_ + q_) * std::exp(v) / (f_ * x + q_ * Fc_));
    return 1.5 * v + L(x, Fc_, q_, f_) + Log(W(sign * t * s, q_, f_));
  }
  double Fc_, f_, q_;
  double lo_ = 0, hi_ = 0;
};

}  // namespace

double WallerDuncanT(double Fc, double f, double q, double K) {
  if (!std::isfinite(Fc) || !std::isfinite(f) || !std::isfinite(q) || !std::isfinite(K) ||
      !(K > 0)) {
    throw RuntimeFault("Erro no cálculo: argumentos inválidos para o t de Waller-Duncan");
  }
  try {
    const WallerDuncanRatio ratio(Fc, f, q);
    const double lnK = std::log(K);
    const auto g = [&](double t) { return ratio.LogRatio(t) - lnK; };
    // N/D grows with t; the critical value is the root in [1, 40] and the bracket
    // end where there is none.
    double lo = 1;
    double hi = 40;
    const double gLo = g(lo);
    if (gLo >= 0) return lo;
    const double gHi = g(hi);
    if (gHi < 0) return hi;
    std::uintmax_t iterations = 200;
    const auto [a, b] = boost::math::tools::toms748_solve(
        g, lo, hi, gLo, gHi, boost::math::tools::eps_tolerance<double>(45), iterations);
    return (a + b) / 2;
  } catch (const RuntimeFault&) {
    // An arithmetic fault in the integrals (f + q = 1, Fc < 0, Fc = f = 0) ends the
    // search where the bisection of old stopped on it, at the first midpoint.
    return 20.5;
  }
}

}  // namespace ondrel
