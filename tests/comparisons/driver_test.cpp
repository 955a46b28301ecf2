// The per-source driver through the engine: level means and r_h, Tukey's DMS on
// balanced and unbalanced designs against the reference studentized range
// quantiles, the report blocks of every test, the level written back to the slot,
// and the faults each slot catches.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "anova/anova_messages.h"
#include "anova/anova_request.h"
#include "comparisons/source_driver.h"
#include "comparisons_test_support.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

const std::string kD = std::string(80, '-') + "\r\n";

// q from the reference file (SciPy, checked against a 20-digit quadrature; see
// its header).
double ReferenceQ(int r, int df, double p) {
  std::ifstream in(std::string(ONDREL_REFERENCE) + "/studentized-range-quantiles-exact.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    int rr = 0, dd = 0;
    double pp = 0, q = 0;
    if (s >> rr >> dd >> pp >> q && rr == r && dd == df && std::fabs(pp - p) < 1e-9) return q;
  }
  ADD_FAILURE() << "no reference q for " << r << " " << df << " " << p;
  return 0;
}

struct Design {
  std::vector<int> treatment;
  std::vector<double> y;
};

// Within-group sum of squares and r_h straight from the data.
void HandErrorTerm(const Design& d, double& qme, int& df, double& rh) {
  std::map<int, std::pair<double, int>> sums;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    sums[d.treatment[i]].first += d.y[i];
    sums[d.treatment[i]].second += 1;
  }
  double ss = 0;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    const auto& [t, n] = sums[d.treatment[i]];
    const double m = t / n;
    ss += (d.y[i] - m) * (d.y[i] - m);
  }
  df = static_cast<int>(d.y.size() - sums.size());
  qme = ss / df;
  double inv = 0;
  for (const auto& [k, v] : sums) inv += 1.0 / v.second;
  rh = static_cast<double>(sums.size()) / inv;
}

AnalysisRun RunDesign(const Design& d, anova::TestCode code, Extended alpha) {
  std::vector<double> trat(d.treatment.begin(), d.treatment.end());
  const Table t = MakeTable({{"trat", false, Nums(trat)}, {"y", false, Nums(d.y)}});
  AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  AddSlot(request, 1, code, alpha);
  return Analyse(request, t);
}

TEST(TukeyThroughTheEngine, BalancedAndUnbalanced) {
  // 3 treatments × 6 repetitions (15 error df) and 4 treatments with 4, 5, 6 and 4
  // repetitions (15 error df, r_h = 4/(1/4 + 1/5 + 1/6 + 1/4) = 4.615385).
  const Design balanced{{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3},
                        {20.1, 21.4, 19.8, 22.0, 20.7, 21.1, 23.5, 24.1, 22.8, 25.0, 23.9, 24.4,
                         21.0, 20.2, 22.3, 21.7, 20.9, 21.5}};
  const Design unbalanced{{1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4},
                          {5.1, 4.8, 5.6, 5.0, 6.2, 6.8, 6.1, 6.5, 7.0, 4.2, 4.9, 4.4, 4.0, 4.6,
                           4.3, 5.9, 6.3, 5.5, 6.0}};
  const struct {
    const Design* d;
    int r;
    double q;
    double tolerance;
  } cases[] = {// q(0.05; 3, 15) = 3.67: Pearson and Hartley, Biometrika Tables for
               // Statisticians I, table 29 (three digits).
               {&balanced, 3, 3.67, 0.0055 / 3.67},
               {&unbalanced, 4, ReferenceQ(4, 15, 0.95), 1e-9}};
  for (const auto& c : cases) {
    double qme = 0, rh = 0;
    int df = 0;
    HandErrorTerm(*c.d, qme, df, rh);
    ASSERT_EQ(df, 15);
    const AnalysisRun run = RunDesign(*c.d, anova::kTukey, 0.05L);
    const double q = c.q;
    // The DMS is printed with the six decimals of the means.
    EXPECT_NEAR(ReadComma(ValueAfter(run.report, "DMS: ")), q * std::sqrt(qme / rh),
                c.tolerance * q * std::sqrt(qme / rh) + 5e-7)
        << c.r;
    EXPECT_NEAR(ReadComma(ValueAfter(run.report, "(r): ")), rh, 1e-12 * rh);
    EXPECT_NEAR(ReadComma(ValueAfter(run.report, "Erro padrão: ")), std::sqrt(qme / rh), 1e-12);
  }
}

TEST(Driver, OpeningBlocksOfEveryTest) {
  const Design d{{1, 1, 2, 2, 3, 3}, {1, 2, 4, 5, 9, 10}};
  const struct {
    anova::TestCode code;
    std::string opening;
  } cases[] = {
      {anova::kTukey, kD + "   Teste Tukey para a FV trat\r\n" + kD + "\r\n\r\nDMS: "},
      {anova::kBonferroni,
       kD + "   Teste t (Bonferroni) para a FV trat\r\n" + kD + "\r\n\r\nDMS: "},
      {anova::kLsd, kD + "   Teste t (LSD) para a FV trat\r\n" + kD + "\r\n\r\nDMS: "},
      {anova::kWallerDuncan,
       kD + "   Teste Waller-Duncan para a FV trat\r\n" + kD + "\r\n\r\nDMS: "},
      {anova::kSnk,
       kD + "Teste SNK para a FV trat\r\nMédias                DMS \r\n  NMS: 0,05\r\n" + kD +
           "3          "},
      {anova::kScottKnott, kD + "Teste Scott-Knott (1974) para a FV trat\r\n" + kD +
                               "\r\n  NMS: 0,05\r\n" + kD + "\r\n\r\nMédia harmonica"},
  };
  for (const auto& c : cases) {
    const AnalysisRun run = RunDesign(d, c.code, 0.05L);
    EXPECT_NE(run.report.find(c.opening), std::string::npos) << int(c.code);
    EXPECT_NE(run.report.find("Tratamentos                             Médias      Resultados do "
                              "teste \r\n" +
                              kD),
              std::string::npos);
    EXPECT_TRUE(run.messages.empty());
  }
  // Waller-Duncan shows K and the critical t, not the level.
  const AnalysisRun wd = RunDesign(d, anova::kWallerDuncan, 0.05L);
  EXPECT_NE(wd.report.find("  K: 100  F: "), std::string::npos);
  EXPECT_NE(wd.report.find("\r\nt crítico: "), std::string::npos);
  // Code 0 computes the means and writes nothing.
  const AnalysisRun none = RunDesign(d, anova::kNoTest, 0.05L);
  EXPECT_EQ(none.report.find("Tratamentos"), std::string::npos);
}

TEST(Driver, LevelUsedIsReportedAndWrittenBack) {
  const Design d{{1, 1, 2, 2, 3, 3}, {1, 2, 4, 5, 9, 10}};
  // The level used is the one printed; Tukey writes it back into the run's option.
  const AnalysisRun tukey = RunDesign(d, anova::kTukey, 0.2L);
  EXPECT_NE(tukey.report.find("  NMS: 0,1\r\n"), std::string::npos);
  EXPECT_EQ(tukey.levelsAfter, std::vector<Extended>{0.1L});
  const AnalysisRun lsd = RunDesign(d, anova::kLsd, 0.7L);
  EXPECT_NE(lsd.report.find("  NMS: 0,05\r\n"), std::string::npos);
  EXPECT_EQ(lsd.levelsAfter, std::vector<Extended>{0.7L});  // LSD leaves its option alone
  const AnalysisRun sk = RunDesign(d, anova::kScottKnott, 1);
  EXPECT_NE(sk.report.find("  NMS: 0,05\r\n"), std::string::npos);
  // Waller-Duncan's critical t, as printed, is above 1.
  const AnalysisRun wd = RunDesign(d, anova::kWallerDuncan, 0.05L);
  const std::string t = ValueAfter(wd.report, "t crítico: ");
  ASSERT_FALSE(t.empty());
  EXPECT_GT(ReadComma(t), 1);
}

TEST(Driver, OneLevelGivesOneGroup) {
  // A single treatment: no degrees of freedom for it, one group in every table.
  const Design d{{1, 1, 1, 1}, {3, 4, 5, 6}};
  for (const anova::TestCode code : {anova::kTukey, anova::kSnk, anova::kBonferroni, anova::kLsd,
                                     anova::kScottKnott, anova::kWallerDuncan}) {
    const AnalysisRun run = RunDesign(d, code, 0.05L);
    EXPECT_TRUE(run.messages.empty()) << int(code);
    EXPECT_NE(run.report.find("1" + std::string(29, ' ') + "         4.500000 a1 \r\n"),
              std::string::npos)
        << int(code);
  }
  // SNK lists no range.
  const AnalysisRun snk = RunDesign(d, anova::kSnk, 0.05L);
  EXPECT_NE(snk.report.find("  NMS: 0,05\r\n" + kD + kD + "Média harmonica"), std::string::npos);
}

TEST(Driver, NoErrorDegreesOfFreedomRunNoTest) {
  // One observation per treatment: the residual has no degrees of freedom. A DMS of
  // 0 would separate every pair of different means; the test says why it did not
  // run instead.
  const Design d{{1, 2, 3}, {5, 5, 7}};
  const AnalysisRun run = RunDesign(d, anova::kTukey, 0.05L);
  EXPECT_EQ(run.report.find("DMS: "), std::string::npos);
  EXPECT_EQ(run.report.find("         7.000000    a2 \r\n"), std::string::npos);
  EXPECT_NE(run.report.find(kD + "Teste Tukey para a FV trat: não realizado.\r\n"
                                 "O erro usado (erro) não tem graus de liberdade"),
            std::string::npos)
      << run.report;
}

// A and B are the same factor: the cells are unbalanced, so B, fitted after A, adds
// nothing (no degrees of freedom) and the residual stays positive.
Table Confounded() {
  return MakeTable({
      {"A", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})},
      {"B", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})},
      {"C", false, Nums({1, 1, 2, 2, 1, 1, 2, 2})},
      {"y", false, Nums({1, 1.2, 1.1, 1.3, 9, 9.1, 9.3, 9.2})},
  });
}

// A complex variance naming an error line the model does not have: the slot's error
// term cannot be formed, so the slot faults.
void BreakErrorTerm(AnovaRequest& request, int j, int k) {
  request.Option(j, k).complexVariance = anova::ComplexVariance{1, 2, 1, 1};
}

TEST(Driver, FaultsAreReportedPerSlotAndTheRunGoesOn) {
  const Table t = Confounded();
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*C"}, {{"y", {}}});
  BreakErrorTerm(request, 1, AddSlot(request, 1, anova::kTukey));
  AddSlot(request, 1, anova::kNoTest);
  BreakErrorTerm(request, 1, AddSlot(request, 1, anova::kScottKnott));
  BreakErrorTerm(request, 3, AddSlot(request, 3, anova::kTukey, 0.05L, 1));
  AddSlot(request, 3, anova::kLsd, 0.05L, 1);  // skipped with the rest of the line
  const AnalysisRun run = Analyse(request, t);
  ASSERT_EQ(run.result.tables.size(), 1u);
  EXPECT_EQ(run.result.tables[0].Row(2).gl, 0);
  EXPECT_GT(run.result.tables[0].Row(4).qm, 0);
  EXPECT_EQ(run.messages,
            (std::vector<std::string>{anova::kFactorSlotFaultMessage,
                                      anova::kFactorSlotFaultMessage, anova::kBlankFieldsMessage}));
  EXPECT_EQ(run.report.find("Teste Tukey para a FV A"), std::string::npos);
  EXPECT_EQ(run.report.find("Teste Scott-Knott"), std::string::npos);
  EXPECT_EQ(run.report.find("Análise do desdobramento de A"), std::string::npos);
  EXPECT_EQ(run.report.find("Teste t (LSD)"), std::string::npos);
}

TEST(Driver, MeansFollowTheTransformation) {
  // Square-root transformation (code 1): means of √y per treatment.
  const Table t =
      MakeTable({{"trat", true, {"a", "a", "b", "b"}}, {"y", false, Nums({1, 9, 16, 36})}});
  AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {1}}});
  AddSlot(request, 1, anova::kLsd);
  const AnalysisRun run = Analyse(request, t);
  // Untransformed: 5 and 26; transformed: (1 + 3)/2 = 2 and (4 + 6)/2 = 5.
  EXPECT_NE(run.report.find("a" + std::string(29, ' ') + "         5.000000 "), std::string::npos);
  EXPECT_NE(run.report.find("b" + std::string(29, ' ') + "        26.000000 "), std::string::npos);
  EXPECT_NE(run.report.find("a" + std::string(29, ' ') + "         2.000000 "), std::string::npos);
  EXPECT_NE(run.report.find("b" + std::string(29, ' ') + "         5.000000 "), std::string::npos);
}

}  // namespace
}  // namespace ondrel::comparisons

namespace ondrel::comparisons {
namespace {

using namespace testing;

// The result keeps, beside the report, what each test decided and the messages
// shown. Three treatments of three plots: means 10, 12 and 20 (by hand), QME = 1
// on 6 df, so Tukey's DMS is q(0.95; 3, 6)·√(1/3) = 4.339·0.577 = 2.505 (q from the
// published tables of the studentized range): A and B (2 apart) share a group, C
// (8 above B) stands alone. One plot with
// a blank treatment is left out, and the result says so as the window did.
TEST(DriverResult, TheResultHoldsTheMeansTheGroupsAndTheMessages) {
  const Table t = MakeTable({{"trat", true, {"A", "A", "A", "B", "B", "B", "C", "C", "C", ""}},
                             {"y", false, Nums({9, 10, 11, 11, 12, 13, 19, 20, 21, 50})}});
  anova::AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  AddSlot(request, 1, anova::kTukey);
  const AnalysisRun run = Analyse(request, t);

  ASSERT_EQ(run.result.tables.size(), 1u);
  const auto& comparisons = run.result.tables[0].comparisons;
  ASSERT_EQ(comparisons.size(), 1u);
  const anova::LevelMeans& m = comparisons[0];
  EXPECT_EQ(m.line, 1);
  EXPECT_EQ(m.option, 1);
  EXPECT_EQ(m.splitCode, 0);
  EXPECT_EQ(m.factor, "trat");
  EXPECT_EQ(m.test, anova::kTukey);
  EXPECT_EQ(m.alpha, 0.05L);
  EXPECT_EQ(m.labels, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(m.counts, (std::vector<std::size_t>{3, 3, 3}));
  ASSERT_EQ(m.means.size(), 3u);
  EXPECT_NEAR(static_cast<double>(m.means[0]), 10, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.means[1]), 12, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.means[2]), 20, 1e-15);
  EXPECT_EQ(m.groups, (std::vector<std::vector<std::size_t>>{{0, 1}, {2}}));

  EXPECT_EQ(run.result.messages, (std::vector<std::string>{anova::BlankFactorMessage(1)}));
  EXPECT_EQ(run.messages, run.result.messages);  // and the user saw the same
}

}  // namespace
}  // namespace ondrel::comparisons
