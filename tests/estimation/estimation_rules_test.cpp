// Checks, messages and layouts of estimation and of the tests; expected texts by
// hand.
#include <gtest/gtest.h>

#include <string>

#include "core/report.h"
#include "core/scripted_prompter.h"
#include "estimation/estimation_blocks.h"
#include "estimation/estimation_messages.h"
#include "estimation/hypothesis_tests.h"
#include "estimation/summary_estimation.h"

namespace ondrel::estimation {
namespace {

// What one run leaves behind. A refused run must return false, write no text and give exactly the
// expected messages, so the tests need all three.
struct Outcome {
  bool done = false;
  std::string text;
  std::vector<std::string> messages;
};

// Fields go by position: a mean takes statistic, n, level, variance; a proportion takes successes,
// n, level; a difference takes mean 1, n 1, mean 2, n 2, variance 1, variance 2, level.
Outcome Estimate(Parameter p, ValueFields f) {
  Outcome r;
  Report out;
  ScriptedPrompter prompter;
  r.done = RunEstimation(p, f, out, prompter);
  r.text = out.Text();
  r.messages = prompter.Texts();
  return r;
}

// Same field order as Estimate, with the hypothesised value h0 kept apart from the seven fields. A
// shorter list leaves the remaining strings empty.
Outcome RunHypothesis(Parameter p, std::array<std::string, 7> values, std::string h0) {
  Outcome r;
  Report out;
  ScriptedPrompter prompter;
  r.done = RunTest(p, {values, h0}, out, prompter);
  r.text = out.Text();
  r.messages = prompter.Texts();
  return r;
}

// The line must run up to its CRLF, padding included, so a trailing sign makes it fail. Its start
// is not anchored: text before it on the same line would still match.
bool Has(const Outcome& r, const std::string& line) {
  return r.text.find(line + "\r\n") != std::string::npos;
}

TEST(EstimationChecks, RefusalsAndTheirMessages) {
  struct Case {
    Parameter p;
    ValueFields fields;
    std::vector<std::string> messages;
  };
  // For a mean the checks do not stop at the first bad field: the second case has a non-numeric
  // statistic, n = 1 and level 1, and expects three messages in that order.
  const Case cases[] = {
      {Parameter::Mean, {"10", "1", "0.05", "4"}, {messages::kSampleSize}},
      {Parameter::Mean,
       {"x", "1", "1", "4"},
       {messages::kStatistic, messages::kSampleSize, messages::kLevel}},
      {Parameter::Mean, {"10", "5", "0.05", "-1"}, {messages::kSampleVariance}},
      // A negative variance or standard deviation is no statistic.
      {Parameter::Variance, {"-4", "10", "0.05"}, {messages::kStatistic}},
      {Parameter::StandardDeviation, {"-2", "10", "0.05"}, {messages::kStatistic}},
      {Parameter::CoefficientOfVariation, {"1", "10", "0.05"}, {messages::kCvRange}},
      {Parameter::Proportion, {"6", "5", "0.05"}, {messages::kProportion}},
      {Parameter::Proportion, {"1", "1", "0.05"}, {messages::kProportion}},
      // The difference of means says why it wrote nothing.
      {Parameter::MeanDifference, {"1", "5", "2", "6", "0", "3", "0.05"}, {messages::kDifference}},
      {Parameter::MeanDifference, {"1", "1", "2", "6", "2", "3", "0.05"}, {messages::kDifference}},
  };
  for (const Case& c : cases) {
    const Outcome r = Estimate(c.p, c.fields);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.messages, c.messages);
  }
}

TEST(EstimationChecks, TwoIsTheSmallestSample) {
  // The boundary itself: n = 1 is refused in the cases above. The level 0.05 is printed as
  // confidence, 100 (1 - 0.05) = 95.00.
  const Outcome r = Estimate(Parameter::Variance, {"2", "2", "0.05"});
  EXPECT_TRUE(r.done);
  EXPECT_TRUE(Has(r, "Tamanho da amostra:                   2"));
  EXPECT_TRUE(Has(r, "Coeficiente de Confiança (%):        95.00"));
  EXPECT_TRUE(Has(r, "Variância amostral:                  2.000000"));
}

// McKay's upper bound of a large coefficient from a small sample has a negative
// radicand (n = 3, cv = 0.6: ((l + 2)/3 - 1) 0.36 + l/2 < 0 for l = 0.0506): it is
// unbounded, not a fault.
TEST(EstimationBlocks, UnboundedCoefficientOfVariation) {
  // Traced: (2.0506 / 3 - 1) 0.36 = -0.1139, plus 0.0253 gives -0.0886, which has no real square
  // root. The run must still return true and close the interval with INF.
  const Outcome r = Estimate(Parameter::CoefficientOfVariation, {"0.6", "3", "0.05"});
  ASSERT_TRUE(r.done);
  EXPECT_NE(r.text.find(";              INF]\r\n"), std::string::npos) << r.text;
}

TEST(EstimationBlocks, ProportionBoundsAtTheEnds) {
  // y = 0: the lower bounds are 0 except the arcsine one, sin^2(z / (2 sqrt n));
  // y = n: the upper bounds are 1 except the normal and arcsine ones.
  const auto none = ProportionIntervals(0, 20, 0.05L);
  const auto all = ProportionIntervals(20, 20, 0.05L);
  ASSERT_EQ(none.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    // Index 2 is the arcsine interval. At y = 0 its lower limit squares the sine of a negative
    // angle, which loses the sign: with n = 20 and z = 1.96, sin^2(0.219) is about 0.047, not 0.
    if (k == 2) continue;
    EXPECT_EQ(none[k].ci.lower, 0) << none[k].title;
    if (k != 1) {
      EXPECT_EQ(all[k].ci.upper, 1) << all[k].title;
    }
  }
  EXPECT_EQ(all[1].ci.upper, 1);  // p = 1 gives no spread
  EXPECT_GT(none[2].ci.lower, 0);
}

TEST(EstimationBlocks, EqualVariancesPutTheSecondSampleFirst) {
  const Outcome r = Estimate(Parameter::MeanDifference, {"10", "12", "8", "15", "4", "4", "0.05"});
  ASSERT_TRUE(r.done);
  // F is 4 / 4 = 1 either way round, so only the V values show the order: V1 = 15 - 1 = 14 comes
  // from sample 2 and V2 = 12 - 1 = 11 from sample 1.
  EXPECT_TRUE(Has(r, "Fc=           1.000 V1=          14 V2=          11"));
  EXPECT_TRUE(
      Has(r, "Ao nível de 5% de significância as variâncias podem ser consideradas iguais"));
  // Pooled variance 4 on 25 degrees of freedom (by hand).
  EXPECT_TRUE(Has(r, "Variância combinada (pooled):       4.000000"));
  EXPECT_TRUE(Has(r, "Graus de liberdade:             25"));
  EXPECT_TRUE(Has(r, "Coeficiente de confiança:     95.00000"));
}

TEST(TestChecks, RefusalsAndTheirMessages) {
  struct Case {
    Parameter p;
    std::array<std::string, 7> values;
    std::string h0;
    const char* message;
  };
  // One message serves each parameter, whichever field is at fault: a zero variance and an empty
  // h0 both give kTestMean. A proportion h0 of 1.5 is refused, while 0 and 1 are valid hypotheses,
  // tested below.
  const Case cases[] = {
      {Parameter::Mean, {"1", "5", "0.05", "0"}, "0", messages::kTestMean},
      {Parameter::Mean, {"1", "5", "0.05", "1"}, "", messages::kTestMean},
      {Parameter::Proportion, {"6", "5", "0.05"}, "0.5", messages::kTestProportion},
      {Parameter::Proportion, {"3", "5", "0.05"}, "1.5", messages::kTestProportion},
      {Parameter::Variance, {"2", "5", "0.05"}, "0", messages::kTestVariance},
      {Parameter::MeanDifference,
       {"1", "5", "2", "5", "1", "-1", "0.05"},
       "0",
       messages::kTestDifference},
  };
  for (const Case& c : cases) {
    const Outcome r = RunHypothesis(c.p, c.values, c.h0);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
  }
}

// With p0 at 0 or 1 the standard error sqrt(p0 (1 - p0) / n) is 0, so zc cannot come from the
// usual division and fixed results are expected.
TEST(TestDecisions, ProportionAtTheEndsOfTheHypothesis) {
  // p0 = 0 with successes: zc = 998 and P prints as 0.
  const Outcome zero = RunHypothesis(Parameter::Proportion, {"3", "10", "0.05"}, "0");
  EXPECT_TRUE(Has(zero, "z calculado. zc =                   998.000000"));
  EXPECT_TRUE(Has(zero, "Probabilidade:    P(z>|zc|)=          0.000000"));
  EXPECT_TRUE(Has(zero, "Rejeita-se Ho ao nível de 5.00%  de probabilidade"));
  // p0 = 1 with y = n: zc = 0 and P = 1.
  const Outcome one = RunHypothesis(Parameter::Proportion, {"10", "10", "0.05"}, "1");
  EXPECT_TRUE(Has(one, "z calculado. zc =                     0.000000"));
  EXPECT_TRUE(Has(one, "Probabilidade:    P(z>|zc|)=          1.000000"));
  EXPECT_TRUE(
      Has(one, "Não existe evidências para rejeitar Ho ao nível de 5.00% de probabilidade"));
  EXPECT_TRUE(Has(one, "Número de sucessos:                         10"));
}

TEST(TestDecisions, DecisionLines) {
  // The spacing differs on purpose in the expected texts: two blanks before "de" when Ho is
  // rejected, one when it is not. The level comes in as a fraction and prints as a percentage, so
  // 0.1 gives 10.00%.
  EXPECT_EQ(DecisionLine(true, 0.05L), "Rejeita-se Ho ao nível de 5.00%  de probabilidade");
  EXPECT_EQ(DecisionLine(false, 0.1L),
            "Não existe evidências para rejeitar Ho ao nível de 10.00% de probabilidade");
  // The variance test has no two-sided note; the others have.
  EXPECT_EQ(RunHypothesis(Parameter::Variance, {"2", "5", "0.05"}, "2").text.find("bilateral"),
            std::string::npos);
  EXPECT_NE(RunHypothesis(Parameter::Mean, {"2", "5", "0.05", "1"}, "2").text.find("bilateral"),
            std::string::npos);
}

TEST(TestDecisions, DifferenceLayout) {
  // Equal samples except the means: tc by hand = (10 - 8 - 0) / sqrt((1/4 + 1/4) * 2) = 2.
  const Outcome r =
      RunHypothesis(Parameter::MeanDifference, {"10", "4", "8", "4", "2", "2", "0.05"}, "0");
  ASSERT_TRUE(r.done);
  EXPECT_TRUE(Has(r, "t calculado: tc =                     2.000000"));
  EXPECT_TRUE(Has(r, "Graus de liberdade:                 6"));
  // The level appears on two lines, with and without the percent sign. Has tells them apart
  // because it wants CRLF straight after the text.
  EXPECT_TRUE(Has(r, "Nível de significância:      5.00000%"));
  EXPECT_TRUE(Has(r, "Nível de significância:     5.00000"));
  EXPECT_TRUE(Has(r, "Graus de liberdade:                 6"));
  EXPECT_TRUE(Has(r, "Teste da  hipótese: Ho: m1-m2 =           0.000000"));
}

}  // namespace
}  // namespace ondrel::estimation
