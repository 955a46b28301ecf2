// ondrel-batch design, run as the user runs it: plan files re-read through the table
// reader, repeatability with --seed, refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "table/fdt_file.h"
#include "table/table_io.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

// Runs the command-line program through a shell and checks what a user would get: exit status,
// standard output, standard error and the files written. Design builds the command and gathers the
// results in a BatchRun; the tests judge them and load saved plans back into a Table. The last
// test goes a step further and passes the model lines saved with a plan to the anova command,
// where DegreesOfFreedom picks numbers out of the printed report. Output goes to a TempDir made
// per test, and some file names are reused within a test, so a result has to be read before the
// next run overwrites it.
struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

// popen hands over standard output only, so standard error goes to a file in dir and is read back
// afterwards. args is pasted into the shell command unquoted, so blanks separate arguments. status
// stays -1 if the pipe can't be opened or the command doesn't exit normally.
BatchRun Design(const std::string& args, const test::TempDir& dir) {
  const std::string errFile = dir.File("stderr.txt");
  const std::string cmd = std::string(ONDREL_BATCH) + " design " + args + " 2>" + errFile;
  BatchRun r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  // pclose waits for the command to end, so stderr.txt is complete when it is read below. It
  // returns a wait status, not an exit code, hence the unpacking on the next line.
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = test::ReadBytes(errFile);
  return r;
}

TEST(DesignBatch, PlanFilesReadBackInEveryFormat) {
  test::TempDir dir;
  for (const char* ext : {".fdt", ".csv", ".ods", ".xlsx"}) {
    const std::string path = dir.File(std::string("plano") + ext);
    const BatchRun r = Design(
        "rcbd --replications 3 --factor dose:4 --subplot cultivar:2 "
        "--first-plot 101 --seed 7 --out " +
            path,
        dir);
    ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
    EXPECT_NE(r.out.find("Arquivo: " + path + "\r\nSemente do sorteio: 7\r\n"), std::string::npos);
    const Table t = LoadTableFile(path);
    ASSERT_EQ(t.ColumnCount(), 4u) << ext;
    EXPECT_EQ(t.Name(0), "Parcelas");
    EXPECT_EQ(t.Name(1), "Blocos");
    EXPECT_EQ(t.Name(2), "DOSE");
    EXPECT_EQ(t.Name(3), "CULTIVAR");
    // 3 blocks x 4 doses x 2 cultivars = 24 plots.
    ASSERT_EQ(t.RecordCount(), 24u);
    std::set<std::vector<double>> seen;
    for (std::size_t r2 = 0; r2 < 24; ++r2) {
      ASSERT_TRUE(t.IsNumeric(0) && t.IsNumeric(1) && t.IsNumeric(2) && t.IsNumeric(3)) << ext;
      EXPECT_EQ(t.Number(0, r2), 101.0 + static_cast<double>(r2));
      // A block holds 4 x 2 = 8 consecutive records: record 7 gives 7 / 8 + 1 = 1, record 8 gives
      // 2.
      EXPECT_EQ(t.Number(1, r2), static_cast<double>(r2 / 8 + 1));
      seen.insert({t.Number(1, r2), t.Number(2, r2), t.Number(3, r2)});
      // Subplots of a whole plot stay together.
      if (r2 % 2 == 1) {
        // Records pair up as (0, 1), (2, 3) and so on, two cultivars to a whole plot, so only the
        // odd one looks back.
        EXPECT_EQ(t.Number(2, r2), t.Number(2, r2 - 1));
      }
    }
    // A combination repeated within a block would collapse in the set and leave fewer than 24.
    EXPECT_EQ(seen.size(), 24u);
  }
}

TEST(DesignBatch, SameSeedSamePlanAndFieldBook) {
  test::TempDir dir;
  const std::string args = "crd --replications 5 --factor trat:6 --seed 123456789 --out ";
  const BatchRun a = Design(args + dir.File("a.fdt"), dir);
  const BatchRun b = Design(args + dir.File("b.fdt"), dir);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(LoadTableFile(dir.File("a.fdt")), LoadTableFile(dir.File("b.fdt")));
  // The line before the seed names the output file, which differs between the two runs, so the
  // comparison starts at the seed line.
  const auto body = [](const std::string& s) { return s.substr(s.find("Semente")); };
  EXPECT_EQ(body(a.out), body(b.out));
  // Without --seed the field book names the seed drawn, which draws the plan again.
  const BatchRun c =
      Design("lattice --replications 3 --blocks 4 --block-size 4 --out " + dir.File("c.fdt"), dir);
  ASSERT_EQ(c.status, 0) << c.err;
  // The label is 20 characters long, so `at` is where the seed starts; it runs up to the CR that
  // ends the line.
  const auto at = c.out.find("Semente do sorteio: ") + 20;
  const std::string seed = c.out.substr(at, c.out.find('\r', at) - at);
  const BatchRun d = Design("lattice --replications 3 --blocks 4 --block-size 4 --seed " + seed +
                                " --out " + dir.File("d.fdt"),
                            dir);
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(LoadTableFile(dir.File("c.fdt")), LoadTableFile(dir.File("d.fdt")));
}

TEST(DesignBatch, RefusalsAndWarnings) {
  test::TempDir dir;
  const std::string out = " --out " + dir.File("p.fdt");
  struct Case {
    std::string args;
    int status;
    std::string err;  // a piece of standard error
  };
  // Status 1 goes with a design that is refused, 2 with a command line that is not accepted, and 0
  // with a warning that still lets the plan through. The factor limit counts both kinds together:
  // 5 plot factors + 3 subplot factors = 8, above 7.
  const std::vector<Case> cases = {
      {"crd --replications 0 --factor a:2", 1, "Número de repetições deve ser maior que 0"},
      {"rcbd --factor dose:2 --factor Dose:3", 1, "Nomes repetidos dos fatores"},
      {"rcbd --factor a:1", 1, "número de níveis deve ser um inteiro maior que 1"},
      {"rcbd", 1, "Número total de fatores deve estar entre 1 e 7"},
      {"rcbd --factor a:2 --factor b:2 --factor c:2 --factor d:2 --factor e:2 --subplot f:2 "
       "--subplot g:2 --subplot h:2",
       1, "Número total de fatores deve estar entre 1 e 7"},
      {"lattice --blocks 3 --block-size 1", 1, "Erro: k deve ser maior igual a 2"},
      {"lattice --blocks 2 --block-size 3", 1, "Erro: k não pode ser maior que s"},
      {"lattice --replications 5 --blocks 3 --block-size 3", 1,
       "Erro: um látice 3x3 admite no máximo 4 repetições"},
      {"lattice --replications 4 --blocks 6 --block-size 6", 1,
       "não há dois quadrados latinos ortogonais de ordem 6"},
      {"lattice --replications 5 --blocks 4 --block-size 3", 1,
       "Erro: um látice retangular 3x4 admite no máximo 4 repetições"},
      {"lattice --blocks 3 --block-size 2", 0, "Aviso: isso não é látice quadrado - v=k*k"},
      {"latin --factor a:2", 2, "delineamento desconhecido"},
      {"crd --factor a:2 --seed -1", 2, "semente inválida"},
      {"crd --factor a:2 --first-plot x", 2, "primeira parcela"},
  };
  for (const auto& c : cases) {
    const BatchRun r = Design(c.args + out, dir);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_EQ(Design("crd --factor a:2", dir).status, 2);  // no --out
}

TEST(DesignBatch, UnwritableFolderIsReportedAndNothingPrinted) {
  test::TempDir dir;
  const BatchRun r = Design("crd --factor a:2 --out " + dir.File("no/such/folder/p.fdt"), dir);
  EXPECT_EQ(r.status, 1);
  // The field book must not reach standard output when its plan could not be saved.
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("Erro ao criar estrutura: "), std::string::npos);
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// The degrees of freedom the analysis of variance prints for the line that starts
// with `source` (the first number after the name).
int DegreesOfFreedom(const std::string& report, const std::string& source) {
  // The CR LF in front ties the match to the start of a line, and the blank behind keeps "A" from
  // matching the line of "A*B". A source that isn't found gives -1, which no expected value
  // equals.
  const auto at = report.find("\r\n" + source + " ");
  if (at == std::string::npos) return -1;
  return std::stoi(report.substr(at + 2 + source.size()));
}

TEST(DesignBatch, StoredModelLinesAnalyseThePlan) {
  test::TempDir dir;
  struct Case {
    std::string design;
    std::vector<std::pair<std::string, int>> df;  // by hand from the design
  };
  const std::vector<Case> cases = {
      // DBC, 4 blocks, A 3 levels in plots, B 2 in subplots: blocks 3, A 2, whole-plot
      // error 3 x 2 = 6, B 1, A*B 2, subplot error 3 x 1 x 3 = 9, total 23.
      {"rcbd --replications 4 --factor A:3 --subplot B:2",
       {{"Blocos", 3}, {"A", 2}, {"erro 1", 6}, {"B", 1}, {"A*B", 2}, {"erro 2", 9}}},
      // DIC, 4 replications, A 2 in plots, B 3 in subplots: A 1, whole-plot error
      // 2 x 3 = 6, B 2, A*B 2, subplot error 2 x 3 x 2 = 12.
      {"crd --replications 4 --factor A:2 --subplot B:3",
       {{"A", 1}, {"erro 1", 6}, {"B", 2}, {"A*B", 2}, {"erro 2", 12}}},
      // DBC factorial 3 x 2 in 5 blocks: blocks 4, A 2, B 1, A*B 2, error 5 x 4 = 20.
      {"rcbd --replications 5 --factor A:3 --factor B:2",
       {{"Blocos", 4}, {"A", 2}, {"B", 1}, {"A*B", 2}, {"erro", 20}}},
      // A 3 x 3 lattice in 4 replications: replications 3, blocks within them 4 x 2 =
      // 8, treatments 8, intra-block error 35 - 19 = 16; analysed as a lattice.
      {"lattice --block-size 3 --blocks 3 --replications 4",
       {{"Repetições", 3}, {"Blocos(Repetições)", 8}, {"Tratamentos", 8}, {"erro", 16}}},
  };
  for (const auto& c : cases) {
    const std::string plan = dir.File("plano.fdt");
    ASSERT_EQ(Design(c.design + " --seed 11 --out " + plan, dir).status, 0) << c.design;
    FdtExtras extras;
    Table t = LoadFdtFile(plan, &extras);
    const std::size_t y = t.AddNumericColumn("y");
    for (std::size_t r = 0; r < t.RecordCount(); ++r) {
      // Only degrees of freedom are checked, so the response just has to vary: (r * 37) % 11 runs
      // 0, 4, 8, 1, ... and the value in column 2 is added to it.
      t.SetNumber(y, r, static_cast<double>((r * 37) % 11) + t.Number(2, r));
    }
    const std::string data = dir.File("dados.fdt");
    SaveFdtFile(data, t);
    std::string args = std::string(ONDREL_BATCH) + " anova --table " + data + " --response y";
    // Single quotes keep the shell from interpreting the * and parentheses that model lines can
    // contain.
    for (const auto& line : extras.modelLines) args += " --model '" + line + "'";
    // Standard error is merged into the report so that a failed run shows its message in the
    // assertion below.
    FILE* pipe = popen((args + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) report.append(buf.data(), n);
    ASSERT_EQ(pclose(pipe), 0) << report;
    for (const auto& [source, df] : c.df) {
      EXPECT_EQ(DegreesOfFreedom(report, source), df) << c.design << ": " << source;
    }
  }
}

}  // namespace
}  // namespace ondrel
