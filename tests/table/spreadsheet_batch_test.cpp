// ondrel-batch convert reads and writes every spreadsheet format.
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
}  // namespace ondrel
