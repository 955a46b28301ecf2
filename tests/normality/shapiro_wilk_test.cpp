#include "normality/shapiro_wilk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "core/scripted_prompter.h"
#include "normality/shapiro_report.h"
#include "support/descriptive_reference_values.h"

namespace ondrel::normality {
namespace {

using test::R;

std::vector<Extended> SortedColumn(const Table& t, const std::string& name) {
  const auto c = static_cast<std::size_t>(t.FindColumn(name));
  std::vector<Extended> x;
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    if (!t.IsNull(c, r)) x.push_back(t.Number(c, r));
  }
  std::sort(x.begin(), x.end());
  return x;
}

void ExpectRel(long double got, long double want, long double tol) {
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want),
              static_cast<double>(tol * std::max(1.0L, std::fabs(want))));
}

TEST(ShapiroWilk, CoefficientsMatchThePublishedFormulas) {
  // a(i) from make_reference.R (the AS R94 formulas written in R with qnorm).
  for (const int n : {5, 10, 25}) {
    const auto a = ShapiroWilkCoefficients(n);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(n / 2));
    for (int i = 1; i <= n / 2; ++i) {
      SCOPED_TRACE(n * 100 + i);
      ExpectRel(a[static_cast<std::size_t>(i - 1)],
                R("coef." + std::to_string(n) + "." + std::to_string(i)), 1e-12L);
    }
  }
  // n = 3: a(1) is AS R94's sqrth constant.
  const auto a3 = ShapiroWilkCoefficients(3);
  ASSERT_EQ(a3.size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<double>(a3[0]), 0.707106781);
  // Shapiro and Wilk's (1965) table for n = 5: 0.6646, 0.2413.
  const auto a5 = ShapiroWilkCoefficients(5);
  EXPECT_NEAR(static_cast<double>(a5[0]), 0.6646, 1e-4);
  EXPECT_NEAR(static_cast<double>(a5[1]), 0.2413, 1e-4);
}

TEST(ShapiroWilk, SamplesMatchR) {
  // W and p from R's shapiro.test (make_reference.R), the same algorithm.
  for (const std::string col : {"a", "b", "c"}) {
    SCOPED_TRACE(col);
    const ShapiroWilkResult r = ShapiroWilkTest(SortedColumn(test::Samples(), col));
    EXPECT_EQ(r.fault, kSwOk);
    ExpectRel(r.w, R(col + ".sw.W"), 1e-10L);
    ExpectRel(r.pw, R(col + ".sw.p"), 1e-7L);
  }
}

TEST(ShapiroWilk, ProbabilityOfAGivenW) {
  // The W of R's shapiro.test on samples of 5 and 12 gives back R's p (both branches).
  for (const int n : {5, 12}) {
    SCOPED_TRACE(n);
    const std::string tag = "swprob." + std::to_string(n);
    const ShapiroWilkResult r = ShapiroWilkProbability(R(tag + ".W"), n);
    ExpectRel(r.pw, R(tag + ".p"), 1e-7L);
  }
  // n = 4..11 with ln(1 - W) >= -2.273 + 0.459 n (n = 4: ln 0.7 = -0.357 >= -0.437):
  // the smallest probability, 1e-19.
  EXPECT_EQ(static_cast<double>(ShapiroWilkProbability(0.3L, 4).pw), 1e-19);
  // n = 3: 1.909859 * (asin(sqrt(0.9)) - 1.047198), by hand: 0.3855007847...
  EXPECT_NEAR(static_cast<double>(ShapiroWilkProbability(0.9L, 3).pw), 0.3855007847447577, 1e-12);
}

TEST(ShapiroWilk, FaultsLeaveWAndPAtOne) {
  struct Case {
    std::vector<Extended> x;
    int fault;
  };
  const std::vector<Case> cases = {
      {{}, kSwTooFew},
      {{1, 2}, kSwTooFew},
      {{4, 4, 4, 4, 4}, kSwZeroRange},
      {{3, 1, 2, 5}, kSwNotSorted},
  };
  for (const Case& c : cases) {
    const ShapiroWilkResult r = ShapiroWilkTest(c.x);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(r.pw, 1);
  }
}

TEST(ShapiroReport, ColumnsLeaveBlanksOutAndSkipText) {
  ScriptedPrompter p;
  const Table& t = test::Samples();
  const std::string text = ShapiroColumnsReport(
      t, {static_cast<std::size_t>(t.FindColumn("g")), static_cast<std::size_t>(t.FindColumn("c"))},
      p);
  // Column c has 8 values and 15 blanks: n = 8; the text column g gives no line.
  EXPECT_NE(text.find("c                                      8 "), std::string::npos) << text;
  EXPECT_EQ(text.find("\r\ng "), std::string::npos);
  EXPECT_TRUE(p.Messages().empty());
}

TEST(ShapiroReport, ColumnsWithoutATestSayWhyInsteadOfWEqualOne) {
  // W = 1 and Pr<W = 1 would read as a perfectly normal sample: a column the test
  // cannot take prints the reason instead.
  Table t;
  const auto add = [&](const std::string& name, std::vector<double> v) {
    t.AddNumericColumn(name, v, std::vector<std::uint8_t>(v.size(), 0));
  };
  add("dois", {1.5, 2.5, 3.0, 4.0, 5.0, 6.0});
  add("iguais", {7, 7, 7, 7, 7, 7});
  add("normal", {2, 4, 4, 4, 5, 5});
  // Only two values in "dois": the rest are blank.
  for (std::size_t r = 2; r < 6; ++r) t.SetNull(0, r);
  ScriptedPrompter p;
  const std::string text = ShapiroColumnsReport(t, {0, 1, 2}, p);
  EXPECT_NE(
      text.find("dois                                   2 não calculável: menos de 3 valores\r\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("iguais                                 6 não calculável: todos os valores "
                      "são iguais\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("normal                                 6 0."), std::string::npos);
  EXPECT_EQ(text.find("1.0000000000000"), std::string::npos);

  // The probability action for a sample of 2.
  const auto pr = ShapiroProbabilityReport(2, 0.9L, p);
  ASSERT_TRUE(pr);
  EXPECT_NE(pr->find("        2 0.9000000000000 não calculável: menos de 3 valores\r\n"),
            std::string::npos)
      << *pr;
}

TEST(ShapiroReport, LargeSamplesWarnAndStillRun) {
  Table t;
  std::vector<double> v(5001);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(static_cast<double>(i)) * 10;
  t.AddNumericColumn("x", v, std::vector<std::uint8_t>(v.size(), 0));
  ScriptedPrompter p;
  const std::string text = ShapiroColumnsReport(t, {0}, p);
  EXPECT_TRUE(p.WasShown(kSwNotRecommended));
  EXPECT_NE(text.find("    5001 "), std::string::npos);
}

TEST(ShapiroReport, CoefficientListingAndProbabilityAction) {
  ScriptedPrompter p;
  // n = 5 lists a(1), a(2) and a middle row 0.
  const auto c = ShapiroCoefficientsReport(5, p);
  ASSERT_TRUE(c);
  EXPECT_NE(c->find("           3        0.000000000\r\n"), std::string::npos) << *c;
  EXPECT_NE(c->find("           1        0.66463926"), std::string::npos);
  EXPECT_FALSE(ShapiroCoefficientsReport(2000000, p));
  EXPECT_TRUE(p.WasShown(kSwNTooLarge));
  EXPECT_FALSE(ShapiroProbabilityReport(5, 1.5L, p));
  EXPECT_TRUE(p.WasShown(kSwWOutOfRange));
  const auto pr = ShapiroProbabilityReport(3, 0.75L, p);
  ASSERT_TRUE(pr);
  // asin(sqrt(0.75)) = pi/3 < 1.047198: the negative value becomes 1e-19, shown as 0.
  EXPECT_NE(pr->find("        3 0.7500000000000 0.0000000\r\n"), std::string::npos) << *pr;
}

TEST(ShapiroReport, TypedNumbersAcceptPointOrComma) {
  EXPECT_EQ(ParseTypedNumber("3.5"), 3.5L);
  EXPECT_EQ(ParseTypedNumber(" 3,5 "), 3.5L);
  EXPECT_EQ(ParseTypedNumber("-1e2"), -100.0L);
  EXPECT_FALSE(ParseTypedNumber("1.2.3"));
  EXPECT_FALSE(ParseTypedNumber(""));
  EXPECT_FALSE(ParseTypedNumber("abc"));
  EXPECT_EQ(ParseWholeNumber(" 12 "), 12);
  EXPECT_FALSE(ParseWholeNumber("1.5"));
}

}  // namespace
}  // namespace ondrel::normality
