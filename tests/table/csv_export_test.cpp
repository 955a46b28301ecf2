#include "table/csv_export.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ondrel {
namespace {

TEST(CsvExport, BomCrLfSemicolonsQuotedTextsDecimalCommaDates) {
  Table t;
  t.AddNumericColumn("peso");
  t.AddTextColumn("obs", 30);
  t.AddOtherColumn("data");
  t.AddTextColumn("nome;estranho", 30);
  t.ResizeRecords(3);
  t.SetNumber(0, 0, 2.5);
  t.SetText(1, 0, "diz \"sim\"");
  t.SetNumber(2, 0, 45366.5);  // 2024-03-15 12:00
  t.SetText(3, 0, "");
  t.SetNumber(0, 1, -1e-7);
  t.SetText(1, 1, "ação;x");
  std::ostringstream out;
  WriteCsv(t, out, SheetLocale{});
  // Written by hand from the rules: names joined by ";" (the one holding ";" quoted so
  // that it stays one column), null cells empty, an empty text "" kept apart from a
  // null one, 2.5 as 2,5.
  EXPECT_EQ(out.str(),
            "\xEF\xBB\xBFpeso;obs;data;\"nome;estranho\"\r\n"
            "2,5;\"diz \"\"sim\"\"\";15/03/2024 12:00:00;\"\"\r\n"
            "-1E-7;\"ação;x\";;\r\n"
            ";;;\r\n");
}

}  // namespace
}  // namespace ondrel
