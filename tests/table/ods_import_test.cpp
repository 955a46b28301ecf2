#include "table/ods_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "table/ods_export.h"
#include "table/spreadsheet_test_support.h"

namespace ondrel {
namespace {

using test::Cell;
using test::OdsContent;
using test::Row;

SheetImport Import(const std::string& rows, const SheetLimits& limits = {}) {
  return ImportOdsContent(OdsContent(rows), limits);
}

TEST(OdsImport, NamesFromRowOneTypesFromRowTwoRecordsFromRowTwoOn) {
  const SheetImport r =
      Import(Row(Cell(" bloco ") + Cell("peso") + Cell("trat")) +
             Row(Cell("1") + Cell("2,5") + Cell("A")) + Row(Cell("2") + Cell("x") + Cell("3")) +
             Row(Cell("") + Cell("") + Cell("")));
  ASSERT_TRUE(r.imported);
  EXPECT_EQ(r.message, "ODS Importado!");
  const Table& t = r.table;
  ASSERT_EQ(t.ColumnCount(), 3u);
  EXPECT_EQ(t.Name(0), "bloco");
  EXPECT_TRUE(t.IsNumeric(0));
  EXPECT_TRUE(t.IsText(1));  // "x" among the numbers: every cell decides
  EXPECT_TRUE(t.IsText(2));
  EXPECT_EQ(t.TextLength(2), 50);
  ASSERT_EQ(t.RecordCount(), 2u);  // the all-empty row is discarded
  EXPECT_EQ(t.Text(1, 0), "2,5");
  EXPECT_EQ(t.Text(1, 1), "x");
  EXPECT_EQ(t.Text(2, 1), "3");
}

TEST(OdsImport, EdgeCasesOfHeaderRepetitionAndCellText) {
  // A cell repeated 3 times fills three columns with the same value.
  SheetImport r = Import(Row(Cell("a") + Cell("b") + Cell("c")) + Row(Cell("7", 3)));
  ASSERT_EQ(r.table.RecordCount(), 1u);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(r.table.IsNumeric(c)) << c;  // the repeat applies to the type row too
    EXPECT_EQ(r.table.Number(c, 0), 7);
  }
  // A header with an empty third cell gives two columns; the row's third cell is
  // dropped.
  r = Import(Row(Cell("a") + Cell("b") + Cell("") + Cell("d")) +
             Row(Cell("1") + Cell("2") + Cell("3")));
  ASSERT_EQ(r.table.ColumnCount(), 2u);
  // An empty first header cell is named Coluna1 and does not end the header.
  r = Import(Row(Cell("") + Cell("b")) + Row(Cell("1") + Cell("2")));
  ASSERT_EQ(r.table.ColumnCount(), 2u);
  EXPECT_EQ(r.table.Name(0), "Coluna1");
  EXPECT_EQ(r.table.Name(1), "b");
  // Equal neighbouring names are one repeated cell in the files LibreOffice writes.
  r = Import(Row(Cell("x", 2) + Cell("y")) + Row(Cell("1") + Cell("2") + Cell("3")));
  ASSERT_EQ(r.table.ColumnCount(), 3u);
  EXPECT_EQ(r.table.Number(2, 0), 3);
  // office:value wins over the paragraphs; paragraphs join without a separator;
  // text:s and text:tab are blanks; a cell's comment is not its text.
  r = Import(Row(Cell("v") + Cell("w") + Cell("x") + Cell("y")) +
             Row("<table:table-cell office:value-type=\"float\" office:value=\"0.15\">"
                 "<text:p>15%</text:p></table:table-cell>"
                 "<table:table-cell><text:p>um</text:p><text:p>dois</text:p></table:table-cell>"
                 "<table:table-cell><text:p>a<text:s "
                 "text:c=\"2\"/>b<text:tab/>c</text:p></table:table-cell>"
                 "<table:table-cell><office:annotation><text:p>nota</text:p></office:annotation>"
                 "<text:p>valor</text:p></table:table-cell>"));
  EXPECT_EQ(r.table.Number(0, 0), 0.15);
  EXPECT_EQ(r.table.Text(1, 0), "umdois");
  EXPECT_EQ(r.table.Text(2, 0), "a  b\tc");
  EXPECT_EQ(r.table.Text(3, 0), "valor");
}

TEST(OdsImport, RepeatedRowsAndCoveredCells) {
  const SheetImport r =
      Import(Row(Cell("a") + Cell("b")) + "<table:table-row table:number-rows-repeated=\"3\">" +
             Cell("1") + Cell("x") +
             "</table:table-row>"
             "<table:table-row-group>" +
             Row("<table:covered-table-cell/>" + Cell("y")) +
             "</table:table-row-group>"
             "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row>");
  ASSERT_EQ(r.table.RecordCount(), 4u);
  EXPECT_EQ(r.table.Text(1, 2), "x");
  EXPECT_TRUE(r.table.IsNull(0, 3));
  EXPECT_EQ(r.table.Text(1, 3), "y");
}

TEST(OdsImport, RowsAreFoundThroughQuotedBracketsCommentsAndCdata) {
  // The sheet's text is scanned for rows before each row is parsed: a ">" inside an
  // attribute, a comment or CDATA that look like an end of row, and a second sheet
  // must not confuse it.
  const std::string content =
      "<?xml version=\"1.0\"?><office:document-content><office:body><office:spreadsheet>"
      "<table:table table:name=\"S\">" +
      Row(Cell("a") + Cell("b")) +
      Row("<table:table-cell table:formula=\"of:=[.A1]>2/1\" office:value=\"3\"/>"
          "<!-- </table:table-row> --><table:table-cell><text:p><![CDATA[x</table:table-row>]]>"
          "</text:p></table:table-cell>") +
      "</table:table><table:table table:name=\"T\">" + Row(Cell("9") + Cell("9")) +
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  const SheetImport r = ImportOdsContent(content);
  ASSERT_EQ(r.table.RecordCount(), 1u);
  EXPECT_EQ(r.table.Number(0, 0), 3);
  EXPECT_EQ(r.table.Text(1, 0), "x</table:table-row>");
  // Cut inside a row, inside a tag, or before the sheet's end: malformed.
  for (const std::size_t cut : {content.find("CDATA") + 3, content.find("table:formula") + 5,
                                content.find("table:name=\"T\"")}) {
    try {
      ImportOdsContent(content.substr(0, cut));
      ADD_FAILURE() << "accepted a text cut at " << cut;
    } catch (const SpreadsheetError& e) {
      EXPECT_NE(std::string(e.what()).find("malformado"), std::string::npos) << e.what();
    }
  }
}

TEST(OdsImport, EmptySheetChangesNothing) {
  SheetImport r = Import(Row("<table:table-cell/>"));
  EXPECT_FALSE(r.imported);
  EXPECT_EQ(r.message, "O arquivo selecionado está vazio.");
  r = Import("");
  EXPECT_FALSE(r.imported);
}

TEST(OdsImport, HugeRepeatCountsAreRefusedOrCappedWithoutExpanding) {
  // A non-empty row repeated beyond the record limit is refused at once.
  SheetLimits small;
  small.maxRecords = 1000;
  EXPECT_THROW(
      Import(Row(Cell("a")) + "<table:table-row table:number-rows-repeated=\"4000000000\">" +
                 Cell("1") + "</table:table-row>",
             small),
      SpreadsheetError);
  // A header cell repeated four billion times: too many columns.
  EXPECT_THROW(Import(Row(Cell("a", 2000000000) + Cell("b", 2000000000))), SpreadsheetError);
  // A data cell repeated beyond the columns only fills the columns there are.
  const SheetImport r = Import(Row(Cell("a") + Cell("b")) + Row(Cell("5", 2000000000)));
  EXPECT_EQ(r.table.ColumnCount(), 2u);
  EXPECT_EQ(r.table.Number(1, 0), 5);
}

TEST(OdsImport, MalformedFilesAreRefusedWithAReason) {
  const auto dir = test::ScratchDir();
  const auto refused = [](const std::filesystem::path& p, const std::string& fragment) {
    try {
      ImportOds(p.string());
      ADD_FAILURE() << p << " was accepted";
    } catch (const SpreadsheetError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  };
  test::WriteZip(dir / "no_content.ods", {{"mimetype", "x"}, {"styles.xml", "<a/>"}});
  refused(dir / "no_content.ods", "content.xml");
  test::WriteZip(dir / "broken.ods", {{"content.xml", OdsContent(Row(Cell("a"))).substr(0, 200)}});
  refused(dir / "broken.ods", "malformado");
  test::WriteZip(dir / "no_table.ods", {{"content.xml", "<doc><p/></doc>"}});
  refused(dir / "no_table.ods", "planilha");
  test::WriteFileBytes(dir / "not_zip.ods", "isto não é um zip");
  refused(dir / "not_zip.ods", "ZIP");
  refused(dir / "missing.ods", "não foi encontrado");
  // A real export cut in half.
  Table t;
  t.AddNumericColumn("x");
  t.ResizeRecords(2000);
  for (std::size_t r = 0; r < 2000; ++r) t.SetNumber(0, r, static_cast<double>(r) * 1.37);
  ExportOds(t, (dir / "whole.ods").string(), {});
  const std::string bytes = test::ReadFileBytes(dir / "whole.ods");
  test::WriteFileBytes(dir / "truncated.ods", bytes.substr(0, bytes.size() / 2));
  refused(dir / "truncated.ods", "ZIP");
}

TEST(OdsImport, ZipBombIsRefusedBeforeItFillsMemory) {
  // 24 MB of blanks deflates to about 24 KB; the limit is lowered so that the test
  // stays fast, the mechanism is the same as at 2 GB.
  const auto dir = test::ScratchDir();
  std::string content = OdsContent(Row(Cell("a")) + Row(Cell("1")));
  content.insert(content.find("<table:table-row>"), std::string(24u << 20, ' '));
  test::WriteZip(dir / "bomb.ods", {{"content.xml", content}});
  EXPECT_LT(std::filesystem::file_size(dir / "bomb.ods"), 1u << 20);
  SheetLimits limits;
  limits.maxXmlBytes = 8u << 20;
  try {
    ImportOds((dir / "bomb.ods").string(), limits);
    ADD_FAILURE() << "accepted";
  } catch (const SpreadsheetError& e) {
    EXPECT_NE(std::string(e.what()).find("grande demais"), std::string::npos) << e.what();
  }
  // Under the default limit the same file is read.
  EXPECT_TRUE(ImportOds((dir / "bomb.ods").string()).imported);
}

}  // namespace
}  // namespace ondrel
