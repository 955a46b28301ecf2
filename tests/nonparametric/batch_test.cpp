// ondrel-batch nonparametric: whole reports against golden files, the numbers in them
// against R's (tests/data/nonparametric/reference.tsv), and the refusals with their
// messages and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "nonparametric/friedman.h"
#include "nonparametric/nonparametric_messages.h"
#include "nonparametric_test_support.h"
#include "support/batch_process.h"

namespace ondrel::nonparametric {
namespace {

// Both the working directory of the runs and the home of the golden files, so the arguments below
// can name tables without a directory.
const std::string kData = std::string(ONDREL_TEST_DATA) + "/nonparametric";

// The status stays -1 when the pipe cannot be opened and becomes -1 when the child does not exit
// normally, so neither can pass for an expected 0, 1 or 2.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs ondrel-batch nonparametric in tests/data/nonparametric, standard error kept.
Outcome Batch(const std::string& args) {
  // One file per test process: ctest runs this file's tests side by side.
  const std::string errFile =
      testing::TempDir() + "nonparametric_batch_err_" + std::to_string(getpid()) + ".txt";
  // The redirection belongs to the program alone, and && keeps it from running in the wrong
  // directory if cd fails.
  const std::string command =
      "cd '" + kData + "' && '" + ONDREL_BATCH + "' nonparametric " + args + " 2>'" + errFile + "'";
  Outcome o;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return o;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) o.out.append(buf.data(), n);
  // Closing the pipe waits for the child to end, so the error file is complete before it is read
  // below.
  const int status = pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.err = ::ondrel::test::ReadWholeFile(errFile);
  return o;
}

// The number after "label" and blanks up to the end of its line ("." decimals).
double NumberAfter(const std::string& report, const std::string& label) {
  // The first occurrence counts, so a label must be given with its padding and colon to be
  // distinct. A label that is not found gives NaN, which fails every EXPECT_NEAR instead of
  // passing unnoticed.
  const auto at = report.find(label);
  if (at == std::string::npos) return std::nan("");
  const auto start = report.find_first_not_of(' ', at + label.size());
  const auto end = report.find('\r', start);
  const auto v = ParseInvariantNumber(report.substr(start, end - start));
  return v ? *v : std::nan("");
}

TEST(NonparametricBatchTest, GoldenReports) {
  struct Case {
    const char* args;
    const char* golden;
  };
  // The second case also passes alpha with a decimal comma, so that spelling is covered together
  // with the blocks.
  for (const Case& c :
       {Case{"--table ozonio.csv --class mes --response ozonio", "ozonio_report.txt"},
        Case{"--table contorno.csv --class metodo --response tempo --block jogador --alpha 0,01",
             "contorno_report.txt"}}) {
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.status, 0) << c.args << "\n" << o.err;
    EXPECT_EQ(o.out, ::ondrel::test::ReadWholeFile(kData + "/" + c.golden)) << c.args;
  }
}

// What the golden reports print, against R to the digits printed.
TEST(NonparametricBatchTest, ReportNumbersMatchR) {
  const test::Reference ref = test::ReadReference();
  const std::string kw = Batch("--table ozonio.csv --class mes --response ozonio").out;
  // Each tolerance is half a unit of the last decimal compared, the most that rounding can move a
  // value: 5e-7 for six decimals, 5e-9 for eight, 5e-5 for four.
  EXPECT_NEAR(NumberAfter(kw, "H                                   :"), ref.at("ozonio").at("h"),
              5e-7);
  EXPECT_NEAR(NumberAfter(kw, "H corrigido para empates (H/C)      :"),
              ref.at("ozonio").at("corrected"), 5e-7);
  EXPECT_NEAR(NumberAfter(kw, "Correção para empates (C)           :"), ref.at("ozonio").at("C"),
              5e-9);
  EXPECT_NEAR(NumberAfter(kw, "P(qui-quadrado > H/C)               :"), ref.at("ozonio").at("p"),
              5e-5);
  // Used and omitted records are counted apart: 116 and 37 account for 153 records together.
  EXPECT_NE(kw.find("Registros usados: 116\r\n"), std::string::npos);
  EXPECT_NE(kw.find("Registros omitidos (classificação ou resposta vazia): 37\r\n"),
            std::string::npos);
  // No alpha is given here, unlike in the golden run; the statistics and probabilities compared
  // below do not depend on it.
  const std::string fr =
      Batch("--table contorno.csv --class metodo --response tempo --block jogador").out;
  EXPECT_NEAR(NumberAfter(fr, "Fr corrigida para empates (Fr/C)    :"),
              ref.at("contorno").at("corrected"), 5e-7);
  EXPECT_NEAR(NumberAfter(fr, "P(qui-quadrado > Fr/C)              :"), ref.at("contorno").at("p"),
              5e-5);
  EXPECT_NEAR(NumberAfter(fr, "F de Conover                        :"), ref.at("contorno").at("F"),
              5e-7);
  EXPECT_NE(fr.find("Blocos completos: 22   Tratamentos: 3\r\n"), std::string::npos);
}

TEST(NonparametricBatchTest, RefusalsAndBadUsage) {
  struct Case {
    const char* args;
    int status;
    // Owns its text, because some messages are built at run time and a pointer into them would
    // outlive the string.
    std::string message;
  };
  // Turns each '\r' of a message into '\n', the form in which its lines are looked for on standard
  // error. The parameter is a copy, so the message itself is untouched.
  const auto lines = [](std::string m) {
    for (char& c : m) {
      if (c == '\r') c = '\n';
    }
    return m;
  };
  // Status 1 marks data or a choice of columns that the analysis refuses, 2 a faulty call: alpha
  // out of range, an unknown column, a missing or unaccepted option.
  const Case cases[] = {
      {"--table incompleto.csv --class trat --response y --block bloco", 1,
       lines(MissingTreatmentMessage("2", "C"))},
      {"--table iguais.csv --class trat --response y", 1, kAllEqualMessage},
      {"--table contorno.csv --class jogador --response metodo", 1, kTextResponseMessage},
      {"--table contorno.csv --class tempo --response tempo", 1, kSameColumnMessage},
      {"--table nada.csv --class trat --response y", 1, "Erro ao carregar"},
      {"--table iguais.csv --class trat --response y --alpha 2", 2, kAlphaMessage},
      {"--table iguais.csv --class trat --response nada", 2, "coluna inexistente: nada"},
      {"--table iguais.csv --class trat --response y --block nada", 2, "coluna inexistente: nada"},
      {"--table iguais.csv --response y", 2, "falta --class"},
      {"--table iguais.csv --class trat --response y --seed 3", 2, "--seed"},
  };
  for (const Case& c : cases) {
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.status, c.status) << c.args;
    // A substring is enough, so other text may stand around the message.
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
    // A refused run must leave standard output empty, so that a redirected report is never a
    // partial one.
    EXPECT_TRUE(o.out.empty()) << c.args;
  }
}

}  // namespace
}  // namespace ondrel::nonparametric
