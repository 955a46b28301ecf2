// The splitting of interaction and nested sources, end to end through the engine:
// the factor order, rows against hand-computed sums of squares, the legend and its
// wrapping, the buffered post-analyses after the table, the error term of the slot
// (complex variance included), and the edges (one level in a combination, an error
// mean square of 0).
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>

#include "anova/anova_messages.h"
#include "anova/anova_request.h"
#include "comparisons/interaction_split.h"
#include "comparisons_test_support.h"
#include "core/errors.h"
#include "table/table_io.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

const std::string kDashes(80, '-');

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}
// s right-aligned in w columns (ASCII only).
std::string Right(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : Blanks(w - s.size()) + s;
}

double UpperF(int df1, int df2, double f) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(df1, df2), f));
}

TEST(SplitFactorOrder, SplitFactorGoesLast) {
  EXPECT_EQ(SplitFactorOrder({"A", "B"}, 1), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(SplitFactorOrder({"A", "B", "C"}, 2), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(SplitFactorOrder({"B", "A"}, 1), (std::vector<std::string>{"A", "B"}));
  EXPECT_THROW(SplitFactorOrder({"A", "B"}, 0), RuntimeFault);
  EXPECT_THROW(SplitFactorOrder({"A", "B"}, 3), RuntimeFault);
}

TEST(SplitLegend, WrapsAtEightyColumns) {
  const std::string v30(29, 'x');  // 29 characters, 30 with its blank
  // "12  = " (6) + 30 + 30 = 66 characters; a third value would reach 96.
  EXPECT_EQ(SplitLegendLine(12, {v30, v30, v30}),
            "12  = " + v30 + " " + v30 + " \r\n" + v30 + " \r\n");
  // Exactly 80 characters still fit: 6 + 30 + 44.
  const std::string v43(43, 'y');
  EXPECT_EQ(SplitLegendLine(12, {v30, v43}), "12  = " + v30 + " " + v43 + " \r\n");
  EXPECT_EQ(SplitLegendHeader({"bloco", "A"}),
            "Codificação usada no desdobramento\r\ncod. bloco A \r\n");
  // Characters, not bytes: 26 names of "ção" (4 with the blank) = 104 > 80.
  std::vector<std::string> names(26, "ção");
  const std::string heading = SplitHeading("B", names);
  const std::string firstLine = heading.substr(heading.find("\r\n\r\n") + 4);
  // 20 names per line: 80 characters, 120 bytes.
  EXPECT_EQ(firstLine.substr(0, firstLine.find("\r\n")).size(), 20u * 6);
}

TEST(SplitRowText, Formats) {
  SplitRow row;
  row.code = 2;
  row.gl = 3;
  row.sq = 2e9L;
  row.qm = 1.5L;
  row.f = 1e99L;
  row.p = 1e-6L;
  // A name longer than 17 characters is cut; SQ above 1e9 and F above 1e7 take the
  // exponent form; P = 1e-6 prints as 0.0000.
  EXPECT_EQ(SplitRowText("espacamento_entre_linhas", row),
            "espacamento_entre/2    3  2.000000000E+0009          1.500000  1.0E+0099 0.0000\r\n");
  anova::AnovaRow error;
  error.gl = 22;
  error.sq = 63.909378L;
  error.qm = 2.904972L;
  EXPECT_EQ(SplitErrorRow(error),
            "Erro                  22          63.909378          2.904972\r\n");
}

TEST(CompleteSplitRow, ProbabilitiesAndEdges) {
  anova::AnovaRow error;
  error.gl = 6;
  error.qm = 2;
  SplitRow row;
  row.gl = 2;
  row.qm = 9;
  CompleteSplitRow(row, error);
  EXPECT_DOUBLE_EQ(static_cast<double>(row.f), 4.5);
  EXPECT_NEAR(static_cast<double>(row.p), UpperF(2, 6, 4.5), 2e-5);
  // A combination with one level: no degrees of freedom, F and P not defined.
  SplitRow single;
  CompleteSplitRow(single, error);
  EXPECT_TRUE(single.fUndefined);
  EXPECT_EQ(single.f, 0);
  // Nor against an error without degrees of freedom.
  anova::AnovaRow noDf = error;
  noDf.gl = 0;
  SplitRow against;
  against.gl = 2;
  against.qm = 9;
  CompleteSplitRow(against, noDf);
  EXPECT_TRUE(against.fUndefined);
  // No error mean square: F = 1e99, and its probability is nothing.
  error.qm = 0;
  SplitRow big;
  big.gl = 2;
  big.qm = 1;
  CompleteSplitRow(big, error);
  EXPECT_EQ(big.f, 1e99L);
  EXPECT_LE(big.p, 1e-6L);
  // A tiny F: P = 1.
  error.qm = 1;
  SplitRow tiny;
  tiny.gl = 2;
  tiny.qm = 1e-12L;
  CompleteSplitRow(tiny, error);
  EXPECT_EQ(tiny.p, 1);
}

// A (2 levels) × B (3 levels), 2 repetitions. Cell means: a1: 11, 20, 6;
// a2: 16, 22, 7. Within cells the squared deviations add to 2+2+0+2+2+8 = 16 on
// 6 degrees of freedom: QME = 8/3.
Table Factorial() {
  return MakeTable({
      {"A", true, {"a1", "a1", "a2", "a2", "a1", "a1", "a2", "a2", "a1", "a1", "a2", "a2"}},
      {"B", false, Nums({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})},
      {"y", false, Nums({10, 12, 15, 17, 20, 20, 21, 23, 5, 7, 5, 9})},
  });
}

TEST(Split, InteractionWithinThreeLevels) {
  const Table t = Factorial();
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kTukey, 0.05L, 1);  // split A within the levels of B
  const AnalysisRun run = Analyse(request, t);
  EXPECT_TRUE(run.messages.empty()) << run.messages.front();

  const std::size_t start = run.report.find(kDashes + "\r\nAnálise do desdobramento");
  ASSERT_NE(start, std::string::npos);
  const std::string split = run.report.substr(start);
  const std::string heading =
      kDashes + "\r\nAnálise do desdobramento de A dentro de cada nível de:\r\n\r\nB \r\n" +
      kDashes + "\r\n\r\n\r\n                     TABELA DE ANÁLISE DE VARIÂNCIA\r\n\r\n" +
      kDashes +
      "\r\nFV                     GL                 SQ                QM       Fc  P(F>Fc)\r\n" +
      kDashes + "\r\n";
  ASSERT_EQ(split.substr(0, heading.size()), heading);

  // Rows: SQ = Σ n (ȳ − ȳ_comb)², one degree of freedom each, F = QM/(8/3).
  // B = 1: 2·2.5² + 2·2.5² = 25; B = 2: 2·1 + 2·1 = 4; B = 3: 2·0.25 + 2·0.25 = 1.
  const auto lines = Lines(split.substr(heading.size()));
  const struct {
    const char* sq;
    const char* f;
    double fValue;
  } rows[] = {
      {"25.000000", "9.375", 9.375}, {"4.000000", "1.500", 1.5}, {"1.000000", "0.375", 0.375}};
  for (int c = 0; c < 3; ++c) {
    const std::string prefix = "A" + Blanks(16) + "/" + std::to_string(c + 1) + "    1 " +
                               Right(rows[c].sq, 18) + " " + Right(rows[c].sq, 17) + " " +
                               Right(rows[c].f, 10) + " ";
    ASSERT_EQ(lines[static_cast<std::size_t>(c)].substr(0, prefix.size()), prefix) << c;
    const double p = std::stod(lines[static_cast<std::size_t>(c)].substr(prefix.size()));
    EXPECT_NEAR(p, UpperF(1, 6, rows[c].fValue), 1e-4) << c;
  }
  EXPECT_EQ(lines[3], "Erro                   6          16.000000          2.666667");
  EXPECT_EQ(lines[4], kDashes);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Codificação usada no desdobramento");
  EXPECT_EQ(lines[7], "cod. B ");
  EXPECT_EQ(lines[8], "1  = 1 ");
  EXPECT_EQ(lines[9], "2  = 2 ");
  EXPECT_EQ(lines[10], "3  = 3 ");

  // Then the three Tukey reports, each opened by the lines of its code. With two
  // means, ν = 6, QME = 8/3 and r_h = 2, DMS = √2·t(6, 0.975)·√(4/3) ≈ 3.996:
  // 11 and 16 differ, 20 and 22 do not, nor 6 and 7.
  std::size_t at = 0;
  const std::string tukeyLabels[3][2] = {{"a1    ", "   a2 "}, {"a1 ", "a1 "}, {"a1 ", "a1 "}};
  for (int c = 1; c <= 3; ++c) {
    const std::string opening =
        "Teste de Tukey para o \r\ndesdobramento de A dentro da codificação:\r\n " +
        std::to_string(c) +
        "\r\nObs. Identifique a codificação conforme valores apresentados anteriormente\r\n" +
        kDashes + "\r\n   Teste Tukey para a FV A\r\n";
    at = split.find(opening, at);
    ASSERT_NE(at, std::string::npos) << c;
    const std::size_t table = split.find("Tratamentos", at);
    const auto rowsOfTest = Lines(split.substr(table));
    EXPECT_EQ(rowsOfTest[2].substr(0, 2), "a1");
    EXPECT_EQ(rowsOfTest[2].substr(48), tukeyLabels[c - 1][0]) << c;
    EXPECT_EQ(rowsOfTest[3].substr(0, 2), "a2");
    EXPECT_EQ(rowsOfTest[3].substr(48), tukeyLabels[c - 1][1]) << c;
    at = table;
  }
  const double dms = ReadComma(ValueAfter(split, "DMS: "));
  EXPECT_NEAR(dms, 2.446912 * std::sqrt(2 * (8.0 / 3) / 2), 2e-3);  // t from Boost
}

TEST(Split, NestedSourceWithinEachOuterLevel) {
  // B(A): B has two levels inside x and three inside y. Splitting B (position 1 of
  // the line's names B, A) gives one row per level of A.
  const Table t = MakeTable({
      {"A", true, {"x", "x", "x", "x", "y", "y", "y", "y", "y", "y"}},
      {"B", true, {"b1", "b1", "b2", "b2", "b3", "b3", "b4", "b4", "b5", "b5"}},
      {"y", false, Nums({4, 6, 9, 11, 1, 3, 5, 5, 8, 10})},
  });
  AnovaRequest request = MakeRequest(t, {"A", "B(A)"}, {{"y", {}}});
  AddSlot(request, 2, anova::kNoTest, 0.05L, 1);
  const AnalysisRun run = Analyse(request, t);
  // x: means 5, 10 → 2·2.5²·2 = 25 on 1 df; y: means 2, 5, 9 (mean 16/3) → 2·(100/9 +
  // 1/9 + 121/9) = 49.333333 on 2 df. Within cells: 2+2+2+0+2 = 8 on 5 df.
  const std::size_t start =
      run.report.find("Análise do desdobramento de B dentro de cada nível de:");
  ASSERT_NE(start, std::string::npos);
  const auto lines = Lines(run.report.substr(start));
  EXPECT_EQ(lines[2], "A ");
  EXPECT_EQ(lines[11].substr(0, 19 + 5 + 19), "B" + Blanks(16) + "/1    1          25.000000");
  EXPECT_EQ(lines[12].substr(0, 19 + 5 + 19), "B" + Blanks(16) + "/2    2          49.333333");
  EXPECT_EQ(lines[13], "Erro                   5           8.000000          1.600000");
  EXPECT_EQ(lines[17], "cod. A ");
  EXPECT_EQ(lines[18], "1  = x ");
  EXPECT_EQ(lines[19], "2  = y ");
  // Code 0: only the two lines of each code follow.
  const std::string tail = run.report.substr(run.report.find("2  = y \r\n") + 9);
  EXPECT_EQ(tail,
            "\r\n\r\ndesdobramento de B dentro da codificação:\r\n 1\r\nObs. Identifique a "
            "codificação conforme valores apresentados anteriormente\r\ndesdobramento de B "
            "dentro da codificação:\r\n 2\r\nObs. Identifique a codificação conforme valores "
            "apresentados anteriormente\r\n");
}

TEST(Split, OwnTitlesLeftOutOrKept) {
  const Table t = Factorial();
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kSnk, 0.05L, 2);
  AddSlot(request, 3, anova::kScottKnott, 0.05L, 2);
  AddSlot(request, 3, anova::kWallerDuncan, 0.05L, 2);
  AddSlot(request, 3, anova::kLsd, 0.05L, 2);
  AddSlot(request, 3, anova::kBonferroni, 0.05L, 2);
  const AnalysisRun run = Analyse(request, t);
  const std::string& r = run.report;
  EXPECT_EQ(r.find("Teste SNK para a FV"), std::string::npos);
  EXPECT_EQ(r.find("Teste Scott-Knott (1974) para a FV"), std::string::npos);
  EXPECT_EQ(r.find("Teste Waller-Duncan para a FV"), std::string::npos);
  EXPECT_NE(r.find("   Teste t (LSD) para a FV B\r\n"), std::string::npos);
  EXPECT_NE(r.find("   Teste t (Bonferroni) para a FV B\r\n"), std::string::npos);
  const std::string obs =
      "Obs. Identifique a codificação conforme valores apresentados anteriormente\r\n";
  EXPECT_NE(r.find("Teste de Student-Newman-Keuls para o \r\ndesdobramento de B dentro da "
                   "codificação:\r\n 1\r\n" +
                   obs + kDashes + "\r\nMédias                DMS \r\n"),
            std::string::npos);
  EXPECT_NE(r.find("Teste de Scott-Knott (1974) para o \r\ndesdobramento de B dentro da "
                   "codificação:\r\n 2\r\n" +
                   obs + kDashes + "\r\n" + kDashes + "\r\n\r\n  NMS: 0,05\r\n"),
            std::string::npos);
  // Waller-Duncan leaves an empty line where its title stood.
  EXPECT_NE(r.find("Teste de Waller-Duncan para o \r\ndesdobramento de B dentro da "
                   "codificação:\r\n 1\r\n" +
                   obs + kDashes + "\r\n\r\n" + kDashes + "\r\n\r\n\r\nDMS: "),
            std::string::npos);
  // Five tables, one after the other.
  std::size_t tables = 0;
  for (std::size_t p = 0; (p = r.find("TABELA DE ANÁLISE DE VARIÂNCIA", p)) != std::string::npos;
       ++p) {
    ++tables;
  }
  EXPECT_EQ(tables, 1u + 5u);
}

TEST(Split, ComplexVarianceIsTheErrorRow) {
  const Table t = LoadTableFile(std::string(ONDREL_EXAMPLES) + "/parcelas_subdivididas.csv");
  AnovaRequest request = MakeRequest(
      t, {"irrigacao", "bloco", "erro=bloco*irrigacao", "cultivar", "irrigacao*cultivar"},
      {{"massa", {}}});
  const int slot = AddSlot(request, 5, anova::kTukey, 0.05L, 1);
  anova::ComplexVariance vc;
  vc.errorA = 1;
  vc.errorB = 2;
  vc.b = 1;
  vc.k = 2;
  anova::StoreComplexVariance(request, 5, slot, vc);
  const AnalysisRun run = Analyse(request, t);
  ASSERT_TRUE(run.messages.empty()) << run.messages.front();
  // The two error lines of the table: erro=bloco*irrigacao (line 3) and the
  // residual (line 6). Satterthwaite: VC = (QMa + QMb)/2,
  // n* = (QMa + QMb)² / (QMa²/νa + QMb²/νb).
  ASSERT_EQ(run.result.tables.size(), 1u);
  const auto& a = run.result.tables[0].Row(3);
  const auto& b = run.result.tables[0].Row(6);
  const double qa = static_cast<double>(a.qm), qb = static_cast<double>(b.qm);
  const double vcValue = (qa + qb) / 2;
  const double nStar = (qa + qb) * (qa + qb) / (qa * qa / a.gl + qb * qb / b.gl);
  const long gl = std::lround(nStar);
  char expected[128];
  std::snprintf(expected, sizeof expected, "Erro               %5ld %18.6f %17.6f", gl,
                gl * vcValue, vcValue);
  EXPECT_NE(run.report.find(std::string(expected) + "\r\n"), std::string::npos) << expected;
  // The Tukey tests of the split use it too: √(VC/r_h) with r_h = 4 blocks.
  EXPECT_NEAR(
      ReadComma(ValueAfter(run.report, "Erro padrão: ", run.report.find("Teste de Tukey para o"))),
      std::sqrt(vcValue / 4), 1e-9);
}

TEST(Split, ZeroErrorMeanSquarePrintsTheLargeF) {
  // Every cell holds equal values: the residual is 0.
  const Table t = MakeTable({
      {"A", false, Nums({1, 1, 2, 2, 1, 1, 2, 2})},
      {"B", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})},
      {"y", false, Nums({3, 3, 5, 5, 4, 4, 8, 8})},
  });
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kTukey, 0.05L, 1);
  const AnalysisRun run = Analyse(request, t);
  EXPECT_TRUE(run.messages.empty());
  // B = 1: means 3 and 5 about 4, 2·1 + 2·1 = 4 on one degree of freedom.
  EXPECT_NE(run.report.find("A" + Blanks(16) +
                            "/1    1           4.000000          4.000000  "
                            "1.0E+0099 0.0000\r\n"),
            std::string::npos);
  // A null error mean square on its degrees of freedom: DMS 0 separates the two
  // means.
  EXPECT_NE(run.report.find("DMS: 0,000000  NMS: 0,05"), std::string::npos) << run.report;
}

TEST(Split, NoEvidenceAtAllIsNotDefined) {
  // A null residual, and B = 1 holds one value throughout: its row is 0/0, printed
  // as the main table prints it, while B = 2 (4 against 8) keeps the large F.
  const Table t = MakeTable({
      {"A", false, Nums({1, 1, 2, 2, 1, 1, 2, 2})},
      {"B", false, Nums({1, 1, 1, 1, 2, 2, 2, 2})},
      {"y", false, Nums({3, 3, 3, 3, 4, 4, 8, 8})},
  });
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kTukey, 0.05L, 1);
  const AnalysisRun run = Analyse(request, t);
  EXPECT_NE(run.report.find("A" + Blanks(16) + "/1    1           0.000000          0.000000 " +
                            anova::kUndefinedFText + " " + anova::kUndefinedPText + "\r\n"),
            std::string::npos)
      << run.report;
  // B = 2: means 4 and 8 about 6, 2·4 + 2·4 = 16 on one degree of freedom.
  EXPECT_NE(run.report.find("A" + Blanks(16) +
                            "/2    1          16.000000         16.000000  "
                            "1.0E+0099 0.0000\r\n"),
            std::string::npos);
  SplitRow row;
  CompleteSplitRow(row, anova::AnovaRow{});
  EXPECT_TRUE(row.fUndefined);
}

TEST(Split, CombinationWithOneLevel) {
  // B = 2 holds only A = 1 (an incomplete layout): that row has no degrees of
  // freedom, QM 0, and F and P not defined.
  const Table t = MakeTable({
      {"A", false, Nums({1, 1, 2, 2, 1, 1})},
      {"B", false, Nums({1, 1, 1, 1, 2, 2})},
      {"y", false, Nums({3, 4, 6, 7, 5, 6})},
  });
  AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kScottKnott, 0.05L, 1);
  const AnalysisRun run = Analyse(request, t);
  EXPECT_NE(run.report.find("A" + Blanks(16) + "/2    0           0.000000          0.000000 " +
                            anova::kUndefinedFText + " " + anova::kUndefinedPText + "\r\n"),
            std::string::npos);
  EXPECT_NE(run.report.find(anova::NoSourceDfNote("A/2")), std::string::npos);
  // Its Scott-Knott report holds one group.
  const std::size_t second = run.report.find(" 2\r\nObs. Identifique");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(run.report.find("1" + Blanks(29) + " " + "        5.500000 a1 \r\n", second),
            std::string::npos);
}

}  // namespace
}  // namespace ondrel::comparisons
