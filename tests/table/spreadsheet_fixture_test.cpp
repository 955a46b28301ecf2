// Files written by LibreOffice (tests/data/spreadsheet/README.md), read cell by cell.
// Every expected value is read off data.fods, the hand-written source of the files.
#include <gtest/gtest.h>

#include <string>

#include "table/ods_import.h"
#include "table/spreadsheet_import.h"

namespace ondrel {
namespace {

const std::string kDir = std::string(ONDREL_TEST_DATA) + "/spreadsheet/";

struct Expected {
  const char* name;
  ColumnKind kind;
};

// The rows of data.fods's first sheet below its header; "" is an empty cell.
const char* const kRows[][6] = {
    {"1", "1", "1", "Adubação", "diz \"sim\"", "15/03/2024"},
    {"1", "2", "2.5", "Testemunha", "", "16/03/2024 12:30:00"},
    {"2", "2", "1.5", "Ração 'A' & <B>", "ação", ""},
    {"", "", "", "", "", ""},  // the blank row
    {"3", "3", "3", "Café", "x;y", "31/12/2024"},
    {"4", "", "-0.001", "duas  palavras", "1234567.125", "01/01/2024"},
};

// days since 1899-12-30 of the dates above: 2024-03-15 is 45366 (2024-01-01 = 45292).
const double kDays[] = {45366, 45367 + 750.0 / 1440, 0, 0, 45657, 45292};

void CheckNumbers(const Table& t, std::size_t row, std::size_t tableRow) {
  for (std::size_t c = 0; c < 3; ++c) {
    const std::string v = kRows[row][c];
    if (v.empty()) {
      EXPECT_TRUE(t.IsNull(c, tableRow)) << row << "," << c;
    } else {
      ASSERT_FALSE(t.IsNull(c, tableRow)) << row << "," << c;
      EXPECT_EQ(t.Number(c, tableRow), std::stod(v)) << row << "," << c;
    }
  }
  EXPECT_EQ(t.Text(3, tableRow), kRows[row][3]);
}

TEST(SpreadsheetFixtures, OdsWrittenByLibreOffice) {
  const SheetImport r = ImportOds(kDir + "data.ods");
  ASSERT_TRUE(r.imported);
  const Table& t = r.table;
  const Expected cols[] = {{"bloco", ColumnKind::Numeric}, {"rep", ColumnKind::Numeric},
                           {"peso", ColumnKind::Numeric},  {"tratamento", ColumnKind::Text},
                           {"obs", ColumnKind::Text},      {"data", ColumnKind::Text}};
  ASSERT_EQ(t.ColumnCount(), 6u);
  for (std::size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(t.Name(c), cols[c].name);
    EXPECT_EQ(t.Kind(c), cols[c].kind) << c;
  }
  // The blank row is discarded; dates come as the text LibreOffice shows; a number
  // in a text column is its office:value.
  ASSERT_EQ(t.RecordCount(), 5u);
  std::size_t tr = 0;
  for (std::size_t row = 0; row < 6; ++row) {
    if (row == 3) continue;
    CheckNumbers(t, row, tr);
    const std::string obs = kRows[row][4];
    if (obs.empty()) {
      EXPECT_TRUE(t.IsNull(4, tr));
    } else {
      EXPECT_EQ(t.Text(4, tr), obs);
    }
    const std::string date = kRows[row][5];
    if (date.empty()) {
      EXPECT_TRUE(t.IsNull(5, tr));
    } else {
      EXPECT_EQ(t.Text(5, tr), date);
    }
    ++tr;
  }
}

void CheckExcel(const std::string& file) {
  SCOPED_TRACE(file);
  const SheetImport r = ImportExcelWorkbook(kDir + file, SheetLocale{});
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(r.message, "Importação de Excel concluída: 6 registros.");
  const Table& t = r.table;
  const Expected cols[] = {{"bloco", ColumnKind::Numeric}, {"rep", ColumnKind::Numeric},
                           {"peso", ColumnKind::Numeric},  {"tratamento", ColumnKind::Text},
                           {"obs", ColumnKind::Text},      {"data", ColumnKind::Other}};
  ASSERT_EQ(t.ColumnCount(), 6u);
  for (std::size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(t.Name(c), cols[c].name);
    EXPECT_EQ(t.Kind(c), cols[c].kind) << c;
  }
  EXPECT_EQ(t.TextLength(3), 255);
  // The blank row of the used range is a record of empty cells.
  ASSERT_EQ(t.RecordCount(), 6u);
  for (std::size_t row = 0; row < 6; ++row) {
    if (row == 3) {
      for (std::size_t c = 0; c < 6; ++c) EXPECT_TRUE(t.IsNull(c, row)) << c;
      continue;
    }
    CheckNumbers(t, row, row);
    // A number in a text column is its text in the user's format.
    const std::string obs = row == 5 ? "1234567,125" : kRows[row][4];
    if (obs.empty()) {
      EXPECT_TRUE(t.IsNull(4, row));
    } else {
      EXPECT_EQ(t.Text(4, row), obs);
    }
    if (kDays[row] == 0) {
      EXPECT_TRUE(t.IsNull(5, row));
    } else {
      EXPECT_NEAR(t.Number(5, row), kDays[row], 1e-9);
    }
  }
}

TEST(SpreadsheetFixtures, XlsxWrittenByLibreOffice) {
  CheckExcel("data.xlsx");
}
TEST(SpreadsheetFixtures, XlsWrittenByLibreOffice) {
  CheckExcel("data.xls");
}

TEST(SpreadsheetFixtures, EmptySheetsChangeNothing) {
  for (const char* f : {"empty.xlsx", "empty.xls"}) {
    const SheetImport r = ImportExcelWorkbook(kDir + f, SheetLocale{});
    EXPECT_FALSE(r.imported) << f;
    EXPECT_EQ(r.message, "O arquivo selecionado está vazio.") << f;
  }
  const SheetImport r = ImportOds(kDir + "empty.ods");
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.message, "O arquivo selecionado está vazio.");
}

}  // namespace
}  // namespace ondrel
