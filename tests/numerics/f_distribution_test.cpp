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

// Against Boost.Math's F distribution (in long double) over df 1..1000, 25000 and
// a million, F 0.01..100. The reference forms x = df1 F/(df1 F + df2) first, which
// near x = 1 (a million df1 against 1) costs it about 1e-13.
TEST(FCdf, ExactOverTheUsualRange) {
  WorstError absolute;
  for (int df1 : {1, 2, 3, 4, 5, 7, 10, 20, 50, 120, 1000, 1000000}) {
    for (int df2 : {1, 2, 3, 5, 6, 9, 10, 20, 50, 120, 1000, 25000, 1000000}) {
      for (long double f : FGrid()) {
        absolute.Absolute(FCdf(df1, df2, f), ExactCdf(df1, df2, f), Call("FCdf", df1, df2, f));
      }
    }
  }
  EXPECT_LE(absolute.Worst(), 1e-12L) << absolute.Where();
}

TEST(FCdf, EdgeCasesAndTheTwoCopies) {
  // f below 1e-8 is evaluated at 1e-5 in the main copy.
  EXPECT_EQ(FCdf(3, 10, 0), FCdf(3, 10, 1e-5L));
  EXPECT_EQ(FCdf(4, 7, 1e-9L), FCdf(4, 7, 1e-5L));
  // The comparisons copy takes f as it is.
  EXPECT_EQ(comparisons_copy::FCdf(3, 10, 0), 0.0L);
  EXPECT_NE(comparisons_copy::FCdf(4, 7, 1e-9L), FCdf(4, 7, 1e-5L));
  EXPECT_EQ(comparisons_copy::FCdf(3, 12, 2.5L), FCdf(3, 12, 2.5L));
  EXPECT_EQ(FCdf(3, 12, INFINITY), 1.0L);
  EXPECT_THROW(FCdf(0, 10, 2), FloatingPointFault);
  EXPECT_THROW(FCdf(3, 10, NAN), FloatingPointFault);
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
  EXPECT_THROW(comparisons_copy::FCdfApprox(1, 9, -3), FloatingPointFault);
  EXPECT_EQ(comparisons_copy::FCdfApprox(4, 9, 2.5L), FCdfApprox(4, 9, 2.5L));
}

// Each report's rule for taking the approximation: the analysis-of-variance table
// from F = 100 on, contrasts up to F = 1, the calculator above 25000 df. The
// boundaries are the reports' own; a slip moves a printed probability in its
// fourth digit (Peizer-Pratt against the exact function).
TEST(FUpperTail, EachMethodSwitchesAtItsBoundary) {
  struct Case {
    FTailMethod method;
    int df1, df2;
    long double f;
    bool approximate;
  };
  const Case cases[] = {
      {FTailMethod::kExact, 3, 10, 150, false},
      {FTailMethod::kExact, 3, 10, 0.5L, false},
      {FTailMethod::kApproximateFromF100, 3, 10, 99.99L, false},
      {FTailMethod::kApproximateFromF100, 3, 10, 100, true},
      {FTailMethod::kApproximateFromF100, 3, 10, 0, false},
      {FTailMethod::kApproximateUpToF1, 3, 10, 1, true},
      {FTailMethod::kApproximateUpToF1, 3, 10, 1.0001L, false},
      {FTailMethod::kApproximateUpToF1, 3, 10, 0.2L, true},
      {FTailMethod::kApproximateAboveDf25000, 25000, 25000, 1.02L, false},
      {FTailMethod::kApproximateAboveDf25000, 25001, 10, 1.02L, true},
      {FTailMethod::kApproximateAboveDf25000, 10, 25001, 1.02L, true},
  };
  for (const Case& c : cases) {
    const long double approximate = 1 - FCdfApprox(c.df1, c.df2, c.f);
    const long double exact = 1 - FCdf(c.df1, c.df2, c.f);
    ASSERT_NE(approximate, exact) << c.df1 << " " << c.df2 << " " << c.f;
    EXPECT_EQ(FUpperTail(c.df1, c.df2, c.f, c.method), c.approximate ? approximate : exact)
        << static_cast<int>(c.method) << " " << c.df1 << " " << c.df2 << " " << c.f;
  }
  // The comparisons' copy takes F = 0 as given: its upper tail is exactly 1, where
  // the main copy's is that of F = 1e-5.
  EXPECT_EQ(comparisons_copy::FUpperTail(1, 10, 0), 1.0L);
  EXPECT_LT(FUpperTail(1, 10, 0), 0.998L);
  // Boost's complement, an independent route to the exact upper tail.
  const boost::math::fisher_f_distribution<long double> f(4, 20);
  EXPECT_NEAR(FUpperTail(4, 20, 2.87L), boost::math::cdf(boost::math::complement(f, 2.87L)),
              1e-17L);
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

// Against Boost.Math's inverse incomplete beta over df 1..10^6 and p 0.01..0.9999:
// 1e-12 relative where the reference is sharp; 2e-9 at df2 = 1 and p = 0.9999,
// where F is near 1e8 and the reference's own x carries the rounding above.
TEST(FQuantile, ExactOverTheUsualRange) {
  WorstError worst;
  const long double probabilities[] = {0.01L, 0.05L,  0.1L,  0.25L,  0.5L,   0.75L,  0.9L,
                                       0.95L, 0.975L, 0.99L, 0.995L, 0.999L, 0.9999L};
  for (int df1 : {1, 2, 3, 4, 6, 8, 10, 20, 50, 1000}) {
    for (int df2 : {1, 2, 3, 4, 6, 8, 10, 20, 30, 50, 100, 1000, 1000000}) {
      for (long double p : probabilities) {
        worst.Relative(FQuantile(df1, df2, p), ExactQuantile(df1, df2, p),
                       Call("FQuantile", df1, df2, p));
      }
    }
  }
  EXPECT_LE(worst.Worst(), 2e-9L) << worst.Where();
}

TEST(FQuantile, ReducesToTAndEdgeCases) {
  for (int df2 : {1, 3, 10, 40}) {
    for (long double p : {0.5L, 0.9L, 0.95L, 0.99L}) {
      const long double t = apinvte(df2, (p + 1) / 2);
      EXPECT_NEAR(FQuantile(1, df2, p), t * t, 1e-15L * t * t) << df2 << " " << p;
    }
  }
  EXPECT_NEAR(FQuantile(7, 7, 0.5L), 1.0L, 1e-17L);
  EXPECT_EQ(FQuantile(7, 7, 0), 0.0L);
  EXPECT_THROW(FQuantile(7, 7, 1), RuntimeFault);
  EXPECT_THROW(FQuantile(7, 7, NAN), RuntimeFault);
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
