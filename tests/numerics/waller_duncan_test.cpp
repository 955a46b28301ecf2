// WallerDuncanT, its log integrands and its Gauss-Legendre rule. The expected
// critical values come from an independent computation of the same two integrals:
// Boost.Math's exact Student t in place of TDensity and TCdf, the substitution
// x = 1 + e^y, an adaptive Gauss-Kronrod rule and Boost's TOMS 748 root finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "numerics/accuracy.h"
#include "numerics/waller_duncan.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

// The k-ratio rule written out from its definition, in the ratio x of the mean
// squares: N(t)/D(t) with the integrands sqrt(x-1) x^-(q+3)/2 (qFc/x + f)^-(q+f-1)/2
// W(+-t s(x)), W(y) = E[(T + y)+]-like term of a t with f + q df.
class IndependentWaller {
 public:
  IndependentWaller(double Fc, double f, double q) : Fc_(Fc), f_(f), q_(q), t_(f + q) {}

  double Ratio(double t) const {
    const auto logN = [&](double x) { return Base(x) + std::log(W(t * S(x))); };
    const auto logD = [&](double x) { return Base(x) + std::log(W(-t * S(x))); };
    double peak = -1e300;
    for (double x = 1.0001; x < 1e9; x *= 1.05) peak = std::max({peak, logN(x), logD(x)});
    using boost::math::quadrature::gauss_kronrod;
    const auto over = [&](const auto& logF) {
      return gauss_kronrod<double, 61>::integrate(
          [&](double y) { return std::exp(logF(1 + std::exp(y)) - peak + y); }, -60, 60, 15, 1e-13);
    };
    return over(logN) / over(logD);
  }

  double CriticalT(double K) const {
    boost::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        [&](double t) { return Ratio(t) - K; }, 1.0, 40.0,
        boost::math::tools::eps_tolerance<double>(45), iterations);
    return (root.first + root.second) / 2;
  }

 private:
  double W(double y) const {
    const double nu = f_ + q_;
    return std::max(
        1e-300, boost::math::pdf(t_, y) * (nu + y * y) / (nu - 1) + y * boost::math::cdf(t_, y));
  }
  double S(double x) const { return std::sqrt((f_ + q_) * (x - 1) / (f_ * x + q_ * Fc_)); }
  double Base(double x) const {
    return 0.5 * std::log(x - 1) - ((q_ + 3) / 2) * std::log(x) -
           ((q_ + f_ - 1) / 2) * std::log(q_ * Fc_ / x + f_);
  }

  double Fc_, f_, q_;
  boost::math::students_t_distribution<double> t_;
};

TEST(GaussLegendre32Rule, FullDoublePrecisionNodesAndWeights) {
  const GaussLegendre32& rule = GaussLegendre32Rule();
  // The first node and weight as published to 15 significant digits.
  EXPECT_NEAR(rule.nodes[0], -0.997263861849481, 1e-15);
  EXPECT_NEAR(rule.weights[0], 0.00701861000947, 1e-14);
  // Boost.Math's tabulated 32-point rule (positive half, ascending from 0).
  const auto& abscissa = boost::math::quadrature::gauss<double, 32>::abscissa();
  const auto& weights = boost::math::quadrature::gauss<double, 32>::weights();
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(rule.nodes[16 + i], abscissa[i], 2e-16) << i;
    EXPECT_NEAR(rule.nodes[15 - i], -abscissa[i], 2e-16) << i;
    EXPECT_NEAR(rule.weights[16 + i], weights[i], 2e-16) << i;
    EXPECT_EQ(rule.weights[15 - i], rule.weights[16 + i]) << i;
  }
  // Exact up to degree 63.
  double sum = 0, even62 = 0;
  for (int i = 0; i < 32; ++i) {
    sum += rule.weights[i];
    even62 += rule.weights[i] * std::pow(rule.nodes[i], 62);
  }
  EXPECT_NEAR(sum, 2.0, 1e-15);
  EXPECT_NEAR(even62, 2.0 / 63, 1e-15);
}

// W(y) - W(-y) = y, so e^N0 - e^D0 = sqrt(x-1) x^-(q+3)/2 (qFc/x + f)^-(q+f-1)/2 t s(x).
TEST(WallerLogIntegrands, DifferByTheShift) {
  WorstError relative;
  for (double t : {1.5, 2.2, 4.0}) {
    for (double x : {1.01, 1.5, 3.0, 10.0, 100.0}) {
      const double Fc = 3.4, q = 5, f = 18;
      const double n0 = CreateN0LogFunc(t, Fc, q, f)(x);
      const double d0 = CreateD0LogFunc(t, Fc, q, f)(x);
      const double s = std::sqrt((f + q) * (x - 1) / (f * x + q * Fc));
      const double base = 0.5 * std::log(x - 1) - ((q + 3) / 2) * std::log(x) -
                          ((q + f - 1) / 2) * std::log(q * Fc / x + f);
      relative.Relative(std::exp(n0) - std::exp(d0), std::exp(base) * t * s, Call("N0 - D0", t, x));
      EXPECT_GT(n0, d0);
    }
  }
  // TCdf is Hill's approximation for f + q >= 5 (about 1e-7).
  EXPECT_LE(relative.Worst(), 1e-6L) << relative.Where();
}

// The critical value to 1e-9 relative over F 1e-3..1e8 (the 32-point rule that
// served before drifted to 85 % off at F = 1e4).
TEST(WallerDuncanT, AgreesWithTheIndependentIntegration) {
  struct Case {
    double Fc, f, q, K, tolerance;
  };
  const Case cases[] = {
      {1.2, 10, 3, 100, 1e-9}, {2, 20, 6, 100, 1e-9},    {5, 20, 4, 100, 1e-9},
      {5, 60, 6, 100, 1e-9},   {20, 10, 3, 100, 1e-9},   {5, 20, 4, 50, 1e-9},
      {5, 20, 4, 500, 1e-9},   {100, 20, 6, 100, 1e-9},  {1e4, 20, 5, 100, 1e-9},
      {1e8, 20, 5, 100, 1e-9}, {1e3, 200, 20, 50, 1e-9}, {0.001, 10, 3, 100, 1e-9},
      {3, 1e6, 5, 100, 1e-9},  {30, 2, 100, 500, 1e-9},
  };
  for (const Case& c : cases) {
    const double expected = IndependentWaller(c.Fc, c.f, c.q).CriticalT(c.K);
    const double got = WallerDuncanT(c.Fc, c.f, c.q, c.K);
    EXPECT_NEAR(got / expected, 1.0, c.tolerance) << Call("WallerDuncanT", c.Fc, c.f, c.q, c.K);
  }
}

// The critical value to 1e-9 relative against a table made outside the program
// (tests/data/numerics/waller_duncan_reference.py: SciPy's Cephes t distribution
// and QUADPACK), over q 2..200, f 1..1e7 and F 1e-3..1e8, where large f is what
// field trials with thousands of records give.
TEST(WallerDuncanT, AgreesWithTheScipyTableUpToTenMillionDf) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/numerics/waller_duncan_reference.txt");
  ASSERT_TRUE(in) << "waller_duncan_reference.txt";
  WorstError relative;
  double Fc = 0, f = 0, q = 0, K = 0, expected = 0;
  bool largeF = false;
  while (in >> Fc >> f >> q >> K >> expected) {
    largeF = largeF || f >= 1e7;
    relative.Relative(WallerDuncanT(Fc, f, q, K), expected, Call("WallerDuncanT", Fc, f, q, K));
  }
  EXPECT_TRUE(largeF) << "the table stopped before f = 1e7";
  EXPECT_LE(relative.Worst(), 1e-9L) << relative.Where();
}

TEST(WallerDuncanT, BracketAndLimits) {
  // K beyond every ratio on the bracket: the search runs up to 40.
  EXPECT_NEAR(WallerDuncanT(5, 20, 4, 1e30), 40.0, 1e-8);
  // K below every ratio: down to 1.
  EXPECT_NEAR(WallerDuncanT(5, 20, 4, 1.0001), 1.0, 1e-8);
  EXPECT_NEAR(WallerDuncanT(5, 20, 4, 0.5), 1.0, 1e-8);
  for (double Fc : {0.5, 1.0, 3.0, 30.0, 1e4, 1e6}) {
    for (double K : {50.0, 100.0, 500.0}) {
      const double t = WallerDuncanT(Fc, 15, 5, K);
      EXPECT_GE(t, 1.0) << Fc << " " << K;
      EXPECT_LE(t, 40.0) << Fc << " " << K;
    }
  }
  // A larger k-ratio (stricter) gives a larger t; a larger F a smaller one.
  EXPECT_LT(WallerDuncanT(5, 20, 4, 50), WallerDuncanT(5, 20, 4, 100));
  EXPECT_LT(WallerDuncanT(5, 20, 4, 100), WallerDuncanT(5, 20, 4, 500));
  EXPECT_GT(WallerDuncanT(2, 20, 4, 100), WallerDuncanT(5, 20, 4, 100));
  EXPECT_GT(WallerDuncanT(5, 20, 4, 100), WallerDuncanT(20, 20, 4, 100));
}

// Arguments with no critical value are a fault of their own, not a number.
TEST(WallerDuncanT, InvalidArgumentsAreAFault) {
  EXPECT_THROW(WallerDuncanT(NAN, 20, 4, 100), RuntimeFault);
  EXPECT_THROW(WallerDuncanT(5, 20, 4, INFINITY), RuntimeFault);
  // A fault inside the integrals (f + q - 1 = 0 divides by zero) stops at the
  // bracket's first midpoint, as the bisection always did.
  EXPECT_EQ(WallerDuncanT(5, 0, 1, 100), 20.5);
  EXPECT_EQ(WallerDuncanT(-5, 20, 4, 100), 20.5);
}

}  // namespace
}  // namespace ondrel
