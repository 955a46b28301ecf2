// StudentizedRangeCdf and StudentizedRangeQuantile against an independent double
// quadrature of the range distribution (written here with Boost.Math's adaptive
// Gauss-Kronrod rule) and against tests/data/reference/studentized-range-*.tsv
// (R 4.2.2 ptukey). R's ptukey is itself poor for very few error degrees of
// freedom (for r = 2 and 2 df its 0.99 quantile is 13.902 where the exact value,
// sqrt(2) times the t quantile, is 14.036), so the reference files are used from
// 7 df on and the quadrature below them.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/accuracy.h"
#include "numerics/numerics_fault.h"
#include "numerics/studentized_range.h"

namespace ondrel {
namespace {

using boost::math::quadrature::gauss_kronrod;
using testing::Call;
using testing::WorstError;

// P(range of r standard normals <= w) = r * integral phi(z) (Phi(z + w) - Phi(z))^(r-1).
double RangeCdf(double w, double r) {
  if (w <= 0) return 0;
  const auto integrand = [&](double z) {
    const double d =
        0.5 * std::erfc(-(z + w) / std::sqrt(2.0)) - 0.5 * std::erfc(-z / std::sqrt(2.0));
    if (d <= 0) return 0.0;
    return std::exp(-0.5 * z * z) / std::sqrt(2 * M_PI) * std::pow(d, r - 1);
  };
  return r * gauss_kronrod<double, 61>::integrate(integrand, -INFINITY, INFINITY, 15, 1e-12);
}

// P(Q <= q) = integral over s of the density of sqrt(chi2_nu / nu) times RangeCdf(q s).
double OracleCdf(double q, double r, double nu) {
  const double lnC =
      (nu / 2) * std::log(nu) - boost::math::lgamma(nu / 2) - (nu / 2 - 1) * std::log(2.0);
  const auto integrand = [&](double s) {
    if (s <= 0) return 0.0;
    return std::exp(lnC + (nu - 1) * std::log(s) - nu * s * s / 2) * RangeCdf(q * s, r);
  };
  return gauss_kronrod<double, 61>::integrate(integrand, 0, INFINITY, 15, 1e-11);
}

struct ReferenceRow {
  double r, df, a, b;  // a, b: (q, p) in the cdf file, (p, q) in the quantile file
};

std::vector<ReferenceRow> ReadReference(const std::string& name) {
  std::ifstream in(std::string(ONDREL_REFERENCE) + "/" + name);
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'r') continue;
    std::istringstream fields(line);
    ReferenceRow row{};
    fields >> row.r >> row.df >> row.a >> row.b;
    rows.push_back(row);
  }
  return rows;
}

// AS 190 truncates its sums at PCUTJ and PCUTK (1e-4 for nu > 7): about 3e-4
// absolute. The independent quadrature confirms it where R is weak (2 and 3 df).
TEST(StudentizedRangeCdf, AgreesWithTheQuadratureAndR) {
  const std::vector<ReferenceRow> rows = ReadReference("studentized-range-cdf.tsv");
  ASSERT_GT(rows.size(), 100u);
  WorstError reference;
  for (const ReferenceRow& row : rows) {
    if (row.df < 7) continue;
    int err = 1;
    reference.Absolute(StudentizedRangeCdf(row.a, row.r, row.df, err), row.b,
                       Call("StudentizedRangeCdf", row.a, row.r, row.df));
    EXPECT_EQ(err, 0);
  }
  EXPECT_LE(reference.Worst(), 3e-4L) << reference.Where();

  WorstError quadrature;
  const double cases[][3] = {{1.5, 2, 2}, {8, 2, 2}, {4, 10, 3}, {12, 20, 3}, {3, 3, 1}};
  for (const auto& c : cases) {
    int err = 1;
    quadrature.Absolute(StudentizedRangeCdf(c[0], c[1], c[2], err), OracleCdf(c[0], c[1], c[2]),
                        Call("StudentizedRangeCdf", c[0], c[1], c[2]));
  }
  EXPECT_LE(quadrature.Worst(), 3e-4L) << quadrature.Where();
}

// With 7 df and fewer the truncation is finer (3e-7 and 1e-5): the error drops
// by about an order of magnitude from 8 df to 7.
TEST(StudentizedRangeCdf, FinerTruncationUpToSevenDf) {
  WorstError seven;
  WorstError eight;
  for (const ReferenceRow& row : ReadReference("studentized-range-cdf.tsv")) {
    if (row.df != 7 && row.df != 8) continue;
    int err = 0;
    (row.df == 7 ? seven : eight)
        .Absolute(StudentizedRangeCdf(row.a, row.r, row.df, err), row.b,
                  Call("StudentizedRangeCdf", row.a, row.r, row.df));
  }
  EXPECT_LE(seven.Worst(), 5e-5L) << seven.Where();
  EXPECT_GT(eight.Worst(), 5e-5L) << eight.Where();
}

TEST(StudentizedRangeCdf, InvalidArguments) {
  int err = 0;
  EXPECT_EQ(StudentizedRangeCdf(3, 3, 0.5L, err), 0.0L);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(StudentizedRangeCdf(3, 1, 10, err), 0.0L);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(StudentizedRangeCdf(0, 3, 10, err), 0.0L);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(StudentizedRangeCdf(-1, 3, 10, err), 0.0L);
}

// The quantile inherits the distribution function's 3e-4: within 0.5 % of R's
// quantiles from 7 df on (p = 0.90, 0.95, 0.99; r up to 100), within 0.3 % at the
// usual p <= 0.95.
TEST(StudentizedRangeQuantile, AgreesWithR) {
  const std::vector<ReferenceRow> rows = ReadReference("studentized-range-quantiles.tsv");
  ASSERT_GT(rows.size(), 300u);
  WorstError all;
  WorstError usual;
  for (const ReferenceRow& row : rows) {
    if (row.df < 7) continue;
    int err = 1;
    const long double q = StudentizedRangeQuantile(row.r, row.df, row.a, err);
    EXPECT_EQ(err, 0);
    const std::string where = Call("StudentizedRangeQuantile", row.r, row.df, row.a);
    all.Relative(q, row.b, where);
    if (row.a <= 0.95) usual.Relative(q, row.b, where);
  }
  EXPECT_LE(all.Worst(), 5e-3L) << all.Where();
  EXPECT_LE(usual.Worst(), 3e-3L) << usual.Where();
}

// Below 7 df: the quadrature's distribution function at our quantile is p to
// within the same 4e-4.
TEST(StudentizedRangeQuantile, AgreesWithTheQuadratureForFewDf) {
  WorstError probability;
  const double cases[][3] = {{3, 2, 0.95},   {10, 2, 0.99}, {20, 3, 0.99},
                             {100, 3, 0.95}, {5, 5, 0.99},  {6, 4, 0.95}};
  for (const auto& c : cases) {
    int err = 1;
    const long double q = StudentizedRangeQuantile(c[0], c[1], c[2], err);
    EXPECT_EQ(err, 0);
    probability.Absolute(OracleCdf(static_cast<double>(q), c[0], c[1]), c[2],
                         Call("StudentizedRangeQuantile", c[0], c[1], c[2]));
  }
  EXPECT_LE(probability.Worst(), 4e-4L) << probability.Where();
}

TEST(StudentizedRangeQuantile, ExampleValuesAndEdgeCases) {
  int err = 5;
  // r = 2: sqrt(2) times the t quantile at (1 + p)/2; exact 3.15106.
  EXPECT_NEAR(StudentizedRangeQuantile(2, 10, 0.95L, err), 3.151L, 1e-3L);
  EXPECT_EQ(err, 0);
  const long double exactR2 =
      std::sqrt(2.0L) *
      boost::math::quantile(boost::math::students_t_distribution<long double>(10), 0.975L);
  EXPECT_NEAR(StudentizedRangeQuantile(2, 10, 0.95L, err), exactR2, 1e-4L * exactR2);
  EXPECT_NEAR(StudentizedRangeQuantile(3, 10, 0.95L, err), 3.877L, 3e-3L);
  EXPECT_NEAR(StudentizedRangeQuantile(5, 20, 0.99L, err), 5.29L, 1e-2L);
  // Invalid r or nu.
  EXPECT_EQ(StudentizedRangeQuantile(3, 0.5L, 0.95L, err), 0.0L);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(StudentizedRangeQuantile(1, 10, 0.95L, err), 0.0L);
  EXPECT_EQ(err, 1);
  // r = 2 with less than one df is reported the same way, not faulted.
  EXPECT_EQ(StudentizedRangeQuantile(2, 0, 0.95L, err), 0.0L);
  EXPECT_EQ(err, 1);
}

// p outside (0, 1) used to send the stepping search round for ever.
TEST(StudentizedRangeQuantile, ImpossibleProbabilityIsAFault) {
  int err = 0;
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 1, err), InvalidProbabilityFault);
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 0, err), InvalidProbabilityFault);
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 1.05L, err), RuntimeFault);
}

}  // namespace
}  // namespace ondrel
