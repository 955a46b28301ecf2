// The terms of a regression on levels, the model as the dialog stores it, and the
// procedure on a slot: its report, its messages and what differs in a split.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "comparisons/level_regression.h"
#include "comparisons/regression_terms.h"
#include "contrast_slot_support.h"
#include "core/errors.h"

namespace ondrel::comparisons {
namespace {

namespace bm = boost::math;
using testing::LinesOf;
using testing::SlotFixture;

// Held without a line end so that it equals one whole element of LinesOf. Searches in the raw
// report text have to add the "\r\n" themselves.
const std::string kD(80, '-');
// The message breaks its lines with a bare "\r", unlike the report's "\r\n". The warnings are
// compared as whole strings, so the breaks and the accents are part of what is checked.
constexpr const char* kIllegal =
    "Tentativa de aplicar um termo de regressão \rindevido aos valores de X - operação ilegal\r"
    "Certifique-se dos valores de X e do modelo que está tentando ajustar";

// A term has two texts: the report name, printed in listings such as "b2 : X^2", and the caption.
// Codes run from 1 to 24, and a code on either side of that range gives an empty name instead of
// failing.
TEST(RegressionTerms, NamesCaptionsAndLookup) {
  EXPECT_EQ(TermReportName(1), "X");
  EXPECT_EQ(TermReportName(7), "X^0.5");
  EXPECT_EQ(TermCaption(7), "SQRT(X)");
  EXPECT_EQ(TermReportName(17), "Exp(-(X^2)/2)");
  EXPECT_EQ(TermCaption(15), "1 / ( X + 0.5 )");
  EXPECT_EQ(TermReportName(24), "Exp(X)*Senh(X)");
  EXPECT_EQ(TermCaption(24), "Exp (X) * SenH (X)");
  EXPECT_EQ(TermReportName(0), "");
  EXPECT_EQ(TermReportName(25), "");
  // Lookup ignores case and blanks, so "Ln( X )" finds 11, and it also takes a code written as
  // digits. It matches report names and not captions: code 7 is found as "X^0.5", while its
  // caption's "sqrt(x)" finds nothing.
  const std::vector<std::pair<std::string, std::optional<int>>> lookups{{"X", 1},
                                                                        {"x^2", 2},
                                                                        {"X^3", 3},
                                                                        {"ln(x)", 11},
                                                                        {"Ln( X )", 11},
                                                                        {"LOG10(X)", 10},
                                                                        {"1/X", 9},
                                                                        {"24", 24},
                                                                        {"7", 7},
                                                                        {"Exp(-(X^2)/2)", 17},
                                                                        {"0", std::nullopt},
                                                                        {"25", std::nullopt},
                                                                        {"X^7", std::nullopt},
                                                                        {"", std::nullopt},
                                                                        {"sqrt(x)", std::nullopt}};
  for (const auto& [text, code] : lookups) EXPECT_EQ(TermOfText(text), code) << text;
}

TEST(RegressionTerms, ValuesAndTheirFailures) {
  const Extended e = std::numbers::e_v<Extended>;
  // Values by hand.
  const std::vector<std::tuple<int, Extended, Extended>> values{
      {1, -3, -3},      {2, -3, 9}, {3, -2, -8}, {4, 2, 16},    {5, -1, -1},
      {6, 2, 64},       {7, 9, 3},  {7, 0, 0},   {8, 8, 2},     {9, 4, 0.25L},
      {10, 1000, 3},    {11, e, 1}, {12, 0, 0},  {13, 0, 1},    {14, 0, 0},
      {15, 1.5L, 0.5L}, {16, 0, 1}, {17, 0, 1},  {17, 1e6L, 0}, {18, 8, 3},
      {19, 0, 0},       {20, 0, 1}, {21, 0, 0},  {23, 1, 0},    {24, 0, 0}};
  for (const auto& [code, x, v] : values) {
    // The result is optional, so it is asserted before it is dereferenced. Underflow still counts
    // as a value: code 17 at 1e6 is Exp(-5e11), expected as 0, whereas an overflow gives no value
    // at all.
    const auto got = EvaluateTerm(code, x);
    ASSERT_TRUE(got.has_value()) << code << " at " << static_cast<double>(x);
    EXPECT_NEAR(static_cast<double>(*got), static_cast<double>(v), 1e-15) << code;
  }
  EXPECT_NEAR(static_cast<double>(*EvaluateTerm(22, std::numbers::pi_v<Extended> / 4)), 1, 1e-15);
  // Poles, logarithms of what is not positive, fractional powers of negative
  // numbers and overflows have no value.
  const std::vector<std::pair<int, Extended>> failures{
      {9, 0},      {10, 0}, {10, -1}, {11, 0},  {11, -2},    {18, 0},     {7, -4},      {8, -8},
      {15, -0.5L}, {22, 0}, {23, 0},  {23, -1}, {16, 20000}, {19, 20000}, {20, -20000}, {24, 6000}};
  // Code 24 at 6000 shows that the product is checked as well as its factors: in 80-bit arithmetic
  // Exp(6000) and Senh(6000) both fit, but their product is near e^12000 and the format ends near
  // e^11356. Code 8 takes 8 to 2 above, yet has no value at -8, although -2 cubed is -8.
  for (const auto& [code, x] : failures) {
    EXPECT_FALSE(EvaluateTerm(code, x).has_value()) << code << " at " << static_cast<double>(x);
  }
}

// The stored order matters because the sums of squares are sequential. With the three-level data
// below, X entered first takes 54 and X^2 the remaining 2; entered the other way round, X^2 would
// take 50 and leave 6 to X.
TEST(RegressionTerms, ModelsAreStoredInCheckBoxOrder) {
  anova::SourceOption option;
  // X² clicked before X still enters after it.
  ASSERT_TRUE(StoreRegressionModel(option, {2, 1}));
  EXPECT_EQ(option.regressionTerms, (std::vector<int>{1, 2}));
  EXPECT_EQ(RegressionModelOf(option), (std::vector<int>{1, 2}));
  // Refused, leaving the option as it was: eleven terms, none, a repeated term, an
  // unknown code.
  EXPECT_FALSE(StoreRegressionModel(option, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(StoreRegressionModel(option, {}));
  EXPECT_FALSE(StoreRegressionModel(option, {1, 1}));
  EXPECT_FALSE(StoreRegressionModel(option, {25}));
  EXPECT_EQ(RegressionModelOf(option), (std::vector<int>{1, 2}));
  // Ten terms are accepted where eleven were refused. The new model replaces the stored {1, 2}
  // instead of extending it, and 24, given first, is sorted to the end.
  EXPECT_TRUE(StoreRegressionModel(option, {24, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(option.regressionTerms.size(), 10u);
  EXPECT_EQ(option.regressionTerms.back(), 24);
  EXPECT_EQ(RegressionModelOf(option), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 24}));
  // An option without a model.
  EXPECT_TRUE(RegressionModelOf(anova::SourceOption{}).empty());
}

// Three equally spaced levels 1, 2, 3 with means 5, 9, 11, r_h = 3, QME = 1.5 on 6
// degrees of freedom. By hand: L0 = 3·(100/9 + 4/9 + 64/9) = 56; the line
// ŷ = 7/3 + 3x takes 3·(9·2) = 54; the quadratic -1 + 7x - x² the remaining 2.
SlotFixture ThreeLevels() {
  // The arguments are the levels, their means, the repetitions per mean, the error degrees of
  // freedom and the error mean square.
  return SlotFixture({1, 2, 3}, {5, 9, 11}, 3, 6, 1.5L);
}

// Splits an estimates line into its fields: "b" + t, 22, 15, 12, 14, each
// followed by a blank.
struct EstimateLine {
  std::string name;
  double b, se, t, p;
};
// The offsets follow from the widths: the estimate starts at 2 right after the name, then 2+22+1 =
// 25, 25+15+1 = 41 and 41+12+1 = 54, for a full line of 69 characters. The name is read as two
// characters, so this works for b0 to b9 only. A line too short for a field, or a field without a
// number, throws and fails the test.
EstimateLine ParseEstimate(const std::string& line) {
  EstimateLine e;
  e.name = line.substr(0, 2);
  e.b = std::stod(line.substr(2, 22));
  e.se = std::stod(line.substr(25, 15));
  e.t = std::stod(line.substr(41, 12));
  e.p = std::stod(line.substr(54, 14));
  return e;
}

TEST(LevelRegressionRun, ReportOfAQuadraticThroughThreeLevels) {
  SlotFixture fx = ThreeLevels();
  // Given in reverse so that the listing "b1 : X", "b2 : X^2" also shows the stored order reaching
  // the report.
  ASSERT_TRUE(StoreRegressionModel(fx.option, {2, 1}));
  SlotContext ctx = fx.Context(anova::kRegression);
  RunLevelRegression(ctx);
  const auto lines = LinesOf(fx.report.Text());
  EXPECT_TRUE(fx.Warnings().empty());

  // The heading writes numbers with a decimal comma, while the estimates and the tables further
  // down use a point.
  const std::vector<std::string> head{
      kD,
      "Regressão para a FV dose",
      kD,
      "Média harmonica do número de repetições (r): 3",
      "Erro padrão de cada média dessa FV: 0,707106781186548",  // √(1.5/3)
      "Erro usado: erro  GL: 6  QM: 1,500000",
      kD,
      "b1 : X",
      "b2 : X^2",
      kD,
      "               Modelos reduzidos sequenciais",
      kD,
      "",
      kD,
      "                                              t para",
      "Parâmetro     Estimativa         SE          H0: Par=0        Pr>|t|",
      kD,
  };
  // Guards the indexing in the loop, which would otherwise read past the end of a short report.
  ASSERT_GT(lines.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;

  // The linear model: (X'X)^-1 = [[14, -6], [-6, 3]]/6, so SE0 = √(14/6·0.5),
  // SE1 = √(0.5·0.5).
  const bm::students_t t6(6);
  // From here i is a cursor over the report, moved on by each lines[i++]; adding or dropping one
  // check shifts all those after it. The first reduced model holds the intercept and X alone.
  std::size_t i = head.size();
  // The 0.5 is QME/r = 1.5/3. The standard errors rest on the error of the analysis and its 6
  // degrees of freedom, not on the scatter of the three means about the line.
  const struct { double b, se; } linear[] = {{7.0 / 3, std::sqrt(14.0 / 6 * 0.5)}, {3, 0.5}};
  for (int t = 0; t < 2; ++t) {
    const std::string& line = lines[i++];
    EXPECT_EQ(line.size(), 69u) << line;
    const EstimateLine e = ParseEstimate(line);
    EXPECT_EQ(e.name, "b" + std::to_string(t));
    // The fields are read back from text already rounded for printing, so they are compared within
    // tolerances.
    EXPECT_NEAR(e.b, linear[t].b, 1e-6);
    EXPECT_NEAR(e.se, linear[t].se, 1e-8);
    EXPECT_NEAR(e.t, linear[t].b / linear[t].se, 1e-3);
    // Doubling the upper tail gives the two-sided probability only because both estimates, and so
    // both t values, are positive.
    EXPECT_NEAR(e.p, 2 * bm::cdf(bm::complement(t6, linear[t].b / linear[t].se)), 1e-4);
  }
  EXPECT_EQ(lines[i++], kD);
  // The denominator is the sum of squares among levels, so R^2 measures the fit to the means and
  // leaves the error out.
  EXPECT_EQ(lines[i++], "R^2 = 96.43% ");  // 54/56
  EXPECT_EQ(lines[i++], kD);
  EXPECT_EQ(lines[i++], "");
  EXPECT_EQ(lines[i++], "");
  EXPECT_EQ(lines[i++], kD);
  EXPECT_EQ(lines[i++], "Valores da variável");
  EXPECT_EQ(lines[i++], " independente        Médias observadas      Médias estimadas");
  EXPECT_EQ(lines[i++], kD);
  // ŷ = 7/3 + 3x.
  EXPECT_EQ(lines[i++], "        1.000000             5.000000              5.333333");
  // The three residuals are -1/3, 2/3 and -1/3; 3·(1/9 + 4/9 + 1/9) = 2 is just what the quadratic
  // term takes up later.
  EXPECT_EQ(lines[i++], "        2.000000             9.000000              8.333333");
  EXPECT_EQ(lines[i++], "        3.000000            11.000000             11.333333");
  EXPECT_EQ(lines[i++], kD);
  EXPECT_EQ(lines[i++], "");
  EXPECT_EQ(lines[i++], "");

  // The quadratic passes through the means.
  const std::string& text = fx.report.Text();
  EXPECT_NE(text.find("R^2 = 100.00% \r\n"), std::string::npos);
  // At x = 2 the quadratic gives -1 + 14 - 4 = 9, the observed mean.
  EXPECT_NE(text.find("        2.000000             9.000000              9.000000\r\n"),
            std::string::npos);

  // The type I table, by hand: F = 54/1.5 = 36 and 2/1.5 = 1.333.
  const std::size_t t1 = text.find(" Somas de quadrados seqüenciais  - Tipo I (Type I)\r\n");
  ASSERT_NE(t1, std::string::npos);
  // The text runs from the title to the end of the report, so the count of 13 lines also shows
  // that nothing follows the table.
  const auto table = LinesOf(text.substr(t1));
  ASSERT_EQ(table.size(), 13u);
  EXPECT_EQ(table[1], kD);
  EXPECT_EQ(table[2],
            "Causas de Variação  G.L.            S.Q.              Q.M.         Fc      Pr>F");
  EXPECT_EQ(table[3], kD);
  const bm::fisher_f f16(1, 6);
  char buf[200];
  // This F agrees with the t of the linear model: 3/0.5 = 6, and 6 squared is 36. The probability
  // is formatted here with the table's own width and decimals, so the whole row can be compared as
  // text.
  std::snprintf(buf, sizeof buf,
                "b1                    1          54.000000          54.000000   36.000 %8.3f",
                bm::cdf(bm::complement(f16, 36.0)));
  EXPECT_EQ(table[4], buf);
  std::snprintf(buf, sizeof buf,
                "b2                    1           2.000000           2.000000    1.333 %8.3f",
                bm::cdf(bm::complement(f16, 2 / 1.5)));
  EXPECT_EQ(table[5], buf);
  // No degree of freedom left: mean square 0, and F and its probability not
  // defined (a line under the table says why).
  EXPECT_EQ(table[6],
            "Desvio                0           0.000000           0.000000 indefinido   -  ");
  // The error sum of squares is the mean square times its degrees of freedom, 1.5·6 = 9.
  EXPECT_EQ(table[7], "Erro                  6           9.000000           1.500000");
  EXPECT_EQ(table[8], kD);
  EXPECT_EQ(table[9], "Obs. Fc e Pr>F indefinidos: a linha não tem graus de liberdade.");
  EXPECT_EQ(table[10], kD);
  EXPECT_EQ(table[11], "");
  EXPECT_EQ(table[12], "");
}

TEST(LevelRegressionRun, CollinearTermIsReportedWithoutDegreesOfFreedom) {
  // Levels 0 and 1: X² is X there.
  SlotFixture fx({0, 1}, {4, 7}, 5, 8, 1);
  ASSERT_TRUE(StoreRegressionModel(fx.option, {1, 2}));
  SlotContext ctx = fx.Context(anova::kRegression);
  RunLevelRegression(ctx);
  const std::string& text = fx.report.Text();
  const std::size_t line = text.find("Parâmetro(s) 2 colinear(es) - XX é singular\r\n" + kD);
  ASSERT_NE(line, std::string::npos);
  // The search returns the first match, so equality means no earlier message names any parameter.
  EXPECT_EQ(text.find("Parâmetro(s)"), line);  // not in the first reduced model
  // The leading line break ties the match to the start of a row, and the blank after 0 makes it
  // the whole count.
  EXPECT_NE(text.find("\r\nb2                    0 "), std::string::npos);
  // Only the independent term is counted: 2 levels - 1 - 1 = 0. Counting X^2 as well would give
  // -1.
  EXPECT_NE(text.find("\r\nDesvio                0 "), std::string::npos);
}

TEST(LevelRegressionRun, IllegalTermValuesWarnAndCountAsZero) {
  // Level 0 with 1/X and Ln(X): one message per failing value, and 0 in their
  // place; the fit goes on.
  SlotFixture fx({0, 1, 2, 4}, {3, 8, 9, 9.5}, 2, 4, 0.5L);
  ASSERT_TRUE(StoreRegressionModel(fx.option, {9, 11}));
  SlotContext ctx = fx.Context(anova::kRegression);
  RunLevelRegression(ctx);
  // Only level 0 fails, once for each term. With 0 in its place the columns are 0, 1, 0.5, 0.25
  // and 0, 0, 0.693, 1.386, which are still independent, so both terms keep their degree of
  // freedom.
  EXPECT_EQ(fx.Warnings(), (std::vector<std::string>{kIllegal, kIllegal}));
  const std::string& text = fx.report.Text();
  EXPECT_NE(text.find("b1 : 1/X\r\nb2 : Ln(X)\r\n"), std::string::npos);
  // Four levels, three parameters: an exact fit is not possible, one degree of
  // freedom of lack of fit remains.
  EXPECT_NE(text.find("\r\nDesvio                1 "), std::string::npos);
}

TEST(LevelRegressionRun, InsideASplitNoTitleAndIllegalValuesEndTheSlot) {
  SlotFixture fx = ThreeLevels();
  ASSERT_TRUE(StoreRegressionModel(fx.option, {1}));
  // The true puts the slot inside a split; the contexts built without it give the titled report.
  SlotContext ctx = fx.Context(anova::kRegression, 0.05L, true, 2);
  RunLevelRegression(ctx);
  const auto lines = LinesOf(fx.report.Text());
  ASSERT_GE(lines.size(), 3u);
  // The title goes but the rules above and below it stay, hence two in a row.
  EXPECT_EQ(lines[0], kD);
  EXPECT_EQ(lines[1], kD);
  EXPECT_EQ(lines[2], "Média harmonica do número de repetições (r): 3");
  EXPECT_EQ(fx.report.Text().find("Regressão para a FV"), std::string::npos);

  SlotFixture fz({0, 1, 2}, {1, 2, 3}, 2, 3, 1);
  ASSERT_TRUE(StoreRegressionModel(fz.option, {11}));
  SlotContext cz = fz.Context(anova::kRegression, 0.05L, true, 1);
  // Ln(0) was a warning and a 0 in the test above; inside a split it throws instead, leaving
  // neither a partial report nor a message.
  EXPECT_THROW(RunLevelRegression(cz), RuntimeFault);
  EXPECT_TRUE(fz.report.Text().empty());
  EXPECT_TRUE(fz.Warnings().empty());
}

TEST(LevelRegressionRun, TextFactorIsRefused) {
  SlotFixture fx = ThreeLevels();
  // The levels become labels while the means and the stored model stay valid, so the refusal can
  // only come from the factor being text. It is a warning and a normal return, not an exception.
  fx.MakeText({"a", "b", "c"});
  ASSERT_TRUE(StoreRegressionModel(fx.option, {1}));
  SlotContext ctx = fx.Context(anova::kRegression);
  RunLevelRegression(ctx);
  EXPECT_TRUE(fx.report.Text().empty());
  EXPECT_EQ(fx.Warnings(),
            (std::vector<std::string>{
                "Tentativa de aplicar regressão a X qualitativo!\rNada foi feito!"}));
}

}  // namespace
}  // namespace ondrel::comparisons
