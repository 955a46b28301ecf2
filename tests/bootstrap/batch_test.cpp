/*
 * Runs the ondrel-batch program through the shell, as a user would, and checks its exit status,
 * standard output and standard error. Each test hands an argument string to one helper, which
 * returns all three. Successful runs are compared by their whole report, refused ones by status
 * and a piece of the message.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
  // Stays -1 if the program could not be started or did not exit normally, which no test expects.
  int status = -1;
  std::string out, err;
};

// Runs ondrel-batch bootstrap on a table of tests/data/bootstrap.
Outcome Batch(const std::string& args) {
  // One file per test process: ctest runs this file's tests side by side.
  const std::string errFile =
      testing::TempDir() + "bootstrap_batch_err_" + std::to_string(getpid()) + ".txt";
  // The pipe carries standard output only, so standard error goes to a file. The arguments are
  // left unquoted for the shell to split.
  const std::string command = std::string("'") + ONDREL_BATCH + "' bootstrap --table '" +
                              ONDREL_TEST_DATA + "/bootstrap/separados.csv' " + args + " 2>'" +
                              errFile + "'";
  Outcome o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) o.out.append(buf.data(), n);
  // Waits for the program to end, so the error file is complete before it is read.
  const int status = pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) o.err.append(buf.data(), n);
    std::fclose(f);
  }
  return o;
}

TEST(BootstrapBatchTest, SameSeedSameReportWhateverTheThreads) {
  const std::string common = "--class trat --response y --method snk --samples 500 --seed 42";
  const Outcome one = Batch(common + " --threads 1");
  const Outcome two = Batch(common + " --threads 2");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(one.out, two.out);
  // The report's lines end in CR LF, and the seed is printed so that a run can be repeated.
  EXPECT_NE(one.out.find("Semente do gerador aleatório: 42\r\n"), std::string::npos);
}

TEST(BootstrapBatchTest, RefusalsAndBadUsage) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--class trat --response y --method control:Z", 1,
       "O tratamento controle \"Z\" não corresponde a nenhum tratamento.\nTratamentos: A, B, C, D"},
      {"--class trat --response y --method tukey --samples 0", 2, "pelo menos 1"},
      {"--class trat --response y --method tukey --samples dez", 2, "inválido"},
      {"--class trat --response y --method tukey --samples 10 --alpha 0.95", 2,
       "pelo menos 20 reamostragens"},
      {"--class trat --response y --method duncan", 2, "método desconhecido"},
      {"--class trat --response nada --method tukey", 2, "coluna inexistente: nada"},
      {"--class trat --method tukey", 2, "falta --response"},
  };
  for (const Case& c : cases) {
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.status, c.status) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
    // A refused run must leave standard output empty, so that no partial report is taken for a
    // result.
    EXPECT_TRUE(o.out.empty()) << c.args;
  }
}

}  // namespace
