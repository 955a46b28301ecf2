// ondrel-batch anova with the new tests, the residual checks and Box-Cox: the flags
// build the request the dialogs fill, and the faults in them are usage errors (exit
// status 2) with a Portuguese message.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_process.h"

namespace ondrel::comparisons {
namespace {

using test::RunBatchInExamples;

const std::string kBase =
    "anova --table dic_contagens.csv --model trat --response lagartas --decimal-separator ,";

TEST(PosthocBatch, FlagsReachTheReport) {
  const auto r = RunBatchInExamples(kBase +
                                    " --test trat:duncan --test trat:scheffe:0.01"
                                    " --test trat:dunnett --control trat:Testemunha"
                                    " --assumptions trat --boxcox");
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* piece :
       {"Teste de Duncan para a FV trat\r\n", "   Teste de Scheffé para a FV trat\r\n",
        "  NMS: 0,01\r\n", "   Teste de Dunnett (bilateral) para a FV trat\r\n",
        "Controle: Testemunha\r\n", "Pressupostos do modelo (resíduos da ANAVA)\r\n",
        "Homogeneidade das variâncias entre os níveis de trat (5 níveis)\r\n",
        // Produto D has zero counts: no Box-Cox profile, and the report says why.
        "Não calculável: a variável tem valores menores ou iguais a zero.\r\n"}) {
    EXPECT_NE(r.out.find(piece), std::string::npos) << piece;
  }
  // The angular transformation of a percentage (the counts lie within 0..100): 7 is a
  // transformation, 8 is none.
  const auto angular =
      RunBatchInExamples("anova --table dic_contagens.csv --model trat --response lagartas:7");
  EXPECT_EQ(angular.status, 0);
  EXPECT_NE(angular.out.find("ASEN(SQRT( Y/100 ))"), std::string::npos);
  EXPECT_EQ(RunBatchInExamples("anova --table dic_contagens.csv --model trat --response lagartas:8")
                .status,
            2);
}

// The letters of a publication, "a" on the highest mean: in the nested example
// Tukey puts Leste alone below Sul and Norte (numbered: a1, then a2 a2).
TEST(PosthocBatch, ConventionalLetters) {
  const std::string base =
      "anova --table aninhado_fazendas.csv --model regiao --model 'fazenda(regiao)' "
      "--response ph_teor --decimal-separator , --test regiao:tukey";
  const auto highest = RunBatchInExamples(base + " --letters conventional");
  ASSERT_EQ(highest.status, 0) << highest.out;
  EXPECT_NE(highest.out.find("Leste                                 10.300000 b\r\n"
                             "Sul                                   12.988000 a\r\n"
                             "Norte                                 13.276667 a\r\n" +
                             std::string(80, '-') +
                             "\r\nMédias seguidas pela mesma letra não diferem entre si pelo "
                             "teste de Tukey a 5%.\r\n"),
            std::string::npos)
      << highest.out;
  const auto lowest = RunBatchInExamples(base + " --letters conventional-lowest");
  ASSERT_EQ(lowest.status, 0);
  EXPECT_NE(lowest.out.find("Leste                                 10.300000 a\r\n"
                            "Sul                                   12.988000 b\r\n"),
            std::string::npos)
      << lowest.out;
  EXPECT_EQ(RunBatchInExamples(base + " --letters letras").status, 2);
}

TEST(PosthocBatch, FaultyFlagsAreUsageErrors) {
  for (const char* flags : {" --control trat:Testemunha",              // no Dunnett test
                            " --test trat:dunnett --control trat",     // no level
                            " --test trat:dunnett --control bloco:1",  // no such source
                            " --assumptions bloco", " --test trat:dunnet"}) {
    EXPECT_EQ(RunBatchInExamples(kBase + flags).status, 2) << flags;
  }
}

}  // namespace
}  // namespace ondrel::comparisons
