// Choosing the sheet of a workbook: the fixtures written by LibreOffice hold the sheets
// "dados" (a table) and "outra" (one cell, "nao"), read off data.fods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet_test_support.h"
#include "table/ods_import.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

const std::string kDir = std::string(ONDREL_TEST_DATA) + "/spreadsheet/";
const char* const kWorkbooks[] = {"data.ods", "data.xlsx", "data.xls"};

SheetChoice Typed(const std::string& text) {
  return SheetChoice{text, std::nullopt};
}
SheetChoice AtIndex(std::size_t index) {
  return SheetChoice{{}, index};
}

// What a read of "outra" gives: its only cell is a header without records, which
// every reader refuses; what matters is that it is that sheet and not "dados".
std::string ReadOutcome(const std::string& path, const SheetChoice& sheet) {
  try {
    const Table t = LoadTableFile(path, nullptr, sheet);
    std::string names;
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) names += t.Name(c) + ";";
    return names + std::to_string(t.RecordCount());
  } catch (const TableFileError& e) {
    return std::string("erro: ") + e.what();
  }
}

TEST(SheetChoice, EveryWorkbookFormatListsItsSheetsAndReadsTheChosenOne) {
  for (const char* file : kWorkbooks) {
    SCOPED_TRACE(file);
    const std::string path = kDir + file;
    EXPECT_EQ(WorkbookSheetNames(path), (std::vector<std::string>{"dados", "outra"}));

    const std::string first = ReadOutcome(path, {});
    EXPECT_EQ(first.rfind("bloco;rep;peso;tratamento;obs;data;", 0), 0u) << first;
    EXPECT_EQ(ReadOutcome(path, Typed("dados")), first);
    EXPECT_EQ(ReadOutcome(path, Typed("1")), first);

    const std::string second = ReadOutcome(path, Typed("outra"));
    EXPECT_NE(second, first);
    EXPECT_EQ(second.find("bloco"), std::string::npos) << second;
    EXPECT_EQ(ReadOutcome(path, Typed("2")), second);
    EXPECT_EQ(ReadOutcome(path, AtIndex(1)), second);
  }
}

TEST(SheetChoice, ASheetThatIsNotThereIsRefusedNamingTheSheets) {
  const struct {
    SheetChoice choice;
    std::string message;
  } cases[] = {
      {Typed("3"),
       "a pasta de trabalho tem 2 planilha(s) (\"dados\", \"outra\"); não há a de número 3"},
      {Typed("0"),
       "a pasta de trabalho tem 2 planilha(s) (\"dados\", \"outra\"); não há a de número 0"},
      {AtIndex(2),
       "a pasta de trabalho tem 2 planilha(s) (\"dados\", \"outra\"); não há a de número 3"},
      {Typed("Dados"), "não há planilha chamada \"Dados\"; as planilhas são: \"dados\", \"outra\""},
  };
  for (const char* file : kWorkbooks) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(file) + " " + c.choice.asTyped);
      EXPECT_EQ(ReadOutcome(kDir + file, c.choice), "erro: " + c.message);
    }
  }
}

TEST(SheetChoice, ANameWinsOverAPosition) {
  // A sheet called "2" is that sheet, even when it is the first.
  const std::vector<std::string> names = {"2", "1", "safra 2019"};
  EXPECT_EQ(ChosenSheetIndex(names, Typed("2")), 0u);
  EXPECT_EQ(ChosenSheetIndex(names, Typed("1")), 1u);
  EXPECT_EQ(ChosenSheetIndex(names, Typed("3")), 2u);
  EXPECT_EQ(ChosenSheetIndex(names, Typed("safra 2019")), 2u);
  EXPECT_EQ(ChosenSheetIndex(names, {}), 0u);
  EXPECT_EQ(ChosenSheetIndex(names, AtIndex(0)), 0u);
  EXPECT_THROW(ChosenSheetIndex({}, {}), SpreadsheetError);
}

TEST(SheetChoice, OdsReadsTheChosenSheetOfThree) {
  using test::Cell;
  using test::Row;
  std::string content = test::OdsContent(Row(Cell("a")) + Row(Cell("1")));
  const auto sheet = [](const std::string& name, const std::string& rows) {
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
  };
  content.insert(
      content.find("</office:spreadsheet>"),
      sheet("vazia", "") + sheet("safra 2", Row(Cell("b")) + Row(Cell("7")) + Row(Cell("8"))));

  const SheetImport first = ImportOdsContent(content);
  ASSERT_TRUE(first.imported);
  EXPECT_EQ(first.table.Name(0), "a");

  const SheetImport chosen = ImportOdsContent(content, {}, Typed("safra 2"));
  ASSERT_TRUE(chosen.imported) << chosen.message;
  EXPECT_EQ(chosen.table.Name(0), "b");
  ASSERT_EQ(chosen.table.RecordCount(), 2u);
  EXPECT_EQ(chosen.table.Number(0, 1), 8.0);
  EXPECT_EQ(ImportOdsContent(content, {}, Typed("3")).table.Name(0), "b");
  // An empty sheet chosen is the empty notice, not the first sheet's table.
  const SheetImport empty = ImportOdsContent(content, {}, AtIndex(1));
  EXPECT_FALSE(empty.imported);
  EXPECT_EQ(empty.message, kEmptyWorkbook);
}

TEST(SheetChoice, OtherFilesHaveNoSheets) {
  const auto dir = test::ScratchDir();
  test::WriteFileBytes(dir / "t.csv", "a;b\n1;2\n");
  EXPECT_TRUE(WorkbookSheetNames((dir / "t.csv").string()).empty());
  // A sheet asked of a text file is no sheet to look for.
  EXPECT_EQ(LoadTableFile((dir / "t.csv").string(), nullptr, Typed("2")).RecordCount(), 1u);
}

}  // namespace
}  // namespace ondrel
