// ondrel-batch anova must not end as done when the analysis refused something:
// a malformed or repeated model term, a response without values, a contrast list
// with errors.
#include <gtest/gtest.h>

#include "support/batch_process.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "table/fdt_file.h"
#include "table/table.h"

namespace ondrel::anova {
namespace {

// A small one-way table whose numeric column "vazia" holds only a blank, a NaN and
// an infinity (as a table file written by another program may), in a folder of
// its own.
std::string WriteTable() {
  const auto dir = std::filesystem::temp_directory_path() / "ondrel_batch_refusal";
  std::filesystem::create_directories(dir);
  Table t;
  t.AddNumericColumn("trat");
  t.AddNumericColumn("bloco");
  t.AddNumericColumn("y");
  t.AddNumericColumn("vazia");
  const double rows[][3] = {{1, 1, 4}, {1, 2, 5}, {2, 1, 7}, {2, 2, 6}, {3, 1, 9}, {3, 2, 8}};
  for (const auto& row : rows) {
    const std::size_t r = t.AppendRecord();
    for (std::size_t c = 0; c < 3; ++c) t.SetNumber(c, r, row[c]);
  }
  t.SetNumber(3, 0, std::numeric_limits<double>::quiet_NaN());
  t.SetNumber(3, 1, std::numeric_limits<double>::infinity());
  const auto path = dir / "t.fdt";
  SaveFdtFile(path.string(), t);
  return path.string();
}

TEST(BatchRefusal, ExitStatusTellsRefusalFromDone) {
  const std::string table = "--table '" + WriteTable() + "' ";
  const std::string dir =
      (std::filesystem::temp_directory_path() / "ondrel_batch_refusal").string() + "/";
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"--model trat --response y", 0},
      {"--model trat --model bloco --response y", 0},
      {"--model trat*trat --response y", 1},
      {"--model trat*bloco --model bloco*trat --response y", 1},
      {"--model 'trat*' --response y", 1},
      {"--model '*trat' --response y", 1},
      {"--model 'trat(bloco(y))' --response y", 1},
      {"--model trat --response vazia", 1},
      {"--model trat --response y --test trat:contrasts --contrast trat:1,-1,0", 0},
      // Coefficients that do not add up to 0: the dialog would send them back.
      {"--model trat --response y --test trat:contrasts --contrast trat:1,1,0", 1},
      // The analyses beside the table: what they cannot use is refused, a flag
      // without its partner is a usage error.
      {"--model trat --model bloco --response y --covariate bloco", 1},
      {"--model trat --response y --covariate bloco", 0},
      {"--model trat --response y --covariate nada", 1},
      {"--model trat --response y --covariate vazia --adjusted-means", 1},
      {"--model trat --response y --experiment bloco", 0},
      {"--model trat --response y --experiment trat", 1},
      {"--model trat --response y --within trat", 2},
      {"--model trat --response y --experiment bloco --within nada", 2},
      {"--model trat --response y --covariate", 2},
      // Charts: a kind, source or file the tool does not know is bad usage; a chart
      // the analysis cannot give (no mean test on the source) fails the run.
      {"--model trat --response y --chart qq:" + dir + "qq.svg", 0},
      {"--model trat --response y --test trat:tukey --chart means:trat:" + dir + "m.pdf", 0},
      {"--model trat --response y --chart means:trat:" + dir + "m.png", 1},
      {"--model trat --response y --chart pizza:" + dir + "p.png", 2},
      {"--model trat --response y --chart means:" + dir + "m.png", 2},
      {"--model trat --response y --chart means:trat:" + dir + "m.jpg", 2},
      {"--model trat --response y --chart means:nada:" + dir + "m.png", 2},
      {"--model trat --response y --chart qq:" + dir + "qq.png --chart-dpi 50", 2},
      // A group of experiments: the combined model's lines are known after the run.
      {"--model trat --response y --experiment bloco --chart interaction:bloco*trat:" + dir +
           "i.png",
       0},
      {"--model trat --response y --experiment bloco --chart means:nada:" + dir + "m.png", 1},
  };
  for (const Case& c : cases) {
    const auto r = test::RunBatchInExamples("anova " + table + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
  }
  // Only a refused response: the report holds no table.
  const auto r = test::RunBatchInExamples("anova " + table + "--model trat --response vazia");
  EXPECT_EQ(r.out.find("TABELA DE ANÁLISE"), std::string::npos);
}

}  // namespace
}  // namespace ondrel::anova
