// ondrel-batch anova on the example tables of data/exemplos: whole reports against
// golden files, and every number of those reports against an independent
// computation (exact rational arithmetic in tests/data/anova/reference_sums.py;
// probabilities from Boost.Math; a plain long-double computation here for the
// transformed table).
#include <gtest/gtest.h>

#include "support/batch_process.h"

#include <array>
#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "anova_test_support.h"

namespace ondrel::anova {
namespace {

using Result = ::ondrel::test::BatchResult;

Result Batch(const std::string& args) {
  return ::ondrel::test::RunBatchInExamples(args);
}

std::string ReadFile(const std::string& path) {
  return ::ondrel::test::ReadWholeFile(path);
}

// One source line of the printed table. An error line prints neither F nor probability; -1 marks
// that, a value neither of them can take.
struct Row {
  std::string name;
  int gl = 0;
  double sq = 0, qm = 0, f = -1, p = -1;
};

// The rows of the first table of a report, its total, CV lines, mean and count.
struct Parsed {
  // cv has one entry for each error line, in the order of those lines, so a split-plot table gives
  // two.
  std::vector<Row> rows;
  int totalGl = 0;
  double totalSq = 0;
  std::vector<double> cv;
  double mean = 0, n = 0;
};

// Reads the first table whose heading comes at or after start, so passing the index of a later
// title reads a later table. It relies on the fixed layout: heading, rule, sources, rule, total,
// rule, CV lines, then mean and count.
Parsed ParseTable(const std::vector<std::string>& lines, std::size_t start) {
  Parsed p;
  std::size_t i = start;
  while (i < lines.size() && lines[i].rfind("FV  ", 0) != 0) ++i;
  // Steps over the heading and the rule below it to the first source line.
  i += 2;
  for (; i < lines.size() && lines[i][0] != '-'; ++i) {
    Row r;
    // The name is cut by width, 20 characters with the padding trimmed, because names such as
    // "erro 1" contain a blank and would break apart if read as words.
    r.name = lines[i].substr(0, 20);
    while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
    std::istringstream s(lines[i].substr(20));
    s >> r.gl >> r.sq >> r.qm;
    // On an error line the stream ends after the mean square and the read fails; both fields are
    // then reset, whatever the attempt left in them.
    if (!(s >> r.f >> r.p)) r.f = r.p = -1;
    p.rows.push_back(r);
  }
  // i stands on the rule that closed the sources, so the increment moves it to the total.
  std::istringstream total(lines[++i].substr(20));
  total >> p.totalGl >> p.totalSq;
  // Two steps pass the total and the rule after it. The loop leaves i on the first line that does
  // not begin with CV, which is the one with the mean.
  for (i += 2; lines[i].rfind("CV", 0) == 0; ++i) {
    p.cv.push_back(std::stod(lines[i].substr(lines[i].find('=') + 1)));
  }
  const std::string& m = lines[i];
  // stod stops at the first character that is not part of a number, so the text after the mean
  // does no harm. The mean follows the first colon of the line and the count follows the last.
  p.mean = std::stod(m.substr(m.find(':') + 1));
  p.n = std::stod(m.substr(m.rfind(':') + 1));
  return p;
}

// The complement computes the upper tail directly. Taking 1 - cdf instead would lose the digits of
// a small probability.
double UpperF(int df1, int df2, double f) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(df1, df2), f));
}

// Only the degrees of freedom and the sum of squares are stored; CheckTable derives the rest.
// errorRow allows a different error for each source: in the split-plot example irrigacao is tested
// against row 2, "erro 1", and cultivar against row 5, "erro 2".
struct ExpectedRow {
  std::string name;
  int gl;
  double sq;
  int errorRow;  // 0-based row of its error line; -1 for error lines
};

// golden serves twice: with ".golden" it names the expected report, and with ".csv" the table that
// the report must mention in its third line.
struct Example {
  std::string golden;
  std::string args;
  std::vector<ExpectedRow> rows;
  double totalSq, mean;
  int n;
};

// Expected values: tests/data/anova/reference_sums.py, exact rational arithmetic on
// the CSV texts with the textbook formulas of each design.
const std::vector<Example>& Examples() {
  // The order counts: the test of the transformed table takes entry 1, dbc_doses, by its index. In
  // each example the gl of the rows add up to n - 1 and their sums of squares to totalSq, a quick
  // check for a new entry.
  static const std::vector<Example> examples = {
      {"dic_cultivares",
       "anova --table dic_cultivares.csv --model cultivar --response producao",
       {{"cultivar", 3, 49.7335, 1}, {"erro", 16, 11.572, -1}},
       61.3055,
       24.465,
       20},
      {"dbc_doses",
       "anova --table dbc_doses.csv --model bloco --model dose --response altura:1",
       {{"bloco", 3, 68.661666666667, 2},
        {"dose", 5, 276.818333333333, 2},
        {"erro", 15, 54.118333333333, -1}},
       399.598333333333,
       58.041666666667,
       24},
      {"fatorial_3x4_blocos",
       "anova --table fatorial_3x4_blocos.csv --model bloco --model adubo --model espacamento "
       "--model 'adubo*espacamento' --response peso",
       {{"bloco", 2, 19.628822222222, 4},
        {"adubo", 2, 184.712038888889, 4},
        {"espacamento", 3, 199.375963888889, 4},
        {"adubo*espacamento", 6, 41.419361111111, 4},
        {"erro", 22, 63.909377777778, -1}},
       509.045563888889,
       49.611944444444,
       36},
      {"parcelas_subdivididas",
       "anova --table parcelas_subdivididas.csv --model irrigacao --model bloco "
       "--model 'erro=bloco*irrigacao' --model cultivar --model 'irrigacao*cultivar' "
       "--response massa",
       {{"irrigacao", 2, 259.443333333333, 2},
        {"bloco", 3, 17.335, 2},
        {"erro 1", 6, 15.68, -1},
        {"cultivar", 1, 69.36, 5},
        {"irrigacao*cultivar", 2, 8.04, 5},
        {"erro 2", 9, 7.98, -1}},
       377.838333333333,
       39.791666666667,
       24},
      {"aninhado_fazendas",
       "anova --table aninhado_fazendas.csv --model regiao --model 'fazenda(regiao)' "
       "--response ph_teor",
       {{"regiao", 2, 45.504102608696, 2},
        {"fazenda(regiao)", 5, 4.061163333333, 2},
        {"erro", 15, 4.764916666667, -1}},
       54.330182608696,
       12.049130434783,
       23},
      // Worked by hand from the CSV: treatment means 29.5, 11.5, 5.5, 1.5 and 0.75
      // (4 plots each) around 9.75 give 4·560.25 = 2241; the squared deviations within
      // treatments sum to 65 + 21 + 13 + 5 + 2.75 = 106.75.
      {"dic_contagens",
       "anova --table dic_contagens.csv --model trat --response lagartas",
       {{"trat", 4, 2241, 1}, {"erro", 15, 106.75, -1}},
       2347.75,
       9.75,
       20},
  };
  return examples;
}

void CheckTable(const Parsed& p, const std::vector<ExpectedRow>& rows, double totalSq, double mean,
                int n) {
  // Must stop the check on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(p.rows.size(), rows.size());
  std::vector<double> cvs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const Row& r = p.rows[i];
    const ExpectedRow& e = rows[i];
    EXPECT_EQ(r.name, e.name);
    EXPECT_EQ(r.gl, e.gl);
    // The bounds here are half a unit of the last printed decimal, the most that rounding alone
    // can cause.
    EXPECT_NEAR(r.sq, e.sq, 5e-7);  // printed with 6 decimals
    EXPECT_NEAR(r.qm, e.sq / e.gl, 5e-7);
    // An error line has no F to compare. It gives a CV instead, collected in row order to match
    // the order of the printed CV lines.
    if (e.errorRow < 0) {
      EXPECT_EQ(r.f, -1);
      cvs.push_back(100 * std::sqrt(e.sq / e.gl) / mean);
      continue;
    }
    const ExpectedRow& err = rows[static_cast<std::size_t>(e.errorRow)];
    const double f = (e.sq / e.gl) / (err.sq / err.gl);
    EXPECT_NEAR(r.f, f, 5e-4);
    // Four decimals, and the series tolerance of the F distribution (1e-5).
    EXPECT_NEAR(r.p, UpperF(e.gl, err.gl, f), 6e-5);
  }
  EXPECT_NEAR(p.totalSq, totalSq, 5e-7);
  EXPECT_EQ(p.totalGl, n - 1);
  ASSERT_EQ(p.cv.size(), cvs.size());
  for (std::size_t k = 0; k < cvs.size(); ++k) EXPECT_NEAR(p.cv[k], cvs[k], 5e-3);
  EXPECT_NEAR(p.mean, mean, 5e-8);
  EXPECT_EQ(p.n, n);
}

// The parameter is an index into Examples().
class BatchGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BatchGolden, ReportMatchesTheGoldenFileAndTheReference) {
  const Example& e = Examples()[GetParam()];
  SCOPED_TRACE(e.golden);
  const Result r = Batch(e.args);
  ASSERT_EQ(r.status, 0);
  // The whole text is compared, spacing and line ends included. The numeric check further down
  // does not depend on the golden file, so a wrong number that had also got into that file would
  // still fail.
  EXPECT_EQ(r.out, ReadFile(std::string(ONDREL_TEST_DATA) + "/anova/" + e.golden + ".golden"));
  const auto lines = testing::Lines(r.out);
  // Guards the fixed indexes below and the parser, which need a full report.
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[0], "Arquivo analisado:");
  EXPECT_EQ(lines[2], e.golden + ".csv");
  CheckTable(ParseTable(lines, 0), e.rows, e.totalSq, e.mean, e.n);
}

// The end of Range is exclusive, so this runs 0 to 5. A seventh example needs 7 here; without it
// the example is not run, and nothing reports that.
INSTANTIATE_TEST_SUITE_P(Examples, BatchGolden, ::testing::Range<std::size_t>(0, 6));

// The second table of dbc_doses is that of √altura: a plain long-double
// computation of the marginal sums from the CSV text.
TEST(BatchGoldenTransformed, SquareRootOfTheBlockDesign) {
  std::ifstream in(std::string(ONDREL_EXAMPLES) + "/dbc_doses.csv");
  std::string line;
  // Drops the line of column names.
  std::getline(in, line);
  std::map<std::string, std::pair<long double, int>> blocks, doses;
  long double g = 0, s2 = 0;
  int n = 0;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so in a file with CR LF ends the carriage return would
    // stay on the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream s(line);
    std::string b, d, y;
    // The fields are taken by position: block, dose, height.
    std::getline(s, b, ';');
    std::getline(s, d, ';');
    std::getline(s, y, ';');
    // The root is taken before anything is summed, because the second table analyses the
    // transformed values themselves.
    const long double v = std::sqrt(std::stold(y));
    blocks[b].first += v;
    ++blocks[b].second;
    doses[d].first += v;
    ++doses[d].second;
    g += v;
    s2 += v * v;
    ++n;
  }
  // Sum of T²/n over the groups less G²/N. It captures g and n by reference, so it gives the right
  // result only after the loop has read the whole file.
  auto ss = [&](const auto& groups) {
    long double t = 0;
    for (const auto& [k, tn] : groups) t += tn.first * tn.first / tn.second;
    return static_cast<double>(t - g * g / n);
  };
  const double total = static_cast<double>(s2 - g * g / n);
  const double sb = ss(blocks), sd = ss(doses);
  const Result r = Batch(Examples()[1].args);
  const auto lines = testing::Lines(r.out);
  std::size_t second = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == " Opção de transformação: Raiz quadrada - SQRT ( Y )") second = i;
  }
  ASSERT_GT(second, 0u);
  // The error is what blocks and doses leave of the total. This subtraction holds because each of
  // the 4 blocks has each of the 6 doses once, which also leaves 23 - 3 - 5 = 15 degrees of
  // freedom.
  CheckTable(ParseTable(lines, second),
             {{"bloco", 3, sb, 2}, {"dose", 5, sd, 2}, {"erro", 15, total - sb - sd, -1}}, total,
             static_cast<double>(g / n), n);
}

TEST(BatchAnova, UsageErrorsAndRefusals) {
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 answers a command line that is refused, including an unknown response or test source.
  // Status 1 answers a table that cannot be found, a model line that cannot be parsed and an
  // unknown name in the model. So the unknown response nada gives 2, but the unknown model name
  // cult gives 1.
  const Case cases[] = {
      {"anova --table dic_cultivares.csv --model cultivar", 2},  // no response
      {"anova --model cultivar --response producao", 2},         // no table
      {"anova --table dic_cultivares.csv --model cultivar --response nada", 2},
      {"anova --table dic_cultivares.csv --model cultivar --response cultivar", 2},
      {"anova --table dic_cultivares.csv --model cultivar --response producao:8", 2},
      {"anova --table dic_cultivares.csv --model cultivar --response producao:1,2,3,4,5,1", 2},
      {"anova --table dic_cultivares.csv --model cultivar --response producao --test cultivar:x",
       2},
      {"anova --table dic_cultivares.csv --model cultivar --response producao --test outra:tukey",
       2},
      {"anova --table dic_cultivares.csv --model cultivar --response producao --k-ratio 1", 2},
      {"anova --table parcelas_subdivididas.csv --model irrigacao --model cultivar "
       "--model 'irrigacao*cultivar' --response massa --test 'irrigacao*cultivar:tukey'",
       2},  // no factor to split
      {"anova --table parcelas_subdivididas.csv --model irrigacao --model 'erro=bloco*irrigacao' "
       "--model 'irrigacao*cultivar' --response massa --test 'irrigacao*cultivar:tukey:0.05:2' "
       "--complex-variance 'irrigacao*cultivar:1:2,2,1,1'",
       2},  // equal orders
      {"anova --table inexistente.csv --model cultivar --response producao", 1},
      {"anova --table dic_cultivares.csv --model 'cultivar(' --response producao", 1},
      {"anova --table dic_cultivares.csv --model cult --response producao", 1},  // names check
      {"anova --table dic_cultivares.csv --model cultivar --response producao --desconhecida", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Only the exit status is compared; the wording of the messages is left free.
    EXPECT_EQ(Batch(c.args).status, c.status);
  }
}

// Option slots run after their table: the tables are those of the plain run, and
// a split slot with a complex variance uses it as its error. Hand computation from
// the golden split-plot table: VC = (2.613333 + 1·0.886667)/2 = 1.75; Satterthwaite
// n* = 3.5² / (2.613333²/6 + 0.886667²/9) = 9.995 → 10; SQ = 10·1.75 = 17.5.
TEST(BatchAnova, OptionSlotsFollowTheirTable) {
  const Result plain = Batch(
      "anova --table parcelas_subdivididas.csv --model irrigacao --model bloco "
      "--model 'erro=bloco*irrigacao' --model cultivar --model 'irrigacao*cultivar' "
      "--response massa");
  // The table, model and response are the same as in the plain run, which the prefix comparison
  // below needs. A test can name its source by text or by number: 4 is the position of cultivar in
  // the model.
  const Result tested = Batch(
      "anova --table parcelas_subdivididas.csv --model irrigacao --model bloco "
      "--model 'erro=bloco*irrigacao' --model cultivar --model 'irrigacao*cultivar' "
      "--response massa --test irrigacao:tukey --test 4:snk:0.01 --test "
      "'irrigacao*cultivar:tukey:0.05:cultivar' --complex-variance 'irrigacao*cultivar:1:1,2,1,2' "
      "--k-ratio 100 --test cultivar:waller-duncan");
  EXPECT_EQ(tested.status, 0);
  // Without this, a run that ignored the options would pass the prefix comparison with equal
  // texts.
  ASSERT_GT(tested.out.size(), plain.out.size());
  EXPECT_EQ(tested.out.substr(0, plain.out.size()), plain.out);
  // The two mean squares combined are those of "erro 1", 15.68/6 = 2.613333, and "erro 2", 7.98/9
  // = 0.886667. The printed 17.5 shows that the degrees of freedom are rounded before the
  // multiplication, as 9.995·1.75 would give 17.49.
  EXPECT_NE(
      tested.out.find("\r\nErro                  10          17.500000          1.750000\r\n"),
      std::string::npos);
}

}  // namespace
}  // namespace ondrel::anova
