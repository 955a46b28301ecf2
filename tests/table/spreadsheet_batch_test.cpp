// ondrel-batch convert reads and writes every spreadsheet format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "table/fdt_file.h"
#include "table/spreadsheet_test_support.h"

namespace ondrel {
namespace {

int Convert(const std::string& in, const std::string& out) {
  const std::string cmd =
      std::string("'") + ONDREL_BATCH + "' convert '" + in + "' '" + out + "' 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(SpreadsheetBatch, ConvertThroughEveryFormat) {
  const auto dir = test::ScratchDir();
  const std::string fixtures = std::string(ONDREL_TEST_DATA) + "/spreadsheet/";
  // xls -> xlsx -> ods -> csv -> fdt: the numbers of the first column survive every
  // step (bloco: 1, 1, 2, empty, 3, 4 in data.fods; the blank row is dropped by the
  // ODS reader).
  ASSERT_EQ(Convert(fixtures + "data.xls", (dir / "a.xlsx").string()), 0);
  ASSERT_EQ(Convert((dir / "a.xlsx").string(), (dir / "b.ods").string()), 0);
  ASSERT_EQ(Convert((dir / "b.ods").string(), (dir / "c.csv").string()), 0);
  ASSERT_EQ(Convert((dir / "c.csv").string(), (dir / "d.fdt").string()), 0);
  const Table t = LoadFdtFile((dir / "d.fdt").string());
  ASSERT_EQ(t.ColumnCount(), 6u);
  ASSERT_EQ(t.RecordCount(), 5u);
  const double bloco[] = {1, 1, 2, 3, 4};
  for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(t.Number(0, r), bloco[r]) << r;
  EXPECT_EQ(t.Text(3, 2), "Ração 'A' & <B>");
  // An empty workbook and a damaged one are refused.
  EXPECT_EQ(Convert(fixtures + "empty.xlsx", (dir / "e.fdt").string()), 1);
  test::WriteFileBytes(dir / "bad.ods", "PK\x03\x04 lixo");
  EXPECT_EQ(Convert((dir / "bad.ods").string(), (dir / "e.fdt").string()), 1);
}

// Runs ondrel-batch in `dir`; standard output and error into `out` and `err`.
int BatchIn(const std::filesystem::path& dir, const std::string& args, std::string& out,
            std::string& err) {
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + ONDREL_BATCH + "' " + args + " >out.txt 2>err.txt";
  const int rc = std::system(cmd.c_str());
  out = test::ReadFileBytes(dir / "out.txt");
  err = test::ReadFileBytes(dir / "err.txt");
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(SpreadsheetBatch, SheetChoosesTheSheetAnAnalysisReads) {
  using test::Cell;
  using test::Row;
  const std::string second = Row(Cell("trat") + Cell("y")) + Row(Cell("A") + Cell("7")) +
                             Row(Cell("A") + Cell("8")) + Row(Cell("B") + Cell("10")) +
                             Row(Cell("B") + Cell("13"));
  // The workbook: a first sheet of other data, then "safra 2"; the same data alone in
  // a one-sheet workbook of the same name, in another folder.
  std::string two = test::OdsContent(Row(Cell("trat") + Cell("y")) + Row(Cell("X") + Cell("1")) +
                                     Row(Cell("Y") + Cell("2")));
  two.insert(two.find("</office:spreadsheet>"),
             "<table:table table:name=\"safra 2\">" + second + "</table:table>");
  const auto base = test::ScratchDir();
  std::filesystem::create_directories(base / "duas");
  std::filesystem::create_directories(base / "uma");
  test::WriteZip(base / "duas" / "ensaio.ods", {{"content.xml", two}});
  test::WriteZip(base / "uma" / "ensaio.ods", {{"content.xml", test::OdsContent(second)}});

  const std::string analysis =
      "anova --table ensaio.ods --model trat --response y --test trat:tukey";
  std::string alone, alonErr, chosen, chosenErr;
  ASSERT_EQ(BatchIn(base / "uma", analysis, alone, alonErr), 0) << alonErr;
  for (const char* sheet : {"'safra 2'", "2"}) {
    SCOPED_TRACE(sheet);
    ASSERT_EQ(BatchIn(base / "duas", analysis + " --sheet " + sheet, chosen, chosenErr), 0)
        << chosenErr;
    EXPECT_EQ(chosen, alone);
  }
  // Without --sheet, the first sheet; a sheet that is not there is refused by name.
  ASSERT_EQ(BatchIn(base / "duas", analysis, chosen, chosenErr), 0) << chosenErr;
  EXPECT_NE(chosen, alone);
  EXPECT_EQ(BatchIn(base / "duas", analysis + " --sheet 3", chosen, chosenErr), 1);
  EXPECT_EQ(chosenErr,
            "Erro ao carregar: a pasta de trabalho tem 2 planilha(s) (\"S\", \"safra 2\"); não "
            "há a de número 3\n");
  EXPECT_EQ(BatchIn(base / "duas", "descriptive --table ensaio.ods --column y --sheet safra",
                    chosen, chosenErr),
            1);
  EXPECT_EQ(chosenErr,
            "Erro ao carregar: não há planilha chamada \"safra\"; as planilhas são: \"S\", "
            "\"safra 2\"\n");
}

}  // namespace
}  // namespace ondrel
