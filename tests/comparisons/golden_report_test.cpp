// ondrel-batch anova with every mean-comparison test on the example tables of
// data/exemplos: whole reports against golden files. The numbers inside are
// checked independently elsewhere (reference quantiles, Boost.Math, hand
// computations); these files hold the layout of whole reports still, so that any
// change of a title, a blank line or a column shows here. To rewrite them after a
// deliberate change, run the test with ONDREL_UPDATE_GOLDEN=1 and review the diff.
#include <gtest/gtest.h>

#include "support/batch_process.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Result = ::ondrel::test::BatchResult;

Result Batch(const std::string& args) {
  return ::ondrel::test::RunBatchInExamples(args);
}

std::string ReadFile(const std::string& path) {
  return ::ondrel::test::ReadWholeFile(path);
}

// Every test (codes 0 to 5 and 8) on a source.
std::string AllTests(const std::string& source, const std::string& alpha = "0.05",
                     const std::string& split = "") {
  std::string args;
  for (const char* test :
       {"none", "tukey", "snk", "bonferroni", "lsd", "scott-knott", "waller-duncan"}) {
    args +=
        " --test '" + source + ":" + test + ":" + alpha + (split.empty() ? "" : ":" + split) + "'";
  }
  return args;
}

struct Example {
  std::string golden;
  std::string args;
};

const std::vector<Example> kExamples = {
    {"dic_cultivares", "anova --table dic_cultivares.csv --model cultivar --response producao" +
                           AllTests("cultivar")},
    // Tukey and SNK at 0.2 are reported at 0.1; the others keep 0.2 (LSD,
    // Bonferroni, Scott-Knott) or take it as it is; the response also with √Y.
    {"dbc_doses",
     "anova --table dbc_doses.csv --model bloco --model dose --response altura:1 --k-ratio 500" +
         AllTests("dose", "0.2")},
    {"fatorial_3x4_blocos",
     "anova --table fatorial_3x4_blocos.csv --model bloco --model adubo --model espacamento "
     "--model 'adubo*espacamento' --response peso" +
         AllTests("adubo") + AllTests("adubo*espacamento", "0.05", "espacamento")},
    // The split of the interaction uses a complex variance on its Tukey slot (the
    // second): [QME1 + 1·QME2]/2.
    {"parcelas_subdivididas",
     "anova --table parcelas_subdivididas.csv --model irrigacao --model bloco "
     "--model 'erro=bloco*irrigacao' --model cultivar --model 'irrigacao*cultivar' "
     "--response massa" +
         AllTests("irrigacao") + AllTests("cultivar") +
         AllTests("irrigacao*cultivar", "0.05", "irrigacao") +
         " --complex-variance 'irrigacao*cultivar:2:1,2,1,2'"},
    {"aninhado_fazendas",
     "anova --table aninhado_fazendas.csv --model regiao --model 'fazenda(regiao)' "
     "--response ph_teor" +
         AllTests("regiao") + AllTests("fazenda(regiao)", "0.05", "fazenda")},
};

class GoldenReport : public ::testing::TestWithParam<Example> {};

TEST_P(GoldenReport, MatchesTheGoldenFile) {
  const Example& e = GetParam();
  const Result r = Batch(e.args);
  ASSERT_EQ(r.status, 0);
  const std::string path =
      std::string(ONDREL_TEST_DATA) + "/comparisons/golden/" + e.golden + ".golden";
  if (std::getenv("ONDREL_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << r.out;
    GTEST_SKIP() << "rewrote " << path;
  }
  EXPECT_EQ(r.out, ReadFile(path));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenReport, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return info.param.golden; });

}  // namespace
