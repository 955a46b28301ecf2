// Duncan's multiple range test, Scheffé's test and Dunnett's test against a control,
// run through the engine: critical differences against R (the script and its output
// in tests/data/comparisons/posthoc/), the error term by hand, unequal replication,
// the level each test uses, the control's choice, the split, and the typed result.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "anova/anova_request.h"
#include "comparisons/control_comparison.h"
#include "comparisons/significance_level.h"
#include "comparisons_test_support.h"
#include "core/number_text.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

const std::string kD = std::string(80, '-') + "\r\n";

double Number(const std::string& text) {
  const auto v = ParseInvariantNumber(text);
  if (!v) ADD_FAILURE() << "not a number: [" << text << "]";
  return v.value_or(0);
}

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

// The value R gave for (test, alpha, df, third field[, fourth field]).
double Reference(const std::string& test, const std::string& alpha, const std::string& df,
                 const std::string& third, const std::string& fourth = "") {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/comparisons/posthoc/critical_values.txt");
  std::string line;
  const std::size_t at = fourth.empty() ? 4 : 5;
  while (std::getline(in, line)) {
    const auto f = Fields(line);
    if (f.size() > at && f[0] == test && f[1] == alpha && f[2] == df && f[3] == third &&
        (fourth.empty() || f[4] == fourth)) {
      return Number(f[at]);
    }
  }
  ADD_FAILURE() << "no reference " << test << " " << alpha << " " << df << " " << third;
  return 0;
}

struct Design {
  std::vector<std::string> treatment;
  std::vector<double> y;
};

struct HandError {
  double qme = 0;
  int df = 0;
  double rh = 0;
  std::map<std::string, std::pair<double, int>> means;  // mean, count
};

HandError ErrorOf(const Design& d) {
  HandError e;
  std::map<std::string, std::pair<double, int>> sums;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    sums[d.treatment[i]].first += d.y[i];
    sums[d.treatment[i]].second += 1;
  }
  double ss = 0;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    const auto& [t, n] = sums[d.treatment[i]];
    ss += (d.y[i] - t / n) * (d.y[i] - t / n);
  }
  e.df = static_cast<int>(d.y.size() - sums.size());
  e.qme = ss / e.df;
  double inv = 0;
  for (const auto& [k, v] : sums) {
    inv += 1.0 / v.second;
    e.means[k] = {v.first / v.second, v.second};
  }
  e.rh = static_cast<double>(sums.size()) / inv;
  return e;
}

AnalysisRun RunTest(const Design& d, anova::TestCode code, Extended alpha,
                    const std::string& control = "") {
  const Table t = MakeTable({{"trat", true, d.treatment}, {"y", false, Nums(d.y)}});
  AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  const int k = AddSlot(request, 1, code, alpha);
  request.Option(1, k).control = control;
  return Analyse(request, t);
}

TEST(NewTests, LevelUsedByEachTest) {
  const struct {
    anova::TestCode code;
    Extended slot, used;
    bool writtenBack;
  } cases[] = {
      // Duncan, a range test like SNK: kept within [0.01, 0.1], written back.
      {anova::kDuncan, 0.2L, 0.1L, true},
      {anova::kDuncan, 0.001L, 0.01L, true},
      {anova::kDuncan, 0.05L, 0.05L, true},
      // Scheffé and Dunnett, like Bonferroni: outside (0, 0.5) -> 0.05, no clamp.
      {anova::kScheffe, 0.7L, 0.05L, false},
      {anova::kScheffe, 0.2L, 0.2L, false},
      {anova::kDunnett, 0, 0.05L, false},
      {anova::kDunnett, 0.01L, 0.01L, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EffectiveAlpha(c.code, c.slot), c.used) << int(c.code);
    EXPECT_EQ(WritesAlphaBack(c.code), c.writtenBack) << int(c.code);
  }
}

// Five treatments of three plots: 10 error degrees of freedom.
const Design kFive{
    {"A", "A", "A", "B", "B", "B", "C", "C", "C", "D", "D", "D", "E", "E", "E"},
    {20.1, 21.3, 19.7, 22.4, 23.9, 22.8, 24.0, 25.2, 24.9, 21.0, 20.2, 21.9, 26.3, 27.1, 25.8}};

TEST(Duncan, CriticalRangesAreTheStudentizedRangeAtTheProtectionLevel) {
  const HandError e = ErrorOf(kFive);
  ASSERT_EQ(e.df, 10);
  const AnalysisRun run = RunTest(kFive, anova::kDuncan, 0.05L);
  ASSERT_TRUE(run.messages.empty());
  EXPECT_NE(run.report.find(kD +
                            "Teste de Duncan para a FV trat\r\nMédias                DMS \r\n"
                            "  NMS: 0,05\r\n" +
                            kD + "5          "),
            std::string::npos)
      << run.report;
  const double se = std::sqrt(e.qme / e.rh);
  for (int p = 2; p <= 5; ++p) {
    const double expected = Reference("duncan", "0.05", "10", std::to_string(p)) * se;
    const std::string key = "\r\n" + std::to_string(p) + "          ";
    EXPECT_NEAR(ReadComma(ValueAfter(run.report, key)), expected, 5e-7 + 1e-9 * expected) << p;
  }
  // Duncan's table (Harter's corrected values, 0.05, 10 df): 3.151 for two means and
  // 3.430 for five, to three decimals.
  EXPECT_NEAR(Reference("duncan", "0.05", "10", "2"), 3.151, 5e-4);
  EXPECT_NEAR(Reference("duncan", "0.05", "10", "5"), 3.430, 5e-4);
}

TEST(Duncan, SeparatesWhatSnkCannotAndWritesItsLevelBack) {
  // At the same level Duncan's critical range is never wider than SNK's (equal for
  // two means), so no pair SNK separates shares a group under Duncan.
  const AnalysisRun duncan = RunTest(kFive, anova::kDuncan, 0.05L);
  const AnalysisRun snk = RunTest(kFive, anova::kSnk, 0.05L);
  ASSERT_EQ(duncan.result.tables.size(), 1u);
  const auto& dg = duncan.result.tables[0].comparisons.at(0).groups;
  const auto& sg = snk.result.tables[0].comparisons.at(0).groups;
  std::size_t dPairs = 0, sPairs = 0;  // pairs of levels sharing a group
  auto together = [](const std::vector<std::vector<std::size_t>>& groups) {
    std::size_t n = 0;
    for (std::size_t a = 0; a < 5; ++a) {
      for (std::size_t b = a + 1; b < 5; ++b) {
        for (const auto& g : groups) {
          if (std::find(g.begin(), g.end(), a) != g.end() &&
              std::find(g.begin(), g.end(), b) != g.end()) {
            ++n;
            break;
          }
        }
      }
    }
    return n;
  };
  dPairs = together(dg);
  sPairs = together(sg);
  EXPECT_LE(dPairs, sPairs);
  for (int p = 2; p <= 5; ++p) {
    const std::string key = "\r\n" + std::to_string(p) + "          ";
    const double dd = ReadComma(ValueAfter(duncan.report, key));
    const double sd = ReadComma(ValueAfter(snk.report, key));
    if (p == 2) {
      EXPECT_NEAR(dd, sd, 1e-6);
    } else {
      EXPECT_LT(dd, sd) << p;
    }
  }
  EXPECT_EQ(duncan.result.tables[0].comparisons[0].test, anova::kDuncan);
  // The range tests keep the level within [0.01, 0.1] and write it back.
  const AnalysisRun high = RunTest(kFive, anova::kDuncan, 0.2L);
  EXPECT_NE(high.report.find("  NMS: 0,1\r\n"), std::string::npos);
  EXPECT_EQ(high.levelsAfter, std::vector<Extended>{0.1L});
}

TEST(Scheffe, CriticalDifferenceBalancedAndUnbalanced) {
  // Unbalanced: drop one plot of A and two of E, so r_h = 5/(1/2 + 3·1/3 + 1) = 2.
  Design unbalanced = kFive;
  unbalanced.treatment.erase(unbalanced.treatment.begin() + 13, unbalanced.treatment.end());
  unbalanced.y.erase(unbalanced.y.begin() + 13, unbalanced.y.end());
  unbalanced.treatment.erase(unbalanced.treatment.begin());
  unbalanced.y.erase(unbalanced.y.begin());
  for (const Design* d : std::vector<const Design*>{&kFive, &unbalanced}) {
    const HandError e = ErrorOf(*d);
    const double c = d == &kFive ? Reference("scheffe", "0.05", "10", "5") : 0;
    if (d != &kFive) {
      ASSERT_EQ(e.df, 7);
      ASSERT_NEAR(e.rh, 5.0 / (0.5 + 1 + 1), 1e-12);
    }
    const AnalysisRun run = RunTest(*d, anova::kScheffe, 0.05L);
    ASSERT_TRUE(run.messages.empty());
    EXPECT_NE(run.report.find(kD + "   Teste de Scheffé para a FV trat\r\n"), std::string::npos);
    const double dms = ReadComma(ValueAfter(run.report, "DMS: "));
    if (d == &kFive) {
      const double expected = c * std::sqrt(2 * e.qme / e.rh);
      EXPECT_NEAR(dms, expected, 5e-7 + 1e-9 * expected);
      // The critical value itself, to the four places printed.
      EXPECT_NEAR(ReadComma(ValueAfter(run.report, "Valor crítico (S): ")), c, 5.0001e-5);
    } else {
      // sqrt(4 F(0.95; 4, 7)) with F = 4.120312 (R: qf(0.95, 4, 7)).
      const double expected = std::sqrt(4 * 4.1203117) * std::sqrt(2 * e.qme / e.rh);
      EXPECT_NEAR(dms, expected, 2e-7 * expected + 5e-7);
    }
    EXPECT_NE(run.report.find("  NMS: 0,05\r\n"), std::string::npos);
  }
  // Outside (0, 0.5) the level is 0.05, and the option keeps what it held.
  const AnalysisRun wide = RunTest(kFive, anova::kScheffe, 0.7L);
  EXPECT_NE(wide.report.find("  NMS: 0,05\r\n"), std::string::npos);
  EXPECT_EQ(wide.levelsAfter, std::vector<Extended>{0.7L});
}

// The control C of four plots and three treatments of 4, 3 and 5 plots: 12 error df.
const Design kControl{
    {"C", "C", "C", "C", "T1", "T1", "T1", "T1", "T2", "T2", "T2", "T3", "T3", "T3", "T3", "T3"},
    {10.2, 11.0, 9.6, 10.4, 13.1, 12.4, 14.0, 12.9, 10.9, 11.6, 10.3, 8.1, 9.0, 7.7, 8.8, 8.4}};

TEST(Dunnett, UnequalReplicationUsesEachComparisonsOwnError) {
  const HandError e = ErrorOf(kControl);
  ASSERT_EQ(e.df, 12);
  const double d = Reference("dunnett", "0.05", "12", "4", "4,3,5");  // control of 4 plots
  const AnalysisRun run = RunTest(kControl, anova::kDunnett, 0.05L, "C");
  ASSERT_TRUE(run.messages.empty()) << run.messages[0];
  EXPECT_NE(run.report.find(kD + "   Teste de Dunnett (bilateral) para a FV trat\r\n" + kD +
                            "\r\n\r\nControle: C\r\nValor crítico (d): "),
            std::string::npos)
      << run.report;
  // Four places: the search holds d to about 1e-11, not to the 15 digits of a general number.
  const std::string printed = ValueAfter(run.report, "Valor crítico (d): ");
  EXPECT_EQ(printed.size() - printed.find(','), 5u) << printed;
  EXPECT_NEAR(ReadComma(printed), d, 5.0001e-5);
  const double control = e.means.at("C").first;
  int differing = 0;
  for (const std::string level : {"T1", "T2", "T3"}) {
    const auto [mean, n] = e.means.at(level);
    const double dms = d * std::sqrt(e.qme * (1.0 / n + 1.0 / 4));
    const std::size_t row = run.report.find("\r\n" + level + std::string(30 - level.size(), ' '));
    ASSERT_NE(row, std::string::npos) << level;
    const auto f = Fields(run.report.substr(row + 2, run.report.find("\r\n", row + 2) - row - 2));
    ASSERT_EQ(f.size(), 5u) << level;
    EXPECT_NEAR(Number(f[1]), mean, 5e-7);
    EXPECT_NEAR(Number(f[2]), mean - control, 1e-6);
    EXPECT_NEAR(Number(f[3]), dms, 5e-7 + 1e-9 * dms);
    const bool differs = std::fabs(mean - control) > dms;
    EXPECT_EQ(f[4], differs ? "*" : "ns") << level;
    differing += differs;
  }
  // T1 (2.8 above) and T3 (1.9 below) differ; T2 (0.63 above) does not.
  EXPECT_EQ(differing, 2);
  const anova::LevelMeans& record = run.result.tables.at(0).comparisons.at(0);
  EXPECT_EQ(record.control, 0u);
  EXPECT_EQ(record.differsFromControl, (std::vector<bool>{false, true, false, true}));
  ASSERT_EQ(record.groups.size(), 1u);
  EXPECT_EQ(record.groups[0].size(), 2u);  // C and T2
}

TEST(Dunnett, TheControlIsChosenByItsValue) {
  // Numeric levels: "2" and "2,0" name the same level; nothing typed is the first.
  const Table t = MakeTable(
      {{"trat", false, Nums({1, 1, 2, 2, 3, 3})}, {"y", false, Nums({1, 2, 4, 5, 9, 10})}});
  for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
           {"2", "Controle: 2\r\n"}, {"2,0", "Controle: 2\r\n"}, {"", "Controle: 1\r\n"}}) {
    AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
    request.Option(1, AddSlot(request, 1, anova::kDunnett)).control = typed;
    const AnalysisRun run = Analyse(request, t);
    EXPECT_NE(run.report.find(shown), std::string::npos) << typed;
  }
  // A level the factor does not have: the test says so and computes nothing.
  const AnalysisRun missing = RunTest(kControl, anova::kDunnett, 0.05L, "T9");
  EXPECT_NE(missing.report.find(kD + "Teste de Dunnett para a FV trat: não realizado.\r\n"
                                     "O nível controle \"T9\" não está entre os níveis de trat."),
            std::string::npos);
  EXPECT_EQ(missing.report.find("Valor crítico"), std::string::npos);
  EXPECT_TRUE(missing.result.tables.at(0).comparisons.empty());
}

TEST(NewTests, RunInsideTheSplitOfAnInteraction) {
  // A (2 levels) x B (3 levels), 2 plots a cell; split B within A.
  std::vector<double> a, b, y;
  const double values[] = {5, 5.4, 6, 6.3, 9, 9.5, 5.2, 5.1, 5.9, 6.4, 6.2, 6.8};
  for (int i = 0; i < 12; ++i) {
    a.push_back(i < 6 ? 1 : 2);
    b.push_back((i % 6) / 2 + 1);
    y.push_back(values[i]);
  }
  const Table t = MakeTable({{"A", false, Nums(a)}, {"B", false, Nums(b)}, {"y", false, Nums(y)}});
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kDuncan, 0.05L, 2);
  request.Option(3, AddSlot(request, 3, anova::kDunnett, 0.05L, 2)).control = "1";
  AddSlot(request, 3, anova::kScheffe, 0.05L, 2);
  const AnalysisRun run = Analyse(request, t);
  ASSERT_TRUE(run.messages.empty()) << run.messages[0];
  for (const std::string title : {"Teste de Duncan para o \r\n", "Teste de Scheffé para o \r\n",
                                  "Teste de Dunnett (bilateral) para o \r\n"}) {
    std::size_t found = 0;
    for (std::size_t p = run.report.find(title); p != std::string::npos;
         p = run.report.find(title, p + 1))
      ++found;
    EXPECT_EQ(found, 2u) << title;  // one per level of A
  }
  // Duncan leaves its own title out inside the split, as SNK does.
  EXPECT_EQ(run.report.find("Teste de Duncan para a FV"), std::string::npos);
  // 6 df of error, B within A = 1: the three B means are 5.2, 6.15, 9.25.
  EXPECT_NE(run.report.find("3" + std::string(29, ' ') + "         9.250000 "), std::string::npos);
  EXPECT_EQ(run.result.tables.at(0).comparisons.size(), 6u);
}

}  // namespace
}  // namespace ondrel::comparisons
