// Dunnett's two-sided critical value.
//
// With the product correlation lambda_i lambda_j, T_i = (lambda_i z + sqrt(1 -
// lambda_i^2) w_i) / s for independent standard normals z, w_i and s = sqrt(chi2/nu),
// so that, given z and s, the events |T_i| <= d are independent:
//   P(max |T_i| <= d) = integral g_nu(s) integral phi(z) prod_i
//       [Phi((d s - lambda_i z)/sigma_i) - Phi((-d s - lambda_i z)/sigma_i)] dz ds,
// sigma_i = sqrt(1 - lambda_i^2) (Dunnett 1955). Equal lambdas are gathered into one
// factor raised to their number. Both integrals are composite 8-point
// Gauss-Legendre rules as for the studentized range: the outer one in u = ln s
// over the u where the chi density and a bound of the inner integral leave
// anything above 1e-16, the inner one over |z| <= 8.7, with panels narrower than
// the sharpest edge sigma_i / lambda_i.
#include "numerics/dunnett.h"

#include <algorithm>
#include <array>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "numerics/chi_scale_mixture.h"
#include "numerics/student_t.h"

namespace ondrel {
namespace {

using numerics_detail::kLnNegligible;
constexpr double kLnSqrt2Pi = 0.91893853320467274178;
constexpr double kNuInfinite = 1e12;
constexpr double kZReach = 8.7;  // phi(8.7) ~ 1e-17
constexpr double kInnerPanel = 0.5;
constexpr double kOuterPanel = 0.5;
constexpr double kOuterSd = 1.0;
constexpr int kMaxInnerPanels = 20000;

using numerics_detail::kGlNodes;
using numerics_detail::kGlWeights;

constexpr const char* kDomain =
    "Dunnett: correlações fora de [0, 1) ou menos de um grau de liberdade";
constexpr const char* kNotFound = "valor crítico de Dunnett não calculado";

double LowerNormal(double z) {
  return 0.5 * std::erfc(-z / std::numbers::sqrt2);
}

// Phi(b) - Phi(a) for a < b, from the tail where it does not cancel.
double NormalBetween(double a, double b) {
  if (a >= 0) return LowerNormal(-a) - LowerNormal(-b);
  if (b <= 0) return LowerNormal(b) - LowerNormal(a);
  return 1 - LowerNormal(a) - LowerNormal(-b);
}

// The inner integral for one set of lambdas, with its nodes laid out once.
class ControlIntegral {
 public:
  explicit ControlIntegral(const std::vector<Extended>& lambdas) {
    std::map<double, int> counts;
    for (const Extended l : lambdas) ++counts[static_cast<double>(l)];
    double sharpest = kInnerPanel;
    for (const auto& [lambda, count] : counts) {
      const double sigma = std::sqrt(1 - lambda * lambda);
      groups_.push_back({lambda, sigma, count});
      // An edge of the factor in z is sigma / lambda wide.
      if (lambda > 0) sharpest = std::min(sharpest, sigma / lambda);
    }
    const int panels =
        std::clamp(static_cast<int>(std::ceil(2 * kZReach / sharpest)), 8, kMaxInnerPanels);
    const double width = 2 * kZReach / panels;
    for (int k = 0; k < panels; ++k) {
      const double centre = -kZReach + (k + 0.5) * width;
      for (std::size_t i = 0; i < kGlNodes.size(); ++i) {
        const double z = centre + 0.5 * width * kGlNodes[i];
        nodes_.push_back({z, 0.5 * width * kGlWeights[i] * std::exp(-z * z / 2 - kLnSqrt2Pi)});
      }
    }
  }

  // P(max |T_i| <= x) with s = 1.
  double operator()(double x) const {
    if (!(x > 0)) return 0;
    double sum = 0;
    for (const Node& node : nodes_) {
      double product = node.weight;
      for (const Group& g : groups_) {
        const double shift = g.lambda * node.z;
        const double p = NormalBetween((-x - shift) / g.sigma, (x - shift) / g.sigma);
        product *= g.count == 1 ? p : std::pow(p, g.count);
        if (product == 0) break;
      }
      sum += product;
    }
    return std::min(sum, 1.0);
  }

  std::size_t Treatments() const {
    std::size_t m = 0;
    for (const Group& g : groups_) m += static_cast<std::size_t>(g.count);
    return m;
  }

 private:
  struct Group {
    double lambda, sigma;
    int count;
  };
  struct Node {
    double z, weight;
  };
  std::vector<Group> groups_;
  std::vector<Node> nodes_;
};

class DunnettDistribution {
 public:
  DunnettDistribution(const std::vector<Extended>& lambdas, double nu)
      : inner_(lambdas), nu_(nu), mixture_(nu < kNuInfinite ? nu : 1) {}

  double Cdf(double d) const {
    if (!(d > 0)) return 0;
    if (nu_ >= kNuInfinite) return inner_(d);
    const double lnD = std::log(d);
    // The inner integral is at most P(|z| <= d s) <= d s sqrt(2/pi).
    return mixture_.Integrate(
        [&](double u) { return inner_(d * std::exp(u)); },
        [&](double u) { return lnD + u + 0.5 * std::log(2 / std::numbers::pi); },
        std::min(kOuterPanel, kOuterSd * mixture_.SdU()), kOuterPanel);
  }

 private:
  ControlIntegral inner_;
  double nu_;
  numerics_detail::ChiScaleMixture mixture_;
};

void Check(const std::vector<Extended>& lambdas, Extended nu) {
  if (!(nu >= 1) || std::isnan(nu)) throw DomainFault(kDomain);
  for (const Extended l : lambdas) {
    if (!(l >= 0 && l < 1)) throw DomainFault(kDomain);
  }
}

}  // namespace

std::vector<Extended> DunnettLambdas(const std::vector<Extended>& treatmentCounts,
                                     Extended controlCount) {
  std::vector<Extended> out;
  out.reserve(treatmentCounts.size());
  for (const Extended n : treatmentCounts) out.push_back(std::sqrt(n / (n + controlCount)));
  return out;
}

Extended DunnettCdf(Extended d, const std::vector<Extended>& lambdas, Extended nu) {
  Check(lambdas, nu);
  if (std::isnan(d)) throw DomainFault(kDomain);
  if (d <= 0) return 0;
  if (lambdas.empty() || std::isinf(d)) return 1;
  return DunnettDistribution(lambdas, static_cast<double>(std::min<Extended>(nu, kNuInfinite)))
      .Cdf(static_cast<double>(d));
}

Extended DunnettQuantile(const std::vector<Extended>& lambdas, Extended nu, Extended p) {
  Check(lambdas, nu);
  if (!(p > 0 && p < 1)) {
    throw InvalidProbabilityFault("probabilidade inválida para o valor crítico de Dunnett");
  }
  if (lambdas.empty()) throw DomainFault(kDomain);
  // One comparison: |T| <= d is Student's t exactly.
  const Extended t = apinvte(std::min<Extended>(nu, kNuInfinite), 0.5L * p + 0.5L);
  if (lambdas.size() == 1) return t;
  const DunnettDistribution distribution(lambdas,
                                         static_cast<double>(std::min<Extended>(nu, kNuInfinite)));
  const double target = static_cast<double>(p);
  const auto f = [&](double x) { return distribution.Cdf(x) - target; };
  // The single t is a lower bound; Bonferroni's t(nu, 1 - (1 - p)/(2m)) an upper one.
  const auto m = static_cast<Extended>(lambdas.size());
  double lo = static_cast<double>(t);
  double hi =
      static_cast<double>(apinvte(std::min<Extended>(nu, kNuInfinite), 1 - (1 - p) / (2 * m))) *
      1.0001;
  double fLo = f(lo);
  double fHi = f(hi);
  for (int i = 0; fLo > 0 && i < 60; ++i) {
    lo /= 1.5;
    fLo = f(lo);
  }
  for (int i = 0; fHi < 0 && i < 60; ++i) {
    hi *= 1.5;
    fHi = f(hi);
  }
  if (!(fLo <= 0 && fHi >= 0)) throw NoConvergenceFault(kNotFound);
  if (fLo == 0) return lo;
  if (fHi == 0) return hi;
  std::uintmax_t iterations = 100;
  const auto [a, b] = boost::math::tools::toms748_solve(
      f, lo, hi, fLo, fHi, boost::math::tools::eps_tolerance<double>(40), iterations);
  return (a + b) / 2;
}

}  // namespace ondrel
