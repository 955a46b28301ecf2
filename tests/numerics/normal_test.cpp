// NormalCdf and NormalQuantile against Boost.Math (long double) and the published
// AS 241 check values in tests/data/reference/as241-coefficients.md.
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>

#include "numerics/accuracy.h"
#include "numerics/normal.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

const boost::math::normal_distribution<long double> kStandardNormal;

// Hart's approximation is a double-precision method in the absolute sense: about
// 1e-16 absolute everywhere. Its relative error grows along the lower tail, from
// 1e-16 near 0 to 1e-15 at z = -2, 3e-13 at -4 and 3e-9 at the switch to the
// continued fraction (four terms and the 0.65 closing constant), which keeps about
// 1e-8 relative of the tiny tail. A wrong digit in any coefficient shows in the
// first band.
TEST(NormalCdf, AgreesWithBoostToDoublePrecision) {
  WorstError absolute, nearZero, moderate, rational, fraction;
  for (long double z = -37; z <= 37; z += 0.001L) {
    const long double expected = boost::math::cdf(kStandardNormal, z);
    const long double got = NormalCdf(z);
    const std::string where = Call("NormalCdf", z);
    absolute.Absolute(got, expected, where);
    if (z > 0) continue;
    if (z >= -2) {
      nearZero.Relative(got, expected, where);
    } else if (z >= -4) {
      moderate.Relative(got, expected, where);
    } else if (z > -7.071L) {
      rational.Relative(got, expected, where);
    } else {
      fraction.Relative(got, expected, where);
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-16L) << absolute.Where();
  EXPECT_LE(nearZero.Worst(), 1.5e-15L) << nearZero.Where();
  EXPECT_LE(moderate.Worst(), 4e-13L) << moderate.Where();
  EXPECT_LE(rational.Worst(), 4e-9L) << rational.Where();
  EXPECT_LE(fraction.Worst(), 1e-8L) << fraction.Where();
}

TEST(NormalCdf, EdgeCases) {
  EXPECT_EQ(NormalCdf(38), 1.0L);
  EXPECT_EQ(NormalCdf(-38), 0.0L);
  EXPECT_EQ(NormalCdf(37.5L), 1.0L);
  EXPECT_EQ(NormalCdf(0), 0.5L);
  // Symmetry holds to the last bits: both sides use the same tail.
  for (long double z : {0.3L, 1.96L, 5.0L, 7.5L, 20.0L}) {
    EXPECT_NEAR(NormalCdf(z) + NormalCdf(-z), 1.0L, 1e-18L) << z;
  }
}

// The continued fraction starts at |z| = 7.071 itself, not at 10/sqrt(2). The
// expected value is the four-term fraction written out by hand from West's paper:
// tail = phi(y) / (y + 1/(y + 2/(y + 3/(y + 4/(y + 0.65))))).
TEST(NormalCdf, ContinuedFractionFromSevenPointZeroSevenOne) {
  const long double y = 7.071L;
  const long double fraction = y + 1 / (y + 2 / (y + 3 / (y + 4 / (y + 0.65L))));
  const long double tail = std::exp(-y * y / 2) / 2.506628274631001L / fraction;
  EXPECT_EQ(NormalCdf(-y), tail);
  // Just below the switch the rational function is used.
  const long double y2 = 7.0709L;
  const long double fraction2 = y2 + 1 / (y2 + 2 / (y2 + 3 / (y2 + 4 / (y2 + 0.65L))));
  EXPECT_NE(NormalCdf(-y2), std::exp(-y2 * y2 / 2) / 2.506628274631001L / fraction2);
  EXPECT_NEAR(NormalCdf(-y2) / boost::math::cdf(kStandardNormal, -y2), 1.0L, 4e-9L);
}

// AS 241 (PPND16) is accurate to about 1 part in 1e16.
TEST(NormalQuantile, AgreesWithBoostToAboutOnePartIn1e16) {
  WorstError relative;
  for (int i = 1; i < 10000; ++i) {
    const long double p = i / 10000.0L;
    const long double expected = boost::math::quantile(kStandardNormal, p);
    if (expected == 0) continue;
    relative.Relative(NormalQuantile(p), expected, Call("NormalQuantile", p));
  }
  for (int k = 3; k <= 300; ++k) {
    const long double p = std::pow(10.0L, -k);
    relative.Relative(NormalQuantile(p), boost::math::quantile(kStandardNormal, p),
                      Call("NormalQuantile", p));
    if (k <= 18) {  // 1 - p is still below 1 in Extended
      relative.Relative(NormalQuantile(1 - p), boost::math::quantile(kStandardNormal, 1 - p),
                        Call("NormalQuantile", 1 - p));
    }
  }
  EXPECT_LE(relative.Worst(), 1e-15L) << relative.Where();
}

// The check table of as241-coefficients.md: a double implementation of PPND16
// with the published coefficients, confirmed bit for bit by CPython's
// NormalDist().inv_cdf. The double p values are used exactly as there.
TEST(NormalQuantile, MatchesThePublishedCheckTable) {
  struct Row {
    double p;
    long double z;
  };
  const Row rows[] = {
      {1e-300, -37.0470962993612L},  {1e-10, -6.361340902404056L},   {0.001, -3.090232306167813L},
      {0.025, -1.9599639845400538L}, {0.3, -0.5244005127080407L},    {0.7, 0.5244005127080407L},
      {0.975, 1.9599639845400536L},  {0.999999, 4.753424308817089L},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(NormalQuantile(row.p), row.z, 4e-16L * std::fabs(row.z)) << row.p;
  }
  EXPECT_EQ(NormalQuantile(0.5L), 0.0L);
}

TEST(NormalQuantile, EdgeCases) {
  EXPECT_EQ(NormalQuantile(0), 0.0L);
  EXPECT_EQ(NormalQuantile(1), 0.0L);
  EXPECT_EQ(NormalQuantile(-0.5L), 0.0L);
  EXPECT_EQ(NormalQuantile(1.5L), 0.0L);
  // The round trip through NormalCdf is limited by Hart's approximation.
  for (long double p : {1e-12L, 0.01L, 0.3L, 0.5L, 0.9L, 0.999L}) {
    EXPECT_NEAR(NormalCdf(NormalQuantile(p)), p, 1e-15L + 1e-14L * p) << p;
  }
}

}  // namespace
}  // namespace ondrel
