#pragma once

#include <algorithm>
#include <array>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <cstddef>
#include <numbers>

// A statistic studentized by s, the root of a chi-square over its nu degrees of
// freedom, has as distribution the mixture over s of the unstudentized statistic's
// distribution at x s. The studentized range and Dunnett's statistic both integrate
// so, in u = ln s, whose density is exp(lnNorm + nu (u - expm1(2u)/2)).
namespace ondrel::numerics_detail {

// 8-point Gauss-Legendre rule on (-1, 1).
inline constexpr std::array<double, 8> kGlNodes = {-0.96028985649753623168, -0.79666647741362673959,
                                                   -0.52553240991632898582, -0.18343464249564980494,
                                                   0.18343464249564980494,  0.52553240991632898582,
                                                   0.79666647741362673959,  0.96028985649753623168};
inline constexpr std::array<double, 8> kGlWeights = {
    0.10122853629037625915, 0.22238103445337447054, 0.31370664587788728734, 0.36268378337836198297,
    0.36268378337836198297, 0.31370664587788728734, 0.22238103445337447054, 0.10122853629037625915};

inline constexpr double kLnNegligible = -37;  // e^-37 ~ 1e-16: below it nothing counts

class ChiScaleMixture {
 public:
  explicit ChiScaleMixture(double nu) : nu_(nu) {
    // lnNorm = ln 2 + a ln a - a - ln Gamma(a), a = nu/2, in long double against the
    // cancellation at a million degrees of freedom.
    const long double a = static_cast<long double>(nu_) / 2;
    lnNorm_ = static_cast<double>(std::log(2.0L) + a * std::log(a) - a - boost::math::lgamma(a));
  }

  double LnDensity(double u) const { return lnNorm_ + nu_ * (u - std::expm1(2 * u) / 2); }
  // The standard deviation of u.
  double SdU() const { return 1 / std::sqrt(2 * nu_); }

  // The integral of the density of u times inner(u), a probability. lnInnerBound(u)
  // bounds ln inner(u) from above at the small-s end, so that the integral starts
  // where the two together are no longer negligible; composite Gauss-Legendre in
  // panels no wider than panelWidth. inner needs no more than kInterpolationPoints
  // values over any smoothWidth of u: where the density's narrowness asks for many
  // more nodes than that (a large nu), inner is evaluated there only and read at the
  // nodes from its Chebyshev interpolant.
  template <class Inner, class LnInnerBound>
  double Integrate(const Inner& inner, const LnInnerBound& lnInnerBound, double panelWidth,
                   double smoothWidth) const {
    const double hiU = Bisect([&](double u) { return LnDensity(u) > kLnNegligible; }, 0, 20);
    const double loU = Bisect(
        [&](double u) { return LnDensity(u) + std::min(0.0, lnInnerBound(u)) <= kLnNegligible; },
        -200, 0);
    if (!(hiU > loU)) return 0;
    const int panels = std::max(2, static_cast<int>(std::ceil((hiU - loU) / panelWidth)));
    const double width = (hiU - loU) / panels;
    // Panels are gathered into pieces of at most smoothWidth; a piece is interpolated
    // only when that saves evaluations of inner.
    const int perPiece = std::max(1, static_cast<int>(smoothWidth / width));
    const bool interpolate =
        perPiece * static_cast<int>(kGlNodes.size()) > static_cast<int>(kInterpolationPoints);
    double value = 0;
    for (int first = 0; first < panels; first += perPiece) {
      const int last = std::min(panels, first + perPiece);
      const double a = loU + first * width;
      const double b = loU + last * width;
      Interpolant piece;
      bool evaluated = false;
      for (int k = first; k < last; ++k) {
        const double centre = loU + (k + 0.5) * width;
        for (std::size_t i = 0; i < kGlNodes.size(); ++i) {
          const double u = centre + 0.5 * width * kGlNodes[i];
          const double ln = LnDensity(u);
          if (ln < kLnNegligible - 10) continue;
          double f = 0;
          if (!interpolate) {
            f = inner(u);
          } else {
            if (!evaluated) {
              piece = Interpolant(a, b, inner);
              evaluated = true;
            }
            f = piece(u);
          }
          value += 0.5 * width * kGlWeights[i] * std::exp(ln) * f;
        }
      }
    }
    return std::clamp(value, 0.0, 1.0);
  }

 private:
  static constexpr std::size_t kInterpolationPoints = 17;

  // The polynomial through inner at the Chebyshev points of the second kind on
  // [a, b], read in its barycentric form (weights (-1)^j, halved at the ends).
  class Interpolant {
   public:
    Interpolant() = default;
    template <class Inner>
    Interpolant(double a, double b, const Inner& inner) {
      for (std::size_t j = 0; j < kInterpolationPoints; ++j) {
        const double angle = std::numbers::pi * static_cast<double>(j) /
                             static_cast<double>(kInterpolationPoints - 1);
        x_[j] = 0.5 * (a + b) + 0.5 * (b - a) * std::cos(angle);
        f_[j] = inner(x_[j]);
      }
    }
    double operator()(double u) const {
      double numerator = 0;
      double denominator = 0;
      for (std::size_t j = 0; j < kInterpolationPoints; ++j) {
        if (u == x_[j]) return f_[j];
        double w = (j % 2 == 0 ? 1.0 : -1.0) / (u - x_[j]);
        if (j == 0 || j + 1 == kInterpolationPoints) w /= 2;
        numerator += w * f_[j];
        denominator += w;
      }
      return numerator / denominator;
    }

   private:
    std::array<double, kInterpolationPoints> x_{};
    std::array<double, kInterpolationPoints> f_{};
  };

  // The point where a monotone predicate changes, between lo (true) and hi (false).
  template <class Predicate>
  static double Bisect(const Predicate& holds, double lo, double hi) {
    if (!holds(lo)) return lo;
    if (holds(hi)) return hi;
    for (int i = 0; i < 60 && hi - lo > 1e-6; ++i) {
      const double mid = (lo + hi) / 2;
      (holds(mid) ? lo : hi) = mid;
    }
    return hi;
  }

  double nu_;
  double lnNorm_ = 0;
};

}  // namespace ondrel::numerics_detail
