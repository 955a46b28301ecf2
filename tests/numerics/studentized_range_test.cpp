// StudentizedRangeCdf and StudentizedRangeQuantile against
// tests/data/reference/studentized-range-{cdf,quantiles}-exact.tsv (SciPy's adaptive
// double integration, checked against a 20-digit mpmath quadrature; see the files'
// headers): r 2..100, df 1..1000, p 0.90..0.995.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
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

using testing::Call;
using testing::WorstError;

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

// The file's values carry 12 significant digits (about 1e-12 absolute).
TEST(StudentizedRangeCdf, AgreesWithTheExactTable) {
  const std::vector<ReferenceRow> rows = ReadReference("studentized-range-cdf-exact.tsv");
  ASSERT_GT(rows.size(), 700u);
  WorstError worst;
  for (const ReferenceRow& row : rows) {
    worst.Absolute(StudentizedRangeCdf(row.a, row.r, row.df), row.b,
                   Call("StudentizedRangeCdf", row.a, row.r, row.df));
  }
  EXPECT_LE(worst.Worst(), 1e-10L) << worst.Where();
}

TEST(StudentizedRangeCdf, InvalidArguments) {
  EXPECT_THROW(StudentizedRangeCdf(3, 3, 0.5L), DomainFault);
  EXPECT_THROW(StudentizedRangeCdf(3, 1, 10), DomainFault);
  EXPECT_THROW(StudentizedRangeCdf(NAN, 3, 10), DomainFault);
  EXPECT_EQ(StudentizedRangeCdf(0, 3, 10), 0.0L);
  EXPECT_EQ(StudentizedRangeCdf(-1, 3, 10), 0.0L);
  EXPECT_EQ(StudentizedRangeCdf(INFINITY, 3, 10), 1.0L);
}

// The quantile file holds 12 significant digits; measured worst 8e-9 relative, at
// r = 100 with 1 df, p = 0.995 (q = 800.3).
TEST(StudentizedRangeQuantile, AgreesWithTheExactTable) {
  const std::vector<ReferenceRow> rows = ReadReference("studentized-range-quantiles-exact.tsv");
  ASSERT_GT(rows.size(), 400u);
  WorstError worst;
  for (const ReferenceRow& row : rows) {
    const long double q = StudentizedRangeQuantile(row.r, row.df, row.a);
    worst.Relative(q, row.b, Call("StudentizedRangeQuantile", row.r, row.df, row.a));
  }
  EXPECT_LE(worst.Worst(), 1e-8L) << worst.Where();
}

// A million error degrees of freedom (a big table): the limit nu -> infinity, the
// range of normals. 3.314493 for r = 3, p = 0.95 in the published tables of
// Harter (1960) for nu = infinity; 5.0% q(10; inf) = 4.474 (Pearson and Hartley,
// Biometrika Tables, table 29).
TEST(StudentizedRangeQuantile, LargeDegreesOfFreedomTendToTheRangeOfNormals) {
  EXPECT_NEAR(StudentizedRangeQuantile(3, 1e6L, 0.95L), 3.3145L, 1e-3L);
  EXPECT_NEAR(StudentizedRangeQuantile(10, 1e6L, 0.95L), 4.474L, 1e-3L);
}

// The batch form that SNK uses gives each r's quantile to the same accuracy,
// also above the range of the table (where it interpolates between solved points).
TEST(StudentizedRangeQuantiles, MatchOneByOne) {
  const double cases[][2] = {{3, 0.95}, {20, 0.99}, {1000, 0.95}};
  for (const auto& c : cases) {
    const std::vector<Extended> all = StudentizedRangeQuantiles(400, c[0], c[1]);
    ASSERT_EQ(all.size(), 401u);
    WorstError worst;
    for (std::size_t r : {2, 3, 7, 64, 65, 66, 97, 150, 233, 398, 399, 400}) {
      worst.Relative(all[r], StudentizedRangeQuantile(static_cast<Extended>(r), c[0], c[1]),
                     Call("StudentizedRangeQuantiles", r, c[0], c[1]));
    }
    EXPECT_LE(worst.Worst(), 1e-9L) << worst.Where();
  }
}

// Duncan's ranges, each at its own protection level (1 - alpha)^(r - 1), by the same
// batch route: one search per r gives the same values, above 64 means too, and at a
// million degrees of freedom (where the chi mixture reads the range from its
// interpolant).
TEST(DuncanRangeQuantiles, MatchOneByOne) {
  const double cases[][2] = {{10, 0.05}, {1000, 0.01}, {999800, 0.05}, {60, 0.1}};
  for (const auto& c : cases) {
    const std::vector<Extended> all = DuncanRangeQuantiles(200, c[0], c[1]);
    ASSERT_EQ(all.size(), 201u);
    WorstError worst;
    for (std::size_t r : {2, 3, 5, 30, 64, 65, 66, 97, 150, 199, 200}) {
      const Extended protection = std::pow(1 - static_cast<Extended>(c[1]), r - 1);
      worst.Relative(all[r], StudentizedRangeQuantile(static_cast<Extended>(r), c[0], protection),
                     Call("DuncanRangeQuantiles", r, c[0], c[1]));
    }
    EXPECT_LE(worst.Worst(), 1e-7L) << worst.Where();
  }
  EXPECT_EQ(DuncanRangeQuantiles(1, 10, 0.05L), (std::vector<Extended>{0, 0}));
  EXPECT_THROW(DuncanRangeQuantiles(5, 10, 0), InvalidProbabilityFault);
  EXPECT_THROW(DuncanRangeQuantiles(5, 0.5L, 0.05L), DomainFault);
}

TEST(StudentizedRangeQuantile, ExampleValuesAndEdgeCases) {
  // r = 2: sqrt(2) times the t quantile at (1 + p)/2 (Boost.Math's t quantile).
  const long double exactR2 =
      std::sqrt(2.0L) *
      boost::math::quantile(boost::math::students_t_distribution<long double>(10), 0.975L);
  EXPECT_NEAR(StudentizedRangeQuantile(2, 10, 0.95L), exactR2, 1e-15L * exactR2);
  // q(0.99; 3, 20) = 4.63922 (SciPy, see the header of the reference file; the
  // published tables give 4.64).
  EXPECT_NEAR(StudentizedRangeQuantile(3, 20, 0.99L), 4.63922L, 1e-5L);
  // Invalid r or nu.
  EXPECT_THROW(StudentizedRangeQuantile(3, 0.5L, 0.95L), DomainFault);
  EXPECT_THROW(StudentizedRangeQuantile(1, 10, 0.95L), DomainFault);
  EXPECT_THROW(StudentizedRangeQuantile(2, 0, 0.95L), DomainFault);
  EXPECT_THROW(StudentizedRangeQuantile(NAN, 10, 0.95L), DomainFault);
}

// p outside (0, 1) has no quantile.
TEST(StudentizedRangeQuantile, ImpossibleProbabilityIsAFault) {
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 1), InvalidProbabilityFault);
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 0), InvalidProbabilityFault);
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, 1.05L), RuntimeFault);
  EXPECT_THROW(StudentizedRangeQuantile(4, 12, NAN), RuntimeFault);
}

}  // namespace
}  // namespace ondrel
