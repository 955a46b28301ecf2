// The engine on small designs: sums of squares against hand computation and an
// independent grouping, the report to the byte, error lines, probabilities
// (Boost.Math), blank cells, transformations and the option slots.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "anova/anova_messages.h"
#include "anova/anova_report.h"
#include "anova/error_terms.h"
#include "anova/transformations.h"
#include "anova_test_support.h"
#include "core/errors.h"
#include "core/number_format.h"

namespace ondrel::anova {
namespace {

using testing::Col;
using testing::Lines;
using testing::MakeRequest;
using testing::MakeTable;
using testing::NaiveCellSs;
using testing::Nums;

const std::string kDashes(80, '-');

// FCdf sums its series until a term falls below 5e-6 (the tolerance of the
// algorithm it follows), so its probabilities agree with the exact ones to about
// 1e-5; the report prints four decimals.
constexpr double kProbabilityTolerance = 1e-5;

// 1 − F(df1, df2).cdf(f) from Boost.Math, the independent oracle of the
// probabilities.
double UpperF(int df1, int df2, double f) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(df1, df2), f));
}

std::vector<std::string> Shown(const ScriptedPrompter& p) {
  std::vector<std::string> out;
  for (const auto& m : p.Messages()) {
    if (m.kind != "yesno" && m.kind != "okcancel") out.push_back(m.text);
  }
  return out;
}

// The report of a run and what it computed.
struct Analysed {
  std::string text;
  AnovaResult result;
  // The table of the i-th (response, transformation) pair analysed.
  const AnovaTable& Table(std::size_t i = 0) const { return result.tables.at(i); }
};

Analysed Analyse(const AnovaRequest& request, const ::ondrel::Table& t, ScriptedPrompter& p,
                 PostAnalysisRunner* runner = nullptr) {
  Report report;
  Analysed run;
  run.result = RunAnova(request, t, report, p, runner, {});
  run.text = report.Text();
  return run;
}

// Completely randomised: 4 treatments, 5 repetitions. Hand computation:
// totals 60, 80, 100, 50; G = 290, N = 20, Σy² = 4540.
// SS(trat) = 22500/5 − 290²/20 = 295; SS(total) = 4540 − 4205 = 335; residual 40.
Table CompletelyRandomised() {
  return MakeTable({
      {"trat", false, Nums({1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4})},
      {"y", false,
       Nums({10, 12, 11, 13, 14, 15, 16, 14, 17, 18, 20, 19, 21, 22, 18, 9, 8, 10, 11, 12})},
  });
}

TEST(AnovaEngine, CompletelyRandomisedReportToTheByte) {
  const Table t = CompletelyRandomised();
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const std::string& text = run.text;
  EXPECT_TRUE(Shown(p).empty());

  // F = (295/3)/(40/16) = 39.3333...; its probability is below 0.00005.
  const double prf = UpperF(3, 16, 295.0 / 3 / 2.5);
  ASSERT_LT(prf, 0.00005);
  // CV = 100·√2.5/14.5 = 10.9044...
  const std::string expected =
      kDashes + "\r\n\r\n Variável analisada: y\r\n\r\n Opção de transformação: Variável sem " +
      "transformação ( Y )\r\n\r\n" + kDashes + "\r\n\r\n\r\n" + std::string(21, ' ') +
      "TABELA DE ANÁLISE DE VARIÂNCIA\r\n\r\n\r\n" + kDashes + "\r\n" +
      "FV                     GL                 SQ                QM        Fc P(F>Fc)\r\n" +
      kDashes + "\r\n" +
      "trat                    3         295.000000         98.333333     39.333 0.0000\r\n" +
      "erro                   16          40.000000          2.500000\r\n" + kDashes + "\r\n" +
      "Total corrigido        19         335.000000\r\n" + kDashes + "\r\n" +
      "CV  (%) =              10.90\r\n" +
      "Média geral:         14.5000000      Número de observações:           20\r\n" + kDashes +
      "\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(text, expected);

  ASSERT_EQ(run.result.tables.size(), 1u);
  const AnovaTable& table = run.Table();
  EXPECT_EQ(table.response, "y");
  EXPECT_EQ(table.transformation, kNoTransform);
  EXPECT_EQ(table.Row(1).gl, 3);
  EXPECT_EQ(table.Row(2).gl, 16);
  EXPECT_EQ(table.total.gl, 19);
  EXPECT_NEAR(static_cast<double>(table.Row(1).prf), prf, kProbabilityTolerance);
  EXPECT_NEAR(static_cast<double>(CoefficientOfVariation(request, table, 1)),
              100 * std::sqrt(2.5) / 14.5, 1e-13);
  EXPECT_EQ(table.mean, 14.5L);
  EXPECT_EQ(table.observations, 20);
}

TEST(AnovaEngine, RandomisedBlocks) {
  const Table t = MakeTable({
      {"bloco", false, Nums({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})},
      {"trat", true, {"a", "b", "c", "d", "a", "b", "c", "d", "a", "b", "c", "d"}},
      {"y", false, Nums({21.3, 24.1, 19.8, 26.2, 22.9, 25.0, 20.4, 27.7, 20.1, 23.6, 18.2, 25.5})},
  });
  const AnovaRequest request = MakeRequest(t, {"bloco", "trat"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const long double ssBloco = NaiveCellSs(t, {0}, 2);
  const long double ssTrat = NaiveCellSs(t, {1}, 2);
  const long double ssTotal = NaiveCellSs(t, {0, 1}, 2);  // one record per cell
  const AnovaTable& tab = run.Table();
  EXPECT_NEAR(static_cast<double>(tab.Row(1).sq), static_cast<double>(ssBloco), 1e-11);
  EXPECT_NEAR(static_cast<double>(tab.Row(2).sq), static_cast<double>(ssTrat), 1e-11);
  EXPECT_NEAR(static_cast<double>(run.Table().total.sq), static_cast<double>(ssTotal), 1e-11);
  EXPECT_NEAR(static_cast<double>(tab.Row(3).sq), static_cast<double>(ssTotal - ssBloco - ssTrat),
              1e-11);
  EXPECT_EQ(tab.Row(1).gl, 2);
  EXPECT_EQ(tab.Row(2).gl, 3);
  EXPECT_EQ(tab.Row(3).gl, 6);
  // Both are tested against the residual.
  EXPECT_NEAR(static_cast<double>(tab.Row(1).f), static_cast<double>(tab.Row(1).qm / tab.Row(3).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(2).f), static_cast<double>(tab.Row(2).qm / tab.Row(3).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(1).prf), UpperF(2, 6, static_cast<double>(tab.Row(1).f)),
              kProbabilityTolerance);
  EXPECT_NEAR(static_cast<double>(tab.Row(2).prf), UpperF(3, 6, static_cast<double>(tab.Row(2).f)),
              kProbabilityTolerance);
}

// Split plot: A (2 levels) on whole plots in 3 blocks, B (2 levels) on subplots.
Table SplitPlot() {
  return MakeTable({
      {"bloco", false, Nums({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})},
      {"A", false, Nums({1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2})},
      {"B", false, Nums({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2})},
      {"y", false, Nums({30.1, 33.4, 35.2, 40.3, 31.7, 34.0, 36.8, 42.5, 29.0, 33.8, 34.1, 39.9})},
  });
}

TEST(AnovaEngine, SplitPlotWithTwoErrorLines) {
  const Table t = SplitPlot();
  const AnovaRequest request =
      MakeRequest(t, {"A", "bloco", "erro=bloco*A", "B", "A*B"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const auto lines = Lines(run.text);
  const AnovaTable& tab = run.Table();
  const long double ssA = NaiveCellSs(t, {1}, 3), ssBl = NaiveCellSs(t, {0}, 3);
  const long double ssB = NaiveCellSs(t, {2}, 3);
  const long double ssE1 = NaiveCellSs(t, {0, 1}, 3) - ssBl - ssA;
  const long double ssAB = NaiveCellSs(t, {1, 2}, 3) - ssA - ssB;
  const long double ssTot = NaiveCellSs(t, {0, 1, 2}, 3);
  const long double expected[] = {
      0, ssA, ssBl, ssE1, ssB, ssAB, ssTot - ssA - ssBl - ssE1 - ssB - ssAB};
  const int gl[] = {0, 1, 2, 2, 1, 1, 4};
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(tab.Row(i).sq), static_cast<double>(expected[i]), 1e-11);
    EXPECT_EQ(tab.Row(i).gl, gl[i]);
  }
  // A and bloco against erro 1, B and A*B against erro 2 (the residual).
  EXPECT_NEAR(static_cast<double>(tab.Row(1).f), static_cast<double>(tab.Row(1).qm / tab.Row(3).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(2).f), static_cast<double>(tab.Row(2).qm / tab.Row(3).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(4).f), static_cast<double>(tab.Row(4).qm / tab.Row(6).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(5).f), static_cast<double>(tab.Row(5).qm / tab.Row(6).qm),
              1e-12);
  EXPECT_NEAR(static_cast<double>(tab.Row(2).prf), UpperF(2, 2, static_cast<double>(tab.Row(2).f)),
              kProbabilityTolerance);
  EXPECT_NEAR(static_cast<double>(tab.Row(5).prf), UpperF(1, 4, static_cast<double>(tab.Row(5).f)),
              kProbabilityTolerance);

  ASSERT_GE(lines.size(), 27u);
  EXPECT_EQ(lines[17].substr(0, 20), "erro 1              ");
  EXPECT_EQ(lines[20].substr(0, 20), "erro 2              ");
  EXPECT_EQ(lines[17].size(), 20u + 5 + 19 + 18);  // error rows carry no F
  const Extended mean = tab.mean;
  EXPECT_EQ(lines[24], "CV 1 (%) = " + FormatFixed(100 * std::sqrt(tab.Row(3).qm) / mean, 18, 2));
  EXPECT_EQ(lines[25], "CV 2 (%) = " + FormatFixed(100 * std::sqrt(tab.Row(6).qm) / mean, 18, 2));
  EXPECT_EQ(lines[26].rfind("Média geral: ", 0), 0u);
}

TEST(AnovaEngine, LongNamesAndTheCodificationBlock) {
  const Table t = MakeTable({
      {"tratamento_principal", false, Nums({1, 1, 2, 2, 1, 1, 2, 2})},
      {"bloco_secundario", false, Nums({1, 2, 1, 2, 1, 2, 1, 2})},
      {"y", false, Nums({3, 4, 5, 7, 3.5, 4.5, 5.5, 6})},
  });
  const AnovaRequest request = MakeRequest(
      t, {"tratamento_principal", "bloco_secundario", "tratamento_principal*bloco_secundario"},
      {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const std::string& text = run.text;
  const auto lines = Lines(text);
  // The first name has exactly 20 characters; the interaction is cut to the same 20.
  EXPECT_EQ(lines[15].substr(0, 21), "tratamento_principal ");
  EXPECT_EQ(lines[16].substr(0, 21), "bloco_secundario     ");
  EXPECT_EQ(lines[17].substr(0, 21), "tratamento_principal ");
  const std::string block = "Obs. Codificações usadas para as FV do quadro de ANAVA\r\n" + kDashes +
                            "\r\n1: tratamento_principal\r\n2: bloco_secundario\r\n"
                            "3: tratamento_principal*bloco_secundario\r\n4: Fim\r\n" +
                            kDashes + "\r\n\r\n\r\n\r\n" + "\r\n\r\n\r\n";
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
  // Balanced 2×2: the interaction's sum by inclusion-exclusion.
  const long double ab =
      NaiveCellSs(t, {0, 1}, 2) - NaiveCellSs(t, {0}, 2) - NaiveCellSs(t, {1}, 2);
  EXPECT_NEAR(static_cast<double>(run.Table().Row(3).sq), static_cast<double>(ab), 1e-12);

  // A name of exactly 20 characters is not cut and gives no block.
  const AnovaRequest shortRequest = MakeRequest(t, {"tratamento_principal"}, {{"y", {}}});
  EXPECT_EQ(Analyse(shortRequest, t, p).text.find("Obs. Codificações"), std::string::npos);
}

TEST(AnovaEngine, AResponseWithoutValuesIsRefusedAndNothingIsComputed) {
  // Blank cells, NaN and infinities (written by other programs into a table file)
  // are all missing values; a response left without values is refused once, for
  // all its transformations, and the next response is analysed.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Table t = MakeTable({
      {"trat", false, Nums({1, 1, 2, 2})},
      {"y", false, {"", "", "", ""}},
      {"z", false, Nums({1, 2, 3, 4})},
  });
  t.SetNumber(1, 0, nan);
  t.SetNumber(1, 3, -inf);
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {1, 2}}, {"z", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const std::string& text = run.text;
  EXPECT_EQ(Shown(p),
            (std::vector<std::string>{
                "2 registros com valores não finitos (NaN ou infinito) na variável y foram "
                "deixados\rde fora da análise!",
                kNoDataMessage}));
  EXPECT_EQ(text.find("Variável analisada: y"), std::string::npos);
  EXPECT_NE(text.find("Variável analisada: z"), std::string::npos);
  EXPECT_EQ(run.result.refusedResponses, 1);
  EXPECT_FALSE(run.result.refused);
  ASSERT_EQ(run.result.tables.size(), 1u);
  EXPECT_EQ(run.Table().response, "z");
}

TEST(AnovaEngine, NotFiniteResponsesAreLeftOutLikeBlankCells) {
  // The completely randomised table with one value made NaN and one +inf must give
  // the table of the same data with those two cells blank.
  Table withHoles = CompletelyRandomised();
  Table blanks = CompletelyRandomised();
  withHoles.SetNumber(1, 3, std::numeric_limits<double>::quiet_NaN());
  withHoles.SetNumber(1, 12, std::numeric_limits<double>::infinity());
  blanks.SetNull(1, 3);
  blanks.SetNull(1, 12);
  const AnovaRequest request = MakeRequest(withHoles, {"trat"}, {{"y", {}}});
  ScriptedPrompter p, q;
  const Analysed a = Analyse(request, withHoles, p);
  EXPECT_EQ(a.text, Analyse(request, blanks, q).text);
  EXPECT_EQ(a.Table().observations, 18);
  EXPECT_EQ(Shown(p).size(), 1u);
  EXPECT_TRUE(Shown(q).empty());
}

TEST(AnovaEngine, ZeroOverZeroFIsPrintedAsNotDefined) {
  // Constant response: every mean square is 0, F = 0/0.
  const Table t = MakeTable({
      {"trat", false, Nums({1, 1, 2, 2, 3, 3})},
      {"y", false, Nums({4, 4, 4, 4, 4, 4})},
  });
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const auto lines = Lines(run.text);
  EXPECT_TRUE(run.Table().Row(1).fUndefined);
  EXPECT_EQ(lines[15].substr(62), " indefinido   -  ");
  // A positive source over a null error keeps the 999999999: treatments differ and
  // repetitions agree exactly.
  const Table u = MakeTable({
      {"trat", false, Nums({1, 1, 2, 2, 3, 3})},
      {"y", false, Nums({4, 4, 5, 5, 7, 7})},
  });
  const Analysed run2 = Analyse(MakeRequest(u, {"trat"}, {{"y", {}}}), u, p);
  const auto lines2 = Lines(run2.text);
  EXPECT_FALSE(run2.Table().Row(1).fUndefined);
  EXPECT_EQ(lines2[15].substr(62), "  1.0E+0009 0.0000");
}

TEST(AnovaEngine, IllegalTransformedValues) {
  const Table t = MakeTable({
      {"trat", false, Nums({1, 1, 2, 2})},
      {"y", false, Nums({0, 1, 3, 8})},
      {"z", false, Nums({1, 10, 100, 1000})},
  });
  // y: untransformed, log10 (0 is illegal), √(Y+1) (legal, but after an illegal
  // slot the variable's later slots stop too). z: log10 is fine.
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {4, 3}}, {"z", {4}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  const std::string& text = run.text;
  EXPECT_EQ(Shown(p),
            (std::vector<std::string>{kIllegalTransformMessage, kIllegalTransformMessage}));
  std::size_t tables = 0;
  for (std::size_t at = 0; (at = text.find("TABELA DE ANÁLISE", at)) != std::string::npos; ++at)
    ++tables;
  EXPECT_EQ(tables, 3u);
  EXPECT_NE(text.find(" Opção de transformação: Logarítmo base 10 de Y  - Log10 ( Y )"),
            std::string::npos);
  // log10 z = 0, 1, 2, 3: mean 1.5, SS(trat) = 2·(0.5² + 2.5²) − 4·1.5² = 4.
  // The tables computed: y, z, log10 z.
  ASSERT_EQ(run.result.tables.size(), 3u);
  EXPECT_EQ(run.Table(2).response, "z");
  EXPECT_EQ(run.Table(2).transformation, kLog10);
  EXPECT_NEAR(static_cast<double>(run.Table(2).Row(1).sq), 4.0, 1e-15);
  EXPECT_FALSE(run.result.refused);
}

TEST(AnovaEngine, BlankCellsAreLeftOutOfEverySum) {
  // Record 3 has a blank factor, record 5 a blank response: the analysis is that
  // of the other records.
  const Table t = MakeTable({
      {"trat", false, {"1", "1", "", "2", "2", "2"}},
      {"y", false, {"4", "6", "100", "10", "", "14"}},
  });
  const Table complete = MakeTable({
      {"trat", false, Nums({1, 1, 2, 2})},
      {"y", false, Nums({4, 6, 10, 14})},
  });
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  ScriptedPrompter p, q;
  const Analysed run = Analyse(request, t, p);
  EXPECT_EQ(run.text, Analyse(request, complete, q).text);
  EXPECT_EQ(Shown(p), std::vector<std::string>{BlankFactorMessage(1)});
  EXPECT_EQ(
      BlankFactorMessage(1),
      "1 registro com campo em branco nos fatores do modelo foi deixado\rde fora da análise!");
  EXPECT_EQ(run.Table().observations, 4);
}

TEST(AnovaEngine, NamesCheck) {
  const Table t = MakeTable({
      {"A1", false, Nums({1, 2})},
      {"B", false, Nums({1, 2})},
      {"y", false, Nums({1, 2})},
  });
  // "A" occurs only inside "A1"; blanks belong to names; a nested term needs an
  // outer name.
  for (const std::vector<std::string>& model :
       std::vector<std::vector<std::string>>{{"A*B"}, {"A1 * B"}, {"B()"}, {"erro="}}) {
    SCOPED_TRACE(model[0]);
    ScriptedPrompter p;
    const Analysed run = Analyse(MakeRequest(t, model, {{"y", {}}}), t, p);
    EXPECT_EQ(run.text, "");
    EXPECT_TRUE(run.result.refused);
    EXPECT_TRUE(run.result.tables.empty());
    EXPECT_EQ(Shown(p), std::vector<std::string>{kNamesCheckMessage});
  }
  ScriptedPrompter p;
  const Analysed ok = Analyse(MakeRequest(t, {"A1*B"}, {{"y", {}}}), t, p);
  EXPECT_NE(ok.text, "");
  EXPECT_FALSE(ok.result.refused);
}

TEST(AnovaEngine, TermsOfMoreThanTwelveFactorsAreRefused) {
  std::vector<Col> cols;
  std::string line;
  for (int f = 0; f < 13; ++f) {
    cols.push_back({"f" + std::to_string(f), false, Nums({1, 2})});
    line += (f ? "*" : "") + cols.back().name;
  }
  cols.push_back({"y", false, Nums({1, 2})});
  const Table t = MakeTable(cols);
  ScriptedPrompter p;
  const Analysed run = Analyse(MakeRequest(t, {line}, {{"y", {}}}), t, p);
  EXPECT_EQ(run.text, "");
  EXPECT_TRUE(run.result.refused);
  EXPECT_TRUE(run.result.tables.empty());
  EXPECT_EQ(Shown(p), std::vector<std::string>{TooManyFactorsMessage(line)});
}

TEST(AnovaEngine, SixtyFieldsAreAnalysedSixtyOneRefused) {
  for (const int fields : {60, 61}) {
    SCOPED_TRACE(fields);
    std::vector<Col> cols = {{"trat", false, Nums({1, 1, 2, 2})}, {"y", false, Nums({1, 2, 3, 5})}};
    while (static_cast<int>(cols.size()) < fields) {
      cols.push_back({"x" + std::to_string(cols.size()), false, Nums({0, 0, 0, 0})});
    }
    const Table t = MakeTable(cols);
    ScriptedPrompter p;
    const Analysed run = Analyse(MakeRequest(t, {"trat"}, {{"y", {}}}), t, p);
    const std::string& text = run.text;
    if (fields == 60) {
      EXPECT_NE(text, "");
      EXPECT_FALSE(run.result.refused);
      EXPECT_TRUE(Shown(p).empty());
    } else {
      EXPECT_EQ(text, "");
      EXPECT_TRUE(run.result.refused);
      EXPECT_TRUE(run.result.tables.empty());
      EXPECT_EQ(Shown(p), std::vector<std::string>{kTooManyFieldsMessage});
    }
  }
}

// A balanced 2×3×2 layout with 2 repetitions: interaction and nested sums by
// inclusion-exclusion against the direct formulas of balanced designs.
Table ThreeFactors() {
  std::vector<double> a, b, c, y;
  double v = 1.7;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      for (int k = 1; k <= 2; ++k) {
        for (int r = 0; r < 2; ++r) {
          a.push_back(i);
          b.push_back(j);
          c.push_back(k);
          v = std::fmod(v * 7.31 + 3.3, 17.0);  // deterministic, irregular values
          y.push_back(std::round((20 + i * j + (i == 2 && k == 2 ? 3 : 0) + v) * 10) / 10);
        }
      }
    }
  }
  return MakeTable(
      {{"A", false, Nums(a)}, {"B", false, Nums(b)}, {"C", false, Nums(c)}, {"y", false, Nums(y)}});
}

TEST(AnovaEngine, ThreeFactorInteractionAndNestedTerms) {
  const Table t = ThreeFactors();
  const AnovaRequest request = MakeRequest(t, {"A*B*C", "B(A)", "B*C(A)", "C(A*B)"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  // Direct formula: Σ n (ȳabc − ȳab − ȳac − ȳbc + ȳa + ȳb + ȳc − ȳ)², via the cell
  // sums: SS(ABC) = S(ABC) − S(AB) − S(AC) − S(BC) + S(A) + S(B) + S(C) where S are
  // the plain between-cell sums of the balanced layout.
  auto S = [&](std::vector<std::size_t> cols) { return NaiveCellSs(t, cols, 3); };
  const long double abc =
      S({0, 1, 2}) - S({0, 1}) - S({0, 2}) - S({1, 2}) + S({0}) + S({1}) + S({2});
  const AnovaTable& tab = run.Table();
  EXPECT_NEAR(static_cast<double>(tab.Row(1).sq), static_cast<double>(abc), 1e-10);
  EXPECT_EQ(tab.Row(1).gl, 2);
  // B within A: S(AB) − S(A).
  EXPECT_NEAR(static_cast<double>(tab.Row(2).sq), static_cast<double>(S({0, 1}) - S({0})), 1e-10);
  EXPECT_EQ(tab.Row(2).gl, 4);
  // B*C within A: S(ABC) − S(AB) − S(AC) + S(A).
  EXPECT_NEAR(static_cast<double>(tab.Row(3).sq),
              static_cast<double>(S({0, 1, 2}) - S({0, 1}) - S({0, 2}) + S({0})), 1e-10);
  EXPECT_EQ(tab.Row(3).gl, 4);
  // C within the cells of A*B.
  EXPECT_NEAR(static_cast<double>(tab.Row(4).sq), static_cast<double>(S({0, 1, 2}) - S({0, 1})),
              1e-10);
  EXPECT_EQ(tab.Row(4).gl, 6);
}

TEST(AnovaEngine, ErrorTermsAndTheComplexVariance) {
  const Table t = SplitPlot();
  const AnovaRequest request =
      MakeRequest(t, {"A", "bloco", "erro=bloco*A", "B", "A*B"}, {{"y", {}}});
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p);
  EXPECT_EQ(request.ErrorCount(), 2);
  EXPECT_EQ(request.ErrorLineOf(1), 3);
  EXPECT_EQ(request.ErrorLineOf(3), 3);
  EXPECT_EQ(request.ErrorLineOf(4), 6);
  EXPECT_EQ(request.ErrorNumberOf(3), 1);
  EXPECT_EQ(request.ErrorNumberOf(6), 2);
  EXPECT_EQ(request.ErrorLineNumbered(2), 6);
  EXPECT_EQ(request.ErrorLineNumbered(0), 0);

  // VC = (QMEa + 3·QMEb)/4; Satterthwaite n* = (QMEa + 3 QMEb)² / (QMEa²/2 + (3 QMEb)²/4).
  const AnovaTable& tab = run.Table();
  const Extended qa = tab.Row(3).qm, qb = tab.Row(6).qm;
  const Extended nStar = (qa + 3 * qb) * (qa + 3 * qb) / (qa * qa / 2 + 9 * qb * qb / 4);
  SourceOption withVariance;
  withVariance.complexVariance = ComplexVariance{1, 2, 3, 4};
  const AnovaRow vc = ErrorTermOfOption(request, tab, 5, withVariance);
  EXPECT_NEAR(static_cast<double>(vc.qm), static_cast<double>((qa + 3 * qb) / 4), 1e-15);
  EXPECT_EQ(vc.gl, static_cast<int>(std::nearbyint(nStar)));
  EXPECT_NEAR(static_cast<double>(vc.sq),
              std::nearbyint(static_cast<double>(nStar)) * static_cast<double>(vc.qm), 1e-13);
  // Without one: the first error line at or below.
  const AnovaRow plain = ErrorTermOfOption(request, tab, 5, SourceOption{});
  EXPECT_EQ(plain.gl, tab.Row(6).gl);
  EXPECT_EQ(plain.qm, tab.Row(6).qm);
  // Orders that name no error line cannot be computed.
  SourceOption faulty;
  faulty.complexVariance = ComplexVariance{0, 2, 3, 4};
  EXPECT_THROW(ErrorTermOfOption(request, tab, 5, faulty), RuntimeFault);
  faulty.complexVariance = ComplexVariance{1, 2, 3, 0};
  EXPECT_THROW(ErrorTermOfOption(request, tab, 5, faulty), RuntimeFault);
}

// Records every option the engine hands over.
class RecordingRunner : public PostAnalysisRunner {
 public:
  struct Call {
    bool split;
    std::string response;
    int transformation;       // of the pair analysed
    int tableTransformation;  // of the table handed over with it
    int j, k, code;
    int errorGl;
    Extended errorQm;
    std::vector<std::string> names;
    std::size_t columns;
    std::size_t entering;
  };
  std::vector<Call> calls;
  void RunFactorSlot(PostAnalysisRequest& r) override {
    Record(false, r);
    if (r.Code() == kSnk && r.j == 4) throw RuntimeFault("falha de teste");
    r.report.Append("[fator " + std::to_string(r.j) + "." + std::to_string(r.k) + "]");
  }
  void RunSplitSlot(PostAnalysisRequest& r) override {
    Record(true, r);
    if (r.k == 2) throw std::runtime_error("falha de desdobramento");
    r.report.Append("[desdobramento " + std::to_string(r.j) + "." + std::to_string(r.k) + "]");
  }

 private:
  void Record(bool split, const PostAnalysisRequest& r) {
    calls.push_back({split, r.responseName, r.response.Transformation(), r.table.transformation,
                     r.j, r.k, r.Code(), r.errorTerm.gl, r.errorTerm.qm, r.Source().term.AllNames(),
                     r.factorColumns.size(), r.response.Count()});
  }
};

TEST(AnovaEngine, OptionSlotsGoThroughTheRunner) {
  const Table t = SplitPlot();
  AnovaRequest request = MakeRequest(t, {"A", "bloco", "erro=bloco*A", "B", "A*B"}, {{"y", {1}}});
  auto add = [&](int j, TestCode code, int split) {
    const int k = BeginSlot(request, j).slot;
    OpenSlot(request, j, k);
    StoreSlot(request, j, k, code, 0.05L, split);
    return k;
  };
  add(1, kTukey, 0);
  add(4, kSnk, 0);  // throws: reported, the next slot runs
  add(4, kLsd, 0);
  const int k = add(5, kTukey, 1);
  StoreComplexVariance(request, 5, k, ComplexVariance{1, 2, 3, 4});
  add(5, kScottKnott, 2);  // throws: the line's remaining slots are skipped
  add(5, kTukey, 2);
  RecordingRunner runner;
  ScriptedPrompter p;
  const Analysed run = Analyse(request, t, p, &runner);
  const std::string& text = run.text;
  ASSERT_EQ(run.result.tables.size(), 2u);
  const AnovaTable& plainTable = run.Table(0);
  const AnovaTable& sqrtTable = run.Table(1);

  // Two transformation slots, five calls each.
  ASSERT_EQ(runner.calls.size(), 10u);
  const auto& c = runner.calls;
  EXPECT_FALSE(c[0].split);
  EXPECT_EQ(c[0].response, "y");
  EXPECT_EQ(c[0].j, 1);
  EXPECT_EQ(c[0].errorGl, plainTable.Row(3).gl);
  EXPECT_EQ(c[0].errorQm, plainTable.Row(3).qm);  // the untransformed pair's table
  EXPECT_EQ(c[0].names, std::vector<std::string>{"A"});
  EXPECT_EQ(c[0].columns, 1u);
  EXPECT_EQ(c[0].entering, 12u);
  EXPECT_EQ(c[1].code, kSnk);
  EXPECT_EQ(c[2].code, kLsd);
  // Calls 5..9 get the transformed pair's table.
  EXPECT_EQ(c[7].code, kLsd);
  EXPECT_EQ(c[7].errorQm, sqrtTable.Row(6).qm);
  EXPECT_TRUE(c[3].split);
  EXPECT_EQ(c[3].names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(c[3].columns, 2u);
  EXPECT_EQ(c[3].errorQm, ComplexVarianceRow(request, plainTable, ComplexVariance{1, 2, 3, 4}).qm);
  EXPECT_TRUE(c[8].split);
  EXPECT_EQ(c[8].errorQm, ComplexVarianceRow(request, sqrtTable, ComplexVariance{1, 2, 3, 4}).qm);
  EXPECT_EQ(c[8].errorGl, ComplexVarianceRow(request, sqrtTable, ComplexVariance{1, 2, 3, 4}).gl);
  EXPECT_EQ(c[4].k, 2);
  for (std::size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE(i);
    const int transformation = i < 5 ? kNoTransform : kSqrt;
    EXPECT_EQ(c[i].transformation, transformation);
    EXPECT_EQ(c[i].tableTransformation, transformation);
  }
  EXPECT_EQ(Shown(p), (std::vector<std::string>{kFactorSlotFaultMessage, kBlankFieldsMessage,
                                                kFactorSlotFaultMessage, kBlankFieldsMessage}));
  // Post-analyses follow their pair's table.
  const std::size_t second = text.find("Raiz quadrada - SQRT ( Y )");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(text.find("[fator 1.1][fator 4.2][desdobramento 5.1]"), second);
  EXPECT_NE(text.find("[fator 1.1][fator 4.2][desdobramento 5.1]", second), std::string::npos);
}

}  // namespace
}  // namespace ondrel::anova
