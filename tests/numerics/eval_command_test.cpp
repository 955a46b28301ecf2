// ondrel-batch eval: every function answers by its name, with the value in 21
// significant digits and "err 0" for the functions that refuse arguments; a refused
// argument is a fault: its message on standard error and exit 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numerics/probability.h"
#include "numerics/studentized_range.h"

namespace ondrel {
namespace {

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

BatchRun Batch(const std::string& args) {
  // One file per test process: ctest runs the cases of this file side by side.
  const std::string errFile =
      ::testing::TempDir() + "ondrel_eval_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string command = std::string(ONDREL_BATCH) + " " + args + " 2>" + errFile;
  BatchRun run{};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) run.err.append(buffer, n);
    std::fclose(f);
  }
  std::remove(errFile.c_str());
  return run;
}

long double FirstValue(const std::string& out) {
  return std::strtold(out.c_str(), nullptr);
}

// 21 significant digits carry the whole 64-bit mantissa: the printed value reads
// back as the library's own.
TEST(EvalCommand, PrintsTheValueAndTheErrorLine) {
  BatchRun run = Batch("eval FCdf 3 12 2.5");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FirstValue(run.out), FCdf(3, 12, 2.5L));
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one line only
  // mpmath 30 digits: betainc(1.5, 6, 0, 7.5/19.5) = 0.890845287604993717930...
  EXPECT_EQ(run.out.substr(0, 20), "0.890845287604993717");

  run = Batch("eval BinomialCdf 0.3 10 3");
  EXPECT_EQ(FirstValue(run.out), BinomialCdf(0.3L, 10, 3));
  EXPECT_NE(run.out.find("\nerr 0\n"), std::string::npos) << run.out;

  run = Batch("eval StudentizedRangeQuantile 3 10 0.95");
  EXPECT_EQ(FirstValue(run.out), StudentizedRangeQuantile(3, 10, 0.95L));
  EXPECT_NE(run.out.find("\nerr 0\n"), std::string::npos) << run.out;

  run = Batch("eval LnGamma -1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ondrel-batch: ln Gamma de um argumento não positivo\n");

  run = Batch("eval apinvte 4.5 0.975");  // a real df takes the real overload
  EXPECT_EQ(FirstValue(run.out), apinvte(4.5L, 0.975L));
  run = Batch("eval TCdf 1 1");
  EXPECT_EQ(run.out, "0.750000000000000000000\n");
}

TEST(EvalCommand, EveryFunctionAnswers) {
  const char* calls[] = {
      "NormalCdf 1.96",
      "NormalQuantile 0.975",
      "TCdf 10 2.228",
      "apinvte 10 0.975",
      "TDensity 5 1.2",
      "FCdf 3 12 2.5",
      "FCdfApprox 3 12 2.5",
      "FQuantile 3 12 0.95",
      "FQuantileApprox 3 12 0.95",
      "ChiSquareQuantile 5 0.95",
      "ChiSquareQuantileWH 0.95 5",
      "ChiSquareCdf 11.07 5",
      "LnGamma 4.5",
      "LnGammaStirling 4.5",
      "GammaP 2.5 3",
      "GammaIncLower 1.2 2.5 3",
      "GammaCdf 2 3 4",
      "PoissonCdf 3 2.5",
      "IncompleteBeta 0.3 2 3",
      "BetaContinuedFraction 0.3 2 3",
      "BinomialCdf 0.3 10 3",
      "GammaQuantile 2 3 0.5",
      "ChiSquareQuantileSearch 0.95 5",
      "NoncentralTCdf 1 10 2",
      "NoncentralTQuantile 1 10 0.9",
      "NoncentralChiSquareCdf 2 5 8",
      "PeizerPrattG 2",
      "StudentizedRangeCdf 3.5 3 10",
      "StudentizedRangeQuantile 3 10 0.95",
      "WallerDuncanT 5 20 4 100",
      "CreateN0LogFunc 2 5 4 20 3",
      "CreateD0LogFunc 2 5 4 20 3",
  };
  const BatchRun help = Batch("eval --help");
  EXPECT_EQ(help.status, 0);
  for (const char* call : calls) {
    const BatchRun run = Batch(std::string("eval ") + call);
    EXPECT_EQ(run.status, 0) << call << "\n" << run.err;
    EXPECT_TRUE(std::isfinite(FirstValue(run.out))) << call << ": " << run.out;
    const std::string name = std::string(call).substr(0, std::string(call).find(' '));
    EXPECT_NE(help.out.find("  " + name + " "), std::string::npos) << name;
  }
}

TEST(EvalCommand, ImpossibleProbabilityAndTheComparisonsCopy) {
  // The message once written by apinvte itself now comes once, from the fault.
  BatchRun run = Batch("eval apinvte 5 1.5");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ondrel-batch: probabilidade em apinvte maior que 1 \n");

  // No analysis can hand the comparisons' apinvte such a p (their α is clamped
  // below 0.5), so both copies refuse it alike.
  run = Batch("eval --copia-testes apinvte 5 1.5");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");

  run = Batch("eval --copia-testes FCdf 4 7 1e-9");
  EXPECT_EQ(FirstValue(run.out), comparisons_copy::FCdf(4, 7, 1e-9L));
  EXPECT_NE(FirstValue(run.out), FCdf(4, 7, 1e-9L));
}

TEST(EvalCommand, BadUsage) {
  EXPECT_EQ(Batch("eval").status, 2);
  EXPECT_EQ(Batch("eval NoSuchFunction 1").status, 2);
  EXPECT_EQ(Batch("eval FCdf 3 12").status, 2);
  EXPECT_EQ(Batch("eval FCdf 3.5 12 2").status, 2);  // df1 is an integer
  EXPECT_EQ(Batch("eval NormalCdf abc").status, 2);
  const BatchRun run = Batch("eval FCdf 3 12");
  EXPECT_NE(run.err.find("FCdf df1:int df2:int f"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ondrel
