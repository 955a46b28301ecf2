// Significance levels and critical differences: the level each test uses, Tukey's
// DMS against the published-reference studentized range quantiles, LSD and
// Bonferroni against Boost.Math's t quantile, and the edges (no degrees of
// freedom, one level, a negative error mean square).
#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "anova/anova_request.h"
#include "comparisons/critical_difference.h"
#include "comparisons/significance_level.h"
#include "core/errors.h"

namespace ondrel::comparisons {
namespace {

using namespace anova;

TEST(EffectiveAlpha, RulesPerTest) {
  struct Case {
    std::uint8_t code;
    Extended slot;
    Extended used;
  };
  const std::vector<Case> cases = {
      // Tukey: outside (0, 0.5) -> 0.05, then kept within [0.01, 0.1].
      {kTukey, 0.2L, 0.1L},
      {kTukey, 0.7L, 0.05L},
      {kTukey, 0.005L, 0.01L},
      {kTukey, 0, 0.05L},
      {kTukey, 0.05L, 0.05L},
      {kTukey, 0.5L, 0.05L},
      // SNK: only the clamp, so 0.7 becomes 0.1 and 0 becomes 0.01.
      {kSnk, 0.2L, 0.1L},
      {kSnk, 0.7L, 0.1L},
      {kSnk, 0, 0.01L},
      {kSnk, 0.03L, 0.03L},
      // Bonferroni, LSD, Waller-Duncan: outside (0, 0.5) -> 0.05, no clamp.
      {kLsd, 0.7L, 0.05L},
      {kLsd, 0.2L, 0.2L},
      {kBonferroni, -1, 0.05L},
      {kBonferroni, 0.001L, 0.001L},
      {kWallerDuncan, 0.5L, 0.05L},
      // Scott-Knott: outside (0, 1) -> 0.05.
      {kScottKnott, 1, 0.05L},
      {kScottKnott, 0, 0.05L},
      {kScottKnott, 0.7L, 0.7L},
      // Contrasts and regression keep their own rules.
      {kContrasts, 0.7L, 0.7L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EffectiveAlpha(c.code, c.slot), c.used)
        << "code " << int(c.code) << " alpha " << static_cast<double>(c.slot);
  }
  EXPECT_TRUE(WritesAlphaBack(kTukey));
  EXPECT_TRUE(WritesAlphaBack(kSnk));
  EXPECT_FALSE(WritesAlphaBack(kLsd));
  EXPECT_FALSE(WritesAlphaBack(kScottKnott));
}

// The reference quantiles: SciPy's studentized range, checked against a 20-digit
// quadrature (see the file's header).
std::map<std::tuple<int, int, double>, double> ReferenceQuantiles() {
  std::ifstream in(std::string(ONDREL_REFERENCE) + "/studentized-range-quantiles-exact.tsv");
  std::map<std::tuple<int, int, double>, double> q;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'r') continue;
    std::istringstream s(line);
    int r = 0, df = 0;
    double p = 0, value = 0;
    s >> r >> df >> p >> value;
    q[{r, df, p}] = value;
  }
  return q;
}

CriticalDifferenceInput Input(std::uint8_t code, std::size_t k, int nu, Extended qme, Extended rh,
                              Extended alpha) {
  CriticalDifferenceInput in;
  in.code = code;
  in.k = k;
  in.nu = nu;
  in.qme = qme;
  in.rh = rh;
  in.alpha = alpha;
  return in;
}

TEST(CriticalDifference, TukeyAgainstReferenceQuantiles) {
  const auto reference = ReferenceQuantiles();
  ASSERT_FALSE(reference.empty());
  const Extended qme = 2.5L, rh = 3.2L;
  const double se = std::sqrt(2.5 / 3.2);
  int checked = 0;
  for (const int r : {4, 6, 8, 12, 16, 25}) {
    for (const int df : {4, 10, 15, 24, 60}) {
      for (const double alpha : {0.05, 0.01}) {
        const auto it = reference.find({r, df, 1 - alpha});
        if (it == reference.end()) continue;
        const CriticalDifference cd = ComputeCriticalDifference(
            Input(kTukey, static_cast<std::size_t>(r), df, qme, rh, static_cast<Extended>(alpha)));
        // The file holds 12 significant digits.
        EXPECT_NEAR(static_cast<double>(cd.dms) / se, it->second, 1e-9 * it->second)
            << "r " << r << " df " << df << " alpha " << alpha;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 30);
}

// Boost.Math's Student t quantile, the independent oracle.
double TQuantile(int df, double p) {
  return boost::math::quantile(boost::math::students_t(df), p);
}

TEST(CriticalDifference, LsdAndBonferroniAgainstBoost) {
  const Extended qme = 4.0L, rh = 5.0L;
  const double se2 = std::sqrt(2 * 4.0 / 5.0);
  for (const int nu : {3, 5, 10, 20, 60, 200}) {
    for (const double alpha : {0.05, 0.01, 0.1}) {
      for (const std::size_t k : {2u, 4u, 8u}) {
        const auto lsd =
            ComputeCriticalDifference(Input(kLsd, k, nu, qme, rh, static_cast<Extended>(alpha)));
        const auto bon = ComputeCriticalDifference(
            Input(kBonferroni, k, nu, qme, rh, static_cast<Extended>(alpha)));
        const double m = static_cast<double>(k * (k - 1) / 2);
        const double tLsd = TQuantile(nu, 1 - alpha / 2);
        const double tBon = TQuantile(nu, 1 - alpha / 2 / m);
        EXPECT_NEAR(static_cast<double>(lsd.dms) / se2, tLsd, 1e-12 * tLsd)
            << "LSD nu " << nu << " alpha " << alpha;
        EXPECT_NEAR(static_cast<double>(bon.dms) / se2, tBon, 1e-12 * tBon)
            << "Bonferroni nu " << nu << " alpha " << alpha << " k " << k;
      }
    }
  }
}

TEST(CriticalDifference, NoErrorDegreesOfFreedomGiveZero) {
  for (const std::uint8_t code : {kTukey, kBonferroni, kLsd, kWallerDuncan}) {
    EXPECT_EQ(ComputeCriticalDifference(Input(code, 4, 0, 1, 3, 0.05L)).dms, 0) << int(code);
    EXPECT_EQ(ComputeCriticalDifference(Input(code, 4, -2, 1, 3, 0.05L)).dms, 0) << int(code);
  }
  const auto snk = SnkCriticalDifferences(4, 0, 1, 3, 0.05L);
  for (const Extended d : snk) EXPECT_EQ(d, 0);
}

TEST(CriticalDifference, OneLevelHasNoCriticalValue) {
  for (const std::uint8_t code : {kTukey, kBonferroni}) {
    EXPECT_EQ(ComputeCriticalDifference(Input(code, 1, 10, 1, 3, 0.05L)).dms, 0) << int(code);
  }
  // SNK: no range to list.
  EXPECT_EQ(SnkCriticalDifferences(1, 10, 1, 3, 0.05L).size(), 2u);
}

TEST(CriticalDifference, SnkRangesAgainstReferenceQuantiles) {
  const auto reference = ReferenceQuantiles();
  const Extended qme = 1.5L, rh = 4;
  const double se = std::sqrt(1.5 / 4);
  const auto dms = SnkCriticalDifferences(8, 24, qme, rh, 0.05L);
  ASSERT_EQ(dms.size(), 9u);
  for (const int p : {2, 4, 6, 8}) {
    const double q = reference.at({p, 24, 0.95});
    EXPECT_NEAR(static_cast<double>(dms[static_cast<std::size_t>(p)]) / se, q, 1e-9 * q) << p;
  }
  // Two means: √2 times the t quantile (Boost).
  const double q2 = std::sqrt(2.0) * TQuantile(24, 0.975);
  EXPECT_NEAR(static_cast<double>(dms[2]) / se, q2, 1e-12 * q2);
}

TEST(CriticalDifference, NegativeErrorMeanSquareIsAFault) {
  EXPECT_THROW(StandardErrorOfMean(-1, 4), FloatingPointFault);
  EXPECT_THROW(ComputeCriticalDifference(Input(kLsd, 3, 5, -1, 4, 0.05L)), FloatingPointFault);
  EXPECT_THROW(SnkCriticalDifferences(3, 5, -1, 4, 0.05L), FloatingPointFault);
  EXPECT_EQ(StandardErrorOfMean(0, 4), 0);
}

TEST(CriticalDifference, WallerDuncanUsesTheCriticalT) {
  auto in = Input(kWallerDuncan, 5, 20, 3, 4, 0.05L);
  in.sourceF = 8;
  in.kRatio = 100;
  const CriticalDifference cd = ComputeCriticalDifference(in);
  // The k-ratio t lies in the bisection bracket [1, 40]; for K = 100 and a clearly
  // significant F it lies between the LSD t at 5 % (Boost: 2.086) and 1.
  EXPECT_GT(cd.t, 1);
  EXPECT_LT(cd.t, 2.2L);
  EXPECT_NEAR(static_cast<double>(cd.dms), static_cast<double>(cd.t) * std::sqrt(2 * 3.0 / 4),
              1e-12);
}

TEST(CriticalDifference, WallerDuncanApproachesTheLimitOfTheTables) {
  // Waller and Duncan's (1969) tables end, for F, q and f without bound, in the t
  // that solves (φ(t) + tΦ(t))/(φ(t) − tΦ(−t)) = K: 1.72 for K = 100, 2.23 for
  // K = 500, 1.49 for K = 50. Solved here with Boost's normal distribution; with
  // F = 1000 and 10,000 error degrees of freedom the critical t is within a few
  // thousandths of it.
  const boost::math::normal z;
  for (const double K : {50.0, 100.0, 500.0}) {
    const auto ratio = [&](double t) {
      const double d = boost::math::pdf(z, t);
      return (d + t * boost::math::cdf(z, t)) / (d - t * boost::math::cdf(z, -t)) - K;
    };
    boost::math::tools::eps_tolerance<double> tol(40);
    const auto [lo, hi] = boost::math::tools::bisect(ratio, 0.5, 4.0, tol);
    const double limit = (lo + hi) / 2;
    auto in = Input(kWallerDuncan, 10, 10000, 1, 1, 0.05L);
    in.sourceF = 1000;
    in.kRatio = static_cast<Extended>(K);
    EXPECT_NEAR(static_cast<double>(ComputeCriticalDifference(in).t), limit, 0.01) << K;
  }
}

}  // namespace
}  // namespace ondrel::comparisons
