// Estimation from a table: the reference lines of table_reference.csv were made
// once with R from amostra.csv (make_reference.R); the rules by hand.
#include <gtest/gtest.h>

#include <string>

#include "calculators/csv_rows.h"
#include "core/report.h"
#include "core/scripted_prompter.h"
#include "estimation/estimation_messages.h"
#include "estimation/table_estimation.h"
#include "table/table_io.h"

namespace ondrel::estimation {
namespace {

using test::CsvRow;

// Runs the estimation of a single table column and of two populations split by a classification
// column, and compares the report text and messages with known answers. The tests load the sample
// table or build a small one, pass it through Column or Split, and search the Outcome these
// return. Numbers are thus checked as printed, so a change of width, decimals or line ending fails
// here as well as a change of arithmetic.
const std::string kData = std::string(ONDREL_TEST_DATA) + "/estimation/";

// Column leaves current empty, because EstimateColumn writes to one report only; Split fills both.
struct Outcome {
  std::string current;
  std::string buffer;
  std::vector<std::string> messages;
};

Outcome Column(const Table& t, const std::string& name, const std::string& alpha = "0.05") {
  Outcome o;
  Report buffer;
  ScriptedPrompter prompter;
  // The result of FindColumn is cast unchecked, so name must be a column of the table.
  EstimateColumn(t, static_cast<std::size_t>(t.FindColumn(name)), alpha, buffer, prompter);
  o.buffer = buffer.Text();
  o.messages = prompter.Texts();
  return o;
}

Outcome Split(const Table& t, const std::string& by, const std::string& name) {
  Outcome o;
  Report current;
  Report buffer;
  ScriptedPrompter prompter;
  // The level is fixed at 0.05 and the decimal separator is a comma, which is why a level of 2.5
  // is expected as "2,5" further down.
  EstimateTwoPopulations(t, static_cast<std::size_t>(t.FindColumn(by)),
                         static_cast<std::size_t>(t.FindColumn(name)), "0.05", ',', current, buffer,
                         prompter);
  o.current = current.Text();
  o.buffer = buffer.Text();
  o.messages = prompter.Texts();
  return o;
}

// The lines of the R reference, either the estimates or the intervals ("[").
void CheckReference(bool intervals) {
  const Table t = LoadTableFile(kData + "amostra.csv");
  const auto rows = test::ReadCsv(kData + "table_reference.csv");
  // Without this count an empty or shortened reference file would let the loop pass with nothing
  // compared.
  ASSERT_EQ(rows.size(), 4u);
  for (const CsvRow& r : rows) {
    // The "by" cell only picks the branch: when it is filled, the split is by "grupo" and the
    // row's alpha is not used.
    const Outcome o = r.at("by").empty() ? Column(t, r.at("column"), r.at("alpha"))
                                         : Split(t, "grupo", r.at("column"));
    const std::string all = o.current + o.buffer;
    EXPECT_TRUE(o.messages.empty()) << r.at("id");
    for (const std::string& line : test::Split(r.at("lines"), '~')) {
      // Skips the lines of the other kind: with intervals false, a line starting with "[" gives
      // true != false and is passed over.
      if ((line[0] == '[') != intervals) continue;
      // The appended line ending makes the match reach the end of the printed line, so extra
      // trailing digits are a failure.
      EXPECT_NE(all.find(line + "\r\n"), std::string::npos) << r.at("id") << ": " << line << "\n"
                                                            << all;
    }
  }
}

TEST(TableEstimation, EstimatesAgreeWithR) {
  CheckReference(false);
}

TEST(TableEstimation, IntervalsAgreeWithR) {
  CheckReference(true);
}

TEST(TableEstimation, BlankCellsAreLeftOutAndCounted) {
  const Table t = LoadTableFile(kData + "amostra.csv");
  const Outcome o = Column(t, "y");
  // Position 0 requires this heading to open the buffer, with nothing written before it.
  EXPECT_EQ(
      o.buffer.find("Variável  y\r\nCélulas vazias ignoradas: 1; tamanho da amostra n = 24\r\n"
                    "    Estimação dos principais parâmetros \r\n"),
      0u);
  EXPECT_NE(o.buffer.find("Tamanho da amostra:                  24\r\n"), std::string::npos);
}

Table Small(std::vector<std::optional<double>> values) {
  Table t;
  const std::size_t c = t.AddNumericColumn("x");
  for (const auto& v : values) {
    const std::size_t r = t.AppendRecord();
    // A missing value still gets its record; only the cell stays unset. {nullopt, 4, nullopt} is
    // three records with one value.
    if (v) t.SetNumber(c, r, *v);
  }
  return t;
}

TEST(TableEstimation, TooFewValuesAreRefusedBeforeAnyDivision) {
  // The third table has three records but one value, so the limit must count values, not records.
  for (const Table& t : {Small({}), Small({4.0}), Small({std::nullopt, 4.0, std::nullopt})}) {
    const Outcome o = Column(t, "x");
    EXPECT_EQ(o.messages, std::vector<std::string>{messages::kTooFewRecords});
    EXPECT_EQ(o.buffer.find("Estimação dos principais"), std::string::npos);
  }
}

TEST(TableEstimation, ConstantColumnAndTwoValues) {
  // With zero variance the interval shrinks to the mean, and skewness, a ratio of 0 to 0, must
  // print as 0.
  const Outcome constant = Column(Small({10, 10, 10, 10, 10}), "x");
  EXPECT_NE(constant.buffer.find("Média amostral:                     10.000000\r\n"
                                 "Tamanho da amostra:                   5\r\n"
                                 "Coeficiente de Confiança (%):        95.00\r\n"
                                 "Intervalo de confiança: [LI; LS]\r\n"
                                 "[       10.000000;        10.000000]\r\n"),
            std::string::npos);
  EXPECT_NE(constant.buffer.find("Variância amostral:                  0.000000\r\n"),
            std::string::npos);
  EXPECT_NE(constant.buffer.find("Coeficiente de assimetria - Normal=0:        0.000000"),
            std::string::npos);
  // Two values: mean 2, variance 2; no standard errors of skewness or kurtosis
  // (by hand: skewness 0, kurtosis 1, shifted by 6/3 = 2).
  const Outcome two = Column(Small({1, 3}), "x");
  EXPECT_NE(two.buffer.find("Coeficiente de assimetria - Normal=0:        0.000000\r\n"),
            std::string::npos);
  // With no standard error both ends equal the shifted kurtosis, 1 + 2 = 3.
  EXPECT_NE(two.buffer.find("[        3.000000;         3.000000]\r\n"), std::string::npos);
}

TEST(TableEstimation, LevelTextFallsBackAndAcceptsAComma) {
  const Table t = Small({1, 2, 3, 4});
  // "0,1" is read as 0.1, giving (1 - 0.1) x 100 = 90.
  EXPECT_NE(Column(t, "x", "0,1").buffer.find("(%):        90.00"), std::string::npos);
  // The ends 0 and 1 are refused too; the fallback is 0.05, printed as 95.
  for (const char* bad : {"abc", "0", "1", "-0.5", ""}) {
    EXPECT_NE(Column(t, "x", bad).buffer.find("(%):        95.00"), std::string::npos) << bad;
  }
}

TEST(TableEstimation, TextCells) {
  Table t;
  const std::size_t c = t.AddTextColumn("x");
  // The mean is (1.5 + 2.5 + 4) / 3 = 2.666667; the blank cell counted as zero would give 2.
  for (const char* v : {"1.5", " 2,5", "", "4"}) {
    const std::size_t r = t.AppendRecord();
    t.SetText(c, r, v);
  }
  const Outcome numbers = Column(t, "x");
  EXPECT_TRUE(numbers.messages.empty());
  EXPECT_NE(numbers.buffer.find("Média amostral:                      2.666667"),
            std::string::npos);
  // Index 2 is the cell that was blank; the message counts records from 1 and so names record 3.
  t.SetText(c, 2, "abc");
  const Outcome text = Column(t, "x");
  EXPECT_EQ(text.messages,
            std::vector<std::string>{
                "A variável x tem um valor que não é número no registro 3: \"abc\""});
  // The refusal comes after the variable's heading but before the blank count and the estimates.
  EXPECT_EQ(text.buffer, "Variável  x\r\n");
}

// Each pair is classification, then response; either may be missing, which leaves that cell unset.
Table Classified(std::vector<std::pair<std::optional<double>, std::optional<double>>> rows) {
  Table t;
  const std::size_t g = t.AddNumericColumn("g");
  const std::size_t y = t.AddNumericColumn("y");
  for (const auto& [gv, yv] : rows) {
    const std::size_t r = t.AppendRecord();
    if (gv) t.SetNumber(g, r, *gv);
    if (yv) t.SetNumber(y, r, *yv);
  }
  return t;
}

TEST(TwoPopulations, LevelsAndRefusals) {
  // An empty first classification is no level; -999999 is a level like any other.
  const Outcome empty = Split(
      Classified({{std::nullopt, 5}, {-999999, 1}, {2.5, 4}, {-999999, 3}, {2.5, 8}}), "g", "y");
  EXPECT_TRUE(empty.messages.empty());
  EXPECT_EQ(empty.current, "População 1 :-999999\r\nPopulação 2 :2,5\r\n");
  // Responses 1 and 3: mean 2, variance (1 + 1) / 1 = 2. The 5 without a classification enters
  // neither population.
  EXPECT_NE(empty.buffer.find("  1          2.000000         2.000000                   2\r\n"),
            std::string::npos);
  // Responses 4 and 8: mean 6, variance (4 + 4) / 1 = 8.
  EXPECT_NE(empty.buffer.find("  2          6.000000         8.000000                   2\r\n"),
            std::string::npos);

  const Outcome three = Split(Classified({{1, 1}, {2, 2}, {3, 3}}), "g", "y");
  EXPECT_EQ(three.messages, std::vector<std::string>{messages::kMoreThanTwoLevels});
  const Outcome one = Split(Classified({{1, 1}, {1, 2}}), "g", "y");
  EXPECT_EQ(one.messages, std::vector<std::string>{messages::kInsufficientSamples});
  // A population of one record has no variance: refused with a message.
  const Outcome single = Split(Classified({{1, 1}, {1, 2}, {2, 5}}), "g", "y");
  EXPECT_EQ(single.messages, std::vector<std::string>{messages::kDifference});
  // Blank responses are left out.
  const Outcome blank =
      Split(Classified({{1, 1}, {1, std::nullopt}, {1, 3}, {2, 5}, {2, 9}}), "g", "y");
  EXPECT_TRUE(blank.messages.empty());
  // The blank must not count as zero, which would make the mean 4/3 and the size 3.
  EXPECT_NE(blank.buffer.find("  1          2.000000         2.000000                   2\r\n"),
            std::string::npos);
}

// Large values with a small spread: the sum-of-squares formula would cancel.
TEST(TwoPopulations, VarianceOfLargeValuesKeepsItsDigits) {
  // Squares near 1e18 are 128 apart in double, so their differences cannot hold a variance of 1;
  // deviations from the mean, -1, 0 and 1, can.
  const Outcome o = Split(
      Classified(
          {{1, 1e9 + 1}, {1, 1e9 + 2}, {1, 1e9 + 3}, {2, 1e9 + 2}, {2, 1e9 + 4}, {2, 1e9 + 6}}),
      "g", "y");
  // Variances 1 and 4 (by hand).
  EXPECT_NE(o.buffer.find("  1 1000000002.000000         1.000000                   3\r\n"),
            std::string::npos)
      << o.buffer;
  // Deviations -2, 0 and 2 give 8 / 2 = 4. The ten-digit mean leaves one blank after the
  // population number.
  EXPECT_NE(o.buffer.find("  2 1000000004.000000         4.000000                   3\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace ondrel::estimation
