// ondrel-batch table, estimate and test: exit statuses and the report on standard
// output; expected lines by hand or from the R reference beside the data.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_process.h"

namespace ondrel {
namespace {

using Result = test::BatchResult;

// Runs in the folder of the estimation data, so --table names its files bare.
Result Batch(const std::string& args) {
  return test::RunBatchIn(std::string(ONDREL_TEST_DATA) + "/estimation", args);
}

TEST(Batch, ExitStatuses) {
  struct Case {
    const char* args;
    int status;
  };
  const Case cases[] = {
      {"table binomial 10 0.5", 0},
      {"table binomial 10 1.5", 1},
      {"table binomial 2000 0.5 --no", 1},
      {"table poisson", 2},
      {"table gamma 3", 2},
      {"estimate mean --stat 10 --n 20 --variance 4", 0},
      {"estimate mean --stat 10 --n 1 --variance 4", 1},
      {"estimate mean --stat 10 --n 20", 2},
      {"estimate difference --mean1 1 --n1 5 --mean2 2 --n2 5 --var1 0 --var2 1", 1},
      {"estimate --table amostra.csv --column y", 0},
      {"estimate --table amostra.csv --column nada", 2},
      {"estimate --table nao_existe.csv --column y", 1},
      {"test mean --stat 10 --n 20 --variance 4 --h0 9", 0},
      {"test mean --stat 10 --n 20 --variance 4", 2},
      {"test proportion --y 30 --n 20 --h0 0.5", 1},
      {"test difference --table amostra.csv --column y --by grupo --h0 0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Batch(c.args).status, c.status) << c.args;
}

TEST(Batch, ReportsAsTheWindowGetsThem) {
  const Result binomial = Batch("table binomial 10 0.5 --decimal-separator .");
  EXPECT_EQ(
      binomial.out.find("Cálculo de probabilidade para a Binomial\r\n" + std::string(80, '-') +
                        "\r\nTamanho da amostra (n) :                      10\r\n"
                        "Probabilidade de sucesso (p):  0.50000000\r\n"),
      0u);
  const Result mean = Batch("estimate mean --stat 10 --n 20 --variance 4 --alpha 0,1");
  EXPECT_EQ(mean.out.find("Estimação de médias\r\n"), 0u);
  EXPECT_NE(mean.out.find("Coeficiente de Confiança (%):        90.00\r\n"), std::string::npos);
  // From the table: mean of y without its blank cell, 32.094583 (R, table_reference.csv).
  const Result table = Batch("estimate --table amostra.csv --column y --column z");
  EXPECT_EQ(table.out.find("Variável  y\r\n"), 0u);
  EXPECT_NE(table.out.find("Variável  z\r\n"), std::string::npos);
  EXPECT_NE(table.out.find("Média amostral:                     32.094583\r\n"), std::string::npos);
  const Result split = Batch("estimate --table amostra.csv --column y --by grupo");
  EXPECT_EQ(split.out.find("População 1 :A\r\nPopulação 2 :B\r\nVariável classificatória grupo\r\n"
                           "Variável  y\r\n"),
            0u);
  const Result test = Batch("test difference --table amostra.csv --column y --by grupo --h0 0");
  EXPECT_EQ(test.out.find("Hipóteses sobre diferenças de médias\r\nPopulação 1 :A\r\n"), 0u);
}

}  // namespace
}  // namespace ondrel
