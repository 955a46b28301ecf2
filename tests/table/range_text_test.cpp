/*
 * Checks the text form of a block of cells in both directions: a table range written out as
 * tab-separated lines, and such lines split, parsed as numbers and pasted into a table. The
 * round-trip test joins the two halves, and the paste tests then start from one small table and
 * compare it with a copy taken before the paste. Table accessors take the column first and the
 * record second, while CheckPaste and Paste take the starting record first, so the indices swap
 * between a call and its checks.
 */
#include "table/range_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "core/typed_input.h"
#include "table/paste.h"

namespace ondrel {
namespace {

// Text that needs quoting, numbers whose display ("#,##0.00") would lose digits,
// a date-time and nulls.
Table Sample() {
  // Records 1 to 3 of the last column and record 3 of the first are left unset, so the expected
  // text has empty fields at both ends of a line.
  Table t;
  t.AddTextColumn("trat", 30);
  t.AddNumericColumn("prod");
  t.AddOtherColumn("data");
  t.ResizeRecords(4);
  t.SetText(0, 0, "A");
  t.SetText(0, 1, "a\tb");
  t.SetText(0, 2, "diz \"oi\"");
  t.SetNumber(1, 0, 0.1 + 0.2);
  t.SetNumber(1, 1, 1234.5);
  t.SetNumber(1, 2, -1e-7);
  t.SetNumber(1, 3, 1e21);
  t.SetNumber(2, 0, 45000.25);  // serial day 45000 is 2023-03-15; .25 is 06:00
  return t;
}

TEST(RangeText, CopiesEveryDigitInTheSpreadsheetLayout) {
  const Table t = Sample();
  std::string out;
  // The last two numbers of the range are counts, records then columns. The separator goes only
  // into numbers: 0.1 + 0.2 needs all 17 digits to read back as the same double. A cell holding a
  // tab or a quote is quoted, with inner quotes doubled.
  AppendRangeText(t, CellRange{0, 0, 4, 3}, ',', out);
  EXPECT_EQ(out,
            "A\t0,30000000000000004\t15/03/2023 06:00:00\n"
            "\"a\tb\"\t1234,5\t\n"
            "\"diz \"\"oi\"\"\"\t-1e-07\t\n"
            "\t1e+21\t\n");
  // The function appends, so without this the second range would follow the first in the string.
  out.clear();
  AppendRangeText(t, CellRange{1, 1, 2, 1}, '.', out);
  EXPECT_EQ(out, "1234.5\n-1e-07\n");
}

TEST(RangeText, ReadsNumbersWithEitherDecimalSeparator) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // When both separators occur, the last one is the decimal and the other marks groups: 1.234,56
  // is 1234.56. A separator that repeats with no other kind beside it, as in 1,2,3, is refused.
  const Case cases[] = {
      {"3,5", 3.5},
      {"3.5", 3.5},
      {" -1,5E-3 ", -0.0015},
      {"+2", 2.0},
      {"1e5", 1e5},
      {"1.234", 1.234},  // one separator alone is the decimal one
      {"1,234", 1.234},
      {"1.234,56", 1234.56},
      {"1,234.56", 1234.56},
      {"1.234.567,8", 1234567.8},
      {"-12.345,5", -12345.5},
      {"12.34,5", std::nullopt},  // groups are three digits
      {"1234.567,8", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1,5 kg", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParsePastedNumber(c.text), c.value);
  }
}

TEST(RangeText, SplitsClipboardTextIntoCells) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> cells;  // short lines padded with ""
  };
  const Case cases[] = {
      {"nothing", "", {}},
      {"one cell", "5", {{"5"}}},
      {"LF with a final break", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
      {"CR LF without one", "1\t2\r\n3\t4", {{"1", "2"}, {"3", "4"}}},
      {"a lone CR", "a\rb\r", {{"a"}, {"b"}}},
      {"an empty line inside", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"quoted tab and quotes", "\"x\ty\"\t\"diz \"\"oi\"\"\"\n", {{"x\ty", "diz \"oi\""}}},
      {"quoted line break", "\"l1\nl2\"\tz\n", {{"l1\nl2", "z"}}},
      {"a short line", "a\tb\tc\nd\n", {{"a", "b", "c"}, {"d", "", ""}}},
      {"an empty last cell", "a\t\n", {{"a", ""}}},
      {"a quote inside a cell is text", "5\"\t6\n", {{"5\"", "6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PastedCells p = PastedCells::Parse(c.text);
    // A fatal assertion, because the loop indexes the expected rows by the parsed count.
    ASSERT_EQ(p.Rows(), c.cells.size());
    for (std::size_t r = 0; r < p.Rows(); ++r) {
      // The column count belongs to the whole block, so a short line must come back padded to the
      // longest one.
      ASSERT_EQ(p.Columns(), c.cells[r].size());
      for (std::size_t col = 0; col < p.Columns(); ++col) {
        EXPECT_EQ(p.Cell(r, col), c.cells[r][col]) << r << "," << col;
      }
    }
  }
}

// What the grid copies pastes back bit for bit, whatever the decimal separator.
TEST(RangeText, CopyThenPasteKeepsEveryBit) {
  // The fixed seed gives the same values on each run.
  std::mt19937_64 random(26);
  Table t;
  t.AddNumericColumn("x");
  t.AddNumericColumn("y");
  t.ResizeRecords(500);
  for (std::size_t r = 0; r < 500; ++r) {
    std::uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // A random pattern can be an infinity or a NaN. Those become the top 53 bits, which a double
    // holds exactly, scaled to a positive number below 2^-7.
    if (!std::isfinite(v)) v = std::ldexp(static_cast<double>(bits >> 11), -60);
    t.SetNumber(0, r, v);
    t.SetNumber(1, r, static_cast<double>(r) / 3.0);
  }
  // Edge values replace some of the random ones: the smallest subnormal, negative zero and a null,
  // which travels as an empty field.
  t.SetNumber(0, 0, std::numeric_limits<double>::denorm_min());
  t.SetNumber(0, 1, -0.0);
  t.SetNull(1, 2);
  for (const char separator : {',', '.'}) {
    std::string text;
    AppendRangeText(t, CellRange{0, 0, 500, 2}, separator, text);
    Table u;
    u.AddNumericColumn("x");
    u.AddNumericColumn("y");
    // The target gets its full size beforehand, since a paste told not to grow drops whatever
    // falls outside the table.
    u.ResizeRecords(500);
    Paste(u, PastedCells::Parse(text), 0, 0, false);
    EXPECT_TRUE(u == t) << separator;
  }
}

// The text column is 5 long and records 1 and 2 stay null, which leaves room to see widening and
// filling.
Table Small() {
  Table t;
  t.AddTextColumn("trat", 5);
  t.AddNumericColumn("prod");
  t.ResizeRecords(3);
  t.SetText(0, 0, "A");
  t.SetNumber(1, 0, 1.0);
  return t;
}

TEST(Paste, CommaDecimalsAndLongTextsLandWhole) {
  Table t = Small();
  const PastedCells cells = PastedCells::Parse("tratamento longo\t1,25\n\t2.5\n");
  const PasteCheck check = CheckPaste(t, cells, 0, 0);
  EXPECT_EQ(check.extraRecords, 0u);
  EXPECT_EQ(check.extraColumns, 0u);
  EXPECT_EQ(check.notNumbers, 0u);
  // Taken before the paste, so that Undo can be held to the whole earlier state, not just to the
  // cells checked above it.
  const Table before = t;
  auto step = Paste(t, cells, 0, 0, false);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(t.Text(0, 0), "tratamento longo");
  EXPECT_EQ(t.TextLength(0), 16) << "widened, not cut";
  EXPECT_TRUE(t.IsNull(0, 1)) << "a blank pasted cell is empty";
  EXPECT_EQ(t.Number(1, 0), 1.25);
  EXPECT_EQ(t.Number(1, 1), 2.5);
  step->Undo(t);
  EXPECT_TRUE(t == before);
}

TEST(Paste, ABlockPastTheEndGrowsTheTableOrIsCutWhenTold) {
  // Three records of three cells from record 2: one record and one column more.
  const PastedCells cells = PastedCells::Parse("B\t2\t1,5\nC\t3\tbom\nD\t4\t\n");
  Table t = Small();
  // The block covers records 1 to 3 and columns 0 to 2 of a table with 3 records and 2 columns,
  // hence one extra of each.
  const PasteCheck check = CheckPaste(t, cells, 1, 0);
  EXPECT_EQ(check.extraRecords, 1u);
  EXPECT_EQ(check.extraColumns, 1u);
  EXPECT_EQ(check.notNumbers, 0u) << "the new column takes text";

  const Table before = t;
  auto grown = Paste(t, cells, 1, 0, true);
  ASSERT_EQ(t.RecordCount(), 4u);
  ASSERT_EQ(t.ColumnCount(), 3u);
  EXPECT_EQ(t.Name(2), "Var3");
  EXPECT_TRUE(t.IsText(2));
  EXPECT_EQ(t.Text(2, 2), "bom");
  // One cell that is not a number, "bom", makes the new column text, so "1,5" keeps its comma as
  // typed.
  EXPECT_EQ(t.Text(2, 1), "1,5");
  EXPECT_EQ(t.Text(0, 3), "D");
  EXPECT_EQ(t.Number(1, 3), 4.0);
  EXPECT_EQ(t.Text(0, 0), "A");
  grown->Undo(t);
  EXPECT_TRUE(t == before);
  grown->Redo(t);
  EXPECT_EQ(t.Text(2, 2), "bom");

  // A fresh table, as the first one has already grown. With growth off, the record of "D" and the
  // third column are dropped and the rest lands as before.
  Table cut = Small();
  auto fitted = Paste(cut, cells, 1, 0, false);
  EXPECT_EQ(cut.RecordCount(), 3u);
  EXPECT_EQ(cut.ColumnCount(), 2u);
  EXPECT_EQ(cut.Text(0, 2), "C");
  EXPECT_EQ(cut.Number(1, 2), 3.0);

  // A new column of numbers is numeric.
  Table n = Small();
  // Column 2 is one past the last, so the paste has to create it.
  Paste(n, PastedCells::Parse("7\n8,5\n"), 0, 2, true);
  ASSERT_EQ(n.ColumnCount(), 3u);
  EXPECT_TRUE(n.IsNumeric(2));
  EXPECT_EQ(n.Number(2, 1), 8.5);
}

TEST(Paste, NonNumbersForANumericColumnAreRefusedAndNamed) {
  Table t = Small();
  t.AddOtherColumn("data");
  const PastedCells cells = PastedCells::Parse("1\nbom\n2\nruim\n");
  // The last argument caps the listed examples, not the count: both words are counted and only the
  // first is described. "ruim" would land on record 3, past the end, and still counts.
  const PasteCheck check = CheckPaste(t, cells, 0, 1, 1);
  EXPECT_EQ(check.notNumbers, 2u);
  ASSERT_EQ(check.first.size(), 1u);
  EXPECT_EQ(check.first[0].record, 1u);
  EXPECT_EQ(check.first[0].column, 1u);
  EXPECT_EQ(check.first[0].text, "bom");
  const Table before = t;
  // Growth is allowed here and the block is one record too long, so a check made after growing
  // would leave an extra record behind.
  EXPECT_THROW(Paste(t, cells, 0, 1, true), std::invalid_argument);
  EXPECT_TRUE(t == before) << "nothing grew before the refusal";
  // Two cells from column 1 reach the column added above, and its index is reported.
  EXPECT_EQ(CheckPaste(t, PastedCells::Parse("1\t2\n"), 0, 1).dateColumn, 2u);
}

TEST(Paste, OneValueFillsTheSelection) {
  Table t = Small();
  // The text is repeated over 3 records and 1 column, replacing the 1.0 already in record 0.
  Paste(t, PastedCells::Filled("0,5", 3, 1), 0, 1, false);
  for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(t.Number(1, r), 0.5);
}

}  // namespace
}  // namespace ondrel
