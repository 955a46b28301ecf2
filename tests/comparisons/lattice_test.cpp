// A balanced 3 x 3 lattice (nine treatments, four replicates of three blocks) with
// block effects: the treatment means adjusted for the blocks, recovering the
// information between blocks. Expected values: R 4.2 with its own matrices
// (tests/data/anova/lattice/reference.R): the blocks' mean square adjusted for the
// treatments, the coefficient of σ²_b in its expectation (k(r − 1)/r = 2.25 in a
// balanced lattice), and the generalised least squares means.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "comparisons_test_support.h"
#include "table/table_io.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

Table Lattice() {
  return LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/lattice/lattice_3x3.csv");
}

TEST(Lattice, MeansAdjustedForTheBlocksAsR) {
  const Table t = Lattice();
  // In the order the designs window writes the lines, and in the textbook's.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"rep", "bloco(rep)", "trat"},
        std::vector<std::string>{"trat", "rep", "bloco(rep)"}}) {
    AnovaRequest request = MakeRequest(t, lines, {{"y", {}}});
    const int trat = lines[0] == "trat" ? 1 : 3;
    AddSlot(request, trat, anova::kTukey);
    const AnalysisRun run = Analyse(request, t);
    ASSERT_EQ(run.result.tables.size(), 1u) << run.report;
    const anova::AnovaTable& table = run.result.tables[0];
    ASSERT_TRUE(table.lattice) << run.report;
    const anova::LatticeAnalysis& l = *table.lattice;
    EXPECT_EQ(l.blocksAdjusted.gl, 8);
    EXPECT_NEAR(static_cast<double>(l.blocksAdjusted.qm), 9.02400231481481, 1e-11);
    EXPECT_NEAR(static_cast<double>(l.intraBlockError.qm), 0.632581481481482, 1e-12);
    EXPECT_NEAR(static_cast<double>(l.coefficient), 2.25, 1e-12);
    EXPECT_NEAR(static_cast<double>(l.blockVariance), 3.72952037037037, 1e-11);
    EXPECT_NEAR(static_cast<double>(l.effectiveError), 0.828660679945705, 1e-11);
    EXPECT_NEAR(static_cast<double>(l.relativeEfficiency), 413.887353685465, 1e-8);
    ASSERT_EQ(table.comparisons.size(), 1u);
    const anova::LevelMeans& m = table.comparisons[0];
    ASSERT_TRUE(m.adjusted);
    const double means[] = {49.4876764195488, 50.2961252385292, 50.3343639588761,
                            51.8913569449172, 51.1857326630701, 51.8164724796447,
                            52.2150156544955, 52.0991560526979, 53.0241005882203};
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_NEAR(static_cast<double>(m.means[i]), means[i], 1e-10) << i;
      EXPECT_NEAR(static_cast<double>(m.standardErrors[i]), 0.715899357299735, 1e-11) << i;
    }
    // Tukey-Kramer on the adjusted means: R's pairs that differ, and no other.
    const std::set<std::pair<int, int>> differ = {{1, 4}, {1, 6}, {1, 7}, {1, 8},
                                                  {1, 9}, {2, 9}, {3, 9}};
    for (int a = 1; a <= 9; ++a) {
      for (int b = a + 1; b <= 9; ++b) {
        bool share = false;
        for (const auto& g : m.groups) {
          const bool hasA = std::find(g.begin(), g.end(), std::size_t(a - 1)) != g.end();
          const bool hasB = std::find(g.begin(), g.end(), std::size_t(b - 1)) != g.end();
          share = share || (hasA && hasB);
        }
        EXPECT_EQ(share, !differ.contains({a, b})) << a << " " << b;
      }
    }
    EXPECT_NE(run.report.find("Erro efetivo: 0,828661"), std::string::npos) << run.report;
  }
}

// Complete blocks are no lattice: the analysis stays as it was. And where the blocks
// explain less than the error, nothing is recovered: the replicates act as complete
// blocks.
TEST(Lattice, CompleteBlocksAndNothingToRecover) {
  const Table t = Lattice();
  AnovaRequest complete = MakeRequest(t, {"rep", "trat"}, {{"y", {}}});
  AddSlot(complete, 2, anova::kTukey);
  const AnalysisRun plain = Analyse(complete, t);
  EXPECT_FALSE(plain.result.tables.at(0).lattice);
  EXPECT_FALSE(plain.result.tables.at(0).comparisons.at(0).adjusted);

  // The same plan without block effects: y = treatment + a small alternating noise.
  Table flat = Lattice();
  const std::size_t y = 3, trat = 2;
  for (std::size_t r = 0; r < flat.RecordCount(); ++r) {
    flat.SetNumber(y, r, 50 + flat.Number(trat, r) + ((r * 7) % 5) * 0.3);
  }
  AnovaRequest request = MakeRequest(flat, {"rep", "bloco(rep)", "trat"}, {{"y", {}}});
  AddSlot(request, 3, anova::kTukey);
  const AnalysisRun run = Analyse(request, flat);
  ASSERT_TRUE(run.result.tables.at(0).lattice) << run.report;
  const anova::LatticeAnalysis& l = *run.result.tables[0].lattice;
  ASSERT_LT(l.blocksAdjusted.qm, l.intraBlockError.qm);
  EXPECT_EQ(l.weight, 0);
  EXPECT_NE(run.report.find("Eb <= Ee: nada a recuperar dos blocos"), std::string::npos)
      << run.report;
  // Complete replicates as blocks: every treatment once in each, so the adjusted
  // means are the observed ones and a difference has variance 2 Ee / r.
  EXPECT_NEAR(static_cast<double>(l.effectiveError), static_cast<double>(l.intraBlockError.qm),
              1e-12);
  const anova::LevelMeans& m = run.result.tables[0].comparisons.at(0);
  for (std::size_t i = 0; i < m.means.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(m.means[i]), static_cast<double>(m.observedMeans[i]), 1e-10);
  }
}

}  // namespace
}  // namespace ondrel::comparisons
