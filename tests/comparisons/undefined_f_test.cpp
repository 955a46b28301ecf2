// Rows without degrees of freedom, on their own side or their error's: F and
// P(F>Fc) are not defined, print as the table prints 0/0, a line under the table
// says why, and no mean test runs against an error without degrees of freedom.
// Degrees of freedom by hand, and for the confounded factorial from R's aov
// (tests/data/anova/undefined_f/confounded_2x2x2.R and its output).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "anova/anova_messages.h"
#include "comparisons/comparisons_test_support.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;

const std::string kUndefined = " indefinido   -  \r\n";

// The table row of a line: its name padded to 20 characters, up to the line end.
std::string RowOf(const std::string& report, const std::string& name) {
  const std::string start = "\r\n" + name + std::string(20 - name.size(), ' ') + " ";
  const std::size_t p = report.find(start);
  if (p == std::string::npos) return {};
  return report.substr(p + 2, report.find("\r\n", p + 2) - p);
}

Table ReadConfounded() {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/anova/undefined_f/confounded_2x2x2.csv");
  std::string line;
  std::getline(in, line);
  std::vector<Col> cols{
      {"bloco", false, {}}, {"N", false, {}}, {"P", false, {}}, {"K", false, {}}, {"y", false, {}}};
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    for (auto& c : cols) {
      std::string v;
      std::getline(cells, v, ';');
      c.cells.push_back(v);
    }
  }
  return MakeTable(cols);
}

TEST(UndefinedF, AliasedLineOfAConfoundedFactorial) {
  const Table t = ReadConfounded();
  anova::AnovaRequest request =
      MakeRequest(t, {"bloco", "N", "P", "K", "N*P", "N*K", "P*K", "N*P*K"}, {{"y", {}}});
  const AnalysisRun run = Analyse(request, t, '.');
  ASSERT_EQ(run.result.tables.size(), 1u);
  const anova::AnovaTable& table = run.result.tables[0];
  // R: N:P:K aliased with the blocks, no degrees of freedom; 6 left to the residual.
  EXPECT_EQ(table.Row(8).gl, 0);
  EXPECT_EQ(table.Row(9).gl, 6);
  const std::string row = RowOf(run.report, "N*P*K");
  ASSERT_FALSE(row.empty()) << run.report;
  EXPECT_NE(row.find(kUndefined), std::string::npos) << row;
  EXPECT_EQ(row.find(" 0.0000\r\n"), std::string::npos) << row;
  EXPECT_NE(run.report.find(anova::NoSourceDfNote("N*P*K")), std::string::npos);
  // The lines with degrees of freedom keep their F.
  EXPECT_EQ(RowOf(run.report, "N").find("indefinido"), std::string::npos);
}

TEST(UndefinedF, ErrorWithoutDegreesOfFreedomRunsNoMeanTest) {
  // One record per treatment: the residual has no degrees of freedom.
  const Table t = MakeTable({{"trat", false, Nums({1, 2, 3})}, {"y", false, Nums({5, 5, 7})}});
  for (const anova::TestCode code : {anova::kTukey, anova::kSnk, anova::kBonferroni, anova::kLsd,
                                     anova::kScottKnott, anova::kWallerDuncan}) {
    SCOPED_TRACE(static_cast<int>(code));
    anova::AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
    AddSlot(request, 1, code);
    const AnalysisRun run = Analyse(request, t, '.');
    EXPECT_NE(RowOf(run.report, "trat").find(kUndefined), std::string::npos) << run.report;
    EXPECT_NE(run.report.find(anova::NoErrorDfNote("trat", "erro")), std::string::npos);
    EXPECT_NE(run.report.find(": não realizado.\r\nO erro usado (erro) não tem graus de "
                              "liberdade"),
              std::string::npos)
        << run.report;
    EXPECT_EQ(run.report.find("Tratamentos                             Médias"), std::string::npos);
    EXPECT_TRUE(run.messages.empty());
    ASSERT_EQ(run.result.tables.size(), 1u);
    EXPECT_TRUE(run.result.tables[0].comparisons.empty());
  }
}

TEST(UndefinedF, SplitRowsWithoutDegreesOfFreedom) {
  // B has two levels within A = 1 and one within A = 2: the second row has no
  // degrees of freedom. The residual keeps 3.
  const Table t = MakeTable({{"A", false, Nums({1, 1, 1, 1, 2, 2, 2})},
                             {"B", false, Nums({1, 1, 2, 2, 1, 1, 1})},
                             {"y", false, Nums({3, 4, 6, 8, 5, 6, 7})}});
  anova::AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kTukey, 0.05L, 2);
  const AnalysisRun run = Analyse(request, t, '.');
  const std::size_t row2 = run.report.find("B" + std::string(16, ' ') + "/2");
  ASSERT_NE(row2, std::string::npos) << run.report;
  const std::string row = run.report.substr(row2, run.report.find("\r\n", row2) - row2 + 2);
  EXPECT_NE(row.find(kUndefined), std::string::npos) << row;
  EXPECT_NE(run.report.find(anova::NoSourceDfNote("B/2")), std::string::npos);
  const std::size_t row1 = run.report.find("B" + std::string(16, ' ') + "/1");
  EXPECT_EQ(run.report.substr(row1, row2 - row1).find("indefinido"), std::string::npos);
}

TEST(UndefinedF, SplitAgainstAnErrorWithoutDegreesOfFreedom) {
  // Every cell once: the residual of A, B, A*B has no degrees of freedom.
  const Table t = MakeTable({{"A", false, Nums({1, 1, 2, 2})},
                             {"B", false, Nums({1, 2, 1, 2})},
                             {"y", false, Nums({3, 5, 4, 9})}});
  anova::AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kLsd, 0.05L, 2);
  const AnalysisRun run = Analyse(request, t, '.');
  for (const char* code : {"/1", "/2"}) {
    const std::size_t at = run.report.find("B" + std::string(16, ' ') + code);
    ASSERT_NE(at, std::string::npos) << run.report;
    EXPECT_NE(run.report.substr(at, 82).find("indefinido"), std::string::npos);
  }
  EXPECT_NE(run.report.find(anova::NoErrorDfNote("todas as linhas", "erro")), std::string::npos);
  EXPECT_EQ(run.report.find("Tratamentos                             Médias"), std::string::npos);
  EXPECT_NE(run.report.find("Teste t (LSD): não realizado."), std::string::npos) << run.report;
}

TEST(UndefinedF, RegressionLackOfFitWithoutDegreesOfFreedom) {
  // Three doses and the terms X and X²: the quadratic passes through the three
  // means, so the lack of fit ("Desvio") has 3 − 3 = 0 degrees of freedom.
  const Table t = MakeTable({{"bloco", false, Nums({1, 1, 1, 2, 2, 2, 3, 3, 3})},
                             {"dose", false, Nums({0, 1, 2, 0, 1, 2, 0, 1, 2})},
                             {"y", false, Nums({5, 7, 10, 6, 7, 11, 5, 8, 10})}});
  anova::AnovaRequest request = MakeRequest(t, {"bloco", "dose"}, {{"y", {}}});
  const int slot = AddSlot(request, 2, anova::kRegression);
  request.Option(2, slot).regressionTerms = {1, 2};
  const AnalysisRun run = Analyse(request, t, '.');
  const std::size_t lack = run.report.find("Desvio             ");
  ASSERT_NE(lack, std::string::npos) << run.report;
  const std::string row = run.report.substr(lack, run.report.find("\r\n", lack) - lack + 2);
  EXPECT_EQ(row.substr(19, 4), "   0");
  EXPECT_NE(row.find(kUndefined), std::string::npos) << row;
  EXPECT_NE(run.report.find("Obs. Fc e Pr>F indefinidos: a linha não tem graus de liberdade."),
            std::string::npos);
  // The terms with one degree of freedom keep their F.
  const std::size_t b2 = run.report.find("\r\nb2                    1");
  ASSERT_NE(b2, std::string::npos);
  EXPECT_EQ(run.report.substr(b2, lack - b2).find("indefinido"), std::string::npos);
}

}  // namespace
}  // namespace ondrel::comparisons
