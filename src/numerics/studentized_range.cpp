// The studentized range distribution.
//
// P(Q <= q; r, nu) = integral over s of g_nu(s) W_r(q s), where s = sqrt(chi2_nu/nu)
// has density g_nu and W_r(w) = r * integral phi(z) (Phi(z) - Phi(z - w))^(r-1) dz
// is the distribution of the range of r standard normals (the double integral of
// Lund and Lund's AS 190, and of Copenhaver and Holland 1988). AS 190's fixed node
// spacing and truncation at 1e-4 left the quantiles about 0.3 % off; here both
// integrals are composite 8-point Gauss-Legendre rules: the inner one over the z
// where the integrand can matter (found once per r), the outer one in u = ln s over
// the u where the chi density and a bound of W_r leave anything above 1e-16, with
// panels narrower than the density's spread and than W_r's climb. Absolute error
// of the distribution function about 4e-11.
//
// The quantile keeps AS 190.2's start value (with the program's 0.8843) and is
// refined by a bracketed TOMS 748 search to about 1e-10 relative in q.
#include "numerics/studentized_range.h"

#include <algorithm>
#include <array>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "numerics/chi_scale_mixture.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/student_t.h"

namespace ondrel {

namespace {

// Widths of the Gauss-Legendre panels, chosen against the exact tables: about
// 4e-11 absolute in the distribution function over r 2..100, df 1..1000.
constexpr double kInnerPanel = 0.75;
constexpr double kOuterSd = 1.5;
constexpr double kRangeSpread = 1.5;
using numerics_detail::kLnNegligible;
constexpr double kLnSqrt2Pi = 0.91893853320467274178;
// Beyond this the chi factor is 1 within double rounding; the range alone remains.
constexpr double kNuInfinite = 1e12;

using numerics_detail::kGlNodes;
using numerics_detail::kGlWeights;

double LowerNormal(double z) {
  return 0.5 * std::erfc(-z / std::numbers::sqrt2);
}
double UpperNormal(double z) {
  return 0.5 * std::erfc(z / std::numbers::sqrt2);
}

// W_r(w) for one r, with the inner nodes laid out once.
class RangeOfNormals {
 public:
  explicit RangeOfNormals(double r) : r_(r) {
    // ln of the bound r phi(z) Phi(z)^(r-1) of the integrand: nothing outside the
    // z where it is above e^-37 can matter.
    const auto bound = [r](double z) {
      return std::log(r) - kLnSqrt2Pi - z * z / 2 + (r - 1) * std::log(LowerNormal(z));
    };
    double lo = -40;
    double hi = 40;
    for (double z = -40; z <= 40; z += 0.05) {
      if (bound(z) > kLnNegligible) {
        lo = z - 0.05;
        break;
      }
    }
    for (double z = 40; z >= lo; z -= 0.05) {
      if (bound(z) > kLnNegligible) {
        hi = z + 0.05;
        break;
      }
    }
    // Panels of half a unit: the integrand's narrowest feature (the maximum of
    // r normals) is wider than that up to r of many millions.
    const int panels = std::max(4, static_cast<int>(std::ceil((hi - lo) / kInnerPanel)));
    const double width = (hi - lo) / panels;
    nodes_.reserve(static_cast<std::size_t>(panels) * kGlNodes.size());
    for (int k = 0; k < panels; ++k) {
      const double centre = lo + (k + 0.5) * width;
      for (std::size_t i = 0; i < kGlNodes.size(); ++i) {
        const double z = centre + 0.5 * width * kGlNodes[i];
        const double weight = 0.5 * width * kGlWeights[i] * r * std::exp(-z * z / 2 - kLnSqrt2Pi);
        nodes_.push_back({z, weight, LowerNormal(z), UpperNormal(z)});
      }
    }
  }

  double operator()(double w) const {
    if (!(w > 0)) return 0;
    double sum = 0;
    for (const Node& node : nodes_) {
      // Phi(z) - Phi(z - w) from the tail where it does not cancel.
      const double d =
          node.z < 0 ? node.lower - LowerNormal(node.z - w) : UpperNormal(node.z - w) - node.upper;
      if (d > 0) sum += node.weight * std::pow(d, r_ - 1);
    }
    return sum;
  }

  double r() const { return r_; }

 private:
  struct Node {
    double z, weight, lower, upper;
  };
  double r_;
  std::vector<Node> nodes_;
};

// The studentized range for one (r, nu): the distribution function at any q.
class StudentizedRange {
  // The u over which W_r climbs from 0 to 1, over which it is smooth.
  static double RangeClimb(double r) { return std::min(1.0, kRangeSpread / (1 + std::log(r))); }

 public:
  StudentizedRange(double r, double nu) : range_(r), nu_(nu), mixture_(nu < kNuInfinite ? nu : 1) {}

  double Cdf(double q) const {
    if (!(q > 0)) return 0;
    if (nu_ >= kNuInfinite) return range_(q);
    const double r = range_.r();
    const double lnQ = std::log(q);
    // W_r(w) <= r (w / sqrt(2 pi))^(r-1): the small-s end contributes nothing
    // below this. Panels no wider than a unit, nor than kOuterSd standard deviations
    // of u where the density is narrow, nor than the relative spread of the range of
    // r normals, over which W climbs from 0 to 1 (about 0.9/(1 + ln r)).
    return mixture_.Integrate(
        [&](double u) { return range_(q * std::exp(u)); },
        [&](double u) { return std::log(r) + (r - 1) * (lnQ + u - kLnSqrt2Pi); },
        std::min({1.0, kOuterSd * mixture_.SdU(), RangeClimb(r)}), RangeClimb(r) / 2);
  }

 private:
  RangeOfNormals range_;
  double nu_;
  numerics_detail::ChiScaleMixture mixture_;
};

Extended InitialQuantile(Extended p, Extended r, Extended nu) {
  Extended t = NormalQuantile(0.5L * p + 0.5L);
  if (nu < 120) t = t + (t * t * t + t) / nu / 4;
  Extended a = 0.8843L - 0.2368L * t;
  if (nu < 120) a = a - 1.214L / nu + 1.208L * t / nu;
  return t * (a * std::log(r - 1) + 1.4142L);
}

// The q in [guess / (1 + spread), guess * (1 + spread)], widened as needed, with
// distribution(q) = p. false when no bracket was found.
bool SolveQuantile(const StudentizedRange& distribution, double p, double guess, double spread,
                   double& q) {
  if (!(guess > 0) || !std::isfinite(guess)) guess = 1;
  const auto f = [&](double x) { return distribution.Cdf(x) - p; };
  double lo = guess / (1 + spread);
  double hi = guess * (1 + spread);
  double fLo = f(lo);
  double fHi = f(hi);
  for (int i = 0; fLo > 0 && i < 200; ++i) {
    hi = lo;
    fHi = fLo;
    lo /= 2;
    fLo = f(lo);
  }
  for (int i = 0; fHi < 0 && i < 200; ++i) {
    lo = hi;
    fLo = fHi;
    hi *= 2;
    fHi = f(hi);
  }
  if (!(fLo <= 0 && fHi >= 0)) return false;
  if (fLo == 0) {
    q = lo;
    return true;
  }
  if (fHi == 0) {
    q = hi;
    return true;
  }
  std::uintmax_t iterations = 100;
  const auto [a, b] = boost::math::tools::toms748_solve(
      f, lo, hi, fLo, fHi, boost::math::tools::eps_tolerance<double>(34), iterations);
  q = (a + b) / 2;
  return true;
}

constexpr const char* kDomain =
    "amplitude estudentizada com menos de duas médias ou menos de um grau de liberdade";
constexpr const char* kNotFound = "amplitude estudentizada não calculada";

bool ValidProbability(Extended p) {
  return p > 0 && p < 1;
}

// The t route for two means: q = sqrt(2) t(nu, (1 + p)/2), exact for any nu.
Extended TwoMeans(Extended nu, Extended p) {
  return std::sqrt(2.0L) * apinvte(nu, 0.5L * p + 0.5L);
}

}  // namespace

// The range's integrand is resolved on a grid that holds to about 10^11 means;
// beyond it the quantile falls back as r grows (5.03 at r = 1e100) and takes
// seconds. No experiment compares a billion means: larger r is refused.
namespace {
void CheckMeans(Extended r) {
  if (r > kMaxStudentizedRangeMeans) throw DomainFault(kTooManyMeans);
}
}  // namespace

Extended StudentizedRangeCdf(Extended q, Extended r, Extended nu) {
  if (!(nu >= 1) || !(r >= 2) || std::isnan(q)) throw DomainFault(kDomain);
  if (q <= 0) return 0;
  if (std::isinf(q)) return 1;
  if (!std::isfinite(r) || !std::isfinite(nu)) throw DomainFault(kDomain);
  CheckMeans(r);
  if (r == 2) {
    // The range of two normals is |Z1 - Z2|: 2 T(nu, q / sqrt 2) - 1 exactly.
    const boost::math::students_t_distribution<Extended> t(nu);
    return 1 - 2 * boost::math::cdf(boost::math::complement(t, q / std::sqrt(2.0L)));
  }
  return StudentizedRange(static_cast<double>(r), static_cast<double>(nu))
      .Cdf(static_cast<double>(q));
}

Extended StudentizedRangeQuantile(Extended r, Extended nu, Extended p) {
  if (!(nu >= 1) || !(r >= 2) || !std::isfinite(r) || !std::isfinite(nu)) {
    throw DomainFault(kDomain);
  }
  CheckMeans(r);
  if (!ValidProbability(p)) {
    throw InvalidProbabilityFault("probabilidade inválida para a amplitude estudentizada");
  }
  if (r == 2) return TwoMeans(nu, p);
  const StudentizedRange distribution(static_cast<double>(r), static_cast<double>(nu));
  double q = 0;
  if (!SolveQuantile(distribution, static_cast<double>(p),
                     static_cast<double>(InitialQuantile(p, r, nu)), 0.015, q)) {
    throw NoConvergenceFault(kNotFound);
  }
  return q;
}

namespace {

// q(r; nu, p(r)) for every r = 2..maxMeans (index r; 0 and 1 hold 0), p(r) smooth in
// r. Up to kDirect means every quantile is solved, each search starting from the
// line through the two before; above, q is a smooth function of ln r, solved on a
// geometric grid (ratio 1.02) and read between its points by Lagrange
// interpolation of degree 7 in ln r, which stays below 1e-12 relative.
template <class Probability>
std::vector<Extended> QuantilesOverMeans(std::size_t maxMeans, Extended nu,
                                         const Probability& probabilityAt) {
  std::vector<Extended> out(std::max<std::size_t>(maxMeans + 1, 2), 0);
  if (maxMeans < 2) return out;
  if (!(nu >= 1) || !std::isfinite(nu)) throw DomainFault(kDomain);
  for (const double r : {2.0, static_cast<double>(maxMeans)}) {
    if (!ValidProbability(probabilityAt(r))) {
      throw InvalidProbabilityFault("probabilidade inválida para a amplitude estudentizada");
    }
  }
  out[2] = TwoMeans(nu, probabilityAt(2.0));
  constexpr std::size_t kDirect = 64;
  const double nud = static_cast<double>(nu);
  const auto solve = [&](double r, double guess) {
    double q = 0;
    if (!SolveQuantile(StudentizedRange(r, nud), probabilityAt(r), guess, 0.003, q)) {
      throw NoConvergenceFault(kNotFound);
    }
    return q;
  };
  const std::size_t direct = std::min(maxMeans, kDirect);
  for (std::size_t r = 3; r <= direct; ++r) {
    const auto means = static_cast<Extended>(r);
    const double guess =
        r >= 5 ? static_cast<double>(2 * out[r - 1] - out[r - 2])
               : static_cast<double>(InitialQuantile(probabilityAt(means), means, nu));
    out[r] = solve(static_cast<double>(r), guess);
  }
  if (maxMeans <= kDirect) return out;

  constexpr int kDegree = 7;
  constexpr double kRatio = 1.02;
  std::vector<double> gridLnR;
  std::vector<double> gridQ;
  // Grid points start below kDirect so every r above it has neighbours on both sides.
  double r = static_cast<double>(kDirect) / std::pow(kRatio, kDegree / 2 + 1);
  double previous = static_cast<double>(out[static_cast<std::size_t>(std::floor(r))]);
  double beforePrevious = previous;
  const double last = static_cast<double>(maxMeans) * std::pow(kRatio, kDegree / 2 + 1);
  for (; r <= last; r *= kRatio) {
    const double guess = gridQ.size() >= 2 ? 2 * previous - beforePrevious : previous;
    const double q = solve(r, guess);
    gridLnR.push_back(std::log(r));
    gridQ.push_back(q);
    beforePrevious = previous;
    previous = q;
  }
  for (std::size_t means = kDirect + 1; means <= maxMeans; ++means) {
    const double x = std::log(static_cast<double>(means));
    const auto above = std::upper_bound(gridLnR.begin(), gridLnR.end(), x) - gridLnR.begin();
    const std::ptrdiff_t first = std::clamp<std::ptrdiff_t>(
        above - (kDegree + 1) / 2, 0, static_cast<std::ptrdiff_t>(gridLnR.size()) - (kDegree + 1));
    double value = 0;
    for (std::ptrdiff_t i = first; i <= first + kDegree; ++i) {
      double basis = 1;
      for (std::ptrdiff_t j = first; j <= first + kDegree; ++j) {
        if (j != i) basis *= (x - gridLnR[j]) / (gridLnR[i] - gridLnR[j]);
      }
      value += basis * gridQ[i];
    }
    out[means] = value;
  }
  return out;
}

}  // namespace

std::vector<Extended> StudentizedRangeQuantiles(std::size_t maxMeans, Extended nu, Extended p) {
  const double pd = static_cast<double>(p);
  return QuantilesOverMeans(maxMeans, nu, [pd](double) { return pd; });
}

std::vector<Extended> DuncanRangeQuantiles(std::size_t maxMeans, Extended nu, Extended alpha) {
  // ln(1 − α) in long double: at small α the protection of a wide range hangs on it.
  if (maxMeans >= 2 && !(alpha > 0 && alpha < 1)) {
    throw InvalidProbabilityFault("probabilidade inválida para a amplitude estudentizada");
  }
  const Extended lnKeep = std::log1p(-alpha);
  return QuantilesOverMeans(maxMeans, nu, [lnKeep](double r) {
    return static_cast<double>(std::exp(lnKeep * (static_cast<Extended>(r) - 1)));
  });
}

}  // namespace ondrel
