// The statistics of one contrast against hand computation, with Boost.Math as the
// oracle for the t and F distributions.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comparisons/contrast_entries.h"
#include "comparisons/contrast_math.h"
#include "core/errors.h"

namespace ondrel::comparisons {
namespace {

namespace bm = boost::math;

struct Case {
  const char* name;
  std::vector<Extended> coefficients;
  double estimate;  // by hand from the means below
  double variance;  // (SP/P² + SN/N²)·QME/r_h by hand
  double p, n;
};

// Means 10, 12, 17 of three levels with r_h = 4; QME = 2 with 10 degrees of
// freedom, so QME/r_h = 0.5.
const std::vector<Extended> kMeans{10, 12, 17};
constexpr double kQme = 2, kRh = 4;
constexpr int kNu = 10;

TEST(ContrastMath, EstimatesVariancesAndTestsAgainstHandAndBoost) {
  const std::vector<Case> cases{
      // 1, -1 on two of three levels: Ŷ = ȳ1 - ȳ2 = -2, V = 2·QME/r_h = 1.
      {"first two", {1, -1}, -2, 1, 1, 1},
      // 2, -1, -1: positives divided by 2, negatives by 2: Ŷ = 10 - (12 + 17)/2 = -4.5,
      // V = (4/4 + 2/4)·0.5 = 0.75.
      {"one against two", {2, -1, -1}, -4.5, 0.75, 2, 2},
      // 1, 0, -1: the middle level takes no part: Ŷ = -7, V = 1.
      {"ends", {1, 0, -1}, -7, 1, 1, 1},
      // 3, -1, -2: Ŷ = 30/3 + (-12 - 34)/3 = -16/3, V = (9/9 + 5/9)·0.5 = 7/9.
      {"uneven", {3, -1, -2}, -16.0 / 3, 7.0 / 9, 3, 3},
  };
  const bm::students_t t(kNu);
  const bm::fisher_f f1(1, kNu), f2(2, kNu);
  const double fq = bm::quantile(f2, 0.95);  // F(2, 10; 0.95), the Scheffé quantile
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContrastInputs in;
    in.coefficients = c.coefficients;
    in.means = kMeans;
    in.qme = kQme;
    in.rh = kRh;
    in.nu = kNu;
    const ContrastResult r = ComputeContrast(in);
    EXPECT_DOUBLE_EQ(static_cast<double>(r.positiveSum), c.p);
    EXPECT_DOUBLE_EQ(static_cast<double>(r.negativeSum), c.n);
    EXPECT_NEAR(static_cast<double>(r.estimate), c.estimate, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.variance), c.variance, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.standardError), std::sqrt(c.variance), 1e-12);
    const double tv = c.estimate / std::sqrt(c.variance);
    EXPECT_NEAR(static_cast<double>(r.t), tv, 1e-10);
    EXPECT_NEAR(static_cast<double>(r.probT), 2 * bm::cdf(bm::complement(t, std::fabs(tv))), 2e-6);
    EXPECT_NEAR(static_cast<double>(r.f), tv * tv, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.probF), bm::cdf(bm::complement(f1, tv * tv)), 2e-6);
    // Scheffé with k - 1 = 2 whatever the number of coefficients.
    EXPECT_NEAR(static_cast<double>(r.dmsScheffe), std::sqrt(fq * 2 * c.variance), 1e-4);
    const double fs = c.estimate * c.estimate / (2 * c.variance);
    EXPECT_NEAR(static_cast<double>(r.fScheffe), fs, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.probScheffe), bm::cdf(bm::complement(f2, fs)), 1e-5);
    // The table's sum of squares: F·QME with one degree of freedom.
    EXPECT_NEAR(static_cast<double>(r.sumOfSquares), tv * tv * kQme, 1e-9);
  }
}

TEST(ContrastMath, SmallFUsesTheApproximationBranches) {
  // Means close together: F = 0.25 < 1 and Scheffé's F = 0.125 < 1, so both
  // probabilities come from FCdfApprox (exact through t for one degree of
  // freedom, Peizer-Pratt for two).
  ContrastInputs in;
  in.coefficients = {1, -1};
  in.means = {10, 10.5, 11};
  in.qme = kQme;
  in.rh = kRh;
  in.nu = kNu;
  const ContrastResult r = ComputeContrast(in);
  EXPECT_NEAR(static_cast<double>(r.f), 0.25, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.probF), bm::cdf(bm::complement(bm::fisher_f(1, kNu), 0.25)),
              2e-6);
  // Scheffé's probability is printed as exact: the F tail itself below F = 1 too.
  EXPECT_NEAR(static_cast<double>(r.probScheffe),
              bm::cdf(bm::complement(bm::fisher_f(2, kNu), 0.125)), 1e-13);
}

TEST(ContrastMath, ScheffeProbabilityIsExactBelowFOne) {
  // tests/data/contrasts/scheffe_small_f.csv: contrasts of four means whose
  // Scheffé F lies at or below 1, with the exact upper tail from mpmath
  // (scheffe_small_f.py). The approximation once printed 0.621 where the exact
  // value is 0.623.
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/contrasts/scheffe_small_f.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  std::getline(in, line);  // header
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<double> v;
    for (std::string cell; std::getline(fields, cell, ',');) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 11u) << line;
    ContrastInputs c;
    c.means = {v[0], v[1], v[2], v[3]};
    c.coefficients = {v[4], v[5], v[6], v[7]};
    c.qme = v[8];
    c.rh = 1;
    c.nu = static_cast<int>(v[9]);
    const ContrastResult r = ComputeContrast(c);
    SCOPED_TRACE(line);
    EXPECT_NEAR(static_cast<double>(r.probScheffe), v[10], 1e-12);
    ++rows;
  }
  EXPECT_GE(rows, 3);
}

TEST(ContrastMath, SignificanceLevelOutsideTheRangeBecomesFivePercent) {
  // (slot level, level used): above 0.5 or not above 0 becomes 0.05.
  const std::vector<std::pair<Extended, Extended>> cases{
      {0.01L, 0.01L}, {0.1L, 0.1L}, {0.5L, 0.5L}, {0.7L, 0.05L}, {0, 0.05L}, {-0.1L, 0.05L}};
  for (const auto& [slot, used] : cases) EXPECT_EQ(ContrastAlpha(slot), used) << slot;

  ContrastInputs in;
  in.coefficients = {1, -1};
  in.means = kMeans;
  in.qme = kQme;
  in.rh = kRh;
  in.nu = kNu;
  in.slotAlpha = 0.01L;
  // F(2, 10; 0.99) = 7.559432 (Boost), V = 1.
  EXPECT_NEAR(static_cast<double>(ComputeContrast(in).dmsScheffe),
              std::sqrt(bm::quantile(bm::fisher_f(2, kNu), 0.99) * 2), 1e-4);
}

TEST(ContrastMath, ZeroErrorMeanSquareKeepsEveryValueFinite) {
  // QME = 0: V = 0, the standard error takes its floor of 1e-8 and Scheffé's F
  // uses the same floor instead of dividing by zero.
  ContrastInputs in;
  in.coefficients = {1, -1};
  in.means = kMeans;
  in.qme = 0;
  in.rh = kRh;
  in.nu = kNu;
  const ContrastResult r = ComputeContrast(in);
  EXPECT_EQ(r.variance, 0);
  EXPECT_EQ(r.standardError, 1e-8L);
  EXPECT_NEAR(static_cast<double>(r.t), -2e8, 1);
  EXPECT_TRUE(std::isfinite(r.fScheffe));
  EXPECT_NEAR(static_cast<double>(r.fScheffe), 4 / (2 * 1e-16), 1e3);
  EXPECT_NEAR(static_cast<double>(r.probScheffe), 0, 1e-9);
  EXPECT_EQ(r.sumOfSquares, 0);
}

TEST(ContrastMath, ListsWithoutBothSignsAreRefusedBeforeAnyDivision) {
  ContrastInputs in;
  in.means = kMeans;
  in.qme = kQme;
  in.rh = kRh;
  in.nu = kNu;
  for (const auto& c : std::vector<std::vector<Extended>>{{0, 0}, {1, 0, 0}, {0, -1}}) {
    in.coefficients = c;
    EXPECT_THROW(ComputeContrast(in), RuntimeFault);
  }
}

TEST(ContrastEntries, TypedTextsJoinTheListAsTheDialogAllows) {
  // Empty, one blank and two blanks are ignored; once every level has a
  // coefficient further texts are ignored.
  EXPECT_EQ(CoefficientList({"1", "", " ", "  ", "-1"}, 3), (std::vector<std::string>{"1", "-1"}));
  EXPECT_EQ(CoefficientList({"1", "-1", "0", "5", "7"}, 3),
            (std::vector<std::string>{"1", "-1", "0"}));
  EXPECT_TRUE(AcceptsCoefficientText("   ", 0, 3));  // three blanks are a text (and an error later)
  EXPECT_FALSE(AcceptsCoefficientText("1", 3, 3));
}

TEST(ContrastEntries, ValidationMessagesInOrder) {
  struct V {
    std::vector<std::string> entries;
    bool ok;
    std::vector<std::string> messages;
  };
  const std::vector<V> cases{
      {{"1", "-1"}, true, {}},
      {{"2", "-1", "-1"}, true, {}},
      {{" 0.5 ", "-0.25", "-0.25"}, true, {}},
      // A sum within 1e-6 of zero is a contrast.
      {{"0.5", "-0.4999995"}, true, {}},
      // Fewer than two entries: an error with no message of its own.
      {{}, false, {}},
      {{"1"}, false, {}},
      // A sum of 1.
      {{"1", "1", "-1"}, false, {"Esse não é um contraste, pois não soma zero!"}},
      // A decimal comma reads as the point; a malformed number stops the reading at
      // the first error.
      {{"1,5", "-1.5"}, true, {}},
      {{"1.0,5", "-1"}, false, {"Erro no coeficiente 1"}},
      {{"1", "x", "y"}, false, {"Erro no coeficiente 2"}},
      {{"1", "-1", ""}, false, {"Erro no coeficiente 3"}},
      // Zero sums without both signs: the scaling would divide by zero.
      {{"0", "0"}, false, {kContrastSignsMessage}},
      {{"0.0000001", "0"}, false, {kContrastSignsMessage}},
  };
  for (const auto& c : cases) {
    const ContrastCheck check = CheckContrast(c.entries);
    EXPECT_EQ(check.ok, c.ok) << ::testing::PrintToString(c.entries);
    EXPECT_EQ(check.messages, c.messages) << ::testing::PrintToString(c.entries);
    if (c.ok) {
      EXPECT_EQ(check.coefficients.size(), c.entries.size());
    }
  }
}

TEST(ContrastEntries, LevelLabels) {
  anova::LevelValue text;
  text.isText = true;
  text.text = "Catuaí Vermelho";
  EXPECT_EQ(ContrastLevelLabel(text), "Catuaí Vermelho");
  // Numbers rounded to an integer, halves to even, right-aligned in 16.
  const std::vector<std::pair<double, std::string>> numbers{{100, "             100"},
                                                            {2.5, "               2"},
                                                            {3.5, "               4"},
                                                            {-7.6, "              -8"},
                                                            {0.4, "               0"}};
  for (const auto& [v, label] : numbers) {
    anova::LevelValue n;
    n.number = v;
    EXPECT_EQ(ContrastLevelLabel(n), label) << v;
  }
}

}  // namespace
}  // namespace ondrel::comparisons
