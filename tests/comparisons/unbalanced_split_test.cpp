// Splitting an interaction whose cells are unbalanced: each row is the least-squares
// sum of squares of the split factor inside one level of the other factor, adjusted
// for the model lines that do not hold the split factor. Expected values: R 4.2.2,
// made once by tests/data/anova/unbalanced/make_split_reference.R into
// split_reference.tsv (printed here to the report's 6 decimals).
#include <gtest/gtest.h>

#include "comparisons_test_support.h"
#include "core/number_format.h"
#include "table/table_io.h"

namespace ondrel::comparisons {
namespace {

using namespace testing;
using anova::AnovaRequest;

struct SplitCase {
  int splitPosition;  // 1 = A, 2 = B in the line A*B
  std::string splitName;
  std::vector<std::pair<int, double>> rows;  // gl and SQ of /1, /2, ...
};

TEST(UnbalancedSplit, RowsAreLeastSquaresWithinEachLevel) {
  const Table t =
      LoadTableFile(std::string(ONDREL_TEST_DATA) + "/anova/unbalanced/factorial_blocks.csv");
  ASSERT_EQ(t.ColumnCount(), 4u);
  const std::vector<SplitCase> cases = {
      // B within A = 1, 2 (split_reference.tsv, B_within_A)
      {2, "B", {{2, 0.26756063111111139}, {2, 7.0878212662473823}}},
      // A within B = 1, 2, 3 (A_within_B)
      {1, "A", {{1, 0.0071306447672228046}, {1, 3.233467615983395}, {1, 4.7370900924484713}}},
  };
  for (const SplitCase& c : cases) {
    AnovaRequest request = MakeRequest(t, {"bloco", "A", "B", "A*B"}, {{"y", {}}});
    AddSlot(request, 4, anova::kNoTest, 0.05L, c.splitPosition);
    const AnalysisRun run = Analyse(request, t);
    ASSERT_EQ(run.result.tables.size(), 1u);
    ASSERT_TRUE(run.result.tables[0].sequentialSums);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const std::string start = c.splitName + std::string(16, ' ') + "/" + std::to_string(i + 1) +
                                " " + FormatInteger(c.rows[i].first, 4) + " " +
                                FormatFixed(c.rows[i].second, 18, 6);
      EXPECT_NE(run.report.find(start), std::string::npos) << start;
    }
  }
}

}  // namespace
}  // namespace ondrel::comparisons
