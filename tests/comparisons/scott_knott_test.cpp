// Scott-Knott grouping: the best split and its tie rule, the stopping cases, a
// worked example, and agreement with an independent implementation (raw totals,
// Boost.Math's exact chi-square) on random clustered means.
#include <gtest/gtest.h>

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <functional>
#include <random>

#include "comparisons/scott_knott.h"

namespace ondrel::comparisons {
namespace {

using Groups = std::vector<MeanGroup>;

TEST(ScottKnott, ConstantsAreThoseOfTheProgram) {
  // π/(2(π − 2)) and π − 2, to the precision the program has always carried.
  const long double pi = 3.14159265358979323846264338327950288L;
  EXPECT_NEAR(static_cast<double>(kScottKnottLambdaFactor),
              static_cast<double>(pi / (2 * (pi - 2))), 1e-15);
  EXPECT_NEAR(static_cast<double>(kScottKnottPiMinusTwo), static_cast<double>(pi - 2), 1e-15);
}

TEST(ScottKnott, BestSplitKeepsTheLeftOfEqualSplits) {
  // Means 0, 1, 1, 2 (mean 1): B0 = d1²(1/m1 + 1/m2) with d1 the deviations summed
  // so far: j = 1: 1·(1 + 1/3) = 4/3; j = 2: 1·(1/2 + 1/2) = 1; j = 3: 4/3.
  const auto best = BestScottKnottSplit({0, 1, 1, 2}, 0, 3);
  EXPECT_EQ(best.split, 0u);
  EXPECT_NEAR(static_cast<double>(best.b0max), 4.0 / 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(best.s0), 2.0, 1e-15);  // 1 + 0 + 0 + 1
  // Means 1, 2, 3, 4: j = 2 gives 2²·(1/2 + 1/2) = 4, the largest.
  EXPECT_EQ(BestScottKnottSplit({1, 2, 3, 4}, 0, 3).split, 1u);
  // A part inside a longer list: positions 2..4 of 0, 0, 5, 6, 9.
  EXPECT_EQ(BestScottKnottSplit({0, 0, 5, 6, 9}, 2, 4).split, 3u);
}

TEST(ScottKnott, StoppingCases) {
  // One level: one group.
  EXPECT_EQ(ScottKnottGroups({4.2L}, 10, 1, 3, 0.05L), (Groups{{0, 0}}));
  // All means equal: B0max = 0, λ = 0, P = 1.
  EXPECT_EQ(ScottKnottGroups({5, 5, 5, 5}, 12, 2, 4, 0.05L), (Groups{{0, 3}}));
  // All equal and no error: σ̂0² = 0 and the part stays whole.
  EXPECT_EQ(ScottKnottGroups({5, 5, 5}, 0, 0, 4, 0.05L), (Groups{{0, 2}}));
  // Two clearly different means with a small error: two groups.
  EXPECT_EQ(ScottKnottGroups({10, 30}, 20, 1, 4, 0.05L), (Groups{{0, 0}, {1, 1}}));
  EXPECT_TRUE(ScottKnottGroups({}, 20, 1, 4, 0.05L).empty());
}

TEST(ScottKnott, WorkedExample) {
  // Means 10, 10.5, 20, 20.5; ν = 12, QME = 1, r_h = 4 (ν·QME/r_h = 3).
  // Whole list: mean 15.25, S0 = 100.25, best split after 10.5 with B0 = 100;
  // σ̂0² = (100.25 + 3)/16 = 6.453125, λ = 1.37597·100/6.453125 = 21.3225,
  // ν0 = 4/(π − 2) = 3.5039: P is far below 0.05, so the list splits.
  // Each half: S0 = B0 = 0.125, σ̂0² = (0.125 + 3)/14 = 0.223214, λ = 0.770543,
  // ν0 = 1.7519: P near 0.6, so both halves stay whole.
  boost::math::chi_squared whole(4 / (M_PI - 2)), half(2 / (M_PI - 2));
  ASSERT_LT(boost::math::cdf(boost::math::complement(whole, 21.32252508578486)), 0.001);
  ASSERT_GT(boost::math::cdf(boost::math::complement(half, 0.7705427502875505)), 0.5);
  EXPECT_EQ(ScottKnottGroups({10, 10.5L, 20, 20.5L}, 12, 1, 4, 0.05L), (Groups{{0, 1}, {2, 3}}));
}

// An independent Scott-Knott: the textbook formulas on raw totals and Boost's exact
// chi-square. It reports whether any decision came close to α, where the program's
// chi-square approximations (Peizer-Pratt from ν0 = 11 on) may decide otherwise.
struct Reference {
  const std::vector<double>& y;
  double nu, qme, rh, alpha;
  Groups groups;
  bool close = false;

  void Split(std::size_t a, std::size_t b) {
    if (a == b) {
      groups.push_back({a, a});
      return;
    }
    const double m = static_cast<double>(b - a + 1);
    double t = 0, sq = 0;
    for (std::size_t i = a; i <= b; ++i) {
      t += y[i];
      sq += y[i] * y[i];
    }
    const double s0 = sq - t * t / m;
    double best = -1, t1 = 0;
    std::size_t split = a;
    for (std::size_t j = a; j < b; ++j) {
      t1 += y[j];
      const double m1 = static_cast<double>(j - a + 1);
      const double b0 = t1 * t1 / m1 + (t - t1) * (t - t1) / (m - m1) - t * t / m;
      if (b0 > best + 1e-9 * std::fabs(best)) {
        best = b0;
        split = j;
      }
    }
    const double sigma2 = (s0 + nu * qme / rh) / (m + nu);
    const double lambda = M_PI / (2 * (M_PI - 2)) * best / sigma2;
    const double p = lambda <= 0 ? 1
                                 : boost::math::cdf(boost::math::complement(
                                       boost::math::chi_squared(m / (M_PI - 2)), lambda));
    if (p > alpha / 3 && p < alpha * 3) close = true;
    if (p <= alpha) {
      Split(a, split);
      Split(split + 1, b);
    } else {
      groups.push_back({a, b});
    }
  }
};

TEST(ScottKnott, AgreesWithAnIndependentImplementation) {
  std::mt19937 random(20240611);
  int compared = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t k = 3 + random() % 25;
    const std::size_t clusters = 1 + random() % 4;
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> y;
    for (std::size_t i = 0; i < k; ++i) {
      y.push_back(10 * static_cast<double>(random() % clusters) + noise(random));
    }
    std::sort(y.begin(), y.end());
    const double nu = 10 + random() % 50, qme = 2, rh = 4, alpha = 0.05;
    Reference ref{y, nu, qme, rh, alpha, {}, false};
    ref.Split(0, k - 1);
    if (ref.close) continue;
    const std::vector<Extended> ye(y.begin(), y.end());
    EXPECT_EQ(ScottKnottGroups(ye, static_cast<int>(nu), qme, rh, alpha), ref.groups)
        << "trial " << trial;
    ++compared;
  }
  EXPECT_GT(compared, 80);  // the rest came close to α and are left out
}

TEST(ScottKnott, LargeMeansDoNotLoseTheirDifferences) {
  // Means near 1e8 that differ by units: the raw totals' squares (1e16·m) leave
  // little of the between-group sums in double precision; deviations from the
  // part's mean keep them. The two pairs are as far apart as in the worked example.
  const Extended base = 1e8L;
  EXPECT_EQ(ScottKnottGroups({base + 10, base + 10.5L, base + 20, base + 20.5L}, 12, 1, 4, 0.05L),
            (Groups{{0, 1}, {2, 3}}));
}

}  // namespace
}  // namespace ondrel::comparisons
