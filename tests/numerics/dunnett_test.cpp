// Dunnett's two-sided critical value against R's adaptive quadrature of the same
// double integral (tests/data/comparisons/posthoc/critical_values.R, QUADPACK and
// uniroot, output beside it), against Dunnett's published table (1964, two-sided,
// two decimals), and against Student's t for one treatment.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/number_text.h"
#include "numerics/dunnett.h"

namespace ondrel {
namespace {

// Splits at spaces. A run of spaces yields no empty field, because a piece is kept only when end >
// p, so "a  b" gives two fields and an empty line gives none.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < line.size()) {
    const std::size_t q = line.find(' ', p);
    const std::size_t end = q == std::string::npos ? line.size() : q;
    if (end > p) out.push_back(line.substr(p, end - p));
    p = end + 1;
  }
  return out;
}

// Infinite degrees of freedom become the finite 1e300, so the value can go through the same
// arithmetic as the others. Text that does not parse records a failure and returns 0, and the test
// runs on.
double Number(const std::string& text) {
  if (text == "Inf") return 1e300;
  const auto v = ParseInvariantNumber(text);
  if (!v) ADD_FAILURE() << "not a number: " << text;
  return v.value_or(0);
}

// Group sizes joined by commas: "4,3,5" gives 4, 3, 5. The last item has no comma after it, so the
// loop ends only after storing it; even an empty list passes one item to Number.
std::vector<Extended> Counts(const std::string& list) {
  std::vector<Extended> out;
  std::size_t p = 0;
  while (true) {
    const std::size_t q = list.find(',', p);
    out.push_back(Number(list.substr(p, q == std::string::npos ? std::string::npos : q - p)));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return out;
}

TEST(DunnettQuantile, AgreesWithAnIndependentQuadrature) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/comparisons/posthoc/critical_values.txt");
  ASSERT_TRUE(in);
  std::string line;
  int cases = 0;
  double worst = 0;
  while (std::getline(in, line)) {
    const auto f = Fields(line);
    // The size check comes first, since it guards f[0] here and the indexes up to f[5] below.
    if (f.size() < 6 || f[0] != "dunnett") continue;
    const double alpha = Number(f[1]);
    const double df = Number(f[2]);
    const Extended n0 = Number(f[3]);
    const double expected = Number(f[5]);
    // The quantile takes the joint probability, not the level: alpha 0.05 is passed as 0.95.
    const Extended d = DunnettQuantile(DunnettLambdas(Counts(f[4]), n0), df, 1 - alpha);
    const double rel = std::fabs(static_cast<double>(d) / expected - 1);
    worst = std::max(worst, rel);
    EXPECT_LT(rel, 1e-9) << line;
    ++cases;
  }
  // Without this floor, a file with no matching lines would pass without a single comparison.
  EXPECT_GE(cases, 15);
  RecordProperty("worst_relative_error", std::to_string(worst));
}

TEST(DunnettQuantile, PublishedTwoSidedTable) {
  // Dunnett (1964), two-sided 5 % and 1 %, equal replication (rho = 1/2): df, number
  // of treatments besides the control, alpha, d to two decimals.
  const struct {
    double df;
    int treatments;
    double alpha;
    double d;
  } table[] = {{10, 2, 0.05, 2.57}, {10, 3, 0.05, 2.76},   {10, 4, 0.05, 2.89},
               {10, 9, 0.05, 3.24}, {20, 3, 0.05, 2.54},   {20, 3, 0.01, 3.29},
               {60, 6, 0.05, 2.64}, {1e13, 4, 0.05, 2.44}, {5, 2, 0.01, 4.63}};
  for (const auto& c : table) {
    // The correlation of two comparisons is the product of their lambdas, so sqrt(1/2) for each
    // gives rho = 1/2.
    const std::vector<Extended> lambdas(static_cast<std::size_t>(c.treatments), std::sqrt(0.5L));
    // Rounding to two decimals moves a value by up to 0.005; the rest is a small margin.
    EXPECT_NEAR(static_cast<double>(DunnettQuantile(lambdas, c.df, 1 - c.alpha)), c.d, 0.0051)
        << c.df << " " << c.treatments << " " << c.alpha;
  }
}

TEST(DunnettQuantile, OneTreatmentIsStudentsT) {
  for (const double df : {1.0, 3.0, 17.0, 400.0}) {
    const boost::math::students_t_distribution<long double> t(df);
    // A two-sided 0.95 leaves 0.025 in each tail, hence the 0.975 quantile. With a single
    // comparison there is nothing to correlate, so the lambda of 0.3 must not affect the result.
    const long double expected = boost::math::quantile(t, 0.975L);
    EXPECT_NEAR(static_cast<double>(DunnettQuantile({0.3L}, df, 0.95L)),
                static_cast<double>(expected), 1e-12 * static_cast<double>(expected));
  }
}

TEST(DunnettCdf, ProbabilityOfTheQuantileAndEdges) {
  const std::vector<Extended> lambdas = DunnettLambdas({4, 3, 5}, 4);
  const Extended d = DunnettQuantile(lambdas, 12, 0.95L);
  EXPECT_NEAR(static_cast<double>(DunnettCdf(d, lambdas, 12)), 0.95, 1e-11);
  EXPECT_EQ(DunnettCdf(0, lambdas, 12), 0);
  EXPECT_EQ(DunnettCdf(-1, lambdas, 12), 0);
  // Independent comparisons (lambda 0): the product of two-sided t probabilities
  // over the common s, and with infinite df the plain normal product.
  const Extended z = 2;
  // P(|Z| < 2) is about 0.9545, and its cube, for three comparisons, about 0.8696.
  const Extended p = 1 - 2 * 0.5L * std::erfc(z / std::sqrt(2.0L));
  EXPECT_NEAR(static_cast<double>(DunnettCdf(z, {0, 0, 0}, 1e13L)), static_cast<double>(p * p * p),
              1e-12);
  // A lambda of 1 would make 1 - lambda^2, the comparison's own share of the variance, zero.
  EXPECT_THROW(DunnettCdf(2, {1.0L}, 10), DomainFault);
  EXPECT_THROW(DunnettCdf(2, {0.5L}, 0.5L), DomainFault);
  EXPECT_THROW(DunnettQuantile({0.5L, 0.5L}, 10, 1), InvalidProbabilityFault);
  EXPECT_THROW(DunnettQuantile({}, 10, 0.95L), DomainFault);
}

}  // namespace
}  // namespace ondrel
