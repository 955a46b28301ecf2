// The working data: value order of levels, the 30-character cut, blank cells, and
// the cells of factor lists (checked against a plain std::map grouping).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "anova/working_data.h"
#include "anova_test_support.h"

namespace ondrel::anova {
namespace {

using testing::Col;
using testing::MakeTable;

// The position of a label in the result is its level code, so comparing this list checks both the
// set of levels and their order.
std::vector<std::string> Labels(const FactorCoding& c) {
  std::vector<std::string> out;
  for (const auto& l : c.levels) out.push_back(l.Label('.'));
  return out;
}

TEST(WorkingData, LevelOrder) {
  // Codes number the sorted levels, not the order of appearance: in column n the first record, 10,
  // gets code 3 because -1.5, 0 and 9 sort before it. A repeated value gets the same code again.
  const Table t = MakeTable({
      {"n", false, {"10", "9", "-1.5", "10", "0", "9"}},
      {"s", true, {"10", "9", "a", "A", "b", "10"}},
  });
  const WorkingData data(t);
  // Numbers by value; texts by code units: "10" before "9", "A" before "a".
  EXPECT_EQ(Labels(data.Coding(0)), (std::vector<std::string>{"-1.5", "0", "9", "10"}));
  EXPECT_EQ(Labels(data.Coding(1)), (std::vector<std::string>{"10", "9", "A", "a", "b"}));
  EXPECT_EQ(data.Coding(0).codes, (std::vector<std::uint32_t>{3, 2, 0, 3, 1, 2}));
  EXPECT_EQ(data.Coding(1).codes, (std::vector<std::uint32_t>{0, 1, 3, 2, 4, 0}));
  EXPECT_EQ(data.ColumnOfName("s"), 1);
  // Column names are matched with their case; -1 stands for no such column.
  EXPECT_EQ(data.ColumnOfName("S"), -1);
}

TEST(WorkingData, TextsCompareOnTheirFirstThirtyCharacters) {
  // ç and ã take two bytes each in UTF-8. A cut at 30 bytes would drop two of the x's, and the
  // comparisons with base30 below would fail.
  const std::string base30 = "ção-" + std::string(26, 'x');  // 30 characters, 32 bytes
  const Table t = MakeTable({{"s", true, {base30 + "AAAAA", base30 + "BBBBB", base30, "ção"}}});
  const WorkingData data(t);
  const FactorCoding& c = data.Coding(0);
  // Four cells give two levels: the first three texts agree in their first 30 characters and
  // merge, while "ção" is a prefix of them and so sorts first, as level 0.
  ASSERT_EQ(c.levels.size(), 2u);
  EXPECT_EQ(c.codes[0], c.codes[1]);
  EXPECT_EQ(c.codes[0], c.codes[2]);
  EXPECT_EQ(c.levels[1].text, base30);  // "ção" < "ção-..."
  // The value of a single record is the cut text too, so it agrees with the level it is coded to.
  EXPECT_EQ(data.Value(0, 1).text, base30);
}

TEST(WorkingData, BlankCellsAreLeftOut) {
  // A blank numeric factor cell is no level 0, and a blank response is no 0.
  const Table t = MakeTable({
      {"f", false, {"0", "", "1", "1", "0"}},
      {"y", false, {"1", "100", "3", "", "5"}},
  });
  const WorkingData data(t);
  EXPECT_EQ(data.Coding(0).levels.size(), 2u);
  EXPECT_EQ(data.Coding(0).codes[1], kBlankLevel);
  // Records 0, 2 and 4 remain, with mean (1 + 3 + 5) / 3 = 3. Reading the blank response as 0
  // would give 9 / 4, and reading the blank factor as level 0 would bring in the 100 of record 1.
  const Response r = data.MakeResponse(1, 0, {0});
  EXPECT_EQ(r.Count(), 3u);
  // Only record 1 counts here; record 3 is out because its response is blank, not its factor.
  EXPECT_EQ(r.LeftOutForBlankFactor(), 1u);
  EXPECT_FALSE(r.Enters(1));
  EXPECT_FALSE(r.Enters(3));
  EXPECT_EQ(r.Mean(), 3);
  // Level 0 gathers records 0 and 4, total 1 + 5 = 6 and last record 4; level 1 keeps record 2
  // alone, since record 3 has no response.
  const CellTable cells = data.Cells({0}, r);
  ASSERT_EQ(cells.CellCount(), 2u);
  EXPECT_EQ(cells.Count(0), 2u);
  EXPECT_EQ(cells.Total(0), 6);
  EXPECT_EQ(cells.Count(1), 1u);
  EXPECT_EQ(cells.Total(1), 3);
  EXPECT_EQ(cells.LastRecord(0), 4u);
  // Without the factor in the model the record enters.
  EXPECT_EQ(data.MakeResponse(1, 0, {}).Count(), 4u);
}

TEST(WorkingData, IllegalTransformedValue) {
  const Table t = MakeTable({{"y", false, {"4", "", "0", "-1"}}});
  const WorkingData data(t);
  // The blank in record 1 is passed over rather than reported, so the first illegal value is the 0
  // in record 2.
  const Response log = data.MakeResponse(0, 4, {});
  EXPECT_TRUE(log.Illegal());
  EXPECT_EQ(log.IllegalRecord(), 2u);
  // Transformation 3 is the square root of y + 1: 4, 0 and -1 become √5, 1 and 0. The -1 is thus
  // still legal, and the blank does not enter the divisor 3.
  const Response sqrt1 = data.MakeResponse(0, 3, {});
  EXPECT_FALSE(sqrt1.Illegal());
  EXPECT_NEAR(static_cast<double>(sqrt1.Mean()), (std::sqrt(5.0) + 1 + 0) / 3, 1e-15);
}

TEST(WorkingData, IncompleteLayoutsAreNotMerged) {
  // A = 1 holds B = 1, 2; A = 2 holds B = 2, 3. Grouping by the last factor alone
  // would merge (1,2) with (2,2).
  const Table t = MakeTable({
      {"A", false, {"1", "1", "2", "2", "1", "2"}},
      {"B", false, {"1", "2", "2", "3", "2", "3"}},
      {"y", false, {"1", "2", "30", "40", "4", "44"}},
  });
  const WorkingData data(t);
  const Response r = data.MakeResponse(2, 0, {0, 1});
  const CellTable cells = data.Cells({0, 1}, r);
  ASSERT_EQ(cells.CellCount(), 4u);
  // Count and total of each cell in the order (1,1), (1,2), (2,2), (2,3). The second holds 2 + 4 =
  // 6 and the fourth 40 + 44 = 84, though their records are not adjacent in the table.
  const std::vector<std::pair<std::size_t, Extended>> expected = {{1, 1}, {2, 6}, {1, 30}, {2, 84}};
  for (std::size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(cells.Count(c), expected[c].first);
    EXPECT_EQ(cells.Total(c), expected[c].second);
  }
  // Cells 1 and 2 share the code of B and differ only in that of A, which is the pair a grouping
  // by B alone would merge.
  EXPECT_EQ(cells.LevelCode(1, 0), 0u);
  EXPECT_EQ(cells.LevelCode(1, 1), 1u);
  EXPECT_EQ(cells.LevelCode(2, 0), 1u);
  EXPECT_EQ(cells.LevelCode(2, 1), 1u);
  // B within A: groups delimited by A.
  std::size_t groups = 0;
  // The argument is the number of leading factors that delimit the groups, here A. Each group adds
  // its sum of total² / count over the cells, less the squared group total over the group count.
  const Extended within = cells.SumOfSquaresWithin(1, &groups);
  EXPECT_EQ(groups, 2u);
  // Hand computation: A=1: cells (1;1), (2;3) → 1 + 36/2 − 49/3; A=2: (30;1), (84;2)
  // → 900 + 3528 − 114²/3.
  const Extended hand = (1 + 18 - 49.0L / 3) + (900 + 3528 - 12996.0L / 3);
  EXPECT_NEAR(static_cast<double>(within), static_cast<double>(hand), 1e-12);
}

// Cells of random factor lists against a std::map grouping, through both the
// dense path and the compressed-key path (many levels per factor).
TEST(WorkingData, CellsMatchAMapGrouping) {
  // The fixed seed gives the same cells on every run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  for (const int levels : {3, 150}) {
    SCOPED_TRACE(levels);
    const std::size_t n = 3000;
    std::vector<Col> cols = {{"a", false, {}}, {"b", true, {}}, {"c", false, {}}, {"y", false, {}}};
    for (std::size_t r = 0; r < n; ++r) {
      // The cast comes before the subtraction because the remainder is unsigned: 0 - 5 would wrap
      // to a huge number instead of giving the level -5.
      cols[0].cells.push_back(std::to_string(static_cast<int>(rng() % levels) - 5));
      cols[1].cells.push_back("t" + std::to_string(rng() % levels));
      cols[2].cells.push_back(std::to_string(0.5 * static_cast<double>(rng() % levels)));
      cols[3].cells.push_back(rng() % 50 == 0 ? "" : std::to_string(rng() % 1000));
    }
    const Table t = MakeTable(cols);
    const WorkingData data(t);
    const Response resp = data.MakeResponse(3, 0, {0, 1, 2});
    // The list is deliberately not in column order: position 0 of a cell's level codes is column
    // 1, position 1 is column 0. Mixing up positions and columns would show below.
    const std::vector<std::size_t> list = {1, 0, 2};
    const CellTable cells = data.Cells(list, resp);

    // The key has the same factor order as the list, text first, so the map iterates in the order
    // expected of the cells and the two can be walked in step.
    std::map<std::tuple<std::string, double, double>, std::pair<std::size_t, long double>> ref;
    for (std::size_t r = 0; r < n; ++r) {
      // Only the response can be blank in this data, so no factor needs the check.
      if (t.IsNull(3, r)) continue;
      auto& e = ref[{std::string(t.Text(1, r)), t.Number(0, r), t.Number(2, r)}];
      ++e.first;
      e.second += t.Number(3, r);
    }
    ASSERT_EQ(cells.CellCount(), ref.size());
    std::size_t c = 0;
    for (const auto& [key, value] : ref) {
      EXPECT_EQ(data.Coding(1).levels[cells.LevelCode(c, 0)].text, std::get<0>(key));
      EXPECT_EQ(data.Coding(0).levels[cells.LevelCode(c, 1)].number, std::get<1>(key));
      EXPECT_EQ(data.Coding(2).levels[cells.LevelCode(c, 2)].number, std::get<2>(key));
      EXPECT_EQ(cells.Count(c), value.first);
      EXPECT_NEAR(static_cast<double>(cells.Total(c)), static_cast<double>(value.second), 1e-9);
      ++c;
    }
    // Collapsing the cells equals grouping the records by the sub-list.
    const CellTable collapsed = cells.Collapse({2, 0});
    // Collapse takes positions in the cell table's list, Cells takes column numbers: positions 2
    // and 0 of {1, 0, 2} are columns 2 and 1.
    const CellTable direct = data.Cells({2, 1}, resp);
    ASSERT_EQ(collapsed.CellCount(), direct.CellCount());
    for (std::size_t i = 0; i < direct.CellCount(); ++i) {
      EXPECT_EQ(collapsed.LevelCode(i, 0), direct.LevelCode(i, 0));
      EXPECT_EQ(collapsed.LevelCode(i, 1), direct.LevelCode(i, 1));
      EXPECT_EQ(collapsed.Count(i), direct.Count(i));
      // The two sides may add the same values in a different order, hence a tolerance here and
      // exact equality for codes, counts and records.
      EXPECT_NEAR(static_cast<double>(collapsed.CentredTotal(i)),
                  static_cast<double>(direct.CentredTotal(i)), 1e-9);
      EXPECT_EQ(collapsed.LastRecord(i), direct.LastRecord(i));
    }
  }
}

}  // namespace
}  // namespace ondrel::anova
