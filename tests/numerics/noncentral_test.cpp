// NoncentralTCdf, NoncentralTQuantile and NoncentralChiSquareCdf against
// Boost.Math's noncentral t and chi-squared distributions (long double).
#include <gtest/gtest.h>

#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "numerics/accuracy.h"
#include "numerics/gamma.h"
#include "numerics/noncentral.h"
#include "numerics/normal.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

long double ExactTCdf(long double delta, long double df, long double t) {
  return boost::math::cdf(boost::math::non_central_t_distribution<long double>(df, delta), t);
}

// Benton and Krishnamoorthy's mixture summed to 1e-19 on an incomplete beta of
// about 1e-13: 1e-12 absolute.
TEST(NoncentralTCdf, AgreesWithBoost) {
  WorstError absolute;
  for (long double delta : {-3.0L, -1.0L, 0.5L, 1.0L, 2.0L, 5.0L, 10.0L, 20.0L}) {
    for (long double df : {1.0L, 2.5L, 5.0L, 10.0L, 30.0L, 200.0L}) {
      for (long double t = -10; t <= 30; t += 0.25L) {
        absolute.Absolute(NoncentralTCdf(delta, df, t), ExactTCdf(delta, df, t),
                          Call("NoncentralTCdf", delta, df, t));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-12L) << absolute.Where();
}

TEST(NoncentralTCdf, CentralAndZeroT) {
  WorstError central;
  for (long double df : {1.0L, 2.5L, 7.3L, 40.0L}) {
    const boost::math::students_t_distribution<long double> d(df);
    for (long double t = -8; t <= 8; t += 0.5L) {
      central.Absolute(NoncentralTCdf(0, df, t), boost::math::cdf(d, t),
                       Call("NoncentralTCdf", 0, df, t));
    }
  }
  EXPECT_LE(central.Worst(), 1e-13L) << central.Where();
  for (long double delta : {-2.0L, 0.7L, 3.0L}) {
    EXPECT_EQ(NoncentralTCdf(delta, 9, 0), NormalCdf(-delta)) << delta;
  }
  EXPECT_EQ(NoncentralTCdf(1, 0, 2), 0.0L);
  EXPECT_EQ(NoncentralTCdf(1, -3, 2), 0.0L);
}

// Far out, t^2/(df + t^2) rounds to 1 in long double; the series once lost the
// whole tail there (delta 30, df 1 put the quantile of p = 1e-10 at 5e9 instead of
// 2.4e11). Upper tails by mpmath at 40 digits, tests/data/numerics/
// noncentral_t_far_tail.py. The tail is 1 - F with F summed in long double over
// hundreds of Poisson terms at delta 30, so 2.6e-6 relative at 1e-10 there, 1e-7
// at delta 1.
TEST(NoncentralTCdf, FarTailWhereXRoundsToOne) {
  struct Case {
    long double delta, df, t, upper;
  };
  const Case cases[] = {
      {30, 1, 5e9L, 4.7873073648171921065e-9L},
      {30, 1, 2.4e11L, 9.9735570100358169485e-11L},
      {0.5L, 1, 6e9L, 9.2793516621982081038e-11L},
      {1, 1, 1e10L, 8.6436068846080548442e-11L},
  };
  for (const Case& c : cases) {
    const long double upper = 1 - NoncentralTCdf(c.delta, c.df, c.t);
    EXPECT_NEAR(upper / c.upper, 1, 5e-6L) << c.delta << " " << c.df << " " << c.t;
    // The lower tail at -t with -delta is the same number.
    EXPECT_NEAR(NoncentralTCdf(-c.delta, c.df, -c.t) / c.upper, 1, 5e-6L);
  }
  const long double q = NoncentralTQuantile(30, 1, 1 - 1e-10L);
  EXPECT_NEAR(q / 2.3936e11L, 1, 1e-3L);  // 2.4e11 has the upper tail 0.9974e-10
}

// Bracketing and false position on NoncentralTCdf: about 1e-7 relative at worst
// (one df, far tail), usually far better.
TEST(NoncentralTQuantile, AgreesWithBoost) {
  WorstError relative;
  for (long double delta : {-3.0L, 0.0L, 0.5L, 1.0L, 2.0L, 5.0L, 10.0L}) {
    for (long double df : {1.0L, 2.5L, 5.0L, 10.0L, 30.0L, 200.0L}) {
      const boost::math::non_central_t_distribution<long double> d(df, delta);
      for (long double p : {0.001L, 0.01L, 0.05L, 0.5L, 0.95L, 0.99L, 0.999L}) {
        relative.Relative(NoncentralTQuantile(delta, df, p), boost::math::quantile(d, p),
                          Call("NoncentralTQuantile", delta, df, p));
      }
    }
  }
  EXPECT_LE(relative.Worst(), 5e-7L) << relative.Where();
}

TEST(NoncentralTQuantile, Faults) {
  EXPECT_THROW(NoncentralTQuantile(1, 0, 0.5L), DomainFault);
  // The values the mean tests print for α = 0 (specified, not a quantile).
  EXPECT_EQ(NoncentralTQuantile(1, 5, 0), -9e-161L);
  EXPECT_EQ(NoncentralTQuantile(1, 5, 1), 1e161L);
  EXPECT_EQ(NoncentralTQuantile(1, 5, -0.5L), kNoncentralTQuantileAtZero);
  // A p the distribution function cannot reach in Extended: the search used to
  // return the end of its bracket (3e208) as if it were the quantile.
  EXPECT_THROW(NoncentralTQuantile(30, 1, 1 - 1e-19L), NoConvergenceFault);
}

TEST(NoncentralChiSquareCdf, AgreesWithBoost) {
  WorstError absolute;
  for (long double lambda : {0.0L, 0.5L, 1.0L, 2.0L, 5.0L, 10.0L, 50.0L, 200.0L}) {
    for (long double df : {1.0L, 2.5L, 5.0L, 10.0L, 30.0L, 200.0L}) {
      const boost::math::non_central_chi_squared_distribution<long double> d(df, lambda);
      for (long double x = 0.01L; x < 1000; x *= 1.15L) {
        absolute.Absolute(NoncentralChiSquareCdf(lambda, df, x), boost::math::cdf(d, x),
                          Call("NoncentralChiSquareCdf", lambda, df, x));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-12L) << absolute.Where();
}

TEST(NoncentralChiSquareCdf, EdgeCases) {
  EXPECT_EQ(NoncentralChiSquareCdf(0, 4, 3), GammaP(2, 1.5L));
  EXPECT_EQ(NoncentralChiSquareCdf(1, 0, 3), 0.0L);
  EXPECT_EQ(NoncentralChiSquareCdf(1, 4, -3), 0.0L);
  EXPECT_EQ(NoncentralChiSquareCdf(-1, 4, 3), 0.0L);
  EXPECT_EQ(NoncentralChiSquareCdf(2, 4, 0), 0.0L);
}

}  // namespace
}  // namespace ondrel
