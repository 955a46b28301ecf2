// Hostile and extreme table files: each case is the smallest input that showed a
// crash, a hang, a memory blow-up or a silent wrong value, and must now be read
// right or refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "table/csv_export.h"
#include "table/fdt_file.h"
#include "table/ods_import.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"
#include "table/spreadsheet_test_support.h"
#include "table/table_io.h"
#include "table/table_test_support.h"
#include "table/text_import.h"

namespace ondrel {
namespace {

using test::Cell;
using test::OdsContent;
using test::Row;

// A one-sheet workbook with a date style (1, built-in format 14) and no strings.
void WriteSmallXlsx(const std::filesystem::path& path, const std::string& sheetData,
                    const std::string& strings = "") {
  test::WriteZip(
      path,
      {{"xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"d\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/styles\" "
        "Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"x/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>"},
       {"xl/styles.xml",
        "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
       {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}});
}

TEST(HostileInput, OdsCellNestedDeeperThanTheStackIsReadWhole) {
  // 150,000 nested spans overflowed the stack of a recursive text walk.
  constexpr int kDepth = 150000;
  std::string cell = "<table:table-cell><text:p>";
  for (int i = 0; i < kDepth; ++i) cell += "<text:span>";
  cell += "fundo";
  for (int i = 0; i < kDepth; ++i) cell += "</text:span>";
  cell += "</text:p></table:table-cell>";
  const SheetImport r = ImportOdsContent(OdsContent(Row(Cell("nome")) + Row(cell)));
  ASSERT_TRUE(r.imported);
  ASSERT_EQ(r.table.RecordCount(), 1u);
  EXPECT_EQ(r.table.Text(0, 0), "fundo");
  // Text before, inside and after nested elements keeps its order.
  const SheetImport s = ImportOdsContent(
      OdsContent(Row(Cell("nome")) +
                 Row("<table:table-cell><text:p>a<text:span>b<text:span>c</text:span>d</text:span>e"
                     "<text:s text:c=\"2\"/>f</text:p><text:p>g</text:p></table:table-cell>")));
  ASSERT_TRUE(s.imported);
  EXPECT_EQ(s.table.Text(0, 0), "abcde  fg");
}

TEST(HostileInput, DatesOutsideTheCalendarHaveNoTextAndReadBlank) {
  const SheetLocale loc;
  for (const double days :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e308,
        1e308, 2958466.0, -693594.0}) {
    EXPECT_EQ(DateText(days, loc), "") << days;
    EXPECT_EQ(DateTimeText(days, loc), "") << days;
    EXPECT_EQ(DateTimeValueText(days, loc), "") << days;
  }
  // The ends of the range: 9999-12-31 is day 2958465 and 0001-01-01 day -693593
  // (proleptic Gregorian day counts, checked against `date -d`).
  EXPECT_EQ(DateText(2958465.0, loc), "31/12/9999");
  EXPECT_EQ(DateText(-693593.0, loc), "01/01/0001");

  // In a table file written by another program.
  test::TempDir dir;
  Table t;
  t.AddOtherColumn("data");
  t.ResizeRecords(3);
  t.SetNumber(0, 0, std::numeric_limits<double>::quiet_NaN());
  t.SetNumber(0, 1, 1e308);
  t.SetNumber(0, 2, 45366.0);
  SaveFdtFile(dir.File("d.fdt"), t);
  // The file keeps what it holds; no date text is made of it, in the grid's
  // words or in an export.
  const Table u = LoadFdtFile(dir.File("d.fdt"));
  EXPECT_EQ(u.Number(0, 1), 1e308);
  EXPECT_EQ(DateTimeValueText(u.Number(0, 0), loc), "");
  EXPECT_EQ(DateTimeValueText(u.Number(0, 1), loc), "");
  EXPECT_EQ(DateTimeValueText(u.Number(0, 2), loc),
            "15/03/2024");  // date -d "1899-12-30 + 45366 days"
  const std::string csv = dir.File("d.csv");
  ExportCsv(u, csv, loc);
  EXPECT_EQ(test::ReadBytes(csv),
            "\xEF\xBB\xBF"
            "data\r\n\r\n\r\n15/03/2024 00:00:00\r\n");

  // A date-styled xlsx cell holding 1e308 is a number, not a date.
  const auto scratch = test::ScratchDir();
  WriteSmallXlsx(scratch / "d.xlsx",
                 "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                 "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>1e308</v></c></row>"
                 "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>45366</v></c></row>");
  const SheetImport x = ImportExcelWorkbook((scratch / "d.xlsx").string(), loc);
  ASSERT_TRUE(x.imported);
  EXPECT_TRUE(x.table.IsNumeric(0));
  EXPECT_EQ(x.table.Number(0, 0), 1e308);
}

std::string Refusal(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "accepted";
}

TEST(HostileInput, TinyFilesOfHugeTablesAreRefusedUpFrontWithTheirSize) {
  // 16,384 columns by a million repeated rows: 500 bytes of XML.
  const std::string ods = OdsContent(Row(Cell("a", 16384)) +
                                     "<table:table-row table:number-rows-repeated=\"1000000\">" +
                                     Cell("1", 16384) + "</table:table-row>");
  EXPECT_EQ(Refusal([&] { ImportOdsContent(ods); }),
            "a tabela é grande demais (1.000.000 registros por 16.384 colunas; o limite é de "
            "67.108.864 células)");
}

TEST(HostileInput, XlsxCellAtTheLastColumnAndRowIsRefusedUpFront) {
  // One value at XFD1048576 beside A1.
  const auto dir = test::ScratchDir();
  WriteSmallXlsx(dir / "far.xlsx",
                 "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                 "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
  EXPECT_EQ(Refusal([&] { ImportExcelWorkbook((dir / "far.xlsx").string(), SheetLocale{}); }),
            "a tabela é grande demais (1.048.575 registros por 16.384 colunas; o limite é de "
            "67.108.864 células)");
}

TEST(HostileInput, CsvWiderThanTheLimitsIsRefused) {
  // A header of 100,000 names over two short lines.
  std::string csv;
  for (int c = 0; c < 100000; ++c) csv += (c ? ";" : "") + std::string("c");
  csv += "\n1\n2\n";
  EXPECT_EQ(Refusal([&] { ImportDelimitedText(csv); }),
            "a tabela é grande demais (2 registros por 100.000 colunas; o limite é de 16.384 "
            "colunas)");
  // Many short lines under a wide header pass the cell limit (lowered here) as they
  // are read.
  SheetLimits small;
  small.maxCells = 1000;
  std::string wide;
  for (int c = 0; c < 100; ++c) wide += (c ? ";" : "") + std::string("c");
  wide += "\n";
  for (int r = 0; r < 11; ++r) wide += "1\n";
  EXPECT_EQ(Refusal([&] { ImportDelimitedText(wide, small); }),
            "a tabela é grande demais (11 registros por 100 colunas; o limite é de 1.000 "
            "células)");
  small.maxCells = 1100;
  EXPECT_EQ(ImportDelimitedText(wide, small).table.RecordCount(), 11u);
}

TEST(HostileInput, RepeatedTextsPastTheTextLimitAreRefused) {
  // A shared text of 1 MB in two thousand cells passes the text limit (lowered here).
  SheetLimits small;
  small.maxTextBytes = 1u << 30 >> 10;  // 1 MB
  const std::string text(600000, 'x');
  EXPECT_EQ(Refusal([&] {
              ImportOdsContent(OdsContent(Row(Cell("t")) + Row(Cell("a")) +
                                          "<table:table-row table:number-rows-repeated=\"2\">" +
                                          Cell(text) + "</table:table-row>"),
                               small);
            }),
            "a tabela é grande demais (os textos das células passam de 1 MB)");
}

TEST(HostileInput, TrailingEmptyRepeatsCostNothing) {
  // What spreadsheet programs write after the data: empty rows and cells repeated
  // to the end of the sheet.
  const SheetImport r = ImportOdsContent(
      OdsContent(Row(Cell("a") + "<table:table-cell table:number-columns-repeated=\"16383\"/>") +
                 Row(Cell("1") + "<table:table-cell table:number-columns-repeated=\"16383\"/>") +
                 "<table:table-row table:number-rows-repeated=\"1048574\">"
                 "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"));
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(r.table.ColumnCount(), 1u);
  EXPECT_EQ(r.table.RecordCount(), 1u);
}

TEST(HostileInput, TextsLongerThanACellHoldsAreRefusedNotCut) {
  const std::string huge(Table::kMaxTextBytes + 1, 'y');
  const std::string why =
      Refusal([&] { ImportOdsContent(OdsContent(Row(Cell("t")) + Row(Cell(huge)))); });
  EXPECT_NE(why.find("passa de 16 MB"), std::string::npos) << why;
  const auto dir = test::ScratchDir();
  WriteSmallXlsx(dir / "long.xlsx",
                 "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>t</t></is></c></row>"
                 "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>",
                 "<si><t>" + huge + "</t></si>");
  EXPECT_EQ(Refusal([&] { ImportExcelWorkbook((dir / "long.xlsx").string(), SheetLocale{}); }),
            "o texto da coluna \"t\" no registro 1 passa de 16 MB, mais do que uma célula "
            "comporta");
}

TEST(HostileInput, SavingThroughASymlinkKeepsTheLinkAndTheFilesPermissions) {
  test::TempDir dir;
  Table t;
  t.AddNumericColumn("y");
  t.SetNumber(0, t.AppendRecord(), 2.5);
  for (const char* ext : {".fdt", ".csv", ".ods", ".xlsx"}) {
    const std::string real = dir.File(std::string("real") + ext);
    const std::string link = dir.File(std::string("link") + ext);
    test::WriteBytes(real, "old");
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::create_symlink(real, link);
    SaveTableFile(link, t);
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << ext;
    EXPECT_NE(test::ReadBytes(real), "old") << ext;
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << ext;
    EXPECT_EQ(LoadTableFile(link).Number(0, 0), 2.5) << ext;
  }
}

TEST(HostileInput, OneInvalidByteInUtf8TextSpoilsOnlyItself) {
  // "João" in UTF-8, then "José" with é as the Latin-1 byte E9.
  const TextImport r = ImportDelimitedText("nome;n\nJo\xC3\xA3o;1\nJos\xE9;2\n");
  ASSERT_EQ(r.table.RecordCount(), 2u);
  EXPECT_EQ(r.table.Text(0, 0), "Jo\xC3\xA3o");
  EXPECT_EQ(r.table.Text(0, 1), "Jos\xC3\xA9");
  // A file wholly in Latin-1 still reads as Latin-1.
  EXPECT_EQ(ImportDelimitedText("nome\nca\xE7\xE3o\n").table.Text(0, 0), "ca\xC3\xA7\xC3\xA3o");
}

TEST(HostileInput, CsvLineBreaksInsideQuotesBelongToTheField) {
  struct Case {
    const char* text;
    std::size_t records;
    const char* first;  // the first record's text
  };
  const Case cases[] = {
      {"a;b\n\"linha1\nlinha2\";1\nx;2\n", 2, "linha1\nlinha2"},
      {"a;b\r\n\"p\r\nq\";1\r\nx;2\r\n", 2, "p\r\nq"},
      {"a;b\r\"p\rq\";1\rx;2", 2, "p\rq"},
      {"a;b\n\"dito \"\"x\"\"\n\";1\n", 1, "dito x"},  // quotes removed as before
      // A quote never closed: the line stands alone, as before.
      {"a;b\n\"abc;1\n2;3\n", 2, "abc;1"},
      // A quote inside an unquoted field opens nothing.
      {"a;b\nab\"c;1\nd;2\n", 2, "abc"},
  };
  for (const Case& c : cases) {
    const TextImport r = ImportDelimitedText(c.text);
    ASSERT_EQ(r.table.RecordCount(), c.records) << c.text;
    EXPECT_EQ(r.table.Text(0, 0), c.first) << c.text;
  }
}

TEST(HostileInput, CsvValuesTheTableCannotHoldAreCountedAndTold) {
  // Words among the numbers of b make it a text column that keeps them; what lies
  // beyond the header's last column is dropped, and told.
  const TextImport r = ImportDelimitedText("a;b\n1;2;extra;\n2;x\n3;y;z\n4;NA;\n");
  ASSERT_EQ(r.table.RecordCount(), 4u);
  ASSERT_TRUE(r.table.IsText(1));
  EXPECT_EQ(r.table.Text(1, 1), "x");
  EXPECT_EQ(r.warnings, (std::vector<std::string>{
                            "2 valores além da última coluna do cabeçalho foram descartados (o "
                            "primeiro na linha 2)"}));
  EXPECT_EQ(TextImportMessage(r),
            "Importado com sucesso usando separador [\";\"]\r\n"
            "2 valores além da última coluna do cabeçalho foram descartados (o primeiro na "
            "linha 2)");
  // A missing value in a numeric column is blank, and counted.
  const TextImport one = ImportDelimitedText("a;b\n1;2\nNA;.;y\n");
  EXPECT_TRUE(one.table.IsNumeric(0));
  EXPECT_TRUE(one.table.IsNull(1, 1));
  EXPECT_EQ(one.warnings, (std::vector<std::string>{
                              "1 valor ausente (NA, N/A, ., -, NaN) da coluna a ficou em branco",
                              "1 valor ausente (NA, N/A, ., -, NaN) da coluna b ficou em branco",
                              "1 valor além da última coluna do cabeçalho foi descartado (linha "
                              "3)"}));
  EXPECT_TRUE(ImportDelimitedText("a;b\n1;2\n;\n3;\n").warnings.empty());
}

// A non-finite number is a missing value everywhere: written out as "NaN", "INF" and
// "-INF", it comes back blank, and the reader says so.
TEST(HostileInput, NaNAndInfinitiesComeBackAsMissingValues) {
  test::TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Table t;
  t.AddNumericColumn("y");
  t.AddNumericColumn("z");
  const double ys[] = {nan, 1.5, inf, -inf};
  for (const double y : ys) {
    const std::size_t r = t.AppendRecord();
    t.SetNumber(0, r, y);
    t.SetNumber(1, r, 2.0);
  }
  for (const char* ext : {".csv", ".ods", ".xlsx"}) {
    const std::string path = dir.File(std::string("t") + ext);
    SaveTableFile(path, t);
    std::string message;
    const Table u = LoadTableFile(path, &message);
    ASSERT_EQ(u.RecordCount(), 4u) << ext;
    ASSERT_TRUE(u.IsNumeric(0)) << ext;
    EXPECT_TRUE(u.IsNull(0, 0)) << ext;
    EXPECT_EQ(u.Number(0, 1), 1.5) << ext;
    EXPECT_TRUE(u.IsNull(0, 2)) << ext;
    EXPECT_TRUE(u.IsNull(0, 3)) << ext;
    EXPECT_NE(message.find("2 valores infinitos da coluna y ficaram em branco"), std::string::npos)
        << ext << ": " << message;
  }
}

TEST(HostileInput, XlsxExportRefusesATextItWouldCutAtANul) {
  test::TempDir dir;
  Table t;
  t.AddTextColumn("nome", 10);
  t.SetText(0, t.AppendRecord(), std::string_view("ab\0cd", 5));
  const std::string path = dir.File("t.xlsx");
  test::WriteBytes(path, "old");
  EXPECT_EQ(Refusal([&] { SaveTableFile(path, t); }),
            "o texto da coluna \"nome\" no registro 1 contém o caractere nulo (NUL), que o "
            "Excel não guarda");
  EXPECT_EQ(test::ReadBytes(path), "old");
}

}  // namespace
}  // namespace ondrel
