// The term language: whole-name matching, precedence and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "regression/term_expression.h"

namespace ondrel::regression {
namespace {

struct ValueCase {
  std::vector<std::string> columns;
  const char* term;
  std::vector<long double> values;  // one per column
  long double expected;             // hand computed
};

class TermValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TermValue, EvaluatesAsWritten) {
  const ValueCase& c = GetParam();
  const auto parsed = ParseTerm(c.term, c.columns);
  ASSERT_TRUE(parsed.ok) << c.term << ": " << parsed.message;
  EXPECT_DOUBLE_EQ(static_cast<double>(parsed.expression.Evaluate(c.values.data())),
                   static_cast<double>(c.expected))
      << c.term;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TermValue,
    ::testing::Values(
        // A lone x after xy is the column x, not part of xy.
        ValueCase{{"x", "xy"}, "xy+x", {3, 5}, 8}, ValueCase{{"x", "xy"}, "x+xy", {3, 5}, 8},
        // Blanks around operators are allowed.
        ValueCase{{"x", "z"}, "x * z", {3, 5}, 15},
        // Digits inside a name belong to the name.
        ValueCase{{"a1b2", "b"}, "a1b2*2", {7, 1}, 14},
        ValueCase{{"y", "x", "z"}, "2*z", {0, 0, 4}, 8}, ValueCase{{"x"}, "x^0.5", {16}, 4},
        // A unary sign binds tighter than ^: -x^2 is (-x)^2; 2^-1 is a half.
        ValueCase{{"x"}, "-x^2", {3}, 9}, ValueCase{{"x"}, "-x^3", {2}, -8},
        ValueCase{{"x"}, "2^-1", {0}, 0.5},
        // ^ is right-associative, - and / left-associative.
        ValueCase{{"x"}, "2^3^2", {0}, 512}, ValueCase{{"x"}, "10-4-3", {0}, 3},
        ValueCase{{"x"}, "8/4/2", {0}, 1}, ValueCase{{"x"}, "1+2*3^2", {0}, 19},
        ValueCase{{"x"}, "(x-10)/2", {14}, 2}, ValueCase{{"x"}, "1.5e2+x", {1}, 151},
        // The name left of "=" is a label only.
        ValueCase{{"x"}, "y = x*2", {4}, 8},
        // Accented names and names containing blanks are matched whole.
        ValueCase{{"produção", "área"}, "produção/área", {6, 3}, 2},
        ValueCase{{"peso seco", "x"}, "peso seco*x", {2, 5}, 10},
        // The longer of two names sharing a start wins.
        ValueCase{{"x", "x2"}, "x2-x", {1, 5}, 4}));

struct RefusalCase {
  std::vector<std::string> columns;
  const char* term;
  std::string message;
};

class TermRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TermRefusal, StopsWithItsMessage) {
  const RefusalCase& c = GetParam();
  const auto parsed = ParseTerm(c.term, c.columns);
  EXPECT_FALSE(parsed.ok) << c.term;
  EXPECT_EQ(parsed.message, c.message) << c.term;
}

INSTANTIATE_TEST_SUITE_P(Cases, TermRefusal,
                         ::testing::Values(
                             // "cab" is not the column "ab", and an unknown name is named.
                             RefusalCase{{"ab"}, "cab", "Variável não encontrada na tabela: cab"},
                             RefusalCase{{"x"}, "x+y", "Variável não encontrada na tabela: y"},
                             RefusalCase{{"a1b2"}, "a1b", "Variável não encontrada na tabela: a1b"},
                             RefusalCase{{"x"}, "x+", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "x*", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "2x", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "x % 2", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "--x", "Erro de sintaxe"},
                             RefusalCase{{"x"}, "(x+1", "Erro na colocacao de parenteses"},
                             RefusalCase{{"x"}, "x+1)", "Erro na colocacao de parenteses"},
                             RefusalCase{{"x"}, "(x+1]", "Erro na colocacao de parenteses"}));

TEST(TermExpression, ReportsTheColumnsItReads) {
  const auto parsed = ParseTerm("z*x + x^2", {"x", "y", "z"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.expression.Columns(), (std::vector<std::size_t>{0, 2}));
}

TEST(TermExpression, DeepNestingIsRefusedNotOverflowed) {
  const std::string deep = std::string(100000, '(') + "x" + std::string(100000, ')');
  const auto parsed = ParseTerm(deep, {"x"});
  EXPECT_FALSE(parsed.ok);
  // A long flat sum has no depth and evaluates without recursion.
  std::string flat = "x";
  for (int i = 0; i < 50000; ++i) flat += "+x";
  const auto sum = ParseTerm(flat, {"x"});
  ASSERT_TRUE(sum.ok);
  const long double one = 1;
  EXPECT_EQ(sum.expression.Evaluate(&one), 50001);
}

TEST(TermExpression, DivisionByZeroGivesANonFiniteValue) {
  const auto parsed = ParseTerm("1/x", {"x"});
  ASSERT_TRUE(parsed.ok);
  const long double zero = 0;
  EXPECT_FALSE(std::isfinite(parsed.expression.Evaluate(&zero)));
}

}  // namespace
}  // namespace ondrel::regression
