// ondrel-batch convert, run as the user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "table/fdt_file.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

struct BatchRun {
  int status;
  std::string err;
};

// The arguments reach the shell unquoted, so they must hold no spaces or characters special to it.
// The command's standard error goes to a file in `dir`, read back once system() has waited for the
// command to end. The status is -1 when the shell did not exit normally.
BatchRun Convert(const std::string& args, const test::TempDir& dir) {
  const std::string errFile = dir.File("stderr.txt");
  const std::string cmd = std::string(ONDREL_BATCH) + " convert " + args + " 2>" + errFile;
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadBytes(errFile)};
}

TEST(ConvertCommand, CsvToFdtWithTheImportRulesAndMessage) {
  test::TempDir dir;
  // The semicolon separates the fields and the comma is a decimal mark, so 1,5 must arrive as the
  // single number 1.5. The first record's last cell is blank.
  test::WriteBytes(dir.File("in.csv"), "a;b;c\n1,5;x;\n2;y;z\n");
  const BatchRun r = Convert(dir.File("in.csv") + " " + dir.File("out.fdt"), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole of standard error is compared, so a warning about the blank cell would fail here.
  EXPECT_EQ(r.err, "Importado com sucesso usando separador [\";\"]\n");
  const Table t = LoadFdtFile(dir.File("out.fdt"));
  ASSERT_EQ(t.ColumnCount(), 3u);
  EXPECT_TRUE(t.IsNumeric(0));
  EXPECT_EQ(t.Number(0, 0), 1.5);
  EXPECT_EQ(t.Text(2, 1), "z");
  // And back through the program's own format, unchanged.
  ASSERT_EQ(Convert(dir.File("out.fdt") + " " + dir.File("copy.fdt"), dir).status, 0);
  EXPECT_EQ(test::ReadBytes(dir.File("out.fdt")), test::ReadBytes(dir.File("copy.fdt")));
}

// A file that cannot be loaded ends with status 1; a wrong command line, with one file or an
// unknown option, ends with 2.
TEST(ConvertCommand, DamagedInputIsRefusedAndTheOutputLeftAlone) {
  test::TempDir dir;
  test::WriteBytes(dir.File("bad.fdt"), "ONDRELTB e o resto não é tabela nenhuma");
  test::WriteBytes(dir.File("out.fdt"), "antigo");
  const BatchRun r = Convert(dir.File("bad.fdt") + " " + dir.File("out.fdt"), dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("Erro ao carregar: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("Verifique se o arquivo é válido"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(dir.File("out.fdt")), "antigo");

  EXPECT_EQ(Convert(dir.File("so-um-argumento.csv"), dir).status, 2);
  EXPECT_EQ(Convert("--desconhecida a b", dir).status, 2);
}

}  // namespace
}  // namespace ondrel
