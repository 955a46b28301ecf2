/*
 * Checks the table's own storage without files or history: null cells, text that is rewritten many
 * times, removal of records and equality. Columns are addressed by the index their Add call
 * returns, and cells by column first, then record.
 */
#include "table/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ondrel {
namespace {

TEST(Table, ColumnsOfEveryKindStartNullAndKeepValues) {
  Table t;
  const auto n = t.AddNumericColumn("peso");
  t.ResizeRecords(3);
  // Added after the resize, unlike the column above, and must still get three null records.
  const auto s = t.AddTextColumn("trat", 30);
  const auto o = t.AddOtherColumn("data");
  EXPECT_EQ(t.RecordCount(), 3u);
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_TRUE(t.IsNull(n, r));
    EXPECT_TRUE(t.IsNull(s, r));
    EXPECT_TRUE(t.IsNull(o, r));
  }
  t.SetNumber(n, 1, -0.0);
  t.SetText(s, 2, "adubação");
  t.SetNumber(o, 0, 45000.5);
  EXPECT_FALSE(t.IsNull(n, 1));
  EXPECT_TRUE(std::signbit(t.Number(n, 1)));
  EXPECT_EQ(t.Text(s, 2), "adubação");
  // A null text reads as an empty one, so only IsNull tells them apart.
  EXPECT_EQ(t.Text(s, 0), "");
  EXPECT_EQ(t.Number(o, 0), 45000.5);
  EXPECT_EQ(t.Kind(o), ColumnKind::Other);
  EXPECT_EQ(t.TextLength(s), 30);
  EXPECT_EQ(t.FindColumn("trat"), 1);
  EXPECT_EQ(t.FindColumn("TRAT"), -1);
  EXPECT_EQ(t.FindColumnNoCase("TRAT"), 1);
}

TEST(Table, TextEditsShrinkGrowAndNullWithoutLosingNeighbours) {
  Table t;
  const auto s = t.AddTextColumn("x", 100);
  t.ResizeRecords(5000);
  for (std::size_t r = 0; r < 5000; ++r) t.SetText(s, r, "valor " + std::to_string(r));
  // Many rewrites force the pool to be compacted underneath.
  for (int round = 0; round < 5; ++round) {
    // Only even records are rewritten, so odd ones such as 4999 show whether their neighbours'
    // edits moved or damaged them. The last round leaves 24 times 'e' in record 0.
    for (std::size_t r = 0; r < 5000; r += 2) {
      t.SetText(s, r, std::string(20 + static_cast<std::size_t>(round), 'a' + static_cast<char>(round)));
    }
  }
  t.SetText(s, 1, "ab");
  t.SetNull(s, 3);
  EXPECT_EQ(t.Text(s, 0), std::string(24, 'e'));
  EXPECT_EQ(t.Text(s, 1), "ab");
  EXPECT_TRUE(t.IsNull(s, 3));
  EXPECT_EQ(t.Text(s, 4999), "valor 4999");
}

TEST(Table, RemoveRecordsKeepsOrderOfTheRest) {
  Table t;
  const auto n = t.AddNumericColumn("v");
  const auto s = t.AddTextColumn("s");
  t.ResizeRecords(6);
  for (std::size_t r = 0; r < 6; ++r) {
    t.SetNumber(n, r, static_cast<double>(r));
    t.SetText(s, r, std::string(1, static_cast<char>('a' + r)));
  }
  // Unsorted, with a duplicate and an index past the end: 0, 2 and 4 go, and 1, 3 and 5 keep their
  // order.
  t.RemoveRecords({4, 0, 4, 99, 2});
  ASSERT_EQ(t.RecordCount(), 3u);
  EXPECT_EQ(t.Number(n, 0), 1.0);
  EXPECT_EQ(t.Number(n, 1), 3.0);
  EXPECT_EQ(t.Number(n, 2), 5.0);
  EXPECT_EQ(t.Text(s, 0), "b");
  EXPECT_EQ(t.Text(s, 2), "f");
}

TEST(Table, EqualityComparesBitsNullsAndStructure) {
  Table a;
  a.AddNumericColumn("v");
  a.ResizeRecords(2);
  // NaN is not equal to itself, so comparing by value would make a table differ from its own copy.
  a.SetNumber(0, 0, std::numeric_limits<double>::quiet_NaN());
  Table b = a;
  EXPECT_TRUE(a == b);
  b.SetNull(0, 0);
  EXPECT_FALSE(a == b);
  b = a;
  b.RenameColumn(0, "w");
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace ondrel
