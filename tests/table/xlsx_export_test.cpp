#include "table/xlsx_export.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"
#include "table/spreadsheet_test_support.h"
#include "table/zip_archive.h"

namespace ondrel {
namespace {

TEST(XlsxExport, SheetDadosBoldHeaderFittedColumnsTypedCells) {
  const auto dir = test::ScratchDir();
  Table t;
  t.AddTextColumn("tratamento", 30);
  t.AddNumericColumn("x");
  t.AddOtherColumn("quando");
  t.ResizeRecords(2);
  t.SetText(0, 0, "uma descrição bem mais longa");  // 28 characters
  t.SetNumber(1, 0, 2.5);
  t.SetNumber(2, 0, 45366);
  t.SetNumber(2, 1, 45366.5);
  ExportXlsx(t, (dir / "a.xlsx").string());
  const ZipReader zip((dir / "a.xlsx").string());
  EXPECT_NE(zip.Read("xl/workbook.xml", 1 << 20).find("name=\"Dados\""), std::string::npos);
  const std::string styles = zip.Read("xl/styles.xml", 1 << 20);
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
  EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy hh:mm:ss\""), std::string::npos);
  const std::string sheet = zip.Read("xl/worksheets/sheet1.xml", 1 << 20);
  // Widths: the longest shown text plus 2 (28 + 2; the name "x" is shorter than
  // "2,5"; a date is 10 characters, a date-time 19).
  EXPECT_NE(sheet.find("<col min=\"1\" max=\"1\" width=\"30."), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<col min=\"2\" max=\"2\" width=\"5."), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<col min=\"3\" max=\"3\" width=\"21."), std::string::npos) << sheet;
  // The header's cells carry the bold style; the record's null cells are absent.
  const std::regex header("<c r=\"A1\" s=\"([0-9]+)\" t=\"inlineStr\">");
  EXPECT_TRUE(std::regex_search(sheet, header)) << sheet;
  EXPECT_EQ(sheet.find("r=\"A3\""), std::string::npos);
  EXPECT_EQ(sheet.find("r=\"B3\""), std::string::npos);

  const SheetImport back = ImportExcelWorkbook((dir / "a.xlsx").string(), SheetLocale{});
  ASSERT_TRUE(back.imported);
  EXPECT_EQ(back.table.Kind(2), ColumnKind::Other);
  EXPECT_EQ(back.table.Number(2, 1), 45366.5);
}

TEST(XlsxExport, NumbersArePrintedWithAPointWhateverTheLocale) {
  // A program running under a locale whose decimal separator is "," must still write
  // "2.5" into the sheet; otherwise the file is damaged. The Brazilian locale is
  // compiled into the test's folder when the system has its sources.
  const auto dir = test::ScratchDir();
  const std::string build =
      "localedef -i pt_BR -f UTF-8 '" + (dir / "pt_BR.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0 && !std::filesystem::exists(dir / "pt_BR.UTF-8"))
    GTEST_SKIP() << "localedef ou as fontes da localidade pt_BR não estão disponíveis";
  setenv("LOCPATH", dir.c_str(), 1);
  const char* had = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = had != nullptr ? had : "C";
  const bool switched = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  Table t;
  t.AddNumericColumn("x");
  t.ResizeRecords(1);
  t.SetNumber(0, 0, 2.5);
  ExportXlsx(t, (dir / "a.xlsx").string());
  std::setlocale(LC_NUMERIC, previous.c_str());
  unsetenv("LOCPATH");
  if (!switched) GTEST_SKIP() << "a localidade pt_BR não pôde ser ativada";
  ASSERT_STREQ(probe, "2,5");  // the locale really writes a comma
  const ZipReader zip((dir / "a.xlsx").string());
  EXPECT_NE(zip.Read("xl/worksheets/sheet1.xml", 1 << 20).find("<v>2.5</v>"), std::string::npos);
}

TEST(XlsxExport, TablesBeyondExcelLimitsAreRefusedBeforeWriting) {
  const auto dir = test::ScratchDir();
  Table t;
  t.AddNumericColumn("x");
  t.ResizeRecords(1048576);  // one more than a sheet holds below its header
  try {
    ExportXlsx(t, (dir / "a.xlsx").string());
    ADD_FAILURE() << "accepted";
  } catch (const SpreadsheetError& e) {
    EXPECT_NE(std::string(e.what()).find("1048575"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "a.xlsx"));
}

}  // namespace
}  // namespace ondrel
