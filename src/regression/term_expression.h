#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"

namespace ondrel::regression {

// A model term parsed once into a tree over column positions. Names are matched as
// whole tokens against the table's column names (so "cab" never reads column "ab"
// and "a1b2" is the column of that name, not the twelfth one).
//
// Grammar, lowest precedence first:
//   statement := [name "="] sum          (the name on the left is not used)
//   sum       := product {("+" | "-") product}
//   product   := power {("*" | "/") power}
//   power     := unary ["^" power]       (right-associative)
//   unary     := ["+" | "-"] primary     (binds tighter than "^": -x^2 is (-x)^2)
//   primary   := "(" sum ")" | number | column name
class TermExpression {
 public:
  enum class OpKind {
    kNumber,
    kColumn,
    kNegate,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kPower,
    kSmallPower  // a constant whole exponent 1..16 (value), by multiplication
  };
  // One step of the postfix program the tree is flattened into: evaluation needs no
  // recursion however deep the typed term is.
  struct Op {
    OpKind kind = OpKind::kNumber;
    Extended value = 0;      // kNumber
    std::size_t column = 0;  // kColumn: 0-based column position
  };

  // The value for one record; column values are read through `values`, indexed by
  // column position. The result may be infinite or NaN (division by zero, a negative
  // base to a fractional power); callers check it.
  Extended Evaluate(const Extended* values) const;

  // Columns the term reads, ascending, without repeats.
  const std::vector<std::size_t>& Columns() const { return columns_; }
  const std::vector<Op>& Program() const { return program_; }

 private:
  friend class TermParser;
  std::vector<Op> program_;
  std::size_t maxStack_ = 0;
  std::vector<std::size_t> columns_;
};

struct TermParseResult {
  bool ok = false;
  TermExpression expression;
  std::string message;  // Portuguese, when !ok
};

// Parses a term typed by the user against the column names in column order.
TermParseResult ParseTerm(std::string_view text, const std::vector<std::string>& columnNames);

// The messages of the parser.
inline constexpr const char* kSyntaxError = "Erro de sintaxe";
inline constexpr const char* kParenthesisError = "Erro na colocacao de parenteses";

}  // namespace ondrel::regression
