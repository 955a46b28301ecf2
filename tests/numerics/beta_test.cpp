// IncompleteBeta, BetaContinuedFraction and BinomialCdf against Boost.Math.
#include <gtest/gtest.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>

#include "numerics/accuracy.h"
#include "numerics/beta.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

// Lentz's continued fraction to 3e-17 with Lanczos' ln Gamma in the prefactor:
// about 1e-13 absolute, limited by ln Gamma at large p and q.
TEST(IncompleteBeta, AgreesWithBoost) {
  WorstError absolute;
  for (long double p : {0.5L, 1.0L, 2.0L, 5.5L, 20.0L, 100.0L, 1000.0L}) {
    for (long double q : {0.5L, 1.0L, 2.0L, 5.5L, 20.0L, 100.0L, 1000.0L}) {
      for (long double x = 0.001L; x < 1; x += 0.001L) {
        absolute.Absolute(IncompleteBeta(x, p, q), boost::math::ibeta(p, q, x),
                          Call("IncompleteBeta", x, p, q));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 5e-13L) << absolute.Where();
}

TEST(IncompleteBeta, EdgeCases) {
  EXPECT_THROW(IncompleteBeta(-0.1L, 2, 3), DomainFault);
  EXPECT_THROW(IncompleteBeta(1.1L, 2, 3), DomainFault);
  // Non-positive parameters have no incomplete beta function either.
  EXPECT_THROW(IncompleteBeta(0.5L, 0, 3), DomainFault);
  EXPECT_EQ(IncompleteBeta(0, 2, 3), 0.0L);
  EXPECT_EQ(IncompleteBeta(1, 2, 3), 1.0L);
  // By hand: I_x(2, 3) = 6x^2 - 8x^3 + 3x^4; at 0.3 that is 0.3483.
  EXPECT_NEAR(IncompleteBeta(0.3L, 2, 3), 0.3483L, 1e-15L);
}

TEST(BetaContinuedFraction, ClosedFormForOneOne) {
  // I_x(1, 1) = x = bt * cf / p with bt = x (1 - x): cf = 1 / (1 - x).
  for (long double x : {0.1L, 0.25L, 0.4L}) {
    EXPECT_NEAR(BetaContinuedFraction(x, 1, 1), 1 / (1 - x), 1e-17L) << x;
  }
}

TEST(BinomialCdf, AgreesWithBoost) {
  WorstError absolute;
  for (long double n : {1.0L, 5.0L, 10.0L, 50.0L, 200.0L}) {
    for (long double pi : {0.01L, 0.1L, 0.3L, 0.5L, 0.9L, 0.99L}) {
      const boost::math::binomial_distribution<long double> d(n, pi);
      for (long double y = 0; y < n; y += 1) {
        absolute.Absolute(BinomialCdf(pi, n, y), boost::math::cdf(d, y),
                          Call("BinomialCdf", pi, n, y));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-13L) << absolute.Where();
}

TEST(BinomialCdf, EdgeCases) {
  // Sum of C(10, k) 0.3^k 0.7^(10 - k) for k = 0..3, by hand: 0.6496107184.
  EXPECT_NEAR(BinomialCdf(0.3L, 10, 3), 0.6496107184L, 1e-15L);
  EXPECT_EQ(BinomialCdf(0.3L, 10, 10), 1.0L);
  EXPECT_EQ(BinomialCdf(0.3L, 10, 12.5L), 1.0L);
  EXPECT_EQ(BinomialCdf(0.3L, 10, -1), 0.0L);
  EXPECT_THROW(BinomialCdf(1, 10, 3), DomainFault);
  EXPECT_THROW(BinomialCdf(0, 10, 3), DomainFault);
  EXPECT_THROW(BinomialCdf(0.5L, 0, 0), DomainFault);
}

}  // namespace
}  // namespace ondrel
