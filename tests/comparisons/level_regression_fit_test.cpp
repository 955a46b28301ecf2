// The fit of a regression on level means against certified NIST StRD results and
// against an independent Householder least-squares solve written here.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <fstream>
#include <sstream>

#include "comparisons/level_regression_fit.h"
#include "comparisons/regression_terms.h"
#include "comparisons/sweep.h"

namespace ondrel::comparisons {
namespace {

namespace bm = boost::math;
using LD = long double;

// ---- an independent least squares: Householder QR of the design matrix ----
struct LsFit {
  std::vector<LD> beta;
  LD rss = 0;
  std::vector<LD> inverseDiagonal;  // diagonal of (AᵀA)^-1
};

LsFit LeastSquares(std::vector<std::vector<LD>> a, std::vector<LD> y) {
  const std::size_t n = a.size(), q = a[0].size();
  for (std::size_t c = 0; c < q; ++c) {
    LD norm = 0;
    for (std::size_t r = c; r < n; ++r) norm += a[r][c] * a[r][c];
    norm = std::sqrt(norm);
    const LD alpha = a[c][c] > 0 ? -norm : norm;
    std::vector<LD> v(n, 0);
    for (std::size_t r = c; r < n; ++r) v[r] = a[r][c];
    v[c] -= alpha;
    LD vv = 0;
    for (std::size_t r = c; r < n; ++r) vv += v[r] * v[r];
    if (vv == 0) continue;
    for (std::size_t k = c; k < q; ++k) {
      LD d = 0;
      for (std::size_t r = c; r < n; ++r) d += v[r] * a[r][k];
      for (std::size_t r = c; r < n; ++r) a[r][k] -= 2 * d / vv * v[r];
    }
    LD d = 0;
    for (std::size_t r = c; r < n; ++r) d += v[r] * y[r];
    for (std::size_t r = c; r < n; ++r) y[r] -= 2 * d / vv * v[r];
  }
  LsFit fit;
  fit.beta.assign(q, 0);
  for (std::size_t c = q; c-- > 0;) {
    LD s = y[c];
    for (std::size_t k = c + 1; k < q; ++k) s -= a[c][k] * fit.beta[k];
    fit.beta[c] = s / a[c][c];
  }
  for (std::size_t r = q; r < n; ++r) fit.rss += y[r] * y[r];
  // (AᵀA)^-1 = R^-1 R^-T: the diagonal is the squared norm of each row of R^-1.
  std::vector<std::vector<LD>> ri(q, std::vector<LD>(q, 0));
  for (std::size_t c = 0; c < q; ++c) {
    ri[c][c] = 1 / a[c][c];
    for (std::size_t r = c; r-- > 0;) {
      LD s = 0;
      for (std::size_t k = r + 1; k <= c; ++k) s += a[r][k] * ri[k][c];
      ri[r][c] = -s / a[r][r];
    }
  }
  for (std::size_t r = 0; r < q; ++r) {
    LD s = 0;
    for (std::size_t c = r; c < q; ++c) s += ri[r][c] * ri[r][c];
    fit.inverseDiagonal.push_back(s);
  }
  return fit;
}

// Inputs for the fit: term values evaluated here with the plain library
// functions, not through EvaluateTerm.
LevelRegressionInputs Inputs(const std::vector<LD>& x, const std::vector<LD>& means,
                             const std::vector<int>& powers, LD rh, LD qme, int nu) {
  LevelRegressionInputs in;
  in.means = means;
  in.termCount = powers.size();
  in.rh = rh;
  in.qme = qme;
  in.nu = nu;
  for (const LD v : x) {
    std::vector<LD> row;
    for (const int p : powers) row.push_back(std::pow(v, static_cast<LD>(p)));
    in.terms.push_back(row);
  }
  return in;
}

// ---- NIST StRD files: data from line 61, y then x ----
struct XY {
  std::vector<LD> x, y;
};
XY ReadNist(const std::string& name) {
  std::ifstream f(std::string(ONDREL_REFERENCE) + "/nist/regression/" + name);
  XY d;
  std::string line;
  for (int n = 1; std::getline(f, line); ++n) {
    if (n < 61) continue;
    std::istringstream s(line);
    double y = 0, x = 0;
    if (s >> y >> x) {
      d.y.push_back(y);
      d.x.push_back(x);
    }
  }
  return d;
}

void ExpectRel(LD actual, double expected, double rel, const char* what) {
  const double scale = std::max(std::fabs(expected), 1e-300);
  EXPECT_LE(std::fabs(static_cast<double>(actual) - expected) / scale, rel)
      << what << ": " << static_cast<double>(actual) << " vs " << expected;
}

TEST(LevelRegressionFit, Wampler1ExactQuinticThroughTwentyOneLevels) {
  // Wampler1 (NIST StRD, higher difficulty): y = 1 + x + ... + x^5 at x = 0..20.
  // Each x is one level whose mean is y; with r_h = 1 the source's sum of squares
  // is the certified regression SS 18814317208116.7 and every estimate is 1.
  const XY d = ReadNist("Wampler1.dat");
  ASSERT_EQ(d.x.size(), 21u);
  // One error degree of freedom keeps the lack-of-fit probability on the closed
  // form: its F is a rounding residue near 0, where the F series is slow.
  const auto fit = FitLevelRegression(Inputs(d.x, d.y, {1, 2, 3, 4, 5}, 1, 1, 1));
  ExpectRel(fit.sourceSs, 18814317208116.7, 1e-13, "L0");
  ASSERT_EQ(fit.models.size(), 5u);
  for (std::size_t t = 0; t <= 5; ++t) ExpectRel(fit.models[4].estimate[t], 1.0, 1e-7, "b");
  EXPECT_LE(std::fabs(static_cast<double>(fit.lackSs)), 18814317208116.7 * 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.models[4].r2), 100, 1e-9);
  EXPECT_EQ(fit.estimable, 6);
  EXPECT_EQ(fit.lackDf, 15);
  LD total = 0;
  for (const auto& l : fit.sequential) total += l.ss;
  ExpectRel(total, 18814317208116.7, 1e-13, "sum of sequential SS");
}

TEST(LevelRegressionFit, Wampler4EstimatesStandardErrorsAndRSquared) {
  // Wampler4: the same x with large deviations. With QME set to the certified
  // residual mean square, the standard errors are the certified ones.
  const XY d = ReadNist("Wampler4.dat");
  const LD qme = 55702845333.3333L;
  const auto fit = FitLevelRegression(Inputs(d.x, d.y, {1, 2, 3, 4, 5}, 1, qme, 15));
  const ReducedModel& m = fit.models[4];
  const double se[] = {215232.624678170, 236355.173469681, 77934.3524331583,
                       10147.5507550350, 564.566512170752, 11.2324854679312};
  for (std::size_t t = 0; t <= 5; ++t) {
    ExpectRel(m.estimate[t], 1.0, 1e-6, "b");
    ExpectRel(m.standardError[t], se[t], 1e-9, "SE");
  }
  ExpectRel(m.r2, 95.7478440825662, 1e-12, "R2");
  ExpectRel(fit.lackSs, 835542680000.0, 1e-9, "residual");
  ExpectRel(fit.lackMs, 55702845333.3333, 1e-9, "residual MS");
}

TEST(LevelRegressionFit, PontiusFromLevelMeansOfTwoRepetitions) {
  // Pontius: 20 loads, each measured twice. The means of the two repetitions,
  // with r_h = 2, give the certified quadratic fit of the 40 observations and its
  // regression SS; the certified SEs follow from the residual mean square.
  const XY d = ReadNist("Pontius.dat");
  ASSERT_EQ(d.x.size(), 40u);
  std::vector<LD> x, means;
  for (std::size_t i = 0; i < 20; ++i) {
    ASSERT_EQ(d.x[i], d.x[i + 20]);
    x.push_back(d.x[i]);
    means.push_back((d.y[i] + d.y[i + 20]) / 2);
  }
  const auto fit = FitLevelRegression(Inputs(x, means, {1, 2}, 2, 0.420977753505385E-07L, 37));
  const ReducedModel& m = fit.models[1];
  ExpectRel(m.estimate[0], 0.673565789473684E-03, 1e-9, "B0");
  ExpectRel(m.estimate[1], 0.732059160401003E-06, 1e-9, "B1");
  ExpectRel(m.estimate[2], -0.316081871345029E-14, 1e-8, "B2");
  ExpectRel(m.standardError[0], 0.107938612033077E-03, 1e-8, "SE0");
  ExpectRel(m.standardError[1], 0.157817399981659E-09, 1e-8, "SE1");
  ExpectRel(m.standardError[2], 0.486652849992036E-16, 1e-8, "SE2");
  ExpectRel(fit.sequential[0].ss + fit.sequential[1].ss, 15.6040343244198, 1e-12, "SSR");
}

TEST(LevelRegressionFit, EveryReducedModelAgainstQrOnADoseResponse) {
  // Five doses, r_h = 4, QME = 3.2 on 12 degrees of freedom. Each reduced model
  // (intercept and the first i powers) is solved by QR here; the sequential SS is
  // r_h times the drop of its residual SS.
  const std::vector<LD> x{0, 30, 60, 90, 120};
  const std::vector<LD> y{21.3, 29.8, 35.1, 36.4, 34.9};
  const LD rh = 4, qme = 3.2L;
  const int nu = 12;
  const auto fit = FitLevelRegression(Inputs(x, y, {1, 2, 3}, rh, qme, nu));
  const bm::students_t tdist(nu);
  LD ybar = 0;
  for (const LD v : y) ybar += v / 5;
  LD previous = 0;
  for (const LD v : y) previous += (v - ybar) * (v - ybar);
  ExpectRel(fit.sourceSs, static_cast<double>(rh * previous), 1e-14, "L0");
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    std::vector<std::vector<LD>> a;
    for (const LD v : x) {
      std::vector<LD> row{1};
      for (int p = 1; p <= i; ++p) row.push_back(std::pow(v, static_cast<LD>(p)));
      a.push_back(row);
    }
    const LsFit ls = LeastSquares(a, y);
    const ReducedModel& m = fit.models[static_cast<std::size_t>(i - 1)];
    for (int t = 0; t <= i; ++t) {
      ExpectRel(m.estimate[t], static_cast<double>(ls.beta[t]), 1e-10, "b");
      const double se = std::sqrt(static_cast<double>(ls.inverseDiagonal[t] * qme / rh));
      ExpectRel(m.standardError[t], se, 1e-10, "SE");
      const double tv = static_cast<double>(ls.beta[t]) / se;
      EXPECT_NEAR(static_cast<double>(m.probT[t]),
                  2 * bm::cdf(bm::complement(tdist, std::fabs(tv))), 2e-6);
    }
    for (std::size_t j = 0; j < x.size(); ++j) {
      LD fitted = 0;
      for (int t = 0; t <= i; ++t) fitted += ls.beta[t] * a[j][t];
      EXPECT_NEAR(static_cast<double>(m.fitted[j]), static_cast<double>(fitted), 1e-10);
    }
    const SequentialLine& l = fit.sequential[static_cast<std::size_t>(i - 1)];
    const double ss = static_cast<double>(rh * (previous - ls.rss));
    ExpectRel(l.ss, ss, 1e-10, "sequential SS");
    EXPECT_EQ(l.df, 1);
    ExpectRel(l.f, ss / 3.2, 1e-10, "Fc");
    EXPECT_NEAR(static_cast<double>(l.prob), bm::cdf(bm::complement(bm::fisher_f(1, nu), ss / 3.2)),
                2e-6);
    previous = ls.rss;
    EXPECT_NEAR(static_cast<double>(m.r2),
                static_cast<double>(100 * (fit.sourceSs - rh * ls.rss) / fit.sourceSs), 1e-9);
  }
  // After the cubic, one degree of freedom of lack of fit is left.
  EXPECT_EQ(fit.lackDf, 1);
  ExpectRel(fit.lackSs, static_cast<double>(rh * previous), 1e-9, "Desvio");
  ExpectRel(fit.lackF, static_cast<double>(rh * previous / qme), 1e-9, "Desvio F");
  EXPECT_NEAR(
      static_cast<double>(fit.lackProb),
      bm::cdf(bm::complement(bm::fisher_f(1, nu), static_cast<double>(rh * previous / qme))), 2e-6);
}

TEST(LevelRegressionFit, QuadraticThroughThreeEquallySpacedLevels) {
  // Three levels with X and X²: an exact fit, no lack-of-fit degrees of freedom,
  // its mean square 0 and its probability 1e-5.
  const auto fit = FitLevelRegression(Inputs({1, 2, 3}, {5, 9, 11}, {1, 2}, 3, 1.5L, 6));
  EXPECT_NEAR(static_cast<double>(fit.models[1].r2), 100, 1e-9);
  EXPECT_EQ(fit.lackDf, 0);
  EXPECT_EQ(fit.lackMs, 0);
  EXPECT_EQ(fit.lackProb, 1e-5L);
  // Estimates by hand: y = -1 + 7x - x².
  EXPECT_NEAR(static_cast<double>(fit.models[1].estimate[0]), -1, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit.models[1].estimate[1]), 7, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit.models[1].estimate[2]), -1, 1e-12);
}

TEST(LevelRegressionFit, IdenticalTermsAreFlaggedCollinear) {
  // Levels 0 and 1: X² equals X, so its pivot vanishes; it keeps no degree of
  // freedom and the lack of fit is left with k - c = 2 - 2 = 0.
  const auto fit = FitLevelRegression(Inputs({0, 1}, {4, 7}, {1, 2}, 5, 1, 8));
  EXPECT_TRUE(fit.models[0].collinear.empty());
  EXPECT_EQ(fit.models[1].collinear, (std::vector<std::size_t>{2}));
  EXPECT_EQ(fit.sequential[0].df, 1);
  EXPECT_EQ(fit.sequential[1].df, 0);
  EXPECT_NEAR(static_cast<double>(fit.sequential[1].ss), 0, 1e-12);
  EXPECT_EQ(fit.estimable, 2);
  EXPECT_EQ(fit.lackDf, 0);
  // The collinear index's variance is the unswept element (0): SE floor 1e-8.
  EXPECT_EQ(fit.models[1].standardError[2], 1e-8L);
  // The fit through the two means stands: 4 + 3x.
  EXPECT_NEAR(static_cast<double>(fit.models[1].fitted[1]), 7, 1e-12);
}

TEST(Sweep, TwoSweepsInvertATwoByTwoBlock) {
  // [[4, 2, 6], [2, 3, 5], [6, 5, 11]]: sweeping 0 and 1 leaves, by hand,
  // inv([[4, 2], [2, 3]]) = [[3, -2], [-2, 4]]/8 in the block, the solution of
  // [[4, 2], [2, 3]] b = [6, 5], b = (3·6 - 2·5, -2·6 + 4·5)/8 = (1, 1), in the last
  // column, and the residual 11 - (6·1 + 5·1) = 0 in the corner.
  SweepMatrix m(3);
  const LD v[3][3] = {{4, 2, 6}, {2, 3, 5}, {6, 5, 11}};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i; j < 3; ++j) m.At(i, j) = v[i][j];
  }
  ASSERT_TRUE(m.Sweep(0));
  ASSERT_TRUE(m.Sweep(1));
  EXPECT_NEAR(static_cast<double>(m.At(0, 0)), 3.0 / 8, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.At(1, 1)), 4.0 / 8, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.At(0, 2)), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.At(1, 2)), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.At(2, 2)), 0, 1e-15);
  EXPECT_EQ(m.Sign(0), -1);
  EXPECT_EQ(m.Sign(1), -1);
  EXPECT_EQ(m.Sign(2), 1);
  // A pivot below 1e-13 flags its index and leaves the matrix alone.
  SweepMatrix z(2);
  z.At(0, 0) = 5e-14L;
  z.At(0, 1) = 1;
  z.At(1, 1) = 2;
  EXPECT_FALSE(z.Sweep(0));
  EXPECT_TRUE(z.Collinear(0));
  EXPECT_EQ(z.At(0, 1), 1);
  EXPECT_EQ(z.Sign(0), 1);
}

}  // namespace
}  // namespace ondrel::comparisons
