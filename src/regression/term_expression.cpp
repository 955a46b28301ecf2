/*
 * Compiles the text of a model term into a small postfix program and evaluates it for a row of
 * column values. Tokenize splits the text and matches column names, TermParser checks the grammar
 * by recursive descent and emits operations as it goes, and Evaluate runs them on a stack. Parsing
 * happens once per term, so evaluation does no name lookup. The parser tracks the stack height
 * while emitting, and Evaluate depends on that figure for its storage.
 */
#include "regression/term_expression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/number_text.h"

namespace ondrel::regression {
namespace {

// Nesting of parentheses, powers and signs deeper than this is refused: the parser
// recurses on them and a pasted or generated text must not exhaust the stack.
constexpr int kMaxDepth = 200;

// The equals sign ends a token like the others, but the parser accepts it only after a leading
// name.
bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '=' || c == '(' ||
         c == ')';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Letters, the underscore and any byte of a multi-byte UTF-8 character (accented
// names such as "produção").
bool IsNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || u >= 0x80;
}
bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c) || c == '.';
}

// kBad marks a character that fits nowhere; no grammar rule accepts it, so it ends in a syntax
// error.
enum class TokenKind { kOperator, kNumber, kName, kEnd, kBad };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  char op = 0;          // kOperator
  Extended number = 0;  // kNumber
  std::string text;     // kName, kBad: as typed
  long column = -1;     // kName: the matched column, or -1
};

// Returns how many characters form a number at i, or 0 if there is none: "1.5e3" gives 5, ".5"
// gives 2 and a lone "." gives 0. An exponent counts only when digits follow, so "2e" gives 1.
std::size_t NumberLength(std::string_view s, std::size_t i) {
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i == start || (i == start + 1 && s[start] == '.')) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i - start;
}

bool EndsToken(std::string_view s, std::size_t i) {
  return i >= s.size() || IsBlank(s[i]) || IsOperator(s[i]);
}

// Column names are tried before the ordinary rules for names and numbers, so a heading with blanks
// or operators in it can still be used. Reading stops at the first bad character.
std::vector<Token> Tokenize(std::string_view s, const std::vector<std::string>& names) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i >= s.size()) break;
    Token t;
    if (IsOperator(s[i])) {
      t.kind = TokenKind::kOperator;
      t.op = s[i++];
      tokens.push_back(std::move(t));
      continue;
    }
    // A column name matched whole, however odd its characters; the longest wins, so
    // columns "x" and "x2" never capture each other.
    std::size_t columnLength = 0;
    long column = -1;
    for (std::size_t c = 0; c < names.size(); ++c) {
      const std::string& n = names[c];
      // Only a strictly longer match replaces the current one, so of two columns with the same
      // name the first is used.
      if (n.empty() || n.size() <= columnLength) continue;
      if (s.compare(i, n.size(), n) == 0 && EndsToken(s, i + n.size())) {
        columnLength = n.size();
        column = static_cast<long>(c);
      }
    }
    std::size_t natural = 0;
    bool isNumber = false;
    if (IsDigit(s[i]) || s[i] == '.') {
      natural = NumberLength(s, i);
      isNumber = natural > 0;
    } else if (IsNameStart(s[i])) {
      while (i + natural < s.size() && IsNameChar(s[i + natural])) ++natural;
    }
    // The column must cover at least the ordinary token: a column "1e" does not cut "1e+5" in two.
    // At equal length a number wins, so "2" is the value 2 even if a column is called "2".
    if (column >= 0 && columnLength >= natural && !(isNumber && columnLength == natural)) {
      t.kind = TokenKind::kName;
      t.text = std::string(s.substr(i, columnLength));
      t.column = column;
      i += columnLength;
    } else if (isNumber) {
      t.kind = TokenKind::kNumber;
      const std::string text(s.substr(i, natural));
      // A literal that cannot be converted becomes infinity and stays a number for the parser.
      t.number = ParseInvariantExtended(text).value_or(std::numeric_limits<Extended>::infinity());
      t.text = text;
      i += natural;
    } else if (natural > 0) {
      t.kind = TokenKind::kName;
      t.text = std::string(s.substr(i, natural));
      i += natural;
    } else {
      t.kind = TokenKind::kBad;
      t.text = std::string(1, s[i]);
      tokens.push_back(std::move(t));
      break;
    }
    // "2x" or "x'": a name or number glued to something that is not an operator.
    if (!EndsToken(s, i)) {
      Token bad;
      bad.kind = TokenKind::kBad;
      bad.text = std::string(1, s[i]);
      tokens.push_back(std::move(t));
      tokens.push_back(std::move(bad));
      break;
    }
    tokens.push_back(std::move(t));
  }
  // The end token is added even after a bad one. The parser never steps past it, which keeps pos_
  // inside the vector.
  tokens.push_back(Token{});
  return tokens;
}

}  // namespace

// One method per precedence level, loosest first: Sum, Product, Power, Unary, Primary. Operands
// are emitted before their operator, which gives postfix order. Failures travel as exceptions and
// Run turns them into a message. An instance serves for one Run, since its expression is moved
// out.
class TermParser {
 public:
  explicit TermParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  TermParseResult Run() {
    TermParseResult r;
    try {
      // A leading "name =" is skipped, so "y = x + 1" parses as "x + 1"; the name need not be a
      // column. The end token counts toward the three.
      if (tokens_.size() >= 3 && tokens_[0].kind == TokenKind::kName && IsOp(tokens_[1], '=')) {
        pos_ = 2;
      }
      Sum(0);
      if (Current().kind != TokenKind::kEnd) {
        if (IsOp(Current(), ')')) throw Failure{kParenthesisError};
        throw Failure{kSyntaxError};
      }
    } catch (const Failure& f) {
      r.message = f.message;
      return r;
    }
    // Each use of a column was recorded, so "x * x" lists it twice until this point. The
    // operations carry their own column positions and do not depend on this order.
    std::sort(expr_.columns_.begin(), expr_.columns_.end());
    expr_.columns_.erase(std::unique(expr_.columns_.begin(), expr_.columns_.end()),
                         expr_.columns_.end());
    r.ok = true;
    r.expression = std::move(expr_);
    return r;
  }

 private:
  struct Failure {
    std::string message;
  };

  const Token& Current() const { return tokens_[pos_]; }
  static bool IsOp(const Token& t, char op) { return t.kind == TokenKind::kOperator && t.op == op; }
  // pushes is the operation's net effect on the stack: 1 for a value, 0 for a sign, -1 for a
  // binary operator. For (a + b) * c the depth runs 1, 2, 1, 2, 1, so maxStack_ is 2.
  void Emit(TermExpression::OpKind kind, Extended value = 0, std::size_t column = 0,
            int pushes = 1) {
    expr_.program_.push_back({kind, value, column});
    depth_ += pushes;
    expr_.maxStack_ = std::max<std::size_t>(expr_.maxStack_, static_cast<std::size_t>(depth_));
  }
  static void CheckDepth(int nesting) {
    if (nesting > kMaxDepth) throw Failure{"Termo aninhado demais (mais de 200 níveis)"};
  }

  // The loop makes operators of equal rank group to the left: 10 - 3 - 2 is 5. Product does the
  // same for * and /.
  void Sum(int nesting) {
    Product(nesting);
    while (IsOp(Current(), '+') || IsOp(Current(), '-')) {
      const char op = Current().op;
      ++pos_;
      Product(nesting);
      Emit(op == '+' ? TermExpression::OpKind::kAdd : TermExpression::OpKind::kSubtract, 0, 0, -1);
    }
  }
  void Product(int nesting) {
    Power(nesting);
    while (IsOp(Current(), '*') || IsOp(Current(), '/')) {
      const char op = Current().op;
      ++pos_;
      Power(nesting);
      Emit(op == '*' ? TermExpression::OpKind::kMultiply : TermExpression::OpKind::kDivide, 0, 0,
           -1);
    }
  }
  // The exponent is parsed by recursion, so powers group to the right: 2^3^2 is 2^9. The base
  // comes from Unary, so a sign binds tighter than the power and -x^2 squares -x.
  void Power(int nesting) {
    CheckDepth(nesting);
    Unary(nesting);
    if (IsOp(Current(), '^')) {
      ++pos_;
      Power(nesting + 1);
      // x^2, x^3...: repeated products are exact for squares and within a few long
      // double units otherwise, and many times faster than powl on a million records.
      auto& program = expr_.program_;
      const auto& last = program.back();
      // In postfix order a number as the last operation means the whole exponent is that literal.
      // Exponents such as (1 + 2) or -2 end in another operation and take the general power.
      if (last.kind == TermExpression::OpKind::kNumber && last.value >= 1 && last.value <= 16 &&
          last.value == std::floor(last.value)) {
        // Copied first, because last refers to the element that pop_back removes. The depth drops
        // with it, as the exponent no longer takes a stack slot.
        const Extended exponent = last.value;
        program.pop_back();
        --depth_;
        Emit(TermExpression::OpKind::kSmallPower, exponent, 0, 0);
      } else {
        Emit(TermExpression::OpKind::kPower, 0, 0, -1);
      }
    }
  }
  // At most one sign is taken, since Primary accepts no operator except an opening parenthesis;
  // "--x" is a syntax error, "-(-x)" is not.
  void Unary(int nesting) {
    if (IsOp(Current(), '+') || IsOp(Current(), '-')) {
      const bool negate = Current().op == '-';
      ++pos_;
      Primary(nesting);
      if (negate) Emit(TermExpression::OpKind::kNegate, 0, 0, 0);
      return;
    }
    Primary(nesting);
  }
  // Parentheses restart at Sum one level deeper and emit nothing themselves; the order of the
  // operations already carries the grouping.
  void Primary(int nesting) {
    if (IsOp(Current(), '(')) {
      CheckDepth(nesting + 1);
      ++pos_;
      Sum(nesting + 1);
      if (!IsOp(Current(), ')')) throw Failure{kParenthesisError};
      ++pos_;
      return;
    }
    const Token& t = Current();
    if (t.kind == TokenKind::kNumber) {
      Emit(TermExpression::OpKind::kNumber, t.number);
    } else if (t.kind == TokenKind::kName) {
      if (t.column < 0) throw Failure{"Variável não encontrada na tabela: " + t.text};
      const auto c = static_cast<std::size_t>(t.column);
      Emit(TermExpression::OpKind::kColumn, 0, c);
      expr_.columns_.push_back(c);
    } else {
      throw Failure{kSyntaxError};
    }
    ++pos_;
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  TermExpression expr_;
};

TermParseResult ParseTerm(std::string_view text, const std::vector<std::string>& columnNames) {
  return TermParser(Tokenize(text, columnNames)).Run();
}

// values is indexed by table column and must reach every column the term uses. For a - b * c with
// 10, 2, 3 the stack goes 10, 2, 3, then 10, 6, then 4.
Extended TermExpression::Evaluate(const Extended* values) const {
  std::array<Extended, 32> small;  // not cleared: every slot is written before it is read
  std::vector<Extended> large;
  Extended* stack = small.data();
  // Terms needing up to 32 slots run without a heap allocation, which matters when this is called
  // for every record.
  if (maxStack_ > small.size()) {
    large.resize(maxStack_);
    stack = large.data();
  }
  std::size_t top = 0;
  for (const Op& op : program_) {
    switch (op.kind) {
      case OpKind::kNumber:
        stack[top++] = op.value;
        break;
      case OpKind::kColumn:
        stack[top++] = values[op.column];
        break;
      case OpKind::kNegate:
        stack[top - 1] = -stack[top - 1];
        break;
      case OpKind::kAdd:
        // After the decrement, top is the right operand and top - 1 the left one, which also
        // receives the result. Subtraction, division and power depend on this order.
        --top;
        stack[top - 1] += stack[top];
        break;
      case OpKind::kSubtract:
        --top;
        stack[top - 1] -= stack[top];
        break;
      case OpKind::kMultiply:
        --top;
        stack[top - 1] *= stack[top];
        break;
      case OpKind::kDivide:
        --top;
        stack[top - 1] /= stack[top];
        break;
      case OpKind::kSmallPower: {
        const Extended base = stack[top - 1];
        Extended v = base;
        // v already holds the first factor, so exponent 3 multiplies twice and exponent 1 not at
        // all.
        for (int k = static_cast<int>(op.value); k > 1; --k) v *= base;
        stack[top - 1] = v;
        break;
      }
      case OpKind::kPower:
        --top;
        stack[top - 1] = std::pow(stack[top - 1], stack[top]);
        break;
    }
  }
  // A complete program leaves exactly one value; an expression with no operations gives 0.
  return top == 1 ? stack[0] : 0;
}

}  // namespace ondrel::regression
