#pragma once

// The model language: the kind of a line, its term, and the names it holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrel::anova {

// What a model line is. The closing line "Fim" (the residual) is an error line by
// position, not by its text.
enum class SourceKind : std::uint8_t { kFactor = 1, kInteraction = 2, kNested = 3, kError = 4 };

// The kind of a typed line: an error line when it contains "erro=", else nested
// when it contains "(", else an interaction when it contains "*", else a factor.
SourceKind KindOfLine(std::string_view line);

bool IsErrorLine(std::string_view line);

// The term a line computes: the whole line, or for an error line the text after
// its first five characters ("erro=").
std::string TermOfLine(std::string_view line);

// The names of a text, split at "*", "(" and ")", in the order written; empty runs
// are not names.
std::vector<std::string> SplitNames(std::string_view text);

// A term of the model as the engine computes it.
struct Term {
  enum class Kind { Factor, Interaction, Nested };
  Kind kind = Kind::Factor;
  // Factor: one name. Interaction: the names in written order. Nested: the inner
  // names (before the first "(").
  std::vector<std::string> inner;
  // Nested: the outer names (every name after the first "(").
  std::vector<std::string> outer;
  // Every name, in written order (inner then outer for a nested term).
  std::vector<std::string> AllNames() const;
};

// Parses a term (already stripped of "erro="). A term is nested when it holds "(",
// else an interaction when it holds "*", else a factor.
Term ParseTerm(std::string_view term);

// The distinct names of a line in the order they appear (an error line after its
// first five characters): the factor list the option dialog shows for interaction
// and nested lines.
std::vector<std::string> DistinctNamesOfLine(std::string_view line);

}  // namespace ondrel::anova
