// Every mean test, contrast and regression block says which error it used, with
// its degrees of freedom and mean square; minimum differences print with the
// decimals of the means. The split plot's errors from R's aov with Error() strata
// (tests/data/comparisons/error_used/parcela_subdividida.R and .txt).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "comparisons/comparisons_test_support.h"
#include "comparisons/means_report.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;

const std::string kDir = std::string(ONDREL_TEST_DATA) + "/comparisons/error_used/";

Table ReadSplitPlot() {
  std::ifstream in(kDir + "parcela_subdividida.csv");
  std::string line;
  std::getline(in, line);
  std::vector<Col> cols{{"bloco", false, {}}, {"A", false, {}}, {"B", false, {}}, {"y", false, {}}};
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    for (auto& c : cols) {
      std::string v;
      std::getline(cells, v, ';');
      c.cells.push_back(v);
    }
  }
  return MakeTable(cols);
}

std::map<std::string, std::pair<int, double>> RErrors() {
  std::ifstream in(kDir + "parcela_subdividida.txt");
  std::map<std::string, std::pair<int, double>> out;
  std::string name;
  int df = 0;
  double ms = 0;
  while (in >> name >> df >> ms) out[name] = {df, ms};
  return out;
}

// The "Erro usado: " line after `from`: name, GL and QM.
struct Used {
  std::string name;
  int gl = -1;
  double qm = 0;
};
Used UsedAfter(const std::string& report, std::size_t from) {
  Used u;
  const std::size_t p = report.find("Erro usado: ", from);
  if (p == std::string::npos) return u;
  const std::size_t end = report.find("\r\n", p);
  const std::string line = report.substr(p + 12, end - p - 12);
  const std::size_t gl = line.find("  GL: ");
  const std::size_t qm = line.find("  QM: ");
  u.name = line.substr(0, gl);
  u.gl = std::stoi(line.substr(gl + 6, qm - gl - 6));
  u.qm = std::stod(line.substr(qm + 6));
  return u;
}

TEST(ErrorUsed, SplitPlotTestsNameTheErrorOfTheirStratum) {
  const auto r = RErrors();
  ASSERT_EQ(r.size(), 2u);
  const Table t = ReadSplitPlot();
  anova::AnovaRequest request =
      MakeRequest(t, {"bloco", "A", "erro=bloco*A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 2, anova::kTukey);
  AddSlot(request, 4, anova::kSnk);
  AddSlot(request, 5, anova::kLsd, 0.05L, 2);  // B within each level of A
  const AnalysisRun run = Analyse(request, t, '.');
  const std::string& rep = run.report;
  // Tukey on the whole-plot factor A: the first error, bloco*A.
  const std::size_t tukey = rep.find("Teste Tukey para a FV A");
  ASSERT_NE(tukey, std::string::npos) << rep;
  const Used a = UsedAfter(rep, tukey);
  EXPECT_EQ(a.name, "erro 1 (bloco*A)");
  EXPECT_EQ(a.gl, r.at("erro1").first);
  EXPECT_NEAR(a.qm, r.at("erro1").second, 5e-7);  // printed with six decimals
  // SNK on B and the split of A*B: the residual.
  for (const char* title : {"Teste SNK para a FV B", "Teste t (LSD) para a FV B"}) {
    SCOPED_TRACE(title);
    const std::size_t at = rep.find(title);
    ASSERT_NE(at, std::string::npos) << rep;
    const Used b = UsedAfter(rep, at);
    EXPECT_EQ(b.name, "erro 2 (resíduo)");
    EXPECT_EQ(b.gl, r.at("erro2").first);
    EXPECT_NEAR(b.qm, r.at("erro2").second, 5e-7);
  }
  // Minimum differences with the six decimals of the means: Tukey's DMS and each
  // SNK range.
  const std::string dms = ValueAfter(rep, "DMS: ", tukey);
  EXPECT_EQ(dms.size() - dms.find('.') - 1, 6u) << dms;
  const std::size_t snk = rep.find("Teste SNK para a FV B");
  const std::size_t range = rep.find("\r\n2          ", snk);
  ASSERT_NE(range, std::string::npos);
  const std::string d2 = rep.substr(range + 13, rep.find("\r\n", range + 2) - range - 13);
  EXPECT_EQ(d2.size() - d2.find('.') - 1, 6u) << d2;
}

TEST(ErrorUsed, ContrastAndRegressionBlocksNameTheirError) {
  // Randomised blocks with three doses: one error, the residual.
  const Table t = MakeTable({{"bloco", false, Nums({1, 1, 1, 2, 2, 2, 3, 3, 3})},
                             {"dose", false, Nums({0, 1, 2, 0, 1, 2, 0, 1, 2})},
                             {"y", false, Nums({5, 7, 10, 6, 7, 11, 5, 8, 10})}});
  anova::AnovaRequest request = MakeRequest(t, {"bloco", "dose"}, {{"y", {}}});
  const int contrast = AddSlot(request, 2, anova::kContrasts);
  request.Option(2, contrast).contrasts = std::vector<std::vector<std::string>>{{"1", "0", "-1"}};
  const int regression = AddSlot(request, 2, anova::kRegression);
  request.Option(2, regression).regressionTerms = {1};
  const AnalysisRun run = Analyse(request, t, '.');
  const anova::AnovaRow& e = run.result.tables.at(0).Row(3);
  ASSERT_EQ(e.gl, 4);  // (3 − 1)(3 − 1), by hand
  const std::string expected = ErrorUsedLine("erro", e, '.');
  const std::size_t c = run.report.find("Contraste para a FV dose");
  const std::size_t g = run.report.find("Regressão para a FV dose");
  ASSERT_NE(c, std::string::npos) << run.report;
  ASSERT_NE(g, std::string::npos) << run.report;
  EXPECT_NE(run.report.find(expected, c), std::string::npos);
  EXPECT_LT(run.report.find(expected, c), g);
  EXPECT_NE(run.report.find(expected, g), std::string::npos);
  EXPECT_EQ(UsedAfter(run.report, g).gl, 4);
}

}  // namespace
}  // namespace ondrel::comparisons
