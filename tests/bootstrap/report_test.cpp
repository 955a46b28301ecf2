// The report of a small case whose every number was worked out by hand: four
// treatments far apart, so that no bootstrap sample drawn under the hypothesis of
// equal treatments reaches the observed statistics and every probability is 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/bootstrap_report.h"
#include "bootstrap_test_support.h"

namespace ondrel::bootstrap {
namespace {

// Treatment means A 30, B 70, C 10, D 50, each with the deviations
// -4 -2 0 2 4 -4 -2 0 2 4 (sum 0, sum of squares 80). By hand:
//   SSE = 4 * 80 = 320, 36 df, QME = 8.88888889;
//   grand mean 40, SSTr = 10 * (900 + 100 + 100 + 900) = 20000, QMTr = 6666.66666667;
//   F = 6666.67 / 8.8889 = 750; SST = 20320; CV = 100 * sqrt(8.8889) / 40 = 7.4536;
//   r_h = 10.
// Split tree of the sorted means 10 30 50 70 (sum 160): B0 = 100 + 22500/3 - 6400
// = 1200, 800 + 7200 - 6400 = 1600, 2700 + 4900 - 6400 = 1200, so {10,30}|{50,70}
// (L0 = 60), then {10}|{30} and {50}|{70} (L0 = 20 each); all split: a1 to a4.
// One record with an empty response and one with an empty classification are left
// out.
Table SeparatedTable() {
  const double e[] = {-4, -2, 0, 2, 4, -4, -2, 0, 2, 4};
  std::vector<std::string> names;
  std::vector<double> y;
  for (const auto& [name, mean] :
       std::vector<std::pair<std::string, double>>{{"A", 30}, {"B", 70}, {"C", 10}, {"D", 50}}) {
    for (const double d : e) {
      names.push_back(name);
      y.push_back(mean + d);
    }
  }
  names.push_back("A");
  y.push_back(std::numeric_limits<double>::quiet_NaN());
  names.push_back("");
  y.push_back(5);
  return test::ClassTable(names, y);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "text does not end in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(BootstrapReportTest, ScottKnottReportOfASmallCaseWorkedByHand) {
  const std::string D(79, '-');
  BootstrapRequest request;
  request.fileName = "exemplo.csv";
  request.classColumn = 0;
  request.responseColumns = {1};
  request.method = Method::ScottKnott;
  request.samples = 200;
  request.seed = 7;
  const std::string report = WriteBootstrapReport(request, RunBootstrap(SeparatedTable(), request));
  const std::vector<std::string> expected = {
      "Procedimentos de comparações múltiplas via bootstrap",
      "Brovik - Versão 1.0",
      "",
      "",
      " Arquivo:  ",
      "exemplo.csv",
      "",
      " Análise da variável:  y",
      "",
      "Análise de agrupamento de Scott e Knott via bootstrap",
      "",
      "",
      D,
      "",
      "Número de reamostragem de bootstrap: 200",
      "Semente do gerador aleatório: 7",
      "Registros omitidos (classificação ou resposta vazia): 2",
      "",
      "Análise de variância via bootstrap",
      D,
      "",
      "",
      "FV                   G.L.               S.Q.               Q.M.       F    Pr>F",
      D,
      "trat                    3       20000.000000      6666.66666667 750.000  0.0000",
      "Erro                   36         320.000000         8.88888889",
      D,
      "Total                  39       20320.000000",
      "",
      "",
      "Probabilidade paramétrica do teste F assumindo normalidade:   0.0000",
      "Média geral:        40.0000000000         CV:      7.4536",
      D,
      "",
      "Resultado das comparações múltiplas via bootstrap",
      "",
      D,
      "",
      "Teste de bootstrap análogo ao processo de Scott-Knott",
      D,
      "Média harmônica do número de repetiçõe:           10.000000 ",
      "Nível nomimal de significância:                    0.050000 ",
      D,
      "Obs. Codific.: indica codificação ou nome dos tratamentos no arquivo",
      "",
      "  Codific. Nome  ou  número no arquivo                  média Grupos             ",
      D,
      "         1 C                                        10.000000 a1",
      "         2 A                                        30.000000 a2",
      "         3 D                                        50.000000 a3",
      "         4 B                                        70.000000 a4",
      D,
      "Sumário das partições e estatísticas de bootstrap do proc. de SK",
      "obs. DI, DF, EI e EF indicam os tratamentos do grupo da direita e esquerda,",
      "     primeira letra, e tratamentos (codificação) incial e final, segunda letra!",
      "     Estatística lambda 0 (veja Scott e Knott, 1974) simbolizada por L0.",
      D,
      "Partição #    DI    DF    EI    EF      Estatística L0             P-valor",
      D,
      "         1     1     2     3     4           60.000000            0.000000",
      "         2     1     1     2     2           20.000000            0.000000",
      "         3     3     3     4     4           20.000000            0.000000",
      D,
  };
  const auto lines = Lines(report);
  ASSERT_EQ(lines.size(), expected.size()) << report;
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(BootstrapReportTest, ControlAndAllPairsLayoutOnTheSameCase) {
  // Same hand-worked case; every probability is 0 and the differences are those of
  // the means A 30, B 70, C 10, D 50. Only the critical differences depend on the
  // samples drawn, so their lines are checked for layout alone.
  BootstrapRequest request;
  request.fileName = "exemplo.csv";
  request.responseColumns = {1};
  request.samples = 200;
  request.seed = 3;
  request.method = Method::Control;
  request.controlText = "C";
  auto lines = Lines(WriteBootstrapReport(request, RunBootstrap(SeparatedTable(), request)));
  // Codes in list order, then the control (code 3) and its differences.
  EXPECT_TRUE(HasLine(lines, "         1 A                                        30.000000"));
  EXPECT_TRUE(HasLine(lines, "         4 D                                        50.000000"));
  EXPECT_TRUE(HasLine(lines, "         3 C:  Testemunha - Controle"));
  EXPECT_TRUE(
      HasLine(lines, "     1           20.000000                0.000000                0.000000"));
  EXPECT_TRUE(
      HasLine(lines, "     2           60.000000                0.000000                0.000000"));
  EXPECT_TRUE(
      HasLine(lines, "     4           40.000000                0.000000                0.000000"));
  EXPECT_TRUE(HasLine(lines, "Média harmônica:                          10.000000 "));
  const auto dms = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("DMS ajustada:                   ", 0) == 0;
  });
  ASSERT_NE(dms, lines.end());
  EXPECT_EQ(dms->size(), 32u + 19u + 1u);

  request.method = Method::Tukey;
  lines = Lines(WriteBootstrapReport(request, RunBootstrap(SeparatedTable(), request)));
  // Sorted codes C A D B; the cells on and above the diagonal are dashes.
  EXPECT_TRUE(HasLine(lines, "Cod.              1              2              3              4 "));
  EXPECT_TRUE(HasLine(lines, "   1              -              -              -              - "));
  EXPECT_TRUE(HasLine(lines, "   3      40.000000      20.000000              -              - "));
  EXPECT_TRUE(HasLine(lines, "P-a        0.000000       0.000000       0.000000              - "));
  // Means 20 apart with a critical difference of a few units: four groups.
  EXPECT_TRUE(HasLine(lines, "         1           10.000000 a1      "));
  EXPECT_TRUE(HasLine(lines, "         3           50.000000     a3  "));
  EXPECT_TRUE(HasLine(lines, "Nível nomimal de significância:            0.050000 "));

  request.method = Method::Snk;
  lines = Lines(WriteBootstrapReport(request, RunBootstrap(SeparatedTable(), request)));
  EXPECT_TRUE(HasLine(lines, "Teste de bootstrap análogo ao processo de SNK"));
  int snkLines = 0;
  for (const auto& l : lines) {
    if (l.rfind("Bootstrap DMS:   ", 0) == 0) {
      EXPECT_EQ(l.substr(17 + 19), " Número de médias:        " + std::to_string(snkLines + 2));
      ++snkLines;
    }
  }
  EXPECT_EQ(snkLines, 3);  // p = 2, 3, 4
  EXPECT_TRUE(HasLine(lines, "         4           70.000000       a4"));
}

}  // namespace
}  // namespace ondrel::bootstrap
