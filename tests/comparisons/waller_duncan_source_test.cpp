// The Waller-Duncan test through the engine: the critical t takes the source's F
// with its numerator degrees of freedom (k − 1), on a factor line and in a split,
// against tests/data/comparisons/waller_cases.txt (waller_cases.py: the analysis of
// variance computed there from the same data, t by SciPy quadrature of the
// published formula).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "comparisons/comparisons_test_support.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;

struct Reference {
  double F = 0, f = 0, q = 0, K = 0, t = 0, dms = 0, tWithK = 0;
};

std::map<std::string, Reference> References() {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/comparisons/waller_cases.txt");
  std::map<std::string, Reference> out;
  std::string name;
  Reference r;
  while (in >> name >> r.F >> r.f >> r.q >> r.K >> r.t >> r.dms >> r.tWithK) out[name] = r;
  return out;
}

// The columns of a ";" file of tests/data/comparisons, the last one numeric.
Table ReadTrial(const std::string& file) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/comparisons/" + file);
  std::string line;
  std::getline(in, line);
  std::vector<Col> cols;
  for (std::istringstream head(line); std::getline(head, line, ';');)
    cols.push_back({line, false, {}});
  cols.front().text = file == "waller_one_way.csv";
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

double Rel(double got, double want) {
  return std::fabs(got / want - 1);
}

TEST(WallerDuncanThroughTheEngine, OneWayTrialUsesTheSourceDegreesOfFreedom) {
  const auto refs = References();
  ASSERT_EQ(refs.count("one_way"), 1u);
  const Reference& ref = refs.at("one_way");
  ASSERT_EQ(ref.q, 2);  // three means
  const Table t = ReadTrial("waller_one_way.csv");
  anova::AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  AddSlot(request, 1, anova::kWallerDuncan);
  const AnalysisRun run = Analyse(request, t, '.');
  const std::string& r = run.report;
  // The F the test used is printed beside K; t and DMS as the method gives them
  // (the DMS with the six decimals of the means).
  EXPECT_LT(Rel(std::stod(ValueAfter(r, "  F: ")), ref.F), 1e-12);
  EXPECT_LT(Rel(std::stod(ValueAfter(r, "t crítico: ")), ref.t), 1e-9);
  const std::string dms = ValueAfter(r, "DMS: ");
  ASSERT_EQ(dms.size() - dms.find('.') - 1, 6u) << dms;
  EXPECT_NEAR(std::stod(dms), ref.dms, 6e-7);
  // The number of means in place of q gave a visibly different t.
  EXPECT_GT(Rel(ref.tWithK, ref.t), 1e-3);
  EXPECT_GT(Rel(std::stod(ValueAfter(r, "t crítico: ")), ref.tWithK), 1e-3);
}

TEST(WallerDuncanThroughTheEngine, SplitUsesEachCombinationsDegreesOfFreedom) {
  const auto refs = References();
  const Table t = ReadTrial("waller_split.csv");
  anova::AnovaRequest request = MakeRequest(t, {"A", "B", "A*B"}, {{"y", {}}});
  AddSlot(request, 3, anova::kWallerDuncan, 0.05L, 2);  // B within each level of A
  const AnalysisRun run = Analyse(request, t, '.');
  std::size_t from = 0;
  for (const char* name : {"split_A1", "split_A2"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(refs.count(name), 1u);
    const Reference& ref = refs.at(name);
    const std::size_t at = run.report.find("DMS: ", from);
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(Rel(std::stod(ValueAfter(run.report, "  F: ", at)), ref.F), 1e-12);
    EXPECT_LT(Rel(std::stod(ValueAfter(run.report, "t crítico: ", at)), ref.t), 1e-9);
    EXPECT_NEAR(std::stod(ValueAfter(run.report, "DMS: ", at)), ref.dms, 6e-7);
    from = at + 1;
  }
}

}  // namespace
}  // namespace ondrel::comparisons
