// The Waller-Duncan Bayesian k-ratio critical value.
//   R. A. Waller and D. B. Duncan (1969), A Bayes rule for the symmetric multiple
//   comparisons problem, JASA 64, 1484-1503, with the integrals of the critical
//   value written over (1, inf) in the ratio x of the treatment and error mean
//   squares. The critical value takes both integrals by an adaptive Gauss-Kronrod
//   rule in v = ln(x - 1) and finds the root of ln N - ln D = ln K by a bracketed
//   Newton method;
//   WallerDuncanIntegrals keeps the 32-point Gauss-Legendre rule for callers that
//   want the fixed rule.
#include "numerics/waller_duncan.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "core/errors.h"
#include "numerics/checked_math.h"
#include "numerics/gamma.h"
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

// The 15-point Kronrod rule and its embedded 7-point Gauss rule on (-1, 1)
// (QUADPACK's qk15): nodes from the outermost in, 0 last; the Gauss nodes are the
// odd entries.
constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Boost's double-precision Student t without its promotion to long double; a
// domain error comes back as NaN and is turned into the program's fault here.
using DoublePolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_double<false>>;

// ln N(t) - ln D(t) and its derivative in t, by adaptive quadrature. In
// v = ln(x - 1) both integrands are smooth bells (x^(3/2) near x = 1, x^(-q/2) far
// out) whose peak moves with Fc (near x ~ q Fc/f); a fixed rule on x misses it at
// large Fc, which made t off by 85 % at Fc = 1e4. The range kept is where the log
// integrand is within e^-60 of its peak, found on a grid of v once per (Fc, f, q)
// and widened by a margin.
//
// Everything but W(+-t s) is the same at every trial t, so the panels of the rule
// keep their nodes' weights, t-free factors and s from one t to the next, and the
// next t starts from the panels the last one needed. W(t s) and W(-t s) share one
// t distribution value (W(y) - W(-y) = y), and dW/dy = P(T <= y) gives the
// derivative for Newton's method for free. With the t distribution function taken
// at double precision, and the t-free factor written without its constant
// -((q+f-1)/2) ln f (see StableBase), a call costs about a millisecond at any f.
class WallerDuncanRatio {
 public:
  WallerDuncanRatio(double Fc, double f, double q) : Fc_(Fc), f_(f), q_(q), nu_(f + q), t_(1.0) {
    // The t-free part L(x) + 1.5 v locates the bulk; W only bends it polynomially.
    std::vector<std::pair<double, double>> grid;
    for (double v = -60; v <= 60 + std::log1p(std::fabs(q * Fc)); v += 0.25) {
      Base(v);  // the faults of L where the logarithm's argument is not positive
      const double value = StableBase(v);
      grid.emplace_back(v, value);
      top_ = std::max(top_, value);
    }
    if (!std::isfinite(top_)) nd::InvalidOperation();
    double lo = INFINITY;
    double hi = -INFINITY;
    for (const auto& [v, value] : grid) {
      if (value > top_ - 60) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    lo -= 2;
    hi += 2;
    // The faults W raised at its first point: a t distribution with no valid
    // degrees of freedom, and f + q - 1 = 0 in its divisor.
    const long long roundedNu = nd::RoundHalfEven(nu_);
    if (roundedNu < 1 || roundedNu > 2147483647LL || !(nu_ > 0)) nd::InvalidOperation();
    if (nu_ - 1 == 0) nd::DivisionByZero();
    t_ = boost::math::students_t_distribution<double, DoublePolicy>(static_cast<double>(roundedNu));
    const Extended nu = nu_;
    logDensityConstant_ = static_cast<double>(LnGamma((nu + 1) / 2) - LnGamma(nu / 2) -
                                              0.5L * std::log(nu * std::numbers::pi_v<Extended>));
    constexpr int kStartPanels = 16;
    for (int i = 0; i < kStartPanels; ++i) {
      panels_.push_back(
          MakePanel(lo + (hi - lo) * i / kStartPanels, lo + (hi - lo) * (i + 1) / kStartPanels));
    }
  }

  // (ln N - ln D - lnK, its derivative in t); +inf when D is below the double
  // range. Near the root both integrals are taken to 1e-13 relative; farther off
  // only as closely as the sign and a Newton step need (a thousandth of the
  // value), which spares the bracket end t = 40, where D is some e^-500 of N and
  // W(-t s), a difference of nearly equal terms, is too rough for 1e-13.
  std::pair<double, double> LogRatio(double t, double lnK) {
    constexpr double kTolerance = 1e-13;
    constexpr int kMaxPanels = 4000;
    Sums::Value total{};
    for (Panel& panel : panels_) {
      panel.sums = Integrate(panel, t);
      total += panel.sums.value;
    }
    // Halve the panel with the largest error until both N and D meet the
    // tolerance (the derivatives only steer Newton's steps).
    for (;;) {
      double worst = 0;
      std::size_t worstAt = 0;
      double errorN = 0, errorD = 0;
      for (std::size_t i = 0; i < panels_.size(); ++i) {
        const Sums::Pair& e = panels_[i].sums.error;
        errorN += e.n;
        errorD += e.d;
        const double weight = e.n / std::max(total.n, 1e-300) + e.d / std::max(total.d, 1e-300);
        if (weight > worst) {
          worst = weight;
          worstAt = i;
        }
      }
      if ((errorN <= kTolerance * total.n && errorD <= kTolerance * total.d) ||
          panels_.size() >= kMaxPanels || !(total.d > 0) || !(total.n > 0)) {
        break;
      }
      const double g = std::log(total.n) - std::log(total.d) - lnK;
      if (errorN / total.n + errorD / total.d <= 1e-3 * std::fabs(g)) break;
      const Panel old = panels_[worstAt];
      const double middle = (old.a + old.b) / 2;
      panels_[worstAt] = MakePanel(old.a, middle);
      panels_.insert(panels_.begin() + static_cast<std::ptrdiff_t>(worstAt) + 1,
                     MakePanel(middle, old.b));
      total -= old.sums.value;
      for (std::size_t i : {worstAt, worstAt + 1}) {
        panels_[i].sums = Integrate(panels_[i], t);
        total += panels_[i].sums.value;
      }
    }
    if (!(total.d > 0)) return {INFINITY, 0.0};
    return {std::log(total.n) - std::log(total.d) - lnK, total.dn / total.n - total.dd / total.d};
  }

 private:
  struct Node {
    double weight;  // Kronrod weight x e^(t-free log integrand - top) x dv
    double gaussWeight;
    double s;
  };
  struct Sums {
    struct Pair {
      double n = 0, d = 0;
    };
    struct Value {
      double n = 0, d = 0, dn = 0, dd = 0;
      Value& operator+=(const Value& y) {
        n += y.n;
        d += y.d;
        dn += y.dn;
        dd += y.dd;
        return *this;
      }
      Value& operator-=(const Value& y) {
        n -= y.n;
        d -= y.d;
        dn -= y.dn;
        dd -= y.dd;
        return *this;
      }
    };
    Value value;
    Pair error;
  };
  struct Panel {
    double a, b;
    std::array<Node, 15> nodes;
    Sums sums;
  };
  double Base(double v) const {
    const double x = 1 + std::exp(v);
    return 1.5 * v + L(x, Fc_, q_, f_);
  }

  // Base(v) less the constant -((q + f - 1)/2) ln f, which N and D share. Taken
  // as it stands, that constant is some 10^7 at f = 10^6 and leaves the integrand
  // rounded to 1e-9 relative: too coarse for the rule's 1e-13.
  double StableBase(double v) const {
    const double x = 1 + std::exp(v);
    const double lastFactor = f_ > 0 ? std::log1p(q_ * Fc_ / (f_ * x)) : Log(q_ * Fc_ / x + f_);
    return 1.5 * v - ((q_ + 3) / 2) * std::log1p(std::exp(v)) - ((q_ + f_ - 1) / 2) * lastFactor;
  }

  Panel MakePanel(double a, double b) const {
    Panel panel{a, b, {}, {}};
    const double half = (b - a) / 2;
    const double centre = (a + b) / 2;
    for (int i = 0; i < 15; ++i) {
      const int k = i < 8 ? i : 14 - i;
      const double u = i < 8 ? -kKronrodNodes[k] : kKronrodNodes[k];
      const double v = centre + half * u;
      const double x = 1 + std::exp(v);
      // sqrt(x - 1) dx = e^(1.5 v) dv; s(x) written with x - 1 = e^v to keep it
      // exact near x = 1.
      const double s = std::sqrt((f_ + q_) * std::exp(v) / (f_ * x + q_ * Fc_));
      if (!(s >= 0)) nd::InvalidOperation();
      const double scale = std::exp(StableBase(v) - top_) * half;
      const double gauss = k % 2 == 1 ? kGaussWeights[k / 2] : 0.0;
      panel.nodes[i] = {kKronrodWeights[k] * scale, gauss * scale, s};
    }
    return panel;
  }

  Sums Integrate(const Panel& panel, double t) const {
    Sums sums;
    Sums::Pair gauss;
    for (const Node& node : panel.nodes) {
      const double y = t * node.s;
      // W(y) = p(y) (nu + y^2)/(nu - 1) + y P(T <= y), W(-y) = ... - y P(T <= -y).
      const double density =
          std::exp(logDensityConstant_ - ((nu_ + 1) / 2) * std::log1p(y * y / nu_));
      const double lower = boost::math::cdf(t_, -y);
      if (std::isnan(lower)) nd::InvalidOperation();
      const double common = density * ((nu_ + y * y) / (nu_ - 1));
      const double wPlus = std::max(common + y * (1 - lower), 1e-300);
      const double wMinus = std::max(common - y * lower, 1e-300);
      sums.value.n += node.weight * wPlus;
      sums.value.d += node.weight * wMinus;
      sums.value.dn += node.weight * node.s * (1 - lower);
      sums.value.dd -= node.weight * node.s * lower;
      gauss.n += node.gaussWeight * wPlus;
      gauss.d += node.gaussWeight * wMinus;
    }
    sums.error = {std::fabs(sums.value.n - gauss.n), std::fabs(sums.value.d - gauss.d)};
    return sums;
  }

  double Fc_, f_, q_, nu_;
  double top_ = -INFINITY;
  double logDensityConstant_ = 0;
  boost::math::students_t_distribution<double, DoublePolicy> t_;
  std::vector<Panel> panels_;
};

}  // namespace

double WallerDuncanT(double Fc, double f, double q, double K) {
  if (!std::isfinite(Fc) || !std::isfinite(f) || !std::isfinite(q) || !std::isfinite(K) ||
      !(K > 0)) {
    throw RuntimeFault("Erro no cálculo: argumentos inválidos para o t de Waller-Duncan");
  }
  try {
    WallerDuncanRatio ratio(Fc, f, q);
    const double lnK = std::log(K);
    const auto g = [&](double t) { return ratio.LogRatio(t, lnK); };
    // N/D grows with t; the critical value is the root in [1, 40] and the bracket
    // end where there is none.
    double lo = 1;
    double hi = 40;
    const auto [gLo, slopeLo] = g(lo);
    if (gLo >= 0) return lo;
    const auto [gHi, slopeHi] = g(hi);
    if (gHi < 0) return hi;
    // Newton's method kept inside the bracket: a step that leaves it gives way to
    // regula falsi on the bracket (bisection if that fails too).
    double gA = gLo, gB = gHi;
    const auto falsePosition = [&] {
      const double point = lo - gA * (hi - lo) / (gB - gA);
      return point > lo && point < hi ? point : (lo + hi) / 2;
    };
    double t = lo - gLo / slopeLo;
    if (!(t > lo && t < hi)) t = falsePosition();
    for (int iteration = 0; iteration < 100; ++iteration) {
      const auto [value, slope] = g(t);
      if (std::isnan(value)) nd::InvalidOperation();
      if (value == 0) return t;
      if (value < 0) {
        lo = t;
        gA = value;
      } else {
        hi = t;
        gB = value;
      }
      // +inf (D below the double range) only says the root lies to the left.
      double next = std::isinf(value) ? (lo + hi) / 2 : t - value / slope;
      if (!(next > lo && next < hi)) next = std::isinf(gB) ? (lo + hi) / 2 : falsePosition();
      const double step = std::fabs(next - t);
      t = next;
      if (step <= 1e-13 * t || hi - lo <= 4e-16 * t) break;
    }
    return t;
  } catch (const RuntimeFault&) {
    // An arithmetic fault in the integrals (f + q = 1, Fc < 0, Fc = f = 0) ends the
    // search where the bisection of old stopped on it, at the first midpoint.
    return 20.5;
  }
}

}  // namespace ondrel
