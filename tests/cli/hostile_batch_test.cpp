// The batch tool on hostile input, second round: each case is the smallest input
// that showed a silent wrong value, a lost file, a hang or an untranslated message.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal_lines.h"
#include "support/batch_process.h"
#include "table/fdt_file.h"
#include "table/table.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

// Quiet, so that making or copying the value raises no floating-point exception in the test
// itself. It enters the tables through SetNumber and reaches the tool only through a saved file.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Status, and standard output followed by standard error.
test::BatchResult RunWithMessages(const std::string& folder, const std::string& args) {
  // The cd lets the arguments name files relative to the folder. The shell splits args as it
  // stands, so a caller must quote what the shell would expand, as in 'trat*bloco'. The folder
  // stands between single quotes and must not contain one.
  const std::string command =
      std::string("cd '") + folder + "' && '" + ONDREL_BATCH + "' " + args + " 2>&1";
  test::BatchResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  // The count is passed to append because the buffer is not zero-terminated, and a NUL byte in the
  // output is then kept. Zero from fread means the end of the output or a read error.
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  // pclose waits for the command to end, so it comes after the reading: a command still writing to
  // a closed pipe would be stopped by it.
  const int status = pclose(pipe);
  // A wait status is not yet an exit code. -1 marks an ending without one, such as a shell killed
  // by a signal, and no exit code can equal it.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The search is case-sensitive and "inf)" keeps its parenthesis because the notices themselves say
// "(NaN ou infinito)": a plain "inf" would match "infinito" there, whereas "NaN" matches neither
// "NAN" nor "nan".
bool HasNonFiniteText(const std::string& s) {
  for (const char* word : {"NAN", "nan", "INF", "inf)"}) {
    if (s.find(word) != std::string::npos) return true;
  }
  return false;
}

// Three treatments A, B, C with C = {NaN, 5, 6}: what a table file written by
// another program may hold.
class NonFiniteTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Table t;
    t.AddNumericColumn("trat");
    t.AddNumericColumn("y");
    t.AddNumericColumn("x");
    const double trat[] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    const double y[] = {1, 2, 3, 1.1, 2.1, 3.1, kNaN, 5, 6};
    const double x[] = {1, 2, 3, 4, 5, 6, 7, kInf, 9};
    for (std::size_t r = 0; r < 9; ++r) {
      // The record has to exist before its cells are set, and r is its index because the table
      // starts empty.
      t.AppendRecord();
      t.SetNumber(0, r, trat[r]);
      t.SetNumber(1, r, y[r]);
      t.SetNumber(2, r, x[r]);
    }
    SaveFdtFile(dir_.File("t.fdt"), t);
  }
  test::BatchResult Run(const std::string& args) {
    return RunWithMessages(dir_.Path().string(), args);
  }
  // GoogleTest builds a new fixture for each test, so every test has its own folder and its own
  // t.fdt.
  test::TempDir dir_;
};

TEST_F(NonFiniteTable, EveryAnalysisLeavesThemOutAndCountsThem) {
  // The singular is part of the check. These commands read y, whose only non-finite value is the
  // NaN of record 7; the infinite x of record 8 must not raise the count to 2.
  const std::string oneLeftOut =
      "1 registro com valor não finito (NaN ou infinito) na variável y foi deixado de fora "
      "da análise.";
  const std::vector<std::string> commands = {
      "bootstrap --table t.fdt --class trat --response y --method tukey --samples 200 --seed 7",
      "shapiro --table t.fdt --column y",
      "estimate --table t.fdt --column y",
      "descriptive --table t.fdt --column y --frequencies --percentiles 1",
      "test mean --h0 2 --table t.fdt --column y",
  };
  for (const std::string& c : commands) {
    const auto r = Run(c);
    EXPECT_EQ(r.status, 0) << c << "\n" << r.out;
    EXPECT_FALSE(HasNonFiniteText(r.out)) << c << "\n" << r.out;
    EXPECT_NE(r.out.find(oneLeftOut), std::string::npos) << c << "\n" << r.out;
  }
  // The bootstrap's table holds numbers, and C (mean 5.5 of its two values) differs.
  const auto boot = Run(
      "bootstrap --table t.fdt --class trat --response y --method tukey --samples 200 --seed 7");
  // The same record shows up in the bootstrap's own count of omitted records, beside the notice
  // checked in the loop.
  EXPECT_NE(boot.out.find("Registros omitidos (classificação ou resposta vazia): 1"),
            std::string::npos);
}

TEST_F(NonFiniteTable, RegressionLeavesOutTheRecordAndSaysWhy) {
  const auto r = Run("regression --table t.fdt --term x --response y");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(HasNonFiniteText(r.out)) << r.out;
  // Not found is the pass: the two records must be left out before the arithmetic, not end in an
  // invalid-operation message.
  EXPECT_EQ(r.out.find("Operação inválida em ponto flutuante"), std::string::npos) << r.out;
  // Records 7 (y NaN) and 8 (x infinite) are out: seven remain.
  EXPECT_NE(r.out.find("Registros deixados de fora por célula vazia: 2 (usados: 7)\r\nDos quais "
                       "com valores não finitos (NaN ou infinito): 2"),
            std::string::npos)
      << r.out;
}

TEST_F(NonFiniteTable, PngChartsOfNonFiniteOrHugeRangesEnd) {
  // A hang here is the fault: the chart loops stepped over a NaN or an overflowing
  // range. The frequency table's classes and the PNG file must come out.
  Table t;
  t.AddNumericColumn("v");
  // AppendRecord returns the index of the new record, which SetNumber then fills. Each finite
  // value fits a double, but the range does not: 1e308 - (-1e308) is 2e308, above the largest
  // double of about 1.8e308.
  for (const double v : {-1e308, 0.0, 1e308, kNaN, kInf}) t.SetNumber(0, t.AppendRecord(), v);
  SaveFdtFile(dir_.File("h.fdt"), t);
  const auto r = Run("descriptive --table h.fdt --column v --chart h.png --frequencies");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(HasNonFiniteText(r.out)) << r.out;
  // The eight bytes are the signature that opens every PNG file, so a file that was created but
  // left empty fails here.
  EXPECT_EQ(test::ReadBytes(dir_.File("h.png")).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(HostileBatch, DescriptiveOfNothingNumericIsRefusedAndWritesNoRtf) {
  test::TempDir dir;
  test::WriteBytes(dir.File("texto.csv"), "nome\nana\nbia\n");
  // A heading and no record: the column exists but is empty, whereas texto.csv has records and no
  // number in them.
  test::WriteBytes(dir.File("vazia.csv"), "v\n");
  for (const char* table : {"texto.csv", "vazia.csv"}) {
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // be compared by address.
    const std::string column = std::string(table) == "texto.csv" ? "nome" : "v";
    const auto r =
        RunWithMessages(dir.Path().string(), std::string("descriptive --table ") + table +
                                                 " --column " + column + " --rtf r.rtf");
    EXPECT_EQ(r.status, 1) << table << "\n" << r.out;
    EXPECT_NE(r.out.find("nada a calcular"), std::string::npos) << r.out;
    // Both tables share the folder and the name r.rtf, so the file must be absent after each run.
    EXPECT_FALSE(std::filesystem::exists(dir.File("r.rtf"))) << table;
  }
}

TEST(HostileBatch, KernelBandwidthWithAnInfiniteEstimateIsRefused) {
  test::TempDir dir;
  // The data are ordinary; the bandwidth is the hostile part. 5e-324 reads as the smallest double
  // above zero, and 1 divided by it is about 2e323, which overflows to infinity.
  test::WriteBytes(dir.File("k.csv"), "v\n1\n2\n3\n4\n");
  const auto r =
      RunWithMessages(dir.Path().string(), "kernel --table k.csv --column v --bandwidth 5e-324");
  EXPECT_EQ(r.status, 1) << r.out;
  // Stricter than HasNonFiniteText: a refusal worded with "infinito" would fail too.
  EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
}

TEST(HostileBatch, ARefusedRegressionKeepsItsEstimatesFile) {
  test::TempDir dir;
  test::WriteBytes(dir.File("r.csv"), "x;y\n1;2\n2;4\n3;5\n4;9\n");
  // The old text differs from the heading of a real estimates file, so the same e.tsv shows both
  // outcomes: untouched after the refusal, replaced after the run that succeeds.
  const std::string old = "estimativas de antes\n";
  test::WriteBytes(dir.File("e.tsv"), old);
  // "x+" is no term: the analysis is refused.
  const auto refused = RunWithMessages(
      dir.Path().string(), "regression --table r.csv --term 'x+' --response y --estimates e.tsv");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(test::ReadBytes(dir.File("e.tsv")), old);
  const auto done = RunWithMessages(
      dir.Path().string(), "regression --table r.csv --term x --response y --estimates e.tsv");
  EXPECT_EQ(done.status, 0) << done.out;
  // rfind with position 0 tests only the beginning of the text, so 0 means that the file starts
  // with the heading.
  EXPECT_EQ(test::ReadBytes(dir.File("e.tsv")).rfind("resposta\ttermo", 0), 0u);
  const auto full = RunWithMessages(
      dir.Path().string(), "regression --table r.csv --term x --response y --estimates /dev/full");
  // On Linux every write to /dev/full fails as on a full disk, so the analysis itself is valid and
  // only the saving can fail.
  EXPECT_EQ(full.status, 1) << full.out;
  EXPECT_NE(full.out.find("não há espaço livre no disco"), std::string::npos) << full.out;
}

TEST(HostileBatch, SystemErrorsAreInPortuguese) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("pasta"));
  // The link points to its own name, so opening it fails with too many levels of symbolic links.
  std::filesystem::create_symlink("laco", dir.File("laco"));
  test::WriteBytes(dir.File("d.csv"), "y\n1\n2\n");
  for (const char* args :
       {"descriptive --table pasta --column y", "descriptive --table laco --column y",
        "descriptive --table d.csv --column y --rtf pasta", "convert d.csv pasta",
        "convert d.csv laco"}) {
    const auto r = RunWithMessages(dir.Path().string(), args);
    EXPECT_NE(r.status, 0) << args;
    // These are fragments of the C library's English messages for a directory and for a link loop.
    EXPECT_EQ(r.out.find("Is a directory"), std::string::npos) << args << "\n" << r.out;
    EXPECT_EQ(r.out.find("symbolic links"), std::string::npos) << args << "\n" << r.out;
  }
}

TEST(HostileBatch, CalculatorsAnswerOrRefuseTheirRange) {
  // Each answers within a second or refuses with the range; none runs on (ctest's
  // time-out would show it) or prints a wrong value.
  const auto poisson = RunWithMessages("/", "table poisson 1e9");
  // Both an answer and a refusal pass; a crash or a usage error does not. The calculators read no
  // table, so the root serves as folder.
  EXPECT_TRUE(poisson.status == 0 || poisson.status == 1) << poisson.out;
  // 2147483647 is the largest 32-bit signed integer, so a count of its outcomes, 0 to N, no longer
  // fits one.
  const auto binomial = RunWithMessages("/", "table binomial 2147483647 0.5");
  EXPECT_TRUE(binomial.status == 0 || binomial.status == 1) << binomial.out;
  for (const char* r : {"1e13", "1e100", "1e200"}) {
    const auto q =
        RunWithMessages("/", std::string("eval StudentizedRangeQuantile ") + r + " 10 0.95");
    // Unlike the two tables above, an answer is not accepted here.
    EXPECT_NE(q.status, 0) << r << "\n" << q.out;
  }
}

TEST(TerminalLines, UsageMessagesOfTheDialogsBreakLinesOnATerminal) {
  test::TempDir dir;
  test::WriteBytes(dir.File("s.csv"), "trat;bloco;y\n1;1;3\n2;1;4\n1;2;5\n2;2;7\n");
  // An interaction's test without the factor to split: the dialog's message with
  // its "\r".
  const auto r = RunWithMessages(dir.Path().string(),
                                 "anova --table s.csv --model trat --model bloco --model "
                                 "'trat*bloco' --response y --test 'trat*bloco:tukey'");
  // Status 2, where the refused analyses above end with 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("apresentada!\nEscolha"), std::string::npos) << r.out;
  // The whole output is searched, although a report keeps its "\r\n", as the regression test above
  // expects: this run ends in a message.
  EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
}

TEST(TerminalLines, CarriageReturnsBecomeLineBreaks) {
  struct Case {
    std::string in, out;
  };
  // A lone "\r" becomes one break, "\r\n" also one and "\r\r" two. In "fim\r" nothing follows to
  // settle which case it is.
  const std::vector<Case> cases = {
      {"apresentada!\rEscolha uma\n", "apresentada!\nEscolha uma\n"},
      {"linha\r\noutra\n", "linha\noutra\n"},
      {"a\r\rb", "a\n\nb"},
      {"sem retorno\n", "sem retorno\n"},
      {"fim\r", "fim\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream sink;
    {
      // The inner block destroys the buffer before the sink is read, so anything written at its
      // end, as "fim\r" may need, is counted.
      cli::TerminalLinesBuffer buffer(sink.rdbuf());
      std::ostream out(&buffer);
      // In pieces, as the messages arrive: a "\r" may end one and its "\n" begin
      // the next.
      for (const char ch : c.in) out << ch << std::flush;
    }
    EXPECT_EQ(sink.str(), c.out) << c.in;
  }
}

}  // namespace
}  // namespace ondrel
