// FCdf, FCdfApprox, FQuantile, FQuantileApprox and PeizerPrattG against Boost.Math's
// F distribution (long double).
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "numerics/accuracy.h"
#include "numerics/f_distribution.h"
#include "numerics/student_t.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

long double ExactCdf(int df1, int df2, long double f) {
  return boost::math::cdf(boost::math::fisher_f_distribution<long double>(df1, df2), f);
}
// Through the inverse incomplete beta function: Boost's own F quantile gives up on
// some df1 = 1 cases.
long double ExactQuantile(int df1, int df2, long double p) {
  if (df1 == 1) {  // the square of the t quantile at (1 + p)/2
    const long double t =
        boost::math::quantile(boost::math::students_t_distribution<long double>(df2), (1 + p) / 2);
    return t * t;
  }
  // Boost 1.74 fails on ibeta_inv(a, a, 0.5); the median of F(n, n) is 1 by symmetry.
  if (df1 == df2 && p == 0.5L) return 1;
  const long double x = boost::math::ibeta_inv(df1 / 2.0L, df2 / 2.0L, p);
  return df2 * x / (df1 * (1 - x));
}

std::vector<long double> FGrid() {
  std::vector<long double> grid;
  for (long double f = 0.01L; f < 100; f *= 1.05L) grid.push_back(f);
  return grid;
}

// With both df even the series of AS 63 terminates (Soper's factors reach zero),
// so only ln B from the four-term Stirling series limits the value: a few 1e-6.
TEST(FCdf, EvenDegreesOfFreedomToAFewMillionths) {
  WorstError absolute;
  for (int df1 : {2, 4, 6, 10, 20, 50, 120, 1000}) {
    for (int df2 : {2, 4, 6, 10, 20, 50, 120, 1000, 25000}) {
      for (long double f : FGrid()) {
        absolute.Absolute(FCdf(df1, df2, f), ExactCdf(df1, df2, f), Call("FCdf", df1, df2, f));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 3e-6L) << absolute.Where();
}

// With an odd df the series runs on; the program stops it once a term falls below
// 5e-6 (absolute and relative to the sum). The error then grows with the other df:
// a few 1e-4 for df up to 30, and it is largest for df = 3 against many df. The
// series is summed on the side opposite to AS 63's choice, which favours the
// upper tail (the "Pr>F" side).
TEST(FCdf, OddDegreesOfFreedomToTheSeriesTolerance) {
  WorstError all;
  WorstError upperHalf;
  for (int df1 = 2; df1 <= 30; ++df1) {
    for (int df2 = 2; df2 <= 30; ++df2) {
      for (long double f : FGrid()) {
        const long double exact = ExactCdf(df1, df2, f);
        const std::string where = Call("FCdf", df1, df2, f);
        all.Absolute(FCdf(df1, df2, f), exact, where);
        if (exact >= 0.5L) upperHalf.Absolute(FCdf(df1, df2, f), exact, where);
      }
    }
  }
  EXPECT_LE(all.Worst(), 8e-4L) << all.Where();
  EXPECT_LE(upperHalf.Worst(), 8e-4L) << upperHalf.Where();
  // Where the error of an odd df stands against many degrees of freedom (the
  // value 4.6e-4 at df 3 and 1000 is the series' truncation, not a fault).
  EXPECT_NEAR(FCdf(3, 1000, 2.6L), ExactCdf(3, 1000, 2.6L), 5e-5L);
  EXPECT_NEAR(FCdf(5, 1000, 2.3L), ExactCdf(5, 1000, 2.3L), 5e-5L);
}

TEST(FCdf, EdgeCasesAndTheTwoCopies) {
  // f below 1e-8 is evaluated at 1e-5 in the main copy.
  EXPECT_EQ(FCdf(3, 10, 0), FCdf(3, 10, 1e-5L));
  EXPECT_EQ(FCdf(4, 7, 1e-9L), FCdf(4, 7, 1e-5L));
  // The comparisons copy takes f as it is: ln 0 is a fault there.
  EXPECT_THROW(FCdf(3, 10, 0, ProbabilityCopy::kComparisons), FloatingPointFault);
  EXPECT_NE(FCdf(4, 7, 1e-9L, ProbabilityCopy::kComparisons), FCdf(4, 7, 1e-5L));
  // df = 1 on either side goes to FCdfApprox.
  EXPECT_EQ(FCdf(1, 10, 2.5L), FCdfApprox(1, 10, 2.5L));
  EXPECT_EQ(FCdf(6, 1, 2.5L), FCdfApprox(6, 1, 2.5L));
  // Clamping: far in the tail of (1000, 3) the truncated series overshoots 1; the
  // main copy clamps, the comparisons copy does not.
  EXPECT_EQ(FCdf(1000, 3, 50), 1.0L);
  EXPECT_GT(FCdf(1000, 3, 50, ProbabilityCopy::kComparisons), 1.0L);
  // Inside the usual range both copies agree.
  EXPECT_EQ(FCdf(3, 12, 2.5L, ProbabilityCopy::kComparisons), FCdf(3, 12, 2.5L));
  EXPECT_THROW(FCdf(0, 10, 2), FloatingPointFault);
}

// Thousands of df on both sides: the terms pass the Extended range before they
// fall; the value must still be a probability (the original overflowed here).
TEST(FCdf, LargeDegreesOfFreedomStayFinite) {
  WorstError absolute;
  for (int df : {5000, 25000, 1000000}) {
    for (long double f : {0.9L, 0.99L, 1.0L, 1.01L, 1.1L, 1.5L}) {
      const long double value = FCdf(df, df, f);
      ASSERT_TRUE(value >= 0 && value <= 1) << Call("FCdf", df, df, f);
      absolute.Absolute(value, ExactCdf(df, df, f), Call("FCdf", df, df, f));
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-5L) << absolute.Where();
}

// Peizer and Pratt's normal approximation; exact (through TCdf) when a df is 1.
TEST(FCdfApprox, AgreesWithThePeizerPrattAccuracy) {
  WorstError oneDf;
  WorstError small;
  WorstError larger;
  for (int df1 : {1, 2, 3, 5, 10, 30, 100}) {
    for (int df2 : {1, 2, 3, 5, 10, 30, 100, 1000}) {
      for (long double f : FGrid()) {
        const long double exact = ExactCdf(df1, df2, f);
        const std::string where = Call("FCdfApprox", df1, df2, f);
        if (df1 == 1 || df2 == 1) {
          oneDf.Absolute(FCdfApprox(df1, df2, f), exact, where);
        } else if (df1 < 5 || df2 < 5) {
          small.Absolute(FCdfApprox(df1, df2, f), exact, where);
        } else {
          larger.Absolute(FCdfApprox(df1, df2, f), exact, where);
        }
      }
    }
  }
  EXPECT_LE(oneDf.Worst(), 4e-7L) << oneDf.Where();
  EXPECT_LE(small.Worst(), 1.2e-2L) << small.Where();
  EXPECT_LE(larger.Worst(), 2e-3L) << larger.Where();
}

TEST(FCdfApprox, EdgeCases) {
  EXPECT_EQ(FCdfApprox(1, 10, 2.5L), 2 * TCdf(10, std::sqrt(2.5L)) - 1);
  EXPECT_EQ(FCdfApprox(10, 1, 4), 2 - 2 * TCdf(10, std::sqrt(0.25L)));
  // f <= 0 is evaluated at 1e-11 in the main copy, taken as it is in the other.
  EXPECT_EQ(FCdfApprox(4, 9, 0), FCdfApprox(4, 9, 1e-11L));
  EXPECT_EQ(FCdfApprox(4, 9, -3), FCdfApprox(4, 9, 1e-11L));
  EXPECT_THROW(FCdfApprox(1, 9, -3, ProbabilityCopy::kComparisons), FloatingPointFault);
}

// The g function, by hand: g(2) = (1 - 4 + 4 ln 2)/1, g(1/2) = (3/4 + ln(1/2))/(1/4).
TEST(PeizerPrattG, HandValues) {
  EXPECT_NEAR(PeizerPrattG(2), -3 + 4 * std::log(2.0L), 1e-18L);
  EXPECT_NEAR(PeizerPrattG(0.5L), (0.75L - std::log(2.0L)) * 4, 1e-18L);
  EXPECT_EQ(PeizerPrattG(0), 1.0L);
  EXPECT_EQ(PeizerPrattG(5e-10L), 1.0L);
  EXPECT_EQ(PeizerPrattG(1.0009L), 0.0L);
  EXPECT_EQ(PeizerPrattG(0.9991L), 0.0L);
}

// The secant on FCdf inherits FCdf's accuracy, turned into relative quantile
// error by the density: better than 3e-4 where FCdf is good (even df, or odd df
// against few df), up to about 1e-3 over df 1..30 at the usual probabilities.
TEST(FQuantile, AgreesWithBoostWhereFCdfDoes) {
  WorstError even;
  WorstError usual;
  const long double probabilities[] = {0.01L, 0.05L, 0.1L,   0.25L, 0.5L,  0.75L,
                                       0.9L,  0.95L, 0.975L, 0.99L, 0.995L};
  for (int df1 : {1, 2, 4, 6, 8, 10, 20, 50}) {
    for (int df2 : {4, 6, 8, 10, 20, 30, 50, 100, 1000}) {
      for (long double p : probabilities) {
        even.Relative(FQuantile(df1, df2, p), ExactQuantile(df1, df2, p),
                      Call("FQuantile", df1, df2, p));
      }
    }
  }
  for (int df1 = 1; df1 <= 30; ++df1) {
    for (int df2 = 4; df2 <= 30; ++df2) {
      for (long double p : {0.9L, 0.95L, 0.99L}) {
        usual.Relative(FQuantile(df1, df2, p), ExactQuantile(df1, df2, p),
                       Call("FQuantile", df1, df2, p));
      }
    }
  }
  EXPECT_LE(even.Worst(), 3e-4L) << even.Where();
  EXPECT_LE(usual.Worst(), 1e-3L) << usual.Where();
}

TEST(FQuantile, ReducesToTAndToTheApproximation) {
  for (int df2 : {1, 3, 10, 40}) {
    for (long double p : {0.5L, 0.9L, 0.95L, 0.99L}) {
      const long double t = apinvte(df2, (p + 1) / 2);
      EXPECT_EQ(FQuantile(1, df2, p), t * t) << df2 << " " << p;
      if (df2 == 1) continue;  // (1, 1) took the first form
      const long double u = apinvte(df2, (2 - p) / 2);
      EXPECT_EQ(FQuantile(df2, 1, p), 1 / (u * u)) << df2 << " " << p;
    }
  }
  // Above p = 0.998 only the cube-root approximation is used.
  EXPECT_EQ(FQuantile(5, 12, 0.999L), FQuantileApprox(5, 12, 0.999L));
  EXPECT_EQ(FQuantile(1, 12, 0.9985L), FQuantileApprox(1, 12, 0.9985L));
  // Below one half the reciprocal of the swapped pair is solved.
  EXPECT_EQ(FQuantile(4, 9, 0.05L), 1 / FQuantile(9, 4, 0.95L));
  // The median: the discriminant of the start value is exactly 0 there.
  EXPECT_NEAR(FQuantile(3, 10, 0.5L), ExactQuantile(3, 10, 0.5L), 1e-4L);
  EXPECT_NEAR(FQuantile(7, 7, 0.5L), 1.0L, 1e-5L);
}

// The cube-root approximation, with its deviate correction for df2 <= 3: a few
// per cent at the usual probabilities, tens of per cent in the far tail (which is
// where FQuantile uses it, above p = 0.998).
TEST(FQuantileApprox, AccuracyOfTheApproximation) {
  WorstError usual;
  WorstError farTail;
  for (int df1 : {2, 5, 10, 30}) {
    for (int df2 : {5, 10, 30, 100}) {
      for (long double p : {0.9L, 0.95L, 0.99L}) {
        usual.Relative(FQuantileApprox(df1, df2, p), ExactQuantile(df1, df2, p),
                       Call("FQuantileApprox", df1, df2, p));
      }
      farTail.Relative(FQuantileApprox(df1, df2, 0.999L), ExactQuantile(df1, df2, 0.999L),
                       Call("FQuantileApprox", df1, df2, 0.999L));
    }
  }
  EXPECT_LE(usual.Worst(), 0.5L) << usual.Where();
  EXPECT_LE(farTail.Worst(), 5.0L) << farTail.Where();
  // The df2 <= 3 correction keeps small error df usable at 0.95.
  EXPECT_NEAR(FQuantileApprox(4, 3, 0.95L) / ExactQuantile(4, 3, 0.95L), 1.0L, 0.05L);
}

}  // namespace
}  // namespace ondrel
