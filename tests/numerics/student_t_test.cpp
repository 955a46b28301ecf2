// TCdf, apinvte and TDensity against Boost.Math's Student t (long double).
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "numerics/accuracy.h"
#include "numerics/student_t.h"

namespace ondrel {
namespace {

using testing::Call;
using testing::WorstError;

long double ExactCdf(long double df, long double t) {
  return boost::math::cdf(boost::math::students_t_distribution<long double>(df), t);
}
long double ExactQuantile(long double df, long double p) {
  return boost::math::quantile(boost::math::students_t_distribution<long double>(df), p);
}

// df 1 to 4 are closed forms (sqrt(3) held to ten decimals does not show: the
// df = 3 form is stationary in it), good to rounding.
TEST(TCdf, ClosedFormsForSmallDf) {
  for (int df = 1; df <= 4; ++df) {
    WorstError absolute;
    for (long double t = -50; t <= 50; t += 0.01L) {
      absolute.Absolute(TCdf(df, t), ExactCdf(df, t), Call("TCdf", df, t));
    }
    EXPECT_LE(absolute.Worst(), 1e-15L) << absolute.Where();
  }
}

// Hill's ACM 395 normal approximation, about 2e-7 absolute at df = 5 and better
// above; a changed constant in its correction polynomial shows at once.
TEST(TCdf, HillApproximationAboveFour) {
  WorstError absolute;
  for (int df : {5, 6, 7, 10, 15, 30, 60, 100, 1000, 100000}) {
    for (long double t = -30; t <= 30; t += 0.01L) {
      absolute.Absolute(TCdf(df, t), ExactCdf(df, t), Call("TCdf", df, t));
    }
  }
  EXPECT_LE(absolute.Worst(), 2.5e-7L) << absolute.Where();
}

TEST(TCdf, EdgeCases) {
  EXPECT_EQ(TCdf(1, 1), 0.75L);
  EXPECT_NEAR(TCdf(4, 2), 0.941942L, 5e-7L);  // the example value
  EXPECT_EQ(TCdf(10, 0), 0.5L);
  // Fewer than one degree of freedom has no meaning: a fault, not a number.
  EXPECT_THROW(TCdf(0, 1.5L), FloatingPointFault);
}

// The program's form of Hill's ACM 396 (2700, the switch at a + 0.25, the normal
// quantile of p itself) gives about four significant digits for df >= 3 in the
// upper half, where every caller asks (1 - alpha/2 and the like).
TEST(Apinvte, FourSignificantDigitsForDfThreeAndAbove) {
  WorstError upper;
  WorstError lower;
  WorstError lowerFrom4;
  const long double upperP[] = {0.5001L, 0.6L,  0.75L,  0.8L,   0.9L,    0.95L,
                                0.975L,  0.99L, 0.995L, 0.999L, 0.9995L, 0.9999L};
  for (int df : {3, 4, 5, 6, 7, 8, 10, 12, 15, 20, 30, 60, 100, 1000}) {
    for (long double p : upperP) {
      upper.Relative(apinvte(df, p), ExactQuantile(df, p), Call("apinvte", df, p));
      // Below one half the series runs on 2(1 - p) > 1 with a negative normal
      // quantile: Hill's own form, a little less accurate at df = 3.
      const long double q = 1 - p;
      lower.Relative(apinvte(df, q), ExactQuantile(df, q), Call("apinvte", df, q));
      if (df >= 4)
        lowerFrom4.Relative(apinvte(df, q), ExactQuantile(df, q), Call("apinvte", df, q));
    }
  }
  EXPECT_LE(upper.Worst(), 1e-4L) << upper.Where();
  EXPECT_LE(lowerFrom4.Worst(), 1e-4L) << lowerFrom4.Where();
  EXPECT_LE(lower.Worst(), 2e-3L) << lower.Where();
}

// df = 1 and df = 2 are exact inversions.
TEST(Apinvte, ExactForOneAndTwoDf) {
  WorstError relative;
  for (int df : {1, 2}) {
    for (long double p : {0.0001L, 0.01L, 0.1L, 0.3L, 0.6L, 0.9L, 0.975L, 0.9999L}) {
      relative.Relative(apinvte(df, p), ExactQuantile(df, p), Call("apinvte", df, p));
    }
  }
  EXPECT_LE(relative.Worst(), 1e-15L) << relative.Where();
}

TEST(Apinvte, EdgeCasesAndRealDf) {
  EXPECT_NEAR(apinvte(3, 0.975L), 3.1824L, 1e-4L);  // exact 3.182446
  EXPECT_NEAR(apinvte(4, 0.975L), 2.7765L, 1e-4L);  // exact 2.776445
  EXPECT_EQ(apinvte(2, 0.5L), 0.0L);
  EXPECT_NEAR(apinvte(1, 0.75L), 1.0L, 1e-18L);
  EXPECT_EQ(apinvte(7, 0.0L), -1e10L);
  EXPECT_EQ(apinvte(7, 1.0L), 1e10L);
  // The real-df overload is the t quantile of that real df.
  EXPECT_EQ(apinvte(3.0L, 0.9L), apinvte(3, 0.9L));
  const long double t24 =
      boost::math::quantile(boost::math::students_t_distribution<long double>(2.4L), 0.9L);
  EXPECT_NEAR(apinvte(2.4L, 0.9L), t24, 1e-17L);
  // ...and otherwise runs Hill's form on the real df itself: between the integers.
  const long double between = apinvte(7.5L, 0.975L);
  EXPECT_LT(between, apinvte(7, 0.975L));
  EXPECT_GT(between, apinvte(8, 0.975L));
  EXPECT_NEAR(between, ExactQuantile(7.5L, 0.975L), 1e-4L * between);
}

// An impossible probability used to stop the whole program; it is now a fault the
// analyses already catch, carrying the program's line as its message, and nothing
// is written anywhere.
TEST(Apinvte, ImpossibleProbabilityIsAFaultNotAnExit) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  const auto message = [](auto call) -> std::string {
    try {
      call();
    } catch (const InvalidProbabilityFault& fault) {  // a RuntimeFault, as analyses catch
      return fault.what();
    }
    return "no fault";
  };
  EXPECT_EQ(message([] { apinvte(5, -0.1L); }), "probabilidade em apinvte menor que zero ");
  EXPECT_EQ(message([] { apinvte(5.5L, 1.5L); }), "probabilidade em apinvte maior que 1 ");
  EXPECT_EQ(message([] { apinvte(5, 1.2L); }), "probabilidade em apinvte maior que 1 ");
  EXPECT_EQ(message([] { apinvte(5.0L, -1e-9L); }), "probabilidade em apinvte menor que zero ");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The two-sided probability of a t test against Boost's complement: t = 2.228 with
// 10 df is the 97.5 % point of the tables, so about 0.05.
TEST(TTwoSidedProbability, AgreesWithBoost) {
  const boost::math::students_t_distribution<long double> t(10);
  const long double expected = 2 * boost::math::cdf(boost::math::complement(t, 2.228L));
  EXPECT_NEAR(TTwoSidedProbability(10, 2.228L), expected, 1e-17L);
  EXPECT_EQ(TTwoSidedProbability(10, -2.228L), TTwoSidedProbability(10, 2.228L));
  EXPECT_NEAR(TUpperTail(10, 2.228L), expected / 2, 1e-17L);
}

// Lanczos' ln Gamma carries about 1e-15 relative; the density keeps it.
TEST(TDensity, AgreesWithBoost) {
  WorstError relative;
  for (long double df : {1.0L, 2.5L, 5.0L, 30.0L, 1000.0L}) {
    for (long double t = -10; t <= 10; t += 0.1L) {
      const long double exact =
          boost::math::pdf(boost::math::students_t_distribution<long double>(df), t);
      relative.Relative(TDensity(df, t), exact, Call("TDensity", df, t));
    }
  }
  EXPECT_LE(relative.Worst(), 5e-14L) << relative.Where();
}

}  // namespace
}  // namespace ondrel
