// The regression report: exact lines of a fit computed by hand, the layout of the
// optional sections, and the refusals and edge cases of the data.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "regression/regression_run.h"

namespace ondrel::regression {
namespace {

// Fits small tables built in memory and checks the printed report together with the returned
// outcome. MakeTable builds the data, Fitted runs the regression and returns its text, and Lines
// cuts that text at CR LF, failing the test if the last piece lacks the ending. The tests then
// look for whole lines, or find a title or row label and check the text at fixed offsets from it.
// The last tests leave this path to read the estimates table and to cancel a run through its
// progress callback.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Compares whole lines, so padding and trailing blanks count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

Table MakeTable(const std::vector<std::string>& names,
                const std::vector<std::vector<double>>& columns) {
  Table t;
  for (std::size_t c = 0; c < names.size(); ++c) {
    std::vector<std::uint8_t> nulls(columns[c].size(), 0);
    // NaN in the input stands for an empty cell: its null flag becomes 1. The columns must match
    // the names in number and order.
    for (std::size_t r = 0; r < columns[c].size(); ++r) nulls[r] = std::isnan(columns[c][r]);
    t.AddNumericColumn(names[c], columns[c], nulls);
  }
  return t;
}

std::string Fitted(const Table& t, const std::vector<std::string>& terms,
                   const std::vector<std::string>& responses, ReportOptions options = {},
                   RegressionOutcome* outcome = nullptr) {
  RegressionRequest request;
  request.terms = terms;
  request.responses = responses;
  request.options = options;
  // The numbers expected in the reports below carry a decimal point even though the request sets a
  // comma here.
  request.decimalSeparator = ',';
  Report report;
  const auto o = RunRegression(t, request, report);
  // A refused request also returns its text, which is then empty, so a test that needs to tell the
  // cases apart passes an outcome to fill.
  if (outcome) *outcome = o;
  return report.Text();
}

// x = 1..4, y = 3, 4, 6, 8, worked by hand: Sxx = 5, Sxy = 8.5, b1 = 1.7, b0 = 1,
// SST = 14.75, SSM = 8.5^2/5 = 14.45, SSE = 0.3, MSE = 0.15, Fc = 96.3333,
// P(F(1,2) > Fc) = 1 - sqrt(Fc/(Fc+2)) = 0.0102; c00 = 1/4 + 2.5^2/5 = 1.5, so
// se(b0) = sqrt(0.225) = 0.474341649, t0 = 2.108185107, P = 1 - t/sqrt(t^2+2) = 0.1695;
// se(b1) = sqrt(0.2*0.15) = 0.173205081, t1 = 9.814954576. Sum y^2 = 125.
// Record 1: fitted 2.7, residual 0.3, h = 0.25 + 2.25/5 = 0.7, sp = sqrt(0.105).
TEST(RegressionReport, HandComputedSimpleRegression) {
  const Table t = MakeTable({"x", "y"}, {{1, 2, 3, 4}, {3, 4, 6, 8}});
  ReportOptions o;
  o.predicted = true;
  const auto lines = Lines(Fitted(t, {"x"}, {"y"}, o));
  // Figures not worked out above: mean = 21/4 = 5.25, R^2 = 14.45/14.75, adjusted R^2 = 1 -
  // 0.15/(14.75/3) = 0.9695, C.V. = 100*0.3873/5.25 = 7.377. The blanks that end some of these
  // strings are part of the layout and must stay.
  const std::vector<std::string> expected = {
      std::string(80, '-'),
      "Variável analisada: y",
      std::string(80, '-'),
      "    Variáveis do modelo e codificação usada ",
      std::string(80, '-'),
      "b(  1): x",
      "",
      "",
      std::string(80, '-'),
      "Análise de variância ",
      std::string(80, '-'),
      "",
      "",
      "",
      "FV                     GL                 SQ                QM         Fc  Pr>Fc",
      std::string(80, '-'),
      "Modelo                  1       14.450000000       14.45000000    96.3333 0.0102",
      "Erro                    2        0.300000000        0.15000000",
      std::string(80, '-'),
      "Total corrigido         3       14.750000000",
      "",
      "Total não corrigido  125",
      std::string(80, '-'),
      "Média                5.25000000    Raiz do QME          0.38729833",
      "R^2                  0.97966102    R^2 ajustado         0.96949153",
      "C.V.(%)              7.37711114    ",
      std::string(80, '-'),
      "",
  };
  // Stops the test before the loop could index past the end of a shorter report.
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_TRUE(Has(
      lines, "b      (  0)  1        1.00000000000     0.474341649        2.108185107   0.1695"));
  // With a single term t^2 equals Fc (9.814954576^2 = 96.3333), so this probability is the 0.0102
  // of the analysis of variance.
  EXPECT_TRUE(Has(
      lines, "b      (  1)  1        1.70000000000     0.173205081        9.814954576   0.0102"));
  EXPECT_TRUE(
      Has(lines, "   1          3.00000           2.70000           0.32404          0.30000"));
}

TEST(RegressionReport, WithoutOptionsOnlyTheFixedSections) {
  const Table t = MakeTable({"x", "y"}, {{1, 2, 3, 4}, {3, 4, 6, 8}});
  const auto lines = Lines(Fitted(t, {"x"}, {"y"}));
  // Header 6, analysis of variance 22, closing 4, estimates 9, two closings 4.
  EXPECT_EQ(lines.size(), 6u + 22u + 4u + 9u + 4u);
  EXPECT_FALSE(Has(lines, "Análise de variância seqüencial (Tipo I)"));
  EXPECT_FALSE(Has(lines, "  Matriz X'X  "));
}

TEST(RegressionReport, MatrixLabelsWrapAfterFiveColumns) {
  std::vector<double> x(12), y(12);
  for (int i = 0; i < 12; ++i) {
    x[i] = i + 1;
    y[i] = std::sin(i + 1.0) * 10;
  }
  const Table t = MakeTable({"x", "y"}, {x, y});
  ReportOptions o;
  o.xtx = true;
  o.inverse = true;
  // Four terms: labels b(0)..b(4) on one line, no extra label line.
  auto lines = Lines(Fitted(t, {"x", "x^2", "x^3", "x^4"}, {"y"}, o));
  auto at = std::find(lines.begin(), lines.end(), "  Matriz X'X  ");
  ASSERT_NE(at, lines.end());
  // Offsets count from the title at at[0]: the labels are in at[3] and the first matrix row in
  // at[4]. With ten columns, the second label line and the extra line push that row down to at[6].
  EXPECT_EQ(at[3], "    b       (  0)  b       (  1)  b       (  2)  b       (  3)  b       (  4)");
  EXPECT_EQ(at[4].substr(0, 3), "b 0");
  // Nine terms (ten columns): after the second group of five, a line of three blanks;
  // the inverse's continuation lines start empty, so its extra line is empty.
  std::vector<std::string> nine;
  // Dividing by 10 keeps the powers moderate: at x = 12 the ninth power is about 5.2 instead of
  // 5.2e9. Twelve records for ten coefficients still leave two degrees of freedom for error.
  for (int d = 1; d <= 9; ++d) nine.push_back(d == 1 ? "x/10" : "(x/10)^" + std::to_string(d));
  lines = Lines(Fitted(t, nine, {"y"}, o));
  at = std::find(lines.begin(), lines.end(), "  Matriz X'X  ");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[4].substr(0, 17), "    b       (  5)");
  EXPECT_EQ(at[5], "   ");
  EXPECT_EQ(at[6].substr(0, 3), "b 0");
  at = std::find(lines.begin(), lines.end(), "  Matriz X'X inversa  ");
  ASSERT_NE(at, lines.end());
  // A continuation label of the inverse starts with one blank, where that of X'X starts with four.
  EXPECT_EQ(at[4].substr(0, 14), " b       (  5)");
  EXPECT_EQ(at[5], "");
}

TEST(RegressionReport, SingularTermsAndSmallScaleTerms) {
  // A constant term and an exact multiple of x are singular (0 degrees of freedom);
  // a genuine term with values around 1e-8 is not.
  const Table t = MakeTable(
      {"x", "s", "y"},
      {{1, 2, 3, 4, 5, 6}, {1e-8, 3e-8, 2e-8, 5e-8, 4e-8, 7e-8}, {2.1, 3.9, 6.2, 7.8, 10.1, 12.2}});
  RegressionOutcome outcome;
  const auto lines = Lines(Fitted(t, {"x", "7", "2*x", "s"}, {"y"}, {}, &outcome));
  ASSERT_TRUE(outcome.ok);
  const Fit& fit = outcome.fits[0].fit;
  // Index 0 is the intercept, followed by the terms in request order. The constant 7 repeats the
  // intercept column and 2*x repeats x, so those two are flagged.
  EXPECT_EQ(fit.singular, (std::vector<bool>{false, false, true, true, false}));
  // The rank leaves out the intercept and counts x and s. Error therefore has 6 - 1 - 2 = 3
  // degrees of freedom, as checked below.
  EXPECT_EQ(fit.rank, 2);
  const auto model = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("Modelo", 0) == 0; });
  ASSERT_NE(model, lines.end());
  EXPECT_EQ(model->substr(0, 25), "Modelo                  2");
  EXPECT_EQ(model[1].substr(0, 25), "Erro                    3");
}

TEST(RegressionReport, NoErrorDegreesOfFreedomPrintsUndefined) {
  // Two records, one term: dfE = 0, so MSE, F, P, the adjusted R^2 and the standard
  // errors do not exist. x = 1, 2 and y = 3, 5: SST = SSM = 2 by hand. The exact fit
  // leaves residuals at rounding level, below 1e-6, so they print in sci(15).
  const Table t = MakeTable({"x", "y"}, {{1, 2}, {3, 5}});
  ReportOptions o;
  o.predicted = true;
  const auto lines = Lines(Fitted(t, {"x"}, {"y"}, o));
  EXPECT_TRUE(Has(lines,
                  "Modelo                  1        2.000000000        2.00000000 não "
                  "definido não definido"));
  const auto error = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("Erro ", 0) == 0; });
  ASSERT_NE(error, lines.end());
  EXPECT_EQ(error->substr(0, 26), "Erro                    0 ");
  // Sizes are in bytes: "ã" takes two in UTF-8, so the 13 characters of this ending make 14.
  EXPECT_EQ(error->substr(error->size() - 14), " não definido");
  EXPECT_TRUE(Has(lines, "R^2                  1.00000000    R^2 ajustado       não definido"));
  EXPECT_TRUE(Has(lines,
                  "b      (  1)  1        2.00000000000    não definido       não definido "
                  "não definido"));
  const auto first = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("   1 ", 0) == 0; });
  ASSERT_NE(first, lines.end());
  // Only the shape of the last column is checked, since the digits of a rounding residue are not
  // worth fixing: a blank opens its 15 characters, and the E leaves five for the exponent.
  EXPECT_EQ(first->substr(first->size() - 15, 1), " ");
  EXPECT_EQ(first->substr(first->size() - 6, 1), "E");
}

TEST(RegressionReport, EmptyCellsAndTwoResponses) {
  const double nan = std::nan("");
  // "u" is not used by the model: its empty cell changes nothing. The empty y2 cell
  // leaves record 3 out of y2's fit only, and the report says so.
  const Table t =
      MakeTable({"x", "u", "y", "y2"},
                {{1, 2, 3, 4, 5}, {nan, 1, 1, 1, 1}, {1, 3, 2, 5, 4}, {2, 2, nan, 4, 5}});
  const auto lines = Lines(Fitted(t, {"x"}, {"y2", "y"}));
  std::vector<std::string> analysed;
  for (const auto& l : lines) {
    if (l.rfind("Variável analisada: ", 0) == 0) analysed.push_back(l);
  }
  // The request names y2 first, yet y is expected to be analysed first.
  EXPECT_EQ(analysed,
            (std::vector<std::string>{"Variável analisada: y", "Variável analisada: y2"}));
  // y keeps all five records, so just one such line may appear, the one for y2.
  EXPECT_TRUE(Has(lines, "Registros deixados de fora por célula vazia: 1 (usados: 4)"));
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.rfind("Registros deixados", 0) == 0; }),
      1);
}

TEST(RegressionReport, RefusalsBeforeAnyFit) {
  Table t = MakeTable({"x", "ab", "y"}, {{1, 2, 3}, {1, 2, 4}, {2, 4, 7}});
  // A text column, for the two refusals of non-numeric data: once inside a term and once as the
  // response.
  t.AddTextColumn("nome");
  struct Case {
    std::vector<std::string> terms;
    std::vector<std::string> responses;
    std::string message;
  };
  // "cab" must not match the column "ab" that it contains. Parser messages are followed by a lone
  // CR and the term. The division fails where x = 2, the second record, so records are numbered
  // from 1 in the message.
  const std::vector<Case> cases = {
      {{"cab"}, {"y"}, "Variável não encontrada na tabela: cab\rTermo: cab"},
      {{"x+"}, {"y"}, "Erro de sintaxe\rTermo: x+"},
      {{"(x"}, {"y"}, "Erro na colocacao de parenteses\rTermo: (x"},
      {{"x*nome"}, {"y"}, "O termo x*nome usa a coluna nome, que não é numérica."},
      {{"x"}, {"nome"}, "A variável resposta nome não é numérica e não pode ser analisada."},
      {{}, {"y"}, kNoTermsMessage},
      {{"x"}, {}, kNoResponseMessage},
      {{"1/(x-2)"},
       {"y"},
       "O termo 1/(x-2) não pode ser calculado no registro 2 (divisão por zero, raiz de número "
       "negativo ou valor grande demais)."},
  };
  for (const Case& c : cases) {
    RegressionOutcome outcome;
    const std::string text = Fitted(t, c.terms, c.responses, {}, &outcome);
    EXPECT_FALSE(outcome.ok);
    // A refusal must leave the report empty and give exactly one message; the size is asserted
    // before messages[0] is read.
    EXPECT_TRUE(text.empty()) << c.message;
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0], c.message);
  }
}

TEST(RegressionReport, EstimatesTableCarriesSeventeenDigits) {
  const Table t = MakeTable({"x", "y"}, {{1, 2, 3, 4}, {3, 4, 6, 8}});
  RegressionOutcome outcome;
  Fitted(t, {"x"}, {"y"}, {}, &outcome);
  const std::string tsv = EstimatesTable(outcome.fits);
  // b1 = 1.7 and se(b1) = sqrt(0.03) (hand computed above).
  std::istringstream in(tsv);
  std::string header, row0, row1;
  std::getline(in, header);
  std::getline(in, row0);
  std::getline(in, row1);
  EXPECT_EQ(header, "resposta\ttermo\testimativa\terro_padrao\tt\tP");
  // These five characters are the response, the term, their tabs and the first digit of the
  // estimate.
  EXPECT_EQ(row1.substr(0, 5), "y\tx\t1");
  double b = 0, se = 0;
  // Skips the four characters "y", tab, "x", tab, so that scanning starts at the estimate.
  std::sscanf(row1.c_str() + 4, "%lf\t%lf", &b, &se);
  // Doubles near 1.7 are about 2.2e-16 apart, so 1e-15 allows only a few steps. An error printed
  // as 0.173205 would miss its bound by about 8e-8.
  EXPECT_NEAR(b, 1.7, 1e-15);
  EXPECT_NEAR(se, std::sqrt(0.03), 1e-15);
}

TEST(RegressionReport, ACancelledReadingWritesNothing) {
  // The table must be long enough for progress to be reported at least once before the reading is
  // complete, because exactly one call is expected below.
  std::vector<double> x(100000), y(100000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i % 97);
    y[i] = 2 * x[i] + static_cast<double>(i % 7);
  }
  const Table t = MakeTable({"x", "y"}, {x, y});
  RegressionRequest request;
  request.terms = {"x"};
  request.responses = {"y"};
  std::size_t calls = 0;
  request.progress = [&calls](std::size_t done, std::size_t total) {
    EXPECT_LT(done, total);
    // The first call raises the counter to 1 and returns false, which asks the run to stop. A
    // count still at 1 afterwards shows that the callback was not called again.
    return ++calls < 1;
  };
  Report report;
  const auto outcome = RunRegression(t, request, report);
  EXPECT_EQ(calls, 1u);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.messages, (std::vector<std::string>{kCancelledMessage}));
  EXPECT_TRUE(report.Text().empty());
}

}  // namespace
}  // namespace ondrel::regression
