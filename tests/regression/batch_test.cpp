// ondrel-batch regression and selection: exit statuses, the estimates file checked
// against R (tests/data/regression/reference_fit.tsv), and the report on stdout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/batch_process.h"

namespace ondrel {
namespace {

using test::RunBatchInExamples;

// data/exemplos/regressao.csv is a copy of tests/data/regression/regression_data.csv.
const std::string kModel =
    "--table regressao.csv --term x --term 'x^2' --term 'x*z' --term '(z-10)/2' --response y";

TEST(RegressionBatch, ExitStatusesAndRefusals) {
  // Status 1 goes with a command whose model or input is refused, such as the unfinished term
  // 'x+', the term xz or a table that isn't there. Status 2 goes with a command line that is
  // itself wrong: no response, an unknown option, or an unknown word for --show or --method.
  struct Case {
    std::string args;
    int status;
  };
  const std::vector<Case> cases = {
      {"regression " + kModel, 0},
      {"regression " + kModel + " --show type1,type2,partial,xtx,inverse,predicted,standardized",
       0},
      {"regression --table regressao.csv --term 'x+' --response y", 1},
      {"regression --table regressao.csv --term xz --response y", 1},
      {"regression --table inexistente.csv --term x --response y", 1},
      {"regression --table regressao.csv --term x", 2},
      {"regression " + kModel + " --show tudo", 2},
      {"regression " + kModel + " --desconhecida 1", 2},
      {"selection --table regressao.csv --term x --term z --response y --method forward", 0},
      {"selection --table regressao.csv --term x --response y --method lateral", 2},
      {"selection --table regressao.csv --term x --response y --method backward --stay 5", 1},
  };
  // The arguments label each failure, and EXPECT lets the remaining cases run after one fails.
  for (const Case& c : cases) {
    EXPECT_EQ(RunBatchInExamples(c.args).status, c.status) << c.args;
  }
}

TEST(RegressionBatch, ReportOnStandardOutput) {
  const auto r = RunBatchInExamples("regression " + kModel + " --show type2");
  ASSERT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // report begins with exactly this text.
  EXPECT_EQ(r.out.rfind(std::string(80, '-') + "\r\nVariável analisada: y\r\n", 0), 0u);
  // The intercept is number 0, so the fourth --term of kModel is b(4).
  EXPECT_NE(r.out.find("b(  4): (z-10)/2\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("Análise de variância parcial (Tipo II)"), std::string::npos);
}

TEST(RegressionBatch, EstimatesFileMatchesR) {
  const std::string path = ::testing::TempDir() + "/ondrel_regression_estimates.tsv";
  // A file left by an earlier run could otherwise be read as this run's output.
  std::remove(path.c_str());
  ASSERT_EQ(RunBatchInExamples("regression " + kModel + " --estimates '" + path + "'").status, 0);
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "resposta\ttermo\testimativa\terro_padrao\tt\tP");
  std::map<std::string, double> ref;
  std::ifstream rin(std::string(ONDREL_TEST_DATA) + "/regression/reference_fit.tsv");
  std::string resp, what, index, value;
  // The first three fields end at a tab and the value at the line end. A line "y, estimate, 0, v"
  // is stored under "y/estimate/0"; std::stod throws on a value that isn't a number.
  while (std::getline(rin, resp, '\t') && std::getline(rin, what, '\t') &&
         std::getline(rin, index, '\t') && std::getline(rin, value)) {
    ref[resp + "/" + what + "/" + index] = std::stod(value);
  }
  // Rows are expected with the intercept first, then the terms in the order and spelling of
  // kModel.
  const std::vector<std::string> terms = {"(intercepto)", "x", "x^2", "x*z", "(z-10)/2"};
  std::string line;
  for (int i = 0; i <= 4; ++i) {
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream row(line);
    std::string response, term;
    // The two text fields are cut at tabs, so a space inside a term would not split it; the four
    // numbers can then be read with >>.
    std::getline(row, response, '\t');
    std::getline(row, term, '\t');
    EXPECT_EQ(response, "y");
    EXPECT_EQ(term, terms[i]);
    double b = 0, se = 0, t = 0, p = 0;
    row >> b >> se >> t >> p;
    // Row i is matched to the reference by its position, and at() throws on a missing key where []
    // would supply a zero.
    const std::string k = "/" + std::to_string(i);
    // R's lm (make_reference.R); 17 digits written, 12 asked of the fit.
    EXPECT_NEAR(b, ref.at("y/estimate" + k), 1e-12 * std::fabs(ref.at("y/estimate" + k)));
    EXPECT_NEAR(se, ref.at("y/se" + k), 1e-12 * ref.at("y/se" + k));
    EXPECT_NEAR(t, ref.at("y/t" + k), 1e-12 * std::fabs(ref.at("y/t" + k)));
    // P is held to an absolute difference, unlike the relative bounds above.
    EXPECT_NEAR(p, ref.at("y/p" + k), 2e-6);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ondrel
