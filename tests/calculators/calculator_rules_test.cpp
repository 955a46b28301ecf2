// The calculators' checks, messages and report blocks; expected texts by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cstdio>
#include <vector>

#include "calculators/calc_number_text.h"
#include "calculators/calculators.h"
#include "core/scripted_prompter.h"
#include "numerics/probability.h"

namespace ondrel::calculators {
namespace {

const std::string kDashes(80, '-');

TEST(BinomialCalculator, RefusalsComeInTheOrderOfTheChecks) {
  struct Case {
    BinomialFields fields;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {{"0.5", "x", "2"}, {"Valores incorretos de n e/ou y!"}},
      {{"0.5", "", "2"}, {"Valores incorretos de n e/ou y!"}},
      {{"1.5", "3", "5"}, {"n deve ser maior que y!", "Condições: P > 0 e P < 1 "}},
      {{"0.5", "0", "0"}, {"Respeite as condições: n >= 0 e y > 0 "}},
      {{"0", "4", "-1"}, {"Respeite as condições: n >= 0 e y > 0 ", "Condições: P > 0 e P < 1 "}},
  };
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    EXPECT_FALSE(BinomialProbability(c.fields, ',', prompter).has_value());
    EXPECT_EQ(prompter.Texts(), c.messages);
  }
}

TEST(BinomialCalculator, EdgeEvents) {
  ScriptedPrompter prompter;
  // y = n passes the check and P(Y > n) is 0.
  const auto greater = BinomialProbability({"0.3", "7", "7", Event::Greater}, ',', prompter);
  ASSERT_TRUE(greater.has_value());
  EXPECT_EQ(greater->resultText, "0");
  // y = 0 with P(Y = y) is F(0) = (1 - P)^n = 0.5^3 = 0.125 (by hand).
  const auto zero = BinomialProbability({"0.5", "3", "0", Event::Equal}, ',', prompter);
  ASSERT_TRUE(zero.has_value());
  EXPECT_NEAR(static_cast<double>(zero->value), 0.125, 1e-17);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST(BinomialCalculator, BlockLayout) {
  ScriptedPrompter prompter;
  // P(Y <= 3) of n = 3 is exactly 1 (BinomialCdf's n <= y rule).
  const auto a = BinomialProbability({"0.25", "3", "3", Event::AtMost}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->block, kDashes +
                          "\r\nTamanho da amostra (n) : 3\r\n"
                          "Probabilidade de sucesso (P): 0,25000000000000\r\n"
                          "P ( Y <= 3 ) = 1\r\n" +
                          kDashes + "\r\n");
}

TEST(BinomialTable, AsksAboveAThousandTrials) {
  ScriptedPrompter prompter;
  prompter.Push("no");
  EXPECT_FALSE(BinomialTable({"0.5", "1001", ""}, ',', prompter).has_value());
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Tamanho de amostra muito grande. Continua assim mesmo?"});
  prompter.ClearMessages();
  EXPECT_TRUE(BinomialTable({"0.5", "1000", ""}, ',', prompter).has_value());
  EXPECT_TRUE(prompter.Messages().empty());
}

// The table starts its walk after the rows that cannot print; the rows must be
// those of the plain walk from y = 0 (which this test does itself).
TEST(BinomialTable, SkippingLeadingRowsChangesNoRow) {
  ScriptedPrompter prompter;
  const auto table = BinomialTable({"0.5", "4000", ""}, '.', prompter);
  ASSERT_TRUE(table.has_value());
  const long double almostOne = 1.0L - std::ldexp(1.0L, -63);
  std::string rows;
  long double previous = 0;
  for (int y = 0; y <= 4000; ++y) {
    const long double F = BinomialCdf(0.5L, 4000, y);
    const long double d = F - previous;
    previous = F;
    if (d >= 1e-18L) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%7d", y);
      rows += std::string(buf) + " " + CalcFixed(d, 19, '.') + " " + CalcFixed(F, 19, '.') + "\r\n";
      if (F >= almostOne) break;
    }
  }
  EXPECT_NE(table->find(rows), std::string::npos);
  EXPECT_EQ(table->rfind("\r\n", table->size() - 3) + 2,
            table->find("Obs Se alguns valores de Y forem omitidos"));
}

TEST(PoissonCalculator, RefusalsAndZero) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(PoissonProbability({"2", "a"}, ',', prompter).has_value());
  EXPECT_FALSE(PoissonProbability({"0", "-1"}, ',', prompter).has_value());
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{"Valores incorretos de k e/ou y!",
                                      "Respeite a condição: y > 0 ", "Condição: K > 0"}));
  // P(Y = 0) = e^-k; e^-1 = 0.36787944117144232160 (by hand, to 20 digits).
  const auto a = PoissonProbability({"1", "0", Event::Equal}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_NEAR(static_cast<double>(a->value), 0.36787944117144232160, 1e-15);
  EXPECT_NE(a->block.find("Número de sucessos:       0\r\n"), std::string::npos);
  EXPECT_NE(a->block.find("Parâmetro da Poisson (K): 1,00000000000000\r\n"), std::string::npos);
  EXPECT_NE(a->block.find("P (Y =       0) = 0,36787944117144\r\n"), std::string::npos);
}

TEST(PoissonTable, SaysWhereItStopped) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(PoissonTable({"x", ""}, ',', prompter).has_value());
  EXPECT_FALSE(PoissonTable({"0", ""}, ',', prompter).has_value());
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{"Valor incorreto de k!", "Condição: K > 0"}));
  const auto table = PoissonTable({"2.5", ""}, ',', prompter);
  ASSERT_TRUE(table.has_value());
  const std::string last = "Obs A tabela termina no primeiro y em que P(Y > y) < 1e-15\r\n";
  ASSERT_GE(table->size(), last.size());
  EXPECT_EQ(table->substr(table->size() - last.size()), last);
  EXPECT_EQ(table->find(kDashes + "\r\nMédia (k) da Poisson:  2,500000000000000000\r\n"), 0u);
  // A large mean starts near its bulk and ends there too.
  const auto big = PoissonTable({"1000000", ""}, ',', prompter);
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->find("\r\n      0 "), std::string::npos);
  EXPECT_NE(big->find(last), std::string::npos);
}

TEST(NormalCalculator, ChecksAndBlock) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(NormalCalculation({"0", "0", "1", "", Mode::Probability}, ',', prompter));
  EXPECT_FALSE(NormalCalculation({"0", "1", "", "", Mode::Probability}, ',', prompter));
  EXPECT_FALSE(NormalCalculation({"0", "1", "", "1", Mode::Quantile}, ',', prompter));
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{"Valores inválidos de média e variância!",
                                      "Valor inválido de xc!", "Valor inválido de p!"}));
  // Phi(0) = 1/2 (by hand).
  const auto a = NormalCalculation({"0", "1", "0", "", Mode::Probability}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->resultText, "0,50000000000000");
  EXPECT_EQ(a->block, kDashes +
                          "\r\nMédia:     0,00000000000000\r\n"
                          "Variância: 1,00000000000000\r\n"
                          "P ( X >= 0,00000000000000 ) = 0,50000000000000\r\n" +
                          kDashes + "\r\n");
}

TEST(TCalculator, VeryLargeDegreesOfFreedomUseTheNormal) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(TCalculation({"0", "0", "1", "", Mode::Probability}, ',', prompter));
  EXPECT_FALSE(TCalculation({"x", "5", "1", "", Mode::Probability}, ',', prompter));
  EXPECT_FALSE(TCalculation({"0", "5", "", "0", Mode::Quantile}, ',', prompter));
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{"Valor inválido dos graus de liberdade (v)!",
                                      "Valor inválido de tc ou do pârametro de não-centralidade!",
                                      "Valor inválido de p ou do parâmetro de centralidade!"}));
  prompter.ClearMessages();
  EXPECT_TRUE(TCalculation({"0", "1e15", "1", "", Mode::Probability}, ',', prompter));
  EXPECT_TRUE(prompter.Messages().empty());
  const auto a = TCalculation({"3", "2e15", "0", "", Mode::Probability}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->resultText, "0,50000000000000");  // the noncentrality is ignored
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Importante: devido ao alto valor dos graus de liberdade\r"
                                     "apenas a probabilidade do t central foi obtida!"});
  EXPECT_NE(a->block.find("Graus de Liberdade (GL = v ):  2000000000000000,00000000000000\r\n"
                          "P( T >= 0,00000000000000) = 0,50000000000000\r\n"),
            std::string::npos);
}

TEST(ChiSquareCalculator, HiddenNoncentralityIsStillChecked) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(ChiSquareCalculation({"-1", "5", "", "0.05", Mode::Quantile}, ',', prompter));
  EXPECT_FALSE(ChiSquareCalculation({"0", "5", "0", "", Mode::Probability}, ',', prompter));
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{
                "Valor inválido de Graus de Liberdade (v) ou do parâmetro de não-centralidade!",
                "Valor inválido de x2c!"}));
  // The noncentrality prints as typed, in probability mode only.
  const auto a = ChiSquareCalculation({" 0.50", "2", "3", "", Mode::Probability}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_NE(a->block.find("Parâmetro de não centralidade =  0.50\r\n"), std::string::npos);
  const auto q = ChiSquareCalculation({"0.5", "2", "", "0.5", Mode::Quantile}, ',', prompter);
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->block.find("Parâmetro de não centralidade"), std::string::npos);
}

TEST(FCalculator, DegreesOfFreedomAndTheApproximation) {
  for (const char* v1 : {"0", "", "3500001", "2.5"}) {
    ScriptedPrompter prompter;
    EXPECT_FALSE(FCalculation({v1, "10", "1", "", Mode::Probability}, ',', prompter));
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{
                  "Valores inválidos dos Graus de Liberdade! Somente inteiros são aceitos"})
        << v1;
  }
  ScriptedPrompter prompter;
  // Above 25000 degrees of freedom the Peizer-Pratt approximation answers.
  const auto a = FCalculation({"25001", "10", "1.5", "", Mode::Probability}, ',', prompter);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->value, 1 - FCdfApprox(25001, 10, 1.5L));
  EXPECT_NE(a->block.find("Graus de Liberdade numerador   (v1):      25001\r\n"
                          "Graus de Liberdade denominador (v2):         10\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace ondrel::calculators

namespace ondrel::calculators {
namespace {

TEST(DistributionTables, ProgressCanCancel) {
  ScriptedPrompter prompter;
  int calls = 0;
  long double last = 0;
  bool rising = true;
  const auto table = BinomialTable({"0.5", "100000", ""}, ',', prompter, [&](long double F) {
    rising = rising && F >= last;
    last = F;
    ++calls;
    return true;
  });
  EXPECT_TRUE(table.has_value());
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(rising);
  EXPECT_FALSE(PoissonTable({"100000", ""}, ',', prompter, [](long double) { return false; }));
}

}  // namespace
}  // namespace ondrel::calculators

namespace ondrel::calculators {
namespace {

// Rows "      y  P(Y = y)  P(Y <= y)" of a table printed with '.' as separator.
struct TableRow {
  long long y;
  long double d, F;
};
std::vector<TableRow> Rows(const std::string& table) {
  std::vector<TableRow> rows;
  std::size_t at = 0;
  while ((at = table.find("\r\n", at)) != std::string::npos) {
    at += 2;
    TableRow r{};
    char tail = 0;
    if (std::sscanf(table.c_str() + at, "%lld %Lf %Lf%c", &r.y, &r.d, &r.F, &tail) == 4 &&
        tail == '\r') {
      rows.push_back(r);
    }
  }
  return rows;
}

// Large tables step the probabilities from row to row between exact anchors. Every
// row must still hold the distribution's values: Boost.Math's Poisson and binomial
// (long double) give them independently, row by row. At two million trials Boost's
// own powers (x^a with a near 10^6) are good to some 1e-14 relative, which the
// tolerances allow; the rows the exact differences gave before were off by up to
// 1e-11 relative there.
TEST(DistributionTables, LargeTablesHoldTheExactValuesInEveryRow) {
  ScriptedPrompter prompter;
  const auto poisson = PoissonTable({"1000000", ""}, '.', prompter);
  ASSERT_TRUE(poisson.has_value());
  const auto prows = Rows(*poisson);
  ASSERT_GT(prows.size(), 5000u);
  const boost::math::poisson_distribution<long double> pd(1e6L);
  for (std::size_t i = 0; i < prows.size(); i += 37) {
    const TableRow& r = prows[i];
    const long double d = boost::math::pdf(pd, static_cast<long double>(r.y));
    EXPECT_NEAR(static_cast<double>(r.d), static_cast<double>(d),
                1e-14 * static_cast<double>(d) + 2e-18)
        << r.y;
    EXPECT_NEAR(static_cast<double>(r.F),
                static_cast<double>(boost::math::cdf(pd, static_cast<long double>(r.y))), 2e-16)
        << r.y;
  }
  ScriptedPrompter yes;
  const auto binomial = BinomialTable({"0.3", "2000000", ""}, '.', yes);
  ASSERT_TRUE(binomial.has_value());
  const auto brows = Rows(*binomial);
  ASSERT_GT(brows.size(), 5000u);
  // At two million trials Boost's own powers (x^a, a near 10^6) hold some 1e-14
  // relative, which the tolerances below allow; the exact differences these rows were
  // before were off by up to 1e-11 relative here.
  const boost::math::binomial_distribution<long double> bd(2e6L, 0.3L);
  for (std::size_t i = 0; i < brows.size(); i += 37) {
    const TableRow& r = brows[i];
    const long double d = boost::math::pdf(bd, static_cast<long double>(r.y));
    EXPECT_NEAR(static_cast<double>(r.d), static_cast<double>(d),
                1e-12 * static_cast<double>(d) + 2e-18)
        << r.y;
    EXPECT_NEAR(static_cast<double>(r.F),
                static_cast<double>(boost::math::cdf(bd, static_cast<long double>(r.y))), 1e-13)
        << r.y;
  }
}

TEST(DistributionTables, APoissonMeanPastTheRowsIsRefusedWithItsRange) {
  ScriptedPrompter prompter;
  EXPECT_FALSE(PoissonTable({"3e9", ""}, '.', prompter).has_value());
  ASSERT_EQ(prompter.Texts().size(), 1u);
  EXPECT_EQ(prompter.Texts()[0], kPoissonTableMaxMeanMessage);
}

}  // namespace
}  // namespace ondrel::calculators
