// Groupings of sorted means (critical difference and SNK) and the table of means
// with its group columns. Every expected grouping is worked out by hand from the
// rules beside it.
#include <gtest/gtest.h>

#include "comparisons/mean_groups.h"
#include "comparisons/means_report.h"

namespace ondrel::comparisons {
namespace {

using Groups = std::vector<MeanGroup>;

struct DmsCase {
  const char* what;
  std::vector<Extended> means;  // ascending
  Extended dms;
  Groups expected;  // 0-based positions
};

TEST(GroupsByCriticalDifference, Cases) {
  const std::vector<DmsCase> cases = {
      // 10 reaches 11 (10 + 1.5 = 11.5), 11 reaches 12, 12 and 20 stand apart; the run
      // opened by 12 ends where the one opened by 11 ended, so it is not recorded.
      {"10 11 12 20, DMS 1.5", {10, 11, 12, 20}, 1.5L, {{0, 1}, {1, 2}, {3, 3}}},
      // 1 + 1 = 2: a difference equal to the DMS is not significant.
      {"difference equal to DMS", {1, 2}, 1, {{0, 1}}},
      {"DMS 0 separates different means", {1, 2, 3}, 0, {{0, 0}, {1, 1}, {2, 2}}},
      {"DMS 0 keeps equal means together", {5, 5, 5}, 0, {{0, 2}}},
      {"one level", {7}, 3, {{0, 0}}},
      {"one group for all", {1, 2, 3, 4}, 10, {{0, 3}}},
      {"two separate runs", {1, 1.5L, 2, 10, 10.2L}, 1, {{0, 2}, {3, 4}}},
      // 1 reaches 2; 2 reaches 3; 3 reaches 4; each run goes further than the last.
      {"a chain of overlaps", {1, 2, 3, 4}, 1, {{0, 1}, {1, 2}, {2, 3}}},
      {"no means", {}, 1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupsByCriticalDifference(c.means, c.dms), c.expected) << c.what;
  }
}

struct SnkCase {
  const char* what;
  std::vector<Extended> means;
  std::vector<Extended> dmsOfRange;  // index p
  Groups expected;
};

TEST(SnkGroups, Cases) {
  const std::vector<SnkCase> cases = {
      // p = 4: 20 > 10 + 3. p = 3: 12 <= 10 + 2.5 records (1..3); 20 > 11 + 2.5.
      // p = 2: (1,2) and (2,3) lie inside (1..3); 20 > 12 + 1.5. 20 alone closes.
      {"10 11 12 20", {10, 11, 12, 20}, {0, 0, 1.5L, 2.5L, 3}, {{0, 2}, {3, 3}}},
      // p = 3: 3 <= 1 + 2 (equal: not significant) and 4 <= 2 + 2: two
      // overlapping ranges; p = 2 finds nothing new.
      {"overlapping ranges", {1, 2, 3, 4}, {0, 0, 1, 2, 2.5L}, {{0, 2}, {1, 3}}},
      // Only pairs: (1,2) and (4,4.5); (2,4) is significant.
      {"pairs only", {1, 2, 4, 4.5L}, {0, 0, 1.2L, 1.8L, 2}, {{0, 1}, {2, 3}}},
      {"every mean alone", {1, 5, 9}, {0, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 2}}},
      {"one level", {5}, {0, 0}, {{0, 0}}},
      // With nu = 0 every critical difference is 0: equal means still share.
      {"zero differences", {3, 3, 4}, {0, 0, 0, 0}, {{0, 1}, {2, 2}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnkGroups(c.means, c.dmsOfRange), c.expected) << c.what;
  }
}

SlotLevel Level(const std::string& text, Extended mean, std::size_t count = 4) {
  SlotLevel l;
  l.value.isText = true;
  l.value.text = text;
  l.mean = mean;
  l.count = count;
  return l;
}

const std::string kD = std::string(80, '-') + "\r\n";

TEST(MeansTable, LabelsEachInTheirOwnColumn) {
  // Levels in level order; sorted by mean they are 10, 11, 12, 20.
  const std::vector<SlotLevel> levels = {Level("t20", 20), Level("t10", 10), Level("t11", 11),
                                         Level("t12", 12)};
  const std::vector<std::size_t> order = {1, 2, 3, 0};
  const Groups groups = {{0, 1}, {1, 2}, {3, 3}};
  const std::string expected =
      "Média harmonica do número de repetições (r): 4\r\n"
      "Erro padrão: 0,5\r\n" +
      kD + "\r\n\r\n" +
      "Tratamentos                             Médias      Resultados do teste \r\n" + kD +
      "t10                                   10.000000 a1       \r\n"
      "t11                                   11.000000 a1 a2    \r\n"
      "t12                                   12.000000    a2    \r\n"
      "t20                                   20.000000       a3 \r\n" +
      kD + "\r\n\r\n";
  EXPECT_EQ(MeansTable(levels, order, groups, 4, 0.5L, false, ','), expected);
}

TEST(MeansTable, ScottKnottShowsOnlyTheOwnGroup) {
  const std::vector<SlotLevel> levels = {Level("A", 1), Level("B", 2), Level("C", 9)};
  const std::string table = MeansTable(levels, {0, 1, 2}, {{0, 1}, {2, 2}}, 4, 0.5L, true, '.');
  EXPECT_NE(table.find("A                                      1.000000 a1 \r\n"),
            std::string::npos);
  EXPECT_NE(table.find("C                                      9.000000 a2 \r\n"),
            std::string::npos);
}

TEST(MeansTable, LabelsCutOrPaddedToThirtyCharacters) {
  const std::vector<SlotLevel> levels = {
      Level("Uma cultivar de nome muito comprido demais", 1.5L),  // 43 characters
      Level("Catuaí", -2.25L),                                    // 6 characters, 7 bytes
  };
  const std::string table = MeansTable(levels, {1, 0}, {{0, 1}}, 4, 0.5L, false, '.');
  // The first 30 characters, then the mean in 16 columns with 6 decimals.
  EXPECT_NE(table.find("Uma cultivar de nome muito com         1.500000 a1 \r\n"),
            std::string::npos);
  EXPECT_NE(table.find("Catuaí" + std::string(24, ' ') + "        -2.250000 a1 \r\n"),
            std::string::npos);
}

TEST(MeansTable, NumericLevelsUseTheGeneralNumberText) {
  SlotLevel l;
  l.value.number = 2.5L;
  l.mean = 3;
  l.count = 2;
  const std::string table = MeansTable({l}, {0}, {{0, 0}}, 2, 1, false, ',');
  EXPECT_NE(table.find("2,5                                    3.000000 a1 \r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace ondrel::comparisons
