// ChiSquareQuantile, ChiSquareQuantileWH, ChiSquareCdf and ChiSquareQuantileSearch
// against Boost.Math's chi-squared distribution (long double).
#include <gtest/gtest.h>

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

#include "numerics/accuracy.h"
#include "numerics/chi_square.h"
#include "numerics/normal.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

long double ExactCdf(long double df, long double x) {
  return boost::math::cdf(boost::math::chi_squared_distribution<long double>(df), x);
}
long double ExactQuantile(long double df, long double p) {
  return boost::math::quantile(boost::math::chi_squared_distribution<long double>(df), p);
}

// AS 91 iterates until successive values agree to 5e-7 relative, on an incomplete
// gamma of the same tolerance and a Stirling ln Gamma: about 1e-5 relative over
// the usual range of p.
TEST(ChiSquareQuantile, AgreesWithBoostToAboutFiveDigits) {
  WorstError relative;
  for (int df = 1; df <= 300; ++df) {
    for (long double p :
         {0.001L, 0.01L, 0.025L, 0.05L, 0.1L, 0.5L, 0.9L, 0.95L, 0.975L, 0.99L, 0.999L, 0.99999L}) {
      relative.Relative(ChiSquareQuantile(df, p), ExactQuantile(df, p),
                        Call("ChiSquareQuantile", df, p));
    }
  }
  EXPECT_LE(relative.Worst(), 2e-5L) << relative.Where();
}

TEST(ChiSquareQuantile, EdgeCases) {
  EXPECT_EQ(ChiSquareQuantile(4, 1e-6L), 0.0L);
  EXPECT_EQ(ChiSquareQuantile(4, 1.9e-6L), 0.0L);
  EXPECT_EQ(ChiSquareQuantile(4, 0.9999999L), 1e10L);
  EXPECT_EQ(ChiSquareQuantile(1, 0.9999981L), 1e10L);
  // Very small results come straight from the start value (below 5e-7).
  EXPECT_LT(ChiSquareQuantile(1, 1e-5L), 5e-7L);
  EXPECT_NEAR(ChiSquareQuantile(5, 0.95L), 11.0705L, 1e-4L);  // tables: 11.0705
}

// Wilson and Hilferty's cube-root approximation: about 1 % at df 10 in the 0.1 %
// tails, better than 0.1 % from df 100 on.
TEST(ChiSquareQuantileWH, AccuracyOfTheApproximation) {
  WorstError moderate;
  WorstError large;
  for (long double p : {0.001L, 0.01L, 0.05L, 0.5L, 0.95L, 0.99L, 0.999L}) {
    for (long double df : {10.0L, 30.0L}) {
      moderate.Relative(ChiSquareQuantileWH(p, df), ExactQuantile(df, p),
                        Call("ChiSquareQuantileWH", p, df));
    }
    for (long double df : {100.0L, 1000.0L, 150000.0L}) {
      large.Relative(ChiSquareQuantileWH(p, df), ExactQuantile(df, p),
                     Call("ChiSquareQuantileWH", p, df));
    }
  }
  EXPECT_LE(moderate.Worst(), 0.07L) << moderate.Where();
  EXPECT_LE(large.Worst(), 1e-3L) << large.Where();
  // A negative cube root base gives 0: df 1 far in the lower tail.
  EXPECT_EQ(ChiSquareQuantileWH(0.001L, 1), 0.0L);
  // By hand: f = 2/27, e = z*sqrt(f) + 1 - f, x = 3 e^3.
  const long double f = 2.0L / 27;
  const long double e = NormalQuantile(0.9L) * std::sqrt(f) + 1 - f;
  EXPECT_NEAR(ChiSquareQuantileWH(0.9L, 3), 3 * e * e * e, 1e-16L);
}

// The copy of the mean-comparison tests: the gamma series to 5e-7 relative below
// df 11, the Peizer-Pratt normal approximation (about 5e-5) from df 11 on.
TEST(ChiSquareCdf, SeriesAndApproximation) {
  WorstError series;
  WorstError approximation;
  for (long double df : {1.0L, 2.0L, 3.0L, 5.0L, 7.5L, 10.0L, 10.9L}) {
    for (long double x = 0.01L; x < 150; x *= 1.1L) {
      series.Absolute(ChiSquareCdf(x, df), ExactCdf(df, x), Call("ChiSquareCdf", x, df));
    }
  }
  for (long double df : {11.0L, 15.0L, 30.0L, 100.0L, 1000.0L}) {
    for (long double x = 0.5L; x < 3000; x *= 1.05L) {
      approximation.Absolute(ChiSquareCdf(x, df), ExactCdf(df, x), Call("ChiSquareCdf", x, df));
    }
  }
  EXPECT_LE(series.Worst(), 1e-6L) << series.Where();
  EXPECT_LE(approximation.Worst(), 6e-5L) << approximation.Where();
  EXPECT_EQ(ChiSquareCdf(0, 4), 0.0L);
}

// 4 * GammaQuantile(0.5, df/2, p): the false-position search converges to the
// precision of GammaP (about 1e-11 relative for the smallest quantiles), far
// better than the analytic approximations.
TEST(ChiSquareQuantileSearch, AgreesWithBoost) {
  WorstError relative;
  for (long double df : {0.5L, 1.0L, 2.0L, 5.0L, 10.0L, 30.0L, 100.0L, 1000.0L, 10000.0L}) {
    for (long double p : {0.001L, 0.01L, 0.05L, 0.5L, 0.95L, 0.99L, 0.999L}) {
      relative.Relative(ChiSquareQuantileSearch(p, df), ExactQuantile(df, p),
                        Call("ChiSquareQuantileSearch", p, df));
    }
  }
  EXPECT_LE(relative.Worst(), 3e-11L) << relative.Where();
}

TEST(ChiSquareQuantileSearch, Faults) {
  EXPECT_THROW(ChiSquareQuantileSearch(0.5L, 0), DomainFault);
  EXPECT_THROW(ChiSquareQuantileSearch(-0.1L, 3), InvalidProbabilityFault);
  EXPECT_THROW(ChiSquareQuantileSearch(1, 3), InvalidProbabilityFault);
  EXPECT_EQ(ChiSquareQuantileSearch(0, 3), 0.0L);
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// Each report's switch to Wilson-Hilferty: estimation from a table from df 999 (a
// sample of more than 999), the Poisson bounds of a proportion from df 3000. The
// two quantiles differ there (in the last printed digits), so a slipped boundary shows.
TEST(ChiSquareQuantile, EachMethodSwitchesAtItsDf) {
  struct Case {
    ChiSquareQuantileMethod method;
    long long df;
    bool approximate;
  };
  const Case cases[] = {
      {ChiSquareQuantileMethod::kApproximateFromDf999, 998, false},
      {ChiSquareQuantileMethod::kApproximateFromDf999, 999, true},
      {ChiSquareQuantileMethod::kApproximateFromDf3000, 2999, false},
      {ChiSquareQuantileMethod::kApproximateFromDf3000, 3000, true},
  };
  for (const Case& c : cases) {
    for (long double p : {0.025L, 0.975L}) {
      const long double wh = ChiSquareQuantileWH(p, static_cast<long double>(c.df));
      const long double exact = ChiSquareQuantile(static_cast<int>(c.df), p);
      ASSERT_NE(wh, exact);
      EXPECT_EQ(ChiSquareQuantile(c.df, p, c.method), c.approximate ? wh : exact)
          << c.df << " " << p;
    }
  }
}

}  // namespace
}  // namespace ondrel
