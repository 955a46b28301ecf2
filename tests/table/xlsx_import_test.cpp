#include "table/xlsx_import.h"

#include <gtest/gtest.h>

#include "table/spreadsheet_import.h"
#include "table/spreadsheet_test_support.h"

namespace ondrel {
namespace {

const char* const kRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://x/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://x/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://x/relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"http://x/relationships/chartsheet\" "
    "Target=\"chartsheets/sheet1.xml\"/>"
    "</Relationships>";

// Style 0 general, 1 the built-in date 14, 2 a custom "dd/mm/yyyy hh:mm", 3 "0.00".
const char* const kStyles =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy hh:mm\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
    "<xf numFmtId=\"165\"/></cellXfs></styleSheet>";

// A workbook whose first sheet entry is a chart sheet, then the worksheet.
void WriteXlsx(const std::filesystem::path& path, const std::string& sheetData,
               const std::string& strings, bool date1904 = false) {
  const std::string workbook =
      std::string("<workbook xmlns:r=\"r\"><workbookPr date1904=\"") + (date1904 ? "1" : "0") +
      "\"/><sheets><sheet name=\"grafico\" r:id=\"rId4\"/><sheet name=\"dados\" "
      "r:id=\"rId1\"/></sheets></workbook>";
  test::WriteZip(path, {{"xl/workbook.xml", workbook},
                        {"xl/_rels/workbook.xml.rels", kRels},
                        {"xl/styles.xml", kStyles},
                        {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
                        {"xl/worksheets/sheet1.xml",
                         "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}});
}

TEST(XlsxImport, UsedRangeNamesTypesAndCellRules) {
  const auto dir = test::ScratchDir();
  // The data start at B3 (the used range), with a gap row 5 inside it. Shared
  // strings: 0 " nome ", 1 "x", 2 rich text "ca"+"fé", 3 "1.234", 4 "", 5 "abc".
  WriteXlsx(dir / "a.xlsx",
            "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>0</v></c><c r=\"C3\" t=\"s\"><v>4</v></c>"
            "<c r=\"D3\" t=\"inlineStr\"><is><t>quando</t></is></c><c r=\"E3\" t=\"s\"><v>1</v></c>"
            "<c r=\"F3\"><v>7</v></c></row>"
            "<row r=\"4\"><c r=\"B4\"><v>2.5</v></c><c r=\"C4\" t=\"b\"><v>1</v></c>"
            "<c r=\"D4\" s=\"1\"><v>45366</v></c><c r=\"E4\" t=\"s\"><v>2</v></c>"
            "<c r=\"F4\" s=\"3\"><v>0.5</v></c></row>"
            "<row r=\"6\"><c r=\"B6\" t=\"s\"><v>3</v></c><c r=\"C6\" t=\"str\"><v>2,5</v></c>"
            "<c r=\"D6\" s=\"2\"><v>45366.5</v></c><c r=\"E6\"><v>0.1</v></c>"
            "<c t=\"e\"><v>#DIV/0!</v></c></row>"
            "<row r=\"7\"><c r=\"B7\" t=\"s\"><v>5</v></c><c r=\"C7\" t=\"e\"><v>#N/A</v></c>"
            "<c r=\"D7\" t=\"str\"><v>16/03/2024</v></c><c r=\"E7\" s=\"1\"><v>45292</v></c>"
            "<c r=\"F7\" t=\"b\"><v>0</v></c><c r=\"H20\" s=\"1\"/></row>",
            "<si><t xml:space=\"preserve\"> nome </t></si><si><t>x</t></si>"
            "<si><r><t>ca</t></r><r><t>fé</t></r><rPh><t>KA</t></rPh></si><si><t>1.234</t></si>"
            "<si><t></t></si><si><t>abc</t></si>");
  const SheetImport r = ImportExcelWorkbook((dir / "a.xlsx").string(), SheetLocale{});
  ASSERT_TRUE(r.imported);
  const Table& t = r.table;
  // B..F: the empty-valued styled cell at H20 does not widen the range.
  ASSERT_EQ(t.ColumnCount(), 5u);
  EXPECT_EQ(t.Name(0), "nome");
  EXPECT_EQ(t.Name(1), "Campo2");  // an empty shared string is an empty cell
  EXPECT_EQ(t.Name(2), "quando");
  EXPECT_EQ(t.Name(4), "7");
  EXPECT_TRUE(t.IsText(0));     // "abc" among the numbers: every cell decides
  EXPECT_TRUE(t.IsNumeric(1));  // a boolean is a number, an error a missing value
  EXPECT_EQ(t.Kind(2), ColumnKind::Other);
  EXPECT_TRUE(t.IsText(3));
  EXPECT_EQ(t.TextLength(3), 255);
  EXPECT_TRUE(t.IsNumeric(4));
  ASSERT_EQ(t.RecordCount(), 4u);
  EXPECT_EQ(r.message,
            "Importação de Excel concluída: 4 registros.\r\n"
            "1 valor ausente (NA, N/A, ., -, NaN) da coluna Campo2 ficou em branco\r\n"
            "1 valor ausente (NA, N/A, ., -, NaN) da coluna 7 ficou em branco");
  // Row 4: a number in a text column in the user's format.
  EXPECT_EQ(t.Text(0, 0), "2,5");
  EXPECT_EQ(t.Number(1, 0), 1);
  EXPECT_EQ(t.Number(2, 0), 45366);
  EXPECT_EQ(t.Text(3, 0), "café");
  EXPECT_EQ(t.Number(4, 0), 0.5);
  // Row 5 is inside the range and empty.
  for (std::size_t c = 0; c < 5; ++c) EXPECT_TRUE(t.IsNull(c, 1));
  // Row 6: "1.234" and "2,5" in numeric columns both take their separator as the
  // decimal one; a date with a time; a number in a text column in the user's format;
  // an error in a numeric column is empty.
  EXPECT_EQ(t.Text(0, 2), "1.234");
  EXPECT_EQ(t.Number(1, 2), 2.5);
  EXPECT_EQ(t.Number(2, 2), 45366.5);
  EXPECT_EQ(t.Text(3, 2), "0,1");
  EXPECT_TRUE(t.IsNull(4, 2));
  // Row 7: a text that is not a number is empty in a numeric column; a date typed as
  // text goes into a date column; a date in a text column is its text.
  EXPECT_EQ(t.Text(0, 3), "abc");
  EXPECT_TRUE(t.IsNull(1, 3));
  EXPECT_EQ(t.Number(2, 3), 45367);
  EXPECT_EQ(t.Text(3, 3), "01/01/2024");
  EXPECT_EQ(t.Number(4, 3), 0);
}

TEST(XlsxImport, Date1904SystemAndEscapes) {
  const auto dir = test::ScratchDir();
  WriteXlsx(dir / "a.xlsx",
            "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>"
            "<row><c s=\"1\"><v>0</v></c><c t=\"s\"><v>2</v></c></row>",
            "<si><t>d</t></si><si><t>t</t></si><si><t>linha_x000D_dois</t></si>", true);
  const SheetImport r = ImportExcelWorkbook((dir / "a.xlsx").string(), SheetLocale{});
  ASSERT_EQ(r.table.RecordCount(), 1u);
  EXPECT_EQ(r.table.Number(0, 0), 1462);  // 1904-01-01
  EXPECT_EQ(r.table.Text(1, 0), "linha\rdois");
}

TEST(XlsxImport, EmptyAndRefusedWorkbooks) {
  const auto dir = test::ScratchDir();
  WriteXlsx(dir / "empty.xlsx", "<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>", "");
  SheetImport r = ImportExcelWorkbook((dir / "empty.xlsx").string(), SheetLocale{});
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.message, "O arquivo selecionado está vazio.");

  const auto refused = [&](const std::string& file, const std::string& fragment) {
    try {
      ImportExcelWorkbook((dir / file).string(), SheetLocale{});
      ADD_FAILURE() << file << " was accepted";
    } catch (const SpreadsheetError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
          << file << ": " << e.what();
    }
  };
  test::WriteFileBytes(dir / "a.xlsb", "PK");
  refused("a.xlsb", ".xlsb");
  test::WriteZip(dir / "binary.xlsx", {{"xl/workbook.bin", "x"}});
  refused("binary.xlsx", ".xlsb");
  test::WriteFileBytes(dir / "text.xlsx", "nome;valor\r\n");
  refused("text.xlsx", "não é uma pasta de trabalho");
  test::WriteFileBytes(dir / "fake.xls",
                       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "lixo");
  refused("fake.xls", ".xls");
  WriteXlsx(dir / "badxml.xlsx", "<row><c><v>1</c></row>", "");
  refused("badxml.xlsx", "malformado");
  WriteXlsx(dir / "badindex.xlsx", "<row><c t=\"s\"><v>9</v></c></row>", "");
  refused("badindex.xlsx", "danificada");
  WriteXlsx(dir / "badref.xlsx", "<row><c r=\"XFE1\"><v>1</v></c></row>", "");
  refused("badref.xlsx", "danificada");
  test::WriteZip(dir / "nosheet.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"}});
  refused("nosheet.xlsx", "nenhuma planilha");
  WriteXlsx(dir / "whole.xlsx", "<row><c><v>1</v></c></row>",
            "<si><t>" + std::string(5000, 'a') + "</t></si>");
  const std::string bytes = test::ReadFileBytes(dir / "whole.xlsx");
  test::WriteFileBytes(dir / "cut.xlsx", bytes.substr(0, bytes.size() - 40));
  refused("cut.xlsx", "ZIP");
}

}  // namespace
}  // namespace ondrel
