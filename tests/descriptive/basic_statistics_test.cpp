#include "descriptive/basic_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "descriptive/descriptive_request.h"
#include "descriptive/frequency.h"
#include "descriptive/mean_tests.h"
#include "core/radix_sort.h"
#include "numerics/normal.h"
#include "support/descriptive_reference_values.h"

namespace ondrel::descriptive {
namespace {

using test::R;

std::vector<Extended> SortedColumn(const std::string& name) {
  const Table& t = test::Samples();
  const auto c = static_cast<std::size_t>(t.FindColumn(name));
  std::vector<Extended> x;
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    if (!t.IsNull(c, r)) x.push_back(t.Number(c, r));
  }
  std::sort(x.begin(), x.end());
  return x;
}

void ExpectRel(long double got, long double want, long double tol) {
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want),
              static_cast<double>(tol * std::max(1.0L, std::fabs(want))));
}

// Columns a (23 values), b (23) and c (8 values: 2 4 4 4 5 5 7 9).
const std::vector<std::string> kColumns = {"a", "b", "c"};

TEST(BasicStatistics, MomentsMatchR) {
  // mean, var, sd and the moment estimators from make_reference.R.
  for (const std::string& col : kColumns) {
    SCOPED_TRACE(col);
    const BasicStatistics s = ComputeBasicStatistics(SortedColumn(col), 0);
    EXPECT_EQ(s.n, static_cast<long>(R(col + ".n")));
    ExpectRel(s.mean, R(col + ".mean"), 1e-14L);
    ExpectRel(s.variance, R(col + ".var"), 1e-13L);
    ExpectRel(s.sd, R(col + ".sd"), 1e-13L);
    ExpectRel(s.b1, R(col + ".b1"), 1e-11L);
    ExpectRel(s.b2, R(col + ".b2"), 1e-12L);
    ExpectRel(s.g1, R(col + ".G1"), 1e-11L);
    ExpectRel(s.g2, R(col + ".G2"), 1e-11L);
    ExpectRel(s.moment3, R(col + ".m3"), 1e-11L);
    ExpectRel(s.moment4, R(col + ".m4"), 1e-12L);
    ExpectRel(s.harmonic, R(col + ".harmonic"), 1e-14L);
    ExpectRel(s.geometric, R(col + ".geometric"), 1e-14L);
    // Lanczos' ln Gamma: about 1e-13 relative.
    ExpectRel(s.unbiasedSd, R(col + ".unbiasedSd"), 1e-11L);
  }
}

TEST(BasicStatistics, SmallAndDegenerateSamples) {
  // 2 4 4 4 5 5 7 9 by hand: M = 5, s^2 = 32/7, b1 = 0.65625, b2 = 2.78125.
  const BasicStatistics c = ComputeBasicStatistics({2, 4, 4, 4, 5, 5, 7, 9}, 0);
  EXPECT_NEAR(static_cast<double>(c.variance), 32.0 / 7.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(c.b1), 0.65625, 1e-15);
  EXPECT_NEAR(static_cast<double>(c.b2), 2.78125, 1e-15);
  // A zero or negative value: no harmonic or geometric mean in the report.
  const BasicStatistics z = ComputeBasicStatistics({-1, 0, 3}, 0);
  EXPECT_FALSE(z.positive);
  EXPECT_EQ(BasicStatisticsReport(z, 4).find("harmônica"), std::string::npos);
  // One value: n, mean, harmonic and geometric means equal to it, no distribution block.
  const BasicStatistics one = ComputeBasicStatistics({7}, 0);
  const std::string text = BasicStatisticsReport(one, 4);
  EXPECT_NE(text.find("média harmônica amostral:                              7.0000"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("variância"), std::string::npos);
  EXPECT_EQ(text.find("natureza"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  // Equal values: the beta and gama lines give way to the point.
  const BasicStatistics eq = ComputeBasicStatistics({3, 3, 3, 3, 3}, 0);
  EXPECT_NE(BasicStatisticsReport(eq, 4).find("Estimador beta:  " + std::string(30, ' ') + ".\r\n"),
            std::string::npos);
}

TEST(Percentiles, FiveDefinitionsMatchRQuantileTypes) {
  // R's quantile types 4, 3, 1, 6, 2 are definitions 1 to 5 (make_reference.R).
  for (const std::string& col : kColumns) {
    const auto x = SortedColumn(col);
    for (int def = 1; def <= 5; ++def) {
      const auto rows = ComputePercentiles(x, PercentileStep::kFive, def);
      ASSERT_EQ(rows.size(), 20u);
      for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(col + " def " + std::to_string(def) + " row " + std::to_string(i));
        ExpectRel(rows[static_cast<std::size_t>(i - 1)].value,
                  R(col + ".pct" + std::to_string(def) + "." + std::to_string(i)), 1e-13L);
      }
    }
  }
  // n = 5, p = 0.5 (np = 2.5, j = 2 even): definition 2 gives x(2); n = 7, p = 0.5
  // (np = 3.5, j = 3 odd) gives x(4). By hand.
  const auto r5 = ComputePercentiles({1, 2, 3, 4, 5}, PercentileStep::kFive, 2);
  EXPECT_EQ(r5[9].value, 2);
  const auto r7 = ComputePercentiles({1, 2, 3, 4, 5, 6, 7}, PercentileStep::kFive, 2);
  EXPECT_EQ(r7[9].value, 4);
  const auto r1 = ComputePercentiles({1, 2, 3}, PercentileStep::kOne, 1);
  ASSERT_EQ(r1.size(), 100u);
  EXPECT_EQ(PercentilesReport(r1, 1, 2).find("            100.0000"),
            PercentilesReport(r1, 1, 2).rfind("            100.0000"));
}

TEST(Percentiles, HundredPercentIsTheMaximumUnderEveryDefinition) {
  // The last row of every step is the largest value itself, not a value computed
  // just below p = 1 (which printed 6.309999520 for a maximum of 6.31).
  const std::vector<std::vector<Extended>> samples = {
      {4.02L, 5.5L, 5.87L, 6.31L}, {6.31L}, {-3, -1, 2.5L, 2.5L, 7.25L, 9.125L}};
  for (const auto& x : samples) {
    for (const PercentileStep step :
         {PercentileStep::kFive, PercentileStep::kTwoAndHalf, PercentileStep::kOne}) {
      for (int def = 1; def <= 5; ++def) {
        SCOPED_TRACE("n " + std::to_string(x.size()) + " def " + std::to_string(def));
        const auto rows = ComputePercentiles(x, step, def);
        EXPECT_EQ(rows.back().percent, 100);
        EXPECT_EQ(rows.back().value, x.back());
        for (const auto& r : rows) {
          EXPECT_GE(r.value, x.front());
          EXPECT_LE(r.value, x.back());
        }
      }
    }
  }
  const auto rows = ComputePercentiles({4.02L, 5.5L, 5.87L, 6.31L}, PercentileStep::kFive, 1);
  EXPECT_NE(PercentilesReport(rows, 1, 9).find("            100.0000          6.310000000\r\n"),
            std::string::npos);
}

TEST(Normality, KolmogorovSmirnovMatchesR) {
  // D from R's ks.test against the normal with the sample's mean and sd; its
  // probability is Lilliefors', as R's nortest::lillie.test gives it.
  for (const std::string& col : kColumns) {
    SCOPED_TRACE(col);
    const auto x = SortedColumn(col);
    const NormalityTests t = RunNormalityTests(x, ComputeBasicStatistics(x, 0));
    EXPECT_TRUE(t.hasShapiro);
    EXPECT_EQ(t.shapiroNotComputable, nullptr);
    ExpectRel(t.w, R(col + ".sw.W"), 1e-10L);
    ExpectRel(t.d, R(col + ".ks.D"), 1e-12L);
    ASSERT_TRUE(t.pd);
    ExpectRel(*t.pd, R(col + ".ks.P"), 1e-9L);
  }
  // n = 3: no Shapiro-Wilk line but a Kolmogorov-Smirnov one, whose probability is not
  // given below 5 values.
  const std::vector<Extended> three = {1, 2, 4};
  const NormalityTests t3 = RunNormalityTests(three, ComputeBasicStatistics(three, 0));
  EXPECT_FALSE(t3.hasShapiro);
  EXPECT_TRUE(t3.hasKs);
  EXPECT_FALSE(t3.pd);
  const std::string report = NormalityReport(t3, 4);
  EXPECT_NE(report.find("--\r\n\r\n\r\nKolmogorov"), std::string::npos);
  EXPECT_NE(report.find("pr>D = não calculável: menos de 5 valores\r\n"), std::string::npos)
      << report;
}

TEST(Normality, NoResultIsPrintedAsAProbability) {
  // A sample without spread: neither test has a result, and the report says why
  // instead of W = 1 and pr<W = 1 (which read as a perfectly normal sample).
  const std::vector<Extended> flat(6, 4.25L);
  const NormalityTests t = RunNormalityTests(flat, ComputeBasicStatistics(flat, 0));
  const std::string report = NormalityReport(t, 4);
  EXPECT_NE(report.find("Shapiro-Wilk:        não calculável: todos os valores são iguais\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Kolmogorov-Smirnov:  não calculável: todos os valores são iguais\r\n"),
            std::string::npos);
  EXPECT_EQ(report.find("W ="), std::string::npos);
  EXPECT_EQ(report.find("D ="), std::string::npos);
  // The note says which probability the Kolmogorov-Smirnov line gives.
  EXPECT_NE(report.find("probabilidade de Lilliefors"), std::string::npos);

  // A sample on a tiny scale has spread all the same: D is measured against its own
  // standard deviation, so it equals D of the same sample scaled up.
  std::vector<Extended> small, large;
  for (const Extended v : {2.0L, 4.0L, 4.0L, 4.0L, 5.0L, 5.0L, 7.0L, 9.0L}) {
    small.push_back(v * 1e-7L);
    large.push_back(v);
  }
  const NormalityTests ts = RunNormalityTests(small, ComputeBasicStatistics(small, 0));
  const NormalityTests tl = RunNormalityTests(large, ComputeBasicStatistics(large, 0));
  EXPECT_EQ(ts.ksNotComputable, nullptr);
  ExpectRel(ts.d, tl.d, 1e-12L);
  ExpectRel(ts.d, R("c.ks.D"), 1e-12L);
}

TEST(FrequencyTable, ClassCountsAndWidths) {
  const auto table = [](std::vector<Extended> x, ClassMethod m, Extended k = 0) {
    std::sort(x.begin(), x.end());
    return BuildFrequencyTable(x, ComputeBasicStatistics(x, 0), m, k);
  };
  std::vector<Extended> hundred(100), thousand(1000);
  for (std::size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<Extended>(i % 37);
  for (std::size_t i = 0; i < thousand.size(); ++i) thousand[i] = static_cast<Extended>(i % 91);
  // Empirical: n = 100 gives round(10) = 10; n = 1000 gives round(5 log10 1000) = 15.
  EXPECT_EQ(table(hundred, ClassMethod::kEmpirical).classes.size(), 10u);
  EXPECT_EQ(table(thousand, ClassMethod::kEmpirical).classes.size(), 15u);
  // A typed k of 2.5 rounds to 2 (ties to even).
  EXPECT_EQ(table(hundred, ClassMethod::kManual, 2.5L).classes.size(), 2u);
  EXPECT_FALSE(ReadManualClasses("0.4"));
  EXPECT_FALSE(ReadManualClasses("1"));
  EXPECT_FALSE(ReadManualClasses("abc"));

  // All values equal to x: one class [0.95x; 1.05x), mode x; equal to 0 or a negative
  // value: still one class holding every value.
  struct Equal {
    Extended x, lower, upper;
  };
  for (const Equal& e : {Equal{20, 19, 21}, Equal{0, -0.05L, 0.05L}, Equal{-10, -10.5L, -9.5L}}) {
    const FrequencyTable t = table({e.x, e.x, e.x, e.x}, ClassMethod::kScott);
    ASSERT_EQ(t.classes.size(), 1u);
    EXPECT_NEAR(static_cast<double>(t.classes[0].lower), static_cast<double>(e.lower), 1e-15);
    EXPECT_NEAR(static_cast<double>(t.classes[0].upper), static_cast<double>(e.upper), 1e-15);
    EXPECT_EQ(t.classes[0].count, 4);
    EXPECT_NEAR(static_cast<double>(t.mode), static_cast<double>(e.x), 1e-15);
  }
  // 2 4 4 4 5 5 7 9, empirical: k = round(sqrt 8) = 3, c = 3.5, classes from 0.25,
  // counts 1, 6, 1; the modal middle class has equal neighbours: mode = midpoint 5.5.
  const FrequencyTable c = table({2, 4, 4, 4, 5, 5, 7, 9}, ClassMethod::kEmpirical);
  ASSERT_EQ(c.classes.size(), 3u);
  EXPECT_EQ(c.width, 3.5L);
  EXPECT_EQ(c.classes[0].lower, 0.25L);
  EXPECT_EQ(c.classes[1].count, 6);
  EXPECT_EQ(c.mode, 5.5L);
  EXPECT_NEAR(static_cast<double>(c.classes[1].percent), 75.0, 1e-13);
}

TEST(MeanTests, MatchR) {
  // t.test, binom.test and wilcox.test (normal approximation, with and without the
  // continuity correction) from make_reference.R; m0 = 12, 4 and 4.5.
  const std::vector<std::pair<std::string, Extended>> cases = {{"a", 12}, {"b", 4}, {"c", 4.5L}};
  const std::vector<std::pair<Alternative, std::string>> alternatives = {
      {Alternative::kTwoSided, "two.sided"},
      {Alternative::kGreater, "greater"},
      {Alternative::kLess, "less"}};
  for (const auto& [col, m0] : cases) {
    const auto x = SortedColumn(col);
    const BasicStatistics s = ComputeBasicStatistics(x, m0);
    for (const auto& [alt, name] : alternatives) {
      SCOPED_TRACE(col + " " + name);
      MeanTestOptions o;
      o.m0 = m0;
      o.alternative = alt;
      const TTestResult t = RunTTest(s, o, 0.05L);
      const std::string k = col + ".t." + name;
      ExpectRel(t.t, R(k + ".t"), 1e-12L);
      ExpectRel(t.p, R(k + ".p"), 1e-9L);
      ExpectRel(t.critHalf, R(col + ".qt.975"), 1e-9L);
      ExpectRel(t.crit, R(col + ".qt.95"), 1e-9L);
      ExpectRel(RunSignTest(s, o).p, R(col + ".sign." + name + ".p"), 1e-12L);
      const WilcoxonResult w = RunWilcoxon(x, o);
      ExpectRel(w.tPlus, R(col + ".wilcox." + name + ".V"), 1e-15L);
      ExpectRel(w.pzc, R(col + ".wilcox." + name + ".corrected.p"), 1e-9L);
      ExpectRel(w.pz, R(col + ".wilcox." + name + ".plain.p"), 1e-9L);
    }
  }
}

TEST(MeanTests, EdgeCases) {
  MeanTestOptions o;
  // Ties: |d| = 1, 2, 2, 3 ranks 1, 2.5, 2.5, 4; tie sum 6; Vt+ = 7.5 - 0.125 = 7.375.
  o.m0 = 0;
  const WilcoxonResult w = RunWilcoxon({-2, -1, 2, 3}, o);
  EXPECT_EQ(w.ties, 6);
  EXPECT_EQ(w.varT, 7.5L);
  EXPECT_EQ(w.varTies, 7.375L);
  EXPECT_EQ(w.tPlus, 6.5L);  // ranks 2.5 + 4
  // Two equal differences: ne*Vt+ - D^2 = 2*1.125 - 1.5^2 = 0, the t form is not
  // defined and the report says so instead of printing nan.
  o.m0 = 4;
  const WilcoxonResult flat = RunWilcoxon({5, 5}, o);
  EXPECT_FALSE(std::isfinite(flat.t));
  const std::string text = WilcoxonReport(flat, o, 6);
  EXPECT_NE(text.find("Sem correção de continuidade!  tc =             " + std::string(13, ' ') +
                      "não definido   "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("nan"), std::string::npos);
  // Sign test, two-sided, n+ = n- = 5: B(5) = 0.623 is limited to 0.5, probability 1.
  o.m0 = 0;
  const std::vector<Extended> fives = {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5};
  EXPECT_EQ(RunSignTest(ComputeBasicStatistics(fives, 0), o).p, 1);
  // s = 0 and M != m0: tc = 1e9.
  o.m0 = 1;
  EXPECT_EQ(RunTTest(ComputeBasicStatistics({3, 3, 3}, 1), o, 0.05L).t, 1e9L);
  // Values equal to m0 leave nefet; with nefet = 1 only the block headers are written.
  o.m0 = 2;
  const BasicStatistics one = ComputeBasicStatistics({2, 2, 2 + 1e-12L, 5}, 2);
  EXPECT_EQ(one.nEffective, 1);
  EXPECT_EQ(one.nPlus, 1);
  EXPECT_EQ(SignTestReport(RunSignTest(one, o), o, 4).find("Teste exato"), std::string::npos);
  EXPECT_EQ(WilcoxonReport(RunWilcoxon({2, 2, 5}, o), o, 4).find("T+ ="), std::string::npos);
}

}  // namespace
}  // namespace ondrel::descriptive

namespace ondrel::descriptive {
namespace {

TEST(RadixSort, SameOrderAsAComparisonSort) {
  // Signs, zeros of both signs, subnormals, huge values and repeats, past the size
  // where the radix passes take over.
  std::vector<double> v;
  for (int i = 0; i < 5000; ++i) {
    const double a = std::sin(i * 1.3) * std::pow(10.0, (i % 40) - 20);
    v.push_back(i % 7 == 0 ? -a : a);
  }
  v.insert(v.end(), {0.0, -0.0, 4.9e-324, -4.9e-324, 1e308, -1e308, 3.0, 3.0});
  std::vector<double> want = v;
  std::sort(want.begin(), want.end());
  std::vector<unsigned long long> keys, scratch;
  RadixSort(v, keys, scratch);
  ASSERT_EQ(v.size(), want.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_TRUE(v[i] == want[i]) << i;  // -0 and +0 compare equal
  }
}

}  // namespace
}  // namespace ondrel::descriptive

namespace ondrel::descriptive {
namespace {

TEST(Normality, BlockedKolmogorovDEqualsThePointByPointMaximum) {
  // The block bounds skip evaluations only: the largest deviation over every point,
  // computed plainly here, is the same number.
  for (const std::size_t n : {2u, 63u, 64u, 65u, 1000u, 20011u}) {
    std::vector<Extended> x(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = std::sin(static_cast<Extended>(i) * 12.9898L) * 43.7L + std::cos(i * 0.37L);
    }
    std::sort(x.begin(), x.end());
    const BasicStatistics s = ComputeBasicStatistics(x, 0);
    Extended plain = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Extended f = NormalCdf((x[i] - s.mean) / s.sd);
      plain = std::max(
          {plain, std::fabs((i + 1.0L) / n - f), std::fabs(static_cast<Extended>(i) / n - f)});
    }
    EXPECT_EQ(KolmogorovD(x, s.mean, s.sd), plain) << n;
  }
}

}  // namespace
}  // namespace ondrel::descriptive
