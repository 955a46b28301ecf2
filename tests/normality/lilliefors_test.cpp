#include "normality/lilliefors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ondrel::normality {
namespace {

// Rounding only: the probability never rises with D.
constexpr Extended kStepTolerance = 1e-15L;
// The approximation's own error, relative to alpha: at most 9 % up to n = 500 and 15 %
// at n = 2000 (alpha = 0.01), where the scaling of D carries it beyond its fitted range;
// the simulation's error is added to it.
constexpr double kLevelTolerance = 0.10;

// Rows of a tab-separated file with a header line, as numbers.
std::vector<std::vector<double>> ReadTsv(const std::string& name) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/normality/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    std::string field;
    while (std::getline(fields, field, '\t')) row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

TEST(Lilliefors, MatchesAnIndependentImplementation) {
  // n, D and P from R's nortest::lillie.test (lilliefors_nortest.R), from n = 5 to
  // 5000 and P from 0.99 down to 1e-137: both branches of the approximation and the
  // rescaling above n = 100.
  const auto rows = ReadTsv("lilliefors_nortest.tsv");
  ASSERT_EQ(rows.size(), 23u);
  for (const auto& r : rows) {
    const long n = static_cast<long>(r[0]);
    SCOPED_TRACE("n " + std::to_string(n) + " D " + std::to_string(r[1]));
    const auto p = LillieforsProbability(r[1], n);
    ASSERT_TRUE(p);
    EXPECT_NEAR(static_cast<double>(*p), r[2], 1e-9 * r[2] + 1e-15);
  }
}

TEST(Lilliefors, HoldsItsLevelUnderNormalData) {
  // Critical values of D for normal samples with estimated mean and variance, by Monte
  // Carlo (lilliefors_mc.R, 50,000 to 200,000 samples per size): at the critical value
  // for level alpha the probability must be alpha, to the accuracy of the
  // approximation and of the simulation. The classical Kolmogorov distribution gives
  // there 0.39 to 0.50 at alpha = 0.05, so it would almost never reject normal data.
  const auto rows = ReadTsv("lilliefors_mc.tsv");
  ASSERT_GE(rows.size(), 50u);
  for (const auto& r : rows) {
    const long n = static_cast<long>(r[0]);
    const double alpha = r[1];
    SCOPED_TRACE("n " + std::to_string(n) + " alpha " + std::to_string(alpha));
    const auto p = LillieforsProbability(r[2], n);
    ASSERT_TRUE(p);
    const double simulation = 3 * std::sqrt(alpha * (1 - alpha) / r[3]);
    EXPECT_NEAR(static_cast<double>(*p), alpha, kLevelTolerance * alpha + simulation);
  }
}

TEST(Lilliefors, ProbabilityFallsAsDGrowsAndIsWithheldBelowFiveValues) {
  for (const long n : {5L, 7L, 20L, 100L, 101L, 1000L}) {
    Extended previous = 1;
    for (int i = 0; i <= 600; ++i) {
      const Extended d = i / 1000.0L;
      const auto p = LillieforsProbability(d, n);
      ASSERT_TRUE(p);
      EXPECT_GE(*p, 0);
      EXPECT_LE(*p, previous + kStepTolerance) << "n " << n << " D " << static_cast<double>(d);
      previous = *p;
    }
  }
  EXPECT_FALSE(LillieforsProbability(0.3L, 4));
  EXPECT_FALSE(LillieforsProbability(0.3L, 1));
  EXPECT_FALSE(LillieforsProbability(std::nan(""), 20));
}

}  // namespace
}  // namespace ondrel::normality
