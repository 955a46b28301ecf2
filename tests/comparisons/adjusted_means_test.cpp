// Least-squares (adjusted) means compared pair by pair, and the analysis of
// covariance. Expected values: R 4.2 (lm, anova, vcov, qtukey), printed by
// tests/data/anova/adjusted/reference.R; the fixture is a randomized block trial of
// five varieties with two lost plots and the stand count of every plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "comparisons/mean_groups.h"
#include "comparisons/mean_letters.h"
#include "comparisons_test_support.h"
#include "publication/result_tables.h"
#include "table/table_io.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;
using anova::LevelMeans;

Table Trial() {
  return LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/adjusted/rcbd_missing.csv");
}

// Whether two levels (by label) share a group of the record.
bool ShareGroup(const LevelMeans& m, const std::string& a, const std::string& b) {
  const auto pos = [&](const std::string& l) {
    return static_cast<std::size_t>(std::find(m.labels.begin(), m.labels.end(), l) -
                                    m.labels.begin());
  };
  for (const auto& g : m.groups) {
    const bool hasA = std::find(g.begin(), g.end(), pos(a)) != g.end();
    const bool hasB = std::find(g.begin(), g.end(), pos(b)) != g.end();
    if (hasA && hasB) return true;
  }
  return false;
}

struct Expected {
  std::map<std::string, std::pair<double, double>> means;  // label → mean, standard error
  std::set<std::pair<std::string, std::string>> differ;    // the pairs R declares different
};

void ExpectMeans(const LevelMeans& m, const Expected& e) {
  ASSERT_TRUE(m.adjusted);
  ASSERT_EQ(m.labels.size(), e.means.size());
  for (std::size_t i = 0; i < m.labels.size(); ++i) {
    const auto& [mean, se] = e.means.at(m.labels[i]);
    EXPECT_NEAR(static_cast<double>(m.means[i]), mean, 1e-10) << m.labels[i];
    EXPECT_NEAR(static_cast<double>(m.standardErrors[i]), se, 1e-10) << m.labels[i];
  }
  for (std::size_t i = 0; i < m.labels.size(); ++i) {
    for (std::size_t j = i + 1; j < m.labels.size(); ++j) {
      const bool differs = e.differ.contains({m.labels[i], m.labels[j]}) ||
                           e.differ.contains({m.labels[j], m.labels[i]});
      EXPECT_EQ(ShareGroup(m, m.labels[i], m.labels[j]), !differs)
          << m.labels[i] << " " << m.labels[j];
    }
  }
}

TEST(AdjustedMeans, TukeyKramerOnLostPlots) {
  const Table t = Trial();
  AnovaRequest request = MakeRequest(t, {"bloco", "trat"}, {{"yield", {}}});
  AddSlot(request, 2, anova::kTukey);
  request.adjustedMeans = true;
  const AnalysisRun run = Analyse(request, t, '.');
  ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
  ASSERT_EQ(run.result.tables[0].comparisons.size(), 1u) << run.report;
  const LevelMeans& m = run.result.tables[0].comparisons[0];
  ExpectMeans(m, {{{"A", {31.65, 0.347547098986576}},
                   {"B", {27.3435314685315, 0.414088975277568}},
                   {"C", {36.875, 0.347547098986576}},
                   {"D", {30.5526223776224, 0.414088975277568}},
                   {"E", {35.0, 0.347547098986576}}},
                  {{"A", "B"},
                   {"A", "C"},
                   {"A", "E"},
                   {"B", "C"},
                   {"B", "D"},
                   {"B", "E"},
                   {"C", "D"},
                   {"C", "E"},
                   {"D", "E"}}});
  // R's qtukey stops its search at 1e-4 of the quantile; ptukey puts our
  // 4.6542929979 at 0.95 to 4e-12 and R's 4.6542930755 at 0.950000004.
  EXPECT_NEAR(static_cast<double>(m.criticalValue), 4.65429307554334, 1e-7);
  EXPECT_NEAR(static_cast<double>(m.observedMeans[1]), 84.1 / 3, 1e-12);  // B's three plots
  // The pairs' minimum differences run from the two complete varieties' to the two
  // incomplete ones'.
  EXPECT_NE(run.report.find("DMS: de 1.617586 a 1.950882, conforme o par\r\n"), std::string::npos)
      << run.report;
  EXPECT_NE(
      run.report.find("sua diferença (Tukey-Kramer)\r\nValor crítico (q): 4.6543  NMS: 0.05\r\n"),
      std::string::npos);
}

TEST(AdjustedMeans, CovarianceTableAndMeans) {
  const Table t = Trial();
  AnovaRequest request = MakeRequest(t, {"bloco", "trat"}, {{"yield", {}}});
  AddSlot(request, 2, anova::kTukey);
  request.covariate = "stand";
  const AnalysisRun run = Analyse(request, t, '.');
  ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
  const anova::AnovaTable& table = run.result.tables[0];
  ASSERT_TRUE(table.covariance && table.covariance->fitted);
  // anova(lm(yield ~ stand + bloco + trat)): each line after the covariate.
  EXPECT_EQ(table.Row(1).gl, 3);
  EXPECT_NEAR(static_cast<double>(table.Row(1).sq), 1.40358353060, 1e-10);
  EXPECT_EQ(table.Row(2).gl, 4);
  EXPECT_NEAR(static_cast<double>(table.Row(2).sq), 13.73011469168, 1e-10);
  EXPECT_NEAR(static_cast<double>(table.Row(2).f), 16.65782, 1e-5);
  EXPECT_NEAR(static_cast<double>(table.Row(2).prf), 0.00034341, 1e-8);
  EXPECT_EQ(table.Row(3).gl, 9);
  EXPECT_NEAR(static_cast<double>(table.Row(3).sq), 1.85455024128, 1e-10);
  // anova(lm(yield ~ bloco + trat + stand)): the covariate after every line.
  const anova::CovarianceAnalysis& c = *table.covariance;
  EXPECT_NEAR(static_cast<double>(c.regression.sq), 2.97700919928, 1e-10);
  EXPECT_NEAR(static_cast<double>(c.regression.f), 14.44721, 1e-5);
  EXPECT_NEAR(static_cast<double>(c.regression.prf), 0.0042112, 1e-7);
  EXPECT_NEAR(static_cast<double>(c.coefficient), 0.65420227204181958, 1e-12);
  EXPECT_NEAR(static_cast<double>(c.standardError), 0.17211550944080509, 1e-12);
  EXPECT_NEAR(static_cast<double>(c.covariateMean), 770.0 / 18, 1e-12);
  EXPECT_EQ(c.unadjustedResidual.gl, 10);
  ASSERT_EQ(table.comparisons.size(), 1u) << run.report;
  ExpectMeans(table.comparisons[0], {{{"A", {31.6681722853345, 0.227020136355051}},
                                      {"B", {30.5114818258995, 0.876236648993327}},
                                      {"C", {33.7857114931359, 0.843864083708932}},
                                      {"D", {33.0068975291266, 0.700042420413788}},
                                      {"E", {33.8733183092613, 0.373337361777883}}},
                                     {{"A", "E"}, {"B", "D"}}});
  EXPECT_NE(run.report.find("stand                   1           2.977009          2.977009"),
            std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("Médias ajustadas para stand = 42.7777777777778\r\n"),
            std::string::npos);
  // The tables of a paper carry the covariate's row and the adjusted means.
  const auto tables = publication::AnovaResultTables(request, run.result, '.');
  ASSERT_GE(tables.size(), 2u);
  bool covariateRow = false;
  for (std::size_t r = 0; r < tables[0].table.RecordCount(); ++r) {
    covariateRow = covariateRow || tables[0].table.Text(0, r) == std::string_view("stand");
  }
  EXPECT_TRUE(covariateRow);
  EXPECT_EQ(tables[1].table.Name(1), "Média ajustada");
  EXPECT_EQ(tables[1].table.Name(5), "Média observada");
}

// With complete, balanced blocks the adjusted means are the observed ones and every
// pair has the same standard error: the test separates exactly as the plain one.
TEST(AdjustedMeans, BalancedDataGroupAsThePlainTest) {
  const Table full =
      MakeTable({Col("trat", false, Nums({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4})),
                 Col("bloco", false, Nums({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3})),
                 Col("y", false, Nums({10, 11, 12, 12, 13, 13.5, 15, 15.5, 17, 11, 12.5, 12}))});
  for (const anova::TestCode code :
       {anova::kTukey, anova::kBonferroni, anova::kLsd, anova::kScheffe}) {
    AnovaRequest plain = MakeRequest(full, {"bloco", "trat"}, {{"y", {}}});
    AddSlot(plain, 2, code);
    AnovaRequest adjusted = plain;
    adjusted.adjustedMeans = true;
    const AnalysisRun a = Analyse(plain, full);
    const AnalysisRun b = Analyse(adjusted, full);
    ASSERT_EQ(b.result.tables[0].comparisons.size(), 1u);
    const LevelMeans& p = a.result.tables[0].comparisons[0];
    const LevelMeans& q = b.result.tables[0].comparisons[0];
    EXPECT_TRUE(q.adjusted);
    for (std::size_t i = 0; i < p.means.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(q.means[i]), static_cast<double>(p.means[i]), 1e-12);
    }
    EXPECT_EQ(q.groups, p.groups) << static_cast<int>(code);
    // The one minimum difference of the plain test is the pairs' common one.
    EXPECT_NE(b.report.find("DMS: de " + ValueAfter(a.report, "DMS: ") + " a " +
                            ValueAfter(a.report, "DMS: ") + ","),
              std::string::npos)
        << b.report;
  }
}

// Inside a split of an interaction, a level's adjusted mean is its cell's
// least-squares mean over the blocks (the unbalanced factorial of the split tests).
TEST(AdjustedMeans, SplitCellsOfTheInteraction) {
  const Table t =
      LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/unbalanced/factorial_blocks.csv");
  AnovaRequest request = MakeRequest(t, {"bloco", "A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 4, anova::kTukey, 0.05L, 2);  // B within A
  request.adjustedMeans = true;
  const AnalysisRun run = Analyse(request, t);
  const auto& comparisons = run.result.tables[0].comparisons;
  ASSERT_EQ(comparisons.size(), 2u) << run.report;
  const double expected[2][3][2] = {{{12.7308809523809, 0.333167094554183},
                                     {12.786, 0.259933468118910},
                                     {13.2233809523809, 0.333167094554183}},
                                    {{12.8220873015873, 0.330744028981343},
                                     {14.5215317460317, 0.330744028981343},
                                     {15.3123333333333, 0.259933468118910}}};
  for (std::size_t a = 0; a < 2; ++a) {
    ASSERT_TRUE(comparisons[a].adjusted);
    ASSERT_EQ(comparisons[a].means.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b) {
      EXPECT_NEAR(static_cast<double>(comparisons[a].means[b]), expected[a][b][0], 1e-10);
      EXPECT_NEAR(static_cast<double>(comparisons[a].standardErrors[b]), expected[a][b][1], 1e-10);
    }
  }
}

// What runs on observed means, what is refused, and why, as the report and the
// messages say it.
TEST(AdjustedMeans, NotesAndRefusals) {
  const Table t = Trial();
  struct Case {
    std::vector<std::string> lines;
    anova::TestCode code;
    bool adjusted;
    std::string covariate;
    std::string inReport;   // empty: nothing expected there
    std::string inMessage;  // empty: no message expected
  };
  const std::vector<Case> cases = {
      {{"bloco", "trat"},
       anova::kSnk,
       true,
       "",
       "Obs. Médias observadas: Teste SNK não compara médias ajustadas",
       ""},
      {{"bloco", "trat"},
       anova::kSnk,
       false,
       "stand",
       "Teste SNK para a FV trat: não realizado.\r\nCom covariável",
       ""},
      {{"bloco", "trat"},
       anova::kContrasts,
       false,
       "stand",
       "Contrastes para a FV trat: não realizado.",
       ""},
      {{"bloco", "trat"}, anova::kTukey, false, "nada", "", "A covariável nada não existe"},
      {{"bloco", "trat"},
       anova::kTukey,
       false,
       "bloco",
       "",
       "A covariável bloco é também um fator"},
      {{"bloco", "trat"}, anova::kTukey, false, "yield", "", "é também uma variável resposta"},
      {{"bloco", "trat", "erro=bloco*trat"},
       anova::kTukey,
       false,
       "stand",
       "",
       "A análise de covariância usa só o resíduo como erro"},
  };
  for (const Case& c : cases) {
    AnovaRequest request = MakeRequest(t, c.lines, {{"yield", {}}});
    AddSlot(request, 2, c.code);
    request.adjustedMeans = c.adjusted;
    request.covariate = c.covariate;
    if (c.code == anova::kContrasts) request.Option(2, 1).contrasts = {{"1", "-1", "0", "0", "0"}};
    const AnalysisRun run = Analyse(request, t);
    if (!c.inReport.empty()) {
      EXPECT_NE(run.report.find(c.inReport), std::string::npos) << run.report;
    }
    if (!c.inMessage.empty()) {
      ASSERT_FALSE(run.messages.empty()) << c.inMessage;
      EXPECT_NE(run.messages[0].find(c.inMessage), std::string::npos) << run.messages[0];
      EXPECT_TRUE(run.result.refused);
    }
  }
  // A model whose interaction misses a combination: the main effects' adjusted means
  // are not estimable, and the test compares the observed ones, saying why.
  const Table gap = MakeTable({Col("A", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})),
                               Col("B", false, Nums({1, 1, 2, 2, 1, 1, 1, 1})),
                               Col("y", false, Nums({5, 6, 7, 8, 6, 7, 6.5, 7.5}))});
  AnovaRequest request = MakeRequest(gap, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 1, anova::kTukey);
  request.adjustedMeans = true;
  const AnalysisRun run = Analyse(request, gap);
  EXPECT_NE(run.report.find("ficaram\r\n     não estimáveis (há combinações de níveis do modelo "
                            "sem observações)."),
            std::string::npos)
      << run.report;
  ASSERT_EQ(run.result.tables[0].comparisons.size(), 1u);
  EXPECT_FALSE(run.result.tables[0].comparisons[0].adjusted);
}

// The letters of groups that are not runs of the order: the covariance example's
// groups (sorted B A D C E; A–E and B–D differ), "a" on the group of the highest.
TEST(AdjustedMeans, LettersOfGroupsThatAreNotRuns) {
  EXPECT_EQ(LettersOfSets({{0, 1, 3}, {0, 3, 4}, {1, 2, 3}, {2, 3, 4}}, 5,
                          anova::LetterStyle::kHighestFirst),
            (std::vector<std::string>{"bd", "cd", "ac", "abcd", "ab"}));
  EXPECT_EQ(LettersOfSets({{0, 1, 3}, {0, 3, 4}, {1, 2, 3}, {2, 3, 4}}, 5,
                          anova::LetterStyle::kLowestFirst),
            (std::vector<std::string>{"ab", "ac", "cd", "abcd", "bd"}));
}

}  // namespace
}  // namespace ondrel::comparisons
