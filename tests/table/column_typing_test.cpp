// Every reader types a column from all its cells: a missing value in the first
// record no longer turns a column of numbers into text, and a column of words whose
// first level is "0" stays text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table_io.h"
#include "table/table_test_support.h"
#include "table/text_import.h"

namespace ondrel {
namespace {

// One expected column: its kind and its cells (nullopt is a blank cell; numbers
// are given as the text they must read as, or compared as texts in a text column).
struct ExpectedColumn {
  bool numeric;
  std::vector<std::optional<double>> numbers;
  std::vector<std::optional<std::string>> texts;
};

void ExpectColumn(const Table& t, std::size_t c, const ExpectedColumn& e) {
  ASSERT_EQ(t.IsNumeric(c), e.numeric) << t.Name(c);
  if (e.numeric) {
    ASSERT_EQ(t.RecordCount(), e.numbers.size());
    for (std::size_t r = 0; r < e.numbers.size(); ++r) {
      ASSERT_EQ(t.IsNull(c, r), !e.numbers[r].has_value()) << t.Name(c) << " record " << r;
      if (e.numbers[r]) {
        EXPECT_EQ(t.Number(c, r), *e.numbers[r]) << t.Name(c) << " record " << r;
      }
    }
  } else {
    ASSERT_EQ(t.RecordCount(), e.texts.size());
    for (std::size_t r = 0; r < e.texts.size(); ++r) {
      ASSERT_EQ(t.IsNull(c, r), !e.texts[r].has_value()) << t.Name(c) << " record " << r;
      if (e.texts[r]) {
        EXPECT_EQ(t.Text(c, r), *e.texts[r]) << t.Name(c) << " record " << r;
      }
    }
  }
}

struct CsvCase {
  const char* text;
  std::vector<ExpectedColumn> columns;
  std::vector<std::string> warnings;
};

TEST(ColumnTyping, DelimitedTextIsTypedByEveryCell) {
  const auto none = std::nullopt;
  const CsvCase cases[] = {
      // NA in the first record: still numeric, and the blank is told.
      {"y;t\nNA;a\n1,5;b\n2;c\n",
       {{true, {none, 1.5, 2.0}, {}}, {false, {}, {"a", "b", "c"}}},
       {"1 valor ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco"}},
      // A blank first record: numeric too; a blank is not counted.
      {"y;z\n;1\n3;2\n", {{true, {none, 3.0}, {}}, {true, {1.0, 2.0}, {}}}, {}},
      // The treatment "0" followed by words: text, every level as written.
      {"trat;y\n0;1\nA;2\nB;3\n", {{false, {}, {"0", "A", "B"}}, {true, {1.0, 2.0, 3.0}, {}}}, {}},
      // Every missing-value text, case ignored.
      {"a\n.\n-\nN/A\nnan\nna\n7\n",
       {{true, {none, none, none, none, none, 7.0}, {}}},
       {"5 valores ausentes (NA, N/A, ., -, NaN) da coluna a ficaram em branco"}},
      // Infinities are missing values everywhere, and told apart.
      {"a\n1\nINF\n-Infinity\n+inf\n",
       {{true, {1.0, none, none, none}, {}}},
       {"3 valores infinitos da coluna a ficaram em branco"}},
      // One word among numbers: text, the numbers kept as written.
      {"a;b\n1;1\nx;2\n2,50;3\n",
       {{false, {}, {"1", "x", "2,50"}}, {true, {1.0, 2.0, 3.0}, {}}},
       {}},
      // Nothing but missing values: no number, so text.
      {"a;b\nNA;1\n-;2\n", {{false, {}, {"NA", "-"}}, {true, {1.0, 2.0}, {}}}, {}},
      // Comma-separated, point decimals.
      {"a,b\n1.5,NA\n2,3\n",
       {{true, {1.5, 2.0}, {}}, {true, {none, 3.0}, {}}},
       {"1 valor ausente (NA, N/A, ., -, NaN) da coluna b ficou em branco"}},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TextImport r = ImportDelimitedText(c.text);
    ASSERT_EQ(r.table.ColumnCount(), c.columns.size());
    for (std::size_t i = 0; i < c.columns.size(); ++i) ExpectColumn(r.table, i, c.columns[i]);
    EXPECT_EQ(r.warnings, c.warnings);
  }
}

// The spreadsheets written by the program's own exports hold the cells of a text
// column as texts: read back, a column of numbers and missing values is numeric, a
// column of words stays text, whatever its first cell.
TEST(ColumnTyping, SpreadsheetsAreTypedByEveryCell) {
  test::TempDir dir;
  Table t;
  t.AddTextColumn("y", 20);
  t.AddTextColumn("trat", 20);
  const char* ys[] = {"NA", "1,5", "2", "INF"};
  const char* trats[] = {"0", "A", "B", "C"};
  for (std::size_t r = 0; r < 4; ++r) {
    t.AppendRecord();
    t.SetText(0, r, ys[r]);
    t.SetText(1, r, trats[r]);
  }
  const auto none = std::nullopt;
  for (const char* ext : {".ods", ".xlsx"}) {
    SCOPED_TRACE(ext);
    const std::string path = dir.File(std::string("t") + ext);
    SaveTableFile(path, t);
    std::string message;
    const Table u = LoadTableFile(path, &message);
    ExpectColumn(u, 0, {true, {none, 1.5, 2.0, none}, {}});
    ExpectColumn(u, 1, {false, {}, {"0", "A", "B", "C"}});
    EXPECT_NE(message.find("1 valor ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("1 valor infinito da coluna y ficou em branco"), std::string::npos)
        << message;
  }
}

// An analysis that refuses a text column of numbers says which cell made it text.
TEST(ColumnTyping, AMixedColumnSaysWhichCellMadeItText) {
  const Table t = ImportDelimitedText("peso;nome;y\n1;a;1\nNA;b;2\n2,5;c;3\nsem;d;4\n").table;
  EXPECT_EQ(TextColumnReason(t, 0),
            "A coluna peso é de texto: o registro 4 tem \"sem\", que não é número nem valor "
            "ausente (NA, N/A, ., -, NaN).");
  EXPECT_EQ(TextColumnReason(t, 1), "");  // words only
  EXPECT_EQ(TextColumnReason(t, 2), "");  // numeric
}

TEST(ColumnTyping, MissingValueTexts) {
  for (const char* t : {"", "NA", "na", "N/A", "n/a", ".", "-", "NaN", "NAN"}) {
    EXPECT_EQ(MissingOrOther(t), CellTextKind::Missing) << t;
  }
  for (const char* t : {"INF", "-INF", "+INF", "Inf", "-inf", "Infinity", "-Infinity"}) {
    EXPECT_EQ(MissingOrOther(t), CellTextKind::NonFinite) << t;
  }
  for (const char* t : {"x", "NA.", "--", "N", "infinit", "0a", "#", "nada"}) {
    EXPECT_EQ(MissingOrOther(t), CellTextKind::Other) << t;
  }
}

}  // namespace
}  // namespace ondrel
