// The joint analysis of a group of experiments: five cultivars in four blocks at
// three sites (tests/data/anova/joint/sites.csv, made by make_sites.R). Expected
// values: R 4.2, anova(lm(y ~ local + local:bloco + cultivar + local:cultivar)) and
// each site's anova(lm(y ~ bloco + cultivar)), printed by reference.R there.
#include <gtest/gtest.h>

#include <algorithm>

#include "comparisons_test_support.h"
#include "publication/result_tables.h"
#include "table/table_io.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

Table Sites() {
  return LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/joint/sites.csv");
}

AnovaRequest JointRequest(const Table& t, const std::string& response) {
  AnovaRequest request = MakeRequest(t, {"bloco", "cultivar"}, {{response, {}}});
  AddSlot(request, 2, anova::kTukey);
  request.experiment = "local";
  request.withinExperiment = {1};
  return request;
}

struct Row {
  int gl;
  double sq, f, p;  // f and p < 0 for the residual
};

void ExpectRows(const anova::AnovaTable& table, const std::vector<Row>& rows) {
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const anova::AnovaRow& got = table.rows[i];
    EXPECT_EQ(got.gl, rows[i].gl) << i;
    EXPECT_NEAR(static_cast<double>(got.sq), rows[i].sq, 1e-9) << i;
    if (rows[i].f < 0) continue;
    // R's table prints F to six significant digits.
    EXPECT_NEAR(static_cast<double>(got.f), rows[i].f, 1e-5 * std::max(1.0, rows[i].f)) << i;
    // The report prints P to four places.
    EXPECT_NEAR(static_cast<double>(got.prf), rows[i].p, 5e-5) << i;
  }
}

// y1: a site three times as variable (ratio 14) and a site x cultivar interaction,
// against which the cultivars are then tested, in the table and by Tukey.
TEST(JointAnalysis, InteractionBecomesTheCultivarsError) {
  const Table t = Sites();
  const AnalysisRun run = Analyse(JointRequest(t, "y1"), t);
  ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
  ASSERT_EQ(run.result.joint.size(), 1u);
  const anova::JointAnalysis& joint = run.result.joint[0];
  ASSERT_EQ(joint.experiments.size(), 3u);
  const double residuals[] = {0.248051666666669, 2.7740325, 0.1973575};  // Norte, Oeste, Sul
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_NEAR(static_cast<double>(joint.experiments[e].table.rows.back().qm), residuals[e],
                1e-12);
  }
  EXPECT_EQ(joint.experiments[0].level, "Norte");
  EXPECT_NEAR(static_cast<double>(joint.ratio), 14.0558757584586, 1e-10);
  EXPECT_TRUE(joint.heterogeneous);
  ExpectRows(run.result.tables[0], {{2, 48.65176333333, 6.1348822351262, 0.0208525527708973},
                                    {9, 35.686575, 3.69490, 0.00231641},
                                    {4, 31.97872666667, 1.25272034209481, 0.363124649843012},
                                    {8, 51.05485333333, 5.94686, 7.2189e-05},
                                    {36, 38.6333, -1, -1}});
  EXPECT_EQ(joint.againstInteraction, std::vector<int>{3});
  ASSERT_EQ(run.result.tables[0].comparisons.size(), 1u);
  const anova::LevelMeans& m = run.result.tables[0].comparisons[0];
  EXPECT_EQ(m.errorName, "local*cultivar");
  EXPECT_EQ(m.errorDf, 8);
  EXPECT_NE(run.report.find("Razão entre o maior e o menor QM do resíduo: 14,06\r\n"
                            "Obs. Razão acima de 7"),
            std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("Obs. cultivar testado contra local*cultivar (interação "
                            "significativa a 5%)"),
            std::string::npos);
  // The tables of a paper name the combined model's rows.
  const auto tables = publication::AnovaResultTables(JointRequest(t, "y1"), run.result, ',');
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables[0].table.Text(0, 1), std::string_view("bloco(local)"));
  EXPECT_EQ(tables[0].table.Text(0, 3), std::string_view("local*cultivar"));
}

// y2: similar sites and no interaction: the pooled residual stays the error.
TEST(JointAnalysis, WithoutInteractionThePooledResidual) {
  const Table t = Sites();
  const AnalysisRun run = Analyse(JointRequest(t, "y2"), t);
  ASSERT_EQ(run.result.joint.size(), 1u) << run.report;
  const anova::JointAnalysis& joint = run.result.joint[0];
  EXPECT_NEAR(static_cast<double>(joint.ratio), 1.44073083445464, 1e-10);
  EXPECT_FALSE(joint.heterogeneous);
  EXPECT_TRUE(joint.againstInteraction.empty());
  ExpectRows(run.result.tables[0], {{2, 237.73024333333, 191.15236013158, 4.24398071716616e-08},
                                    {9, 5.59651, 0.93537, 0.50715},
                                    {4, 40.37721666667, 15.18401, 2.3057e-07},
                                    {8, 1.85832333333, 0.34941, 0.93986},
                                    {36, 23.93274, -1, -1}});
  EXPECT_EQ(run.result.tables[0].comparisons.at(0).errorName, "erro");
  EXPECT_EQ(run.report.find("Obs. Razão acima de 7"), std::string::npos);
}

// Lost plots: the cultivars' line adjusted for the blocks within sites, from the
// equations with the blocks absorbed, and the interaction from the sites' own fits.
// R: anova(lm(terms(y1 ~ local + local:bloco + cultivar + local:cultivar,
// keep.order = TRUE))) without rows 7, 23 and 48.
TEST(JointAnalysis, LostPlotsSequentialAsR) {
  Table t = Sites();
  const auto y1 = static_cast<std::size_t>(3);
  ASSERT_EQ(t.Name(y1), "y1");
  for (const std::size_t r : {6, 22, 47}) t.SetNull(y1, r);
  const AnalysisRun run = Analyse(JointRequest(t, "y1"), t);
  ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
  const anova::JointAnalysis& joint = run.result.joint[0];
  const double residuals[] = {0.266093295454548, 2.54128984848485, 0.208838143939395};
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_NEAR(static_cast<double>(joint.experiments[e].table.rows.back().qm), residuals[e],
                1e-12);
  }
  const anova::AnovaTable& table = run.result.tables[0];
  EXPECT_TRUE(table.sequentialSums);
  const std::vector<std::pair<int, double>> rows = {{2, 42.63117192982},
                                                    {9, 35.60021131579},
                                                    {4, 31.08233313804},
                                                    {8, 49.16454769530},
                                                    {33, 33.17843416667}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(table.rows[i].gl, rows[i].first) << i;
    EXPECT_NEAR(static_cast<double>(table.rows[i].sq), rows[i].second, 1e-9) << i;
  }
}

// A factorial at two sites with two plots lost (factorial_sites.csv, made by
// make_factorial.R): the general path of the combined model, every crossed line and
// its interaction with the site, sequential as R's
// anova(lm(terms(y ~ local + local:bloco + A + B + A:B + local:A + local:B + local:A:B,
// keep.order = TRUE))). A and B, whose interactions with the site are significant,
// are tested against them; A*B, whose is not, against the residual.
TEST(JointAnalysis, FactorialThroughTheGeneralModel) {
  const Table t =
      LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/joint/factorial_sites.csv");
  AnovaRequest request = MakeRequest(t, {"bloco", "A", "B", "A*B"}, {{"y", {}}});
  request.experiment = "local";
  request.withinExperiment = {1};
  const AnalysisRun run = Analyse(request, t);
  ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
  const anova::AnovaTable& table = run.result.tables[0];
  const std::vector<std::pair<int, double>> rows = {
      {1, 31.64235294118}, {4, 5.55144215686}, {1, 7.02720107143},
      {2, 7.60393601190},  {2, 0.04247041667}, {1, 2.18994297619},
      {2, 2.50562410714},  {2, 0.50792041667}, {18, 4.82132166667}};
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(table.rows[i].gl, rows[i].first) << i;
    EXPECT_NEAR(static_cast<double>(table.rows[i].sq), rows[i].second, 1e-10) << i;
  }
  ASSERT_TRUE(run.result.analysedModel);
  EXPECT_EQ(run.result.analysedModel->Source(8).line, "local*A*B");
  EXPECT_EQ(run.result.joint.at(0).againstInteraction, (std::vector<int>{3, 4}));
  // A against local*A: 7.02720107143 / 2.18994297619.
  EXPECT_NEAR(static_cast<double>(table.rows[2].f), 7.02720107143 / 2.18994297619, 1e-9);
}

TEST(JointAnalysis, Refusals) {
  const Table t = Sites();
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> within;
    std::string experiment, covariate, message;
  };
  const std::vector<Case> cases = {
      {{"bloco", "cultivar"}, {1}, "sitio", "", "O campo dos experimentos, sitio, não existe"},
      {{"bloco", "local"}, {1}, "local", "", "O campo dos experimentos, local, é também um fator"},
      {{"bloco", "cultivar", "erro=bloco*cultivar"},
       {1},
       "local",
       "",
       "A análise conjunta de experimentos usa só o resíduo como erro"},
      {{"bloco", "cultivar", "bloco*cultivar"},
       {3},
       "local",
       "",
       "Só uma linha de um fator fica dentro de cada experimento: bloco*cultivar"},
      {{"bloco", "cultivar"}, {1}, "local", "y2", "não aceita covariável"},
  };
  for (const Case& c : cases) {
    AnovaRequest request = MakeRequest(t, c.lines, {{"y1", {}}});
    request.experiment = c.experiment;
    request.withinExperiment = c.within;
    request.covariate = c.covariate;
    const AnalysisRun run = Analyse(request, t);
    EXPECT_TRUE(run.result.refused) << c.message;
    ASSERT_FALSE(run.messages.empty()) << c.message;
    EXPECT_NE(run.messages[0].find(c.message), std::string::npos) << run.messages[0];
  }
}

}  // namespace
}  // namespace ondrel::comparisons
