// Hostile and extreme table files: each case is the smallest input that showed a
// crash, a hang, a memory blow-up or a silent wrong value, and must now be read
// right or refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "table/fdt_file.h"
#include "table/ods_import.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"
#include "table/spreadsheet_test_support.h"
#include "table/table_test_support.h"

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
  const Table u = LoadFdtFile(dir.File("d.fdt"));
  EXPECT_TRUE(u.IsNull(0, 0));
  EXPECT_TRUE(u.IsNull(0, 1));
  EXPECT_EQ(u.Number(0, 2), 45366.0);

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

}  // namespace
}  // namespace ondrel
