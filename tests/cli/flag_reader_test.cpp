#include "cli/flag_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace ondrel::cli {
namespace {

TEST(FlagReader, WalksFlagsValuesAndPositionals) {
  const std::vector<std::string> args = {"mean", "--n", "5",        "--response",
                                         "a",    "b",   "--timing", "--alpha"};
  FlagReader flags(args);
  ASSERT_TRUE(flags.Next());
  EXPECT_FALSE(flags.IsFlag());
  EXPECT_EQ(flags.Arg(), "mean");
  ASSERT_TRUE(flags.Next());
  EXPECT_TRUE(flags.IsFlag());
  EXPECT_EQ(flags.Value(), "5");
  // The messages name the flag even after its value was taken.
  EXPECT_EQ(flags.Unknown(), "opção desconhecida: --n");
  ASSERT_TRUE(flags.Next());
  EXPECT_EQ(flags.Value(), "a");
  EXPECT_EQ(flags.MoreValues(), std::vector<std::string>{"b"});
  ASSERT_TRUE(flags.Next());
  EXPECT_EQ(flags.Arg(), "--timing");
  ASSERT_TRUE(flags.Next());
  EXPECT_FALSE(flags.HasValue());
  try {
    flags.Value();
    ADD_FAILURE() << "a flag at the end has no value";
  } catch (const FlagError& e) {
    EXPECT_STREQ(e.what(), "falta o valor de --alpha");
  }
  EXPECT_FALSE(flags.Next());
}

TEST(FlagReader, WholeNumbersUpToTheLargestSeed) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  // 2^64 - 1 = 18446744073709551615.
  const Case cases[] = {{"0", 0},
                        {"42", 42},
                        {"18446744073709551615", 18446744073709551615ULL},
                        {"18446744073709551616", std::nullopt},
                        {"99999999999999999999", std::nullopt},
                        {"", std::nullopt},
                        {"-1", std::nullopt},
                        {"+1", std::nullopt},
                        {"1.0", std::nullopt},
                        {" 1", std::nullopt},
                        {"12a", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadWholeNumber(c.text), c.value);
  }
}

// The subcommands' usage messages, which the flag tables word for all of them:
// each case is the first line of standard error and the exit status.
TEST(BatchFlags, MessagesOfEverySubcommand) {
  struct Case {
    std::string args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"shapiro --table", "ondrel-batch shapiro: falta o valor de --table"},
      {"shapiro --bogus x", "ondrel-batch shapiro: opção desconhecida: --bogus"},
      {"table binomial 5 0.3 --decimal-separator",
       "ondrel-batch table: falta o valor de --decimal-separator"},
      {"table binomial 5 0.3 --decimal-separator ab",
       "ondrel-batch table: --decimal-separator espera um caractere"},
      {"table binomial 5 0.3 --bogus", "ondrel-batch table: opção desconhecida: --bogus"},
      {"convert --bogus a b", "ondrel-batch convert: opção desconhecida: --bogus"},
      {"descriptive --table", "ondrel-batch descriptive: falta o valor de --table"},
      {"descriptive --table t.csv --bogus",
       "ondrel-batch descriptive: opção desconhecida: --bogus"},
      {"design crd --out", "ondrel-batch design: falta o valor de --out"},
      {"design crd --bogus 1", "ondrel-batch design: opção desconhecida: --bogus"},
      {"estimate mean --bogus", "ondrel-batch estimate: opção desconhecida: --bogus"},
      {"estimate mean --bogus 1", "ondrel-batch estimate: opção desconhecida: --bogus"},
      {"estimate mean extra", "ondrel-batch estimate: argumento a mais: extra"},
      {"test mean --bogus", "ondrel-batch test: opção desconhecida: --bogus"},
      {"test mean --h0", "ondrel-batch test: falta o valor de --h0"},
      {"kernel --points", "ondrel-batch kernel: falta o valor de --points"},
      {"kernel --bogus", "ondrel-batch kernel: opção desconhecida: --bogus"},
      {"bootstrap --response", "ondrel-batch bootstrap: falta o valor de --response"},
      {"bootstrap --bogus", "ondrel-batch bootstrap: opção desconhecida: --bogus"},
      {"bootstrap --seed x",
       "ondrel-batch bootstrap: --seed espera um número inteiro não negativo: x"},
      {"regression --term", "ondrel-batch regression: falta o valor de --term"},
      {"regression --bogus 1", "ondrel-batch regression: opção desconhecida: --bogus"},
      {"selection --method", "ondrel-batch selection: falta o valor de --method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string command =
        std::string("'") + ONDREL_BATCH + "' " + c.args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) err.append(buf.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), c.message);
  }
}

}  // namespace
}  // namespace ondrel::cli
