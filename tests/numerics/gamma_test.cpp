// LnGamma, LnGammaStirling, GammaP, GammaIncLower, GammaCdf, PoissonCdf and
// GammaQuantile against Boost.Math (long double).
#include <gtest/gtest.h>

#include <boost/math/distributions/gamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "numerics/accuracy.h"
#include "numerics/gamma.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

// Lanczos with g = 7 and nine coefficients: about 15 significant digits.
TEST(LnGamma, AgreesWithBoost) {
  WorstError error;
  for (long double x = 0.01L; x < 1000; x *= 1.03L) {
    const long double exact = boost::math::lgamma(x);
    error.Note(LnGamma(x), exact, std::fmax(1.0L, std::fabs(exact)), Call("LnGamma", x));
  }
  EXPECT_LE(error.Worst(), 2e-15L) << error.Where();
  EXPECT_THROW(LnGamma(0), DomainFault);
  EXPECT_THROW(LnGamma(-2.5L), DomainFault);
}

// Four Stirling terms: 1.2e-5 at 1.5, falling fast with x (the next term is
// 1/(1188 x^9)).
TEST(LnGammaStirling, HalfIntegersAndItsSpecialValues) {
  WorstError near;
  WorstError far;
  for (long double x = 1.5L; x <= 200; x += 0.5L) {
    const long double exact = boost::math::lgamma(x);
    (x < 3 ? near : far).Absolute(LnGammaStirling(x), exact, Call("LnGammaStirling", x));
  }
  EXPECT_LE(near.Worst(), 1.3e-5L) << near.Where();
  EXPECT_LE(far.Worst(), 5e-8L) << far.Where();
  EXPECT_EQ(LnGammaStirling(1), 0.0L);
  EXPECT_EQ(LnGammaStirling(0.5L), std::log(1.77246L));  // sqrt(pi) to five decimals
  EXPECT_EQ(LnGammaStirling(0.7L), 0.0L);
  EXPECT_EQ(LnGammaStirling(0), 0.0L);
}

// AS 239 with its 1e-14 tolerance; Wilson-Hilferty above a = 5000 (about 1e-6).
TEST(GammaP, AgreesWithBoost) {
  WorstError exact;
  WorstError wilsonHilferty;
  for (long double a : {0.1L, 0.5L, 1.0L, 2.5L, 10.0L, 100.0L, 1000.0L, 4999.0L, 5000.0L}) {
    for (long double x = 1e-3L; x < 2e4; x *= 1.1L) {
      exact.Absolute(GammaP(a, x), boost::math::gamma_p(a, x), Call("GammaP", a, x));
    }
  }
  for (long double a : {5000.5L, 6000.0L, 1e5L}) {
    for (long double x = a / 2; x < 2 * a; x *= 1.01L) {
      wilsonHilferty.Absolute(GammaP(a, x), boost::math::gamma_p(a, x), Call("GammaP", a, x));
    }
  }
  EXPECT_LE(exact.Worst(), 1e-12L) << exact.Where();
  EXPECT_LE(wilsonHilferty.Worst(), 1.5e-6L) << wilsonHilferty.Where();
}

TEST(GammaP, EdgeCases) {
  EXPECT_THROW(GammaP(0, 1), DomainFault);
  EXPECT_THROW(GammaP(2, -1), DomainFault);
  EXPECT_EQ(GammaP(2, 0), 0.0L);
  EXPECT_EQ(GammaP(3000, 2e18L), 1.0L);
  // P(a, x) <= x^a / Gamma(a + 1): below 1e-600 / 200! here, and not negative.
  EXPECT_LT(GammaP(200, 1e-3L), 1e-900L);
  EXPECT_GE(GammaP(200, 1e-3L), 0.0L);
}

// The incomplete gamma inside AS 91: tolerance 5e-7 on the series and the
// continued fraction.
TEST(GammaIncLower, AgreesWithBoostToItsTolerance) {
  WorstError absolute;
  for (long double a : {0.5L, 1.0L, 2.5L, 10.0L, 100.0L, 1000.0L}) {
    for (long double x = 1e-3L; x < 2e4; x *= 1.1L) {
      absolute.Absolute(GammaIncLower(LnGamma(a), a, x), boost::math::gamma_p(a, x),
                        Call("GammaIncLower", a, x));
    }
  }
  EXPECT_LE(absolute.Worst(), 5e-7L) << absolute.Where();
  EXPECT_EQ(GammaIncLower(0, 1, 0), 0.0L);
}

TEST(GammaCdf, IsTheScaledGammaP) {
  WorstError absolute;
  for (long double s : {0.5L, 2.0L}) {
    for (long double a : {0.7L, 3.0L, 40.0L}) {
      const boost::math::gamma_distribution<long double> d(a, s);
      for (long double x = 0.01L; x < 300; x *= 1.2L) {
        absolute.Absolute(GammaCdf(s, a, x), boost::math::cdf(d, x), Call("GammaCdf", s, a, x));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-13L) << absolute.Where();
  EXPECT_EQ(GammaCdf(1, 2, 0), 0.0L);
  EXPECT_EQ(GammaCdf(1, 2, -1), 0.0L);
}

TEST(PoissonCdf, AgreesWithBoost) {
  WorstError absolute;
  for (int k : {0, 1, 2, 5, 10, 50, 200}) {
    for (long double m = 0.01L; m < 500; m *= 1.2L) {
      absolute.Absolute(PoissonCdf(k, m), boost::math::gamma_q(k + 1.0L, m),
                        Call("PoissonCdf", k, m));
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-13L) << absolute.Where();
  EXPECT_EQ(PoissonCdf(3, 0), 0.0L);
  EXPECT_EQ(PoissonCdf(-1, 2), 0.0L);
  // By hand: e^-2 (1 + 2 + 2) = 5 e^-2.
  EXPECT_NEAR(PoissonCdf(2, 2), 5 * std::exp(-2.0L), 1e-15L);
}

// Stepping by 0.1 and 99 false-position steps: to the precision of GammaP.
TEST(GammaQuantile, AgreesWithBoost) {
  WorstError relative;
  for (long double s : {0.5L, 1.0L, 3.0L}) {
    for (long double a : {0.5L, 1.0L, 2.5L, 10.0L, 100.0L}) {
      const boost::math::gamma_distribution<long double> d(a, s);
      for (long double p : {0.001L, 0.05L, 0.5L, 0.95L, 0.999L}) {
        relative.Relative(GammaQuantile(s, a, p), boost::math::quantile(d, p),
                          Call("GammaQuantile", s, a, p));
      }
    }
  }
  EXPECT_LE(relative.Worst(), 1e-11L) << relative.Where();
}

TEST(GammaQuantile, Faults) {
  EXPECT_THROW(GammaQuantile(0, 2, 0.5L), DomainFault);
  EXPECT_THROW(GammaQuantile(1, -2, 0.5L), DomainFault);
  EXPECT_EQ(GammaQuantile(1, 2, 0), 0.0L);
  // p = 1 has no quantile; the upward walk would never end.
  EXPECT_THROW(GammaQuantile(1, 2, 1), InvalidProbabilityFault);
}

}  // namespace
}  // namespace ondrel
