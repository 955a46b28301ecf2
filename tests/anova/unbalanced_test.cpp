// Unbalanced cells (missing plots, unequal repetitions, an empty cell): the table
// holds sequential least-squares sums of squares in the order the lines are written,
// error lines included as terms at their position. Expected values: R 4.2.2,
// anova(lm(terms(..., keep.order = TRUE))), made once by
// tests/data/anova/unbalanced/make_reference.R into reference.tsv beside the data.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "anova/anova_messages.h"
#include "anova/least_squares_sums.h"
#include "anova_test_support.h"
#include "table/table_io.h"

namespace ondrel::anova {
namespace {

using testing::Lines;
using testing::MakeRequest;
using testing::MakeTable;
using testing::Nums;

struct ReferenceRow {
  long long df = 0;
  long double ss = 0;
};

// The rows of one case of reference.tsv, in R's order (the residual last).
std::vector<ReferenceRow> Reference(const std::string& name) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/anova/unbalanced/reference.tsv");
  std::vector<ReferenceRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string c, term, df, ss;
    std::getline(fields, c, '\t');
    std::getline(fields, term, '\t');
    std::getline(fields, df, '\t');
    std::getline(fields, ss, '\t');
    if (c == name) rows.push_back({std::stoll(df), std::stold(ss)});
  }
  return rows;
}

struct Case {
  std::string name;
  std::vector<std::string> lines;  // model lines as typed
  // The sequential sums differ from the marginal ones (not so for one factor or a
  // nested term, whose marginal formulas are the least-squares ones already).
  bool adjusted = true;
};

// Runs the model on y and gives its one table.
AnovaTable Analyse(const Table& t, const std::vector<std::string>& lines, Report& report) {
  ScriptedPrompter p;
  const AnovaResult result =
      RunAnova(MakeRequest(t, lines, {{"y", {}}}), t, report, p, nullptr, {});
  EXPECT_FALSE(result.refused);
  if (result.tables.size() != 1) {
    ADD_FAILURE() << result.tables.size() << " tables";
    return {};
  }
  return result.tables[0];
}

class UnbalancedAgainstR : public ::testing::TestWithParam<Case> {};

TEST_P(UnbalancedAgainstR, SequentialSumsAndResidual) {
  const Case& c = GetParam();
  std::string message;
  const Table t = LoadTableFile(
      std::string(ONDREL_TEST_DATA) + "/anova/unbalanced/" + c.name + ".csv", &message);
  ASSERT_GT(t.ColumnCount(), 0u) << message;
  Report report;
  const AnovaTable table = Analyse(t, c.lines, report);
  const auto expected = Reference(c.name);
  ASSERT_EQ(expected.size(), c.lines.size() + 1);
  ASSERT_EQ(table.rows.size(), expected.size());
  EXPECT_EQ(table.sequentialSums, c.adjusted);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const AnovaRow& row = table.Row(static_cast<int>(i) + 1);
    EXPECT_EQ(row.gl, expected[i].df) << c.name << " line " << i + 1;
    EXPECT_NEAR(static_cast<double>(row.sq / expected[i].ss), 1.0, 1e-9)
        << c.name << " line " << i + 1;
  }
  EXPECT_EQ(report.Text().find(UnbalancedNote(table.leftOutRecords)) != std::string::npos,
            c.adjusted);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UnbalancedAgainstR,
    ::testing::Values(Case{"crd", {"trat"}, false}, Case{"rcbd_missing", {"bloco", "variedade"}},
                      Case{"factorial_blocks", {"bloco", "A", "B", "A*B"}},
                      Case{"split_plot", {"A", "bloco", "erro=bloco*A", "B", "A*B"}},
                      Case{"nested", {"A", "B(A)"}, false}, Case{"empty_cell", {"A", "B", "A*B"}}),
    [](const auto& info) { return info.param.name; });

TEST(Unbalanced, TheNoteCountsTheRecordsLeftOutAndFollowsTheTable) {
  // Two blank responses of the randomised-block case: 24 records, 22 analysed.
  const Table t =
      LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/unbalanced/rcbd_missing.csv");
  Report report;
  const AnovaTable table = Analyse(t, {"bloco", "variedade"}, report);
  EXPECT_EQ(table.leftOutRecords, 2u);
  EXPECT_EQ(UnbalancedNote(2),
            "Dados desbalanceados: somas de quadrados sequenciais (cada linha ajustada às "
            "anteriores); registros omitidos por células em branco: 2");
  const auto lines = Lines(report.Text());
  std::size_t mean = 0;
  while (mean < lines.size() && lines[mean].rfind("Média geral: ", 0) != 0) ++mean;
  ASSERT_LT(mean + 2, lines.size());
  EXPECT_EQ(lines[mean + 1], std::string(80, '-'));
  EXPECT_EQ(lines[mean + 2], UnbalancedNote(2));
}

TEST(Unbalanced, CompleteCellsWithOverlappingLinesAreNotCalledUnbalanced) {
  // Two factors on the main plots, each main plot numbered within its block: every
  // cell holds one record, but the error line parcela(bloco) holds the lines above it,
  // so the sums are sequential. The note says so, not that the data are unbalanced.
  const Table t = LoadTableFile(std::string(ONDREL_EXAMPLES) + "/parcelas_2fatores_blocos.csv");
  ScriptedPrompter p;
  Report report;
  const AnovaResult result = RunAnova(
      MakeRequest(t,
                  {"bloco", "preparo", "calagem", "preparo*calagem", "erro=parcela(bloco)",
                   "cultivar", "preparo*cultivar", "calagem*cultivar", "preparo*calagem*cultivar"},
                  {{"producao", {}}}),
      t, report, p, nullptr, {});
  ASSERT_EQ(result.tables.size(), 1u);
  const AnovaTable& table = result.tables[0];
  EXPECT_TRUE(table.sequentialSums);
  EXPECT_FALSE(table.unequalCells);
  // The main-plot error: (3 - 1)(4 - 1) = 6 degrees of freedom, as in R's stratum.
  EXPECT_EQ(table.Row(5).gl, 6);
  EXPECT_NE(report.Text().find(NonOrthogonalNote()), std::string::npos);
  EXPECT_EQ(report.Text().find("Dados desbalanceados"), std::string::npos);
}

TEST(Unbalanced, ARepeatedEffectIsAliasedAndTheResidualStaysPositive) {
  // B codes the same groups as A: after A it adds nothing. Hand: Σy² = 349, G = 47,
  // N = 9; group totals 18 (3), 21 (2), 8 (4): SS(A) = 108 + 220.5 + 16 − 47²/9;
  // residual = total − SS(A) = 349 − 344.5 = 4.5 on 6 degrees of freedom.
  const Table t = MakeTable({
      {"A", false, Nums({1, 1, 1, 2, 2, 3, 3, 3, 3})},
      {"B", false, Nums({1, 1, 1, 2, 2, 3, 3, 3, 3})},
      {"y", false, Nums({5, 6, 7, 10, 11, 2, 3, 2, 1})},
  });
  Report report;
  const AnovaTable table = Analyse(t, {"A", "B"}, report);
  ASSERT_EQ(table.rows.size(), 3u);
  const AnovaTable& tab = table;
  EXPECT_NEAR(static_cast<double>(tab.Row(1).sq), static_cast<double>(344.5L - 47.0L * 47 / 9),
              1e-12);
  EXPECT_EQ(tab.Row(1).gl, 2);
  EXPECT_EQ(tab.Row(2).gl, 0);
  EXPECT_EQ(tab.Row(2).sq, 0);
  EXPECT_NEAR(static_cast<double>(tab.Row(3).sq), 4.5, 1e-12);
  EXPECT_EQ(tab.Row(3).gl, 6);
}

TEST(Unbalanced, BalancedCellsKeepTheMarginalComputation) {
  // 2 x 2 with two records per cell: balanced, so no note and the marginal sums.
  const Table t = MakeTable({
      {"A", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})},
      {"B", false, Nums({1, 1, 2, 2, 1, 1, 2, 2})},
      {"y", false, Nums({3, 5, 6, 8, 4, 4, 9, 13})},
  });
  Report report;
  const AnovaTable table = Analyse(t, {"A", "B", "A*B"}, report);
  EXPECT_FALSE(table.sequentialSums);
  EXPECT_EQ(report.Text().find("desbalanceados"), std::string::npos);
}

TEST(Unbalanced, ManyLevelsAfterAFewBlocksCostLittle) {
  // 3 blocks x 3000 varieties with one plot lost: the varieties' span is taken as
  // the fitted space's groups instead of 3000 dense directions. Expected values by
  // hand: with one plot lost the blocks (first) get their marginal sum, the varieties
  // the rest of the between-cell sum; y = variety + block keeps every residual 0.
  const int v = 3000;
  std::vector<double> bloco, var, y;
  for (int b = 1; b <= 3; ++b) {
    for (int i = 1; i <= v; ++i) {
      if (b == 2 && i == 7) continue;
      bloco.push_back(b);
      var.push_back(i);
      y.push_back(i + 10.0 * b);
    }
  }
  const Table t = MakeTable(
      {{"bloco", false, Nums(bloco)}, {"variedade", false, Nums(var)}, {"y", false, Nums(y)}});
  Report report;
  const AnovaTable table = Analyse(t, {"bloco", "variedade"}, report);
  ASSERT_EQ(table.rows.size(), 3u);
  ASSERT_TRUE(table.sequentialSums);
  const AnovaTable& tab = table;
  EXPECT_EQ(tab.Row(2).gl, v - 1);
  EXPECT_EQ(tab.Row(3).gl, 3 * v - 1 - 2 - (v - 1) - 1);
  EXPECT_NEAR(static_cast<double>(tab.Row(3).sq), 0.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(tab.Row(1).sq + tab.Row(2).sq),
              static_cast<double>(table.total.sq), 1e-6);
}

}  // namespace
}  // namespace ondrel::anova
