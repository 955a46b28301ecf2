// ondrel-batch anova --tables: the tables go to the file the extension names, the
// report stays as it is, and a file that cannot take them fails the run with the
// reason (on standard error, checked with the writer).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/batch_process.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel::publication {
namespace {

TEST(TablesBatch, WorkbookBesideTheReport) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ondrel_tables_batch_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "tabelas.xlsx").string();
  const std::string base =
      "anova --table dic_contagens.csv --model trat --response lagartas --test trat:tukey "
      "--letters conventional --decimal-separator ,";
  const auto plain = test::RunBatchInExamples(base);
  const auto r = test::RunBatchInExamples(base + " --tables " + path);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, plain.out);
  SheetChoice sheet;
  sheet.asTyped = "Tukey trat";
  const Table means = LoadTableFile(path, nullptr, sheet);
  ASSERT_GE(means.RecordCount(), 5u);
  // Ascending means; the Testemunha (29.5) alone on top.
  EXPECT_EQ(means.Text(0, 4), "Testemunha");
  EXPECT_EQ(means.Number(1, 4), 29.5);
  EXPECT_EQ(means.Text(2, 4), "a");
  sheet.asTyped = "ANAVA lagartas";
  const Table anava = LoadTableFile(path, nullptr, sheet);
  EXPECT_EQ(anava.Text(0, 0), "trat");
  EXPECT_EQ(anava.Number(1, 0), 4);

  const auto refused = test::RunBatchInExamples(base + " --tables " + (dir / "t.docx").string());
  // The report is still written; the status says the tables were not.
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, plain.out);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ondrel::publication
