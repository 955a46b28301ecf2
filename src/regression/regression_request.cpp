/*
 * Checks what the user typed before any fitting starts. PrepareModel turns term texts into parsed
 * expressions and response names into column positions, stopping at the first problem with a
 * message; ParseLevel reads a significance level.
 */
#include "regression/regression_request.h"

#include <algorithm>

#include "core/number_text.h"

namespace ondrel::regression {

// Blanks are dropped and a comma becomes a point, so "0,05" and " 0.05 " both give 0.05.
std::optional<Extended> ParseLevel(const std::string& text) {
  std::string s;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    s += c == ',' ? '.' : c;
  }
  const auto v = ParseInvariantExtended(s);
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
  if (!v || !(*v > 0 && *v < 1)) return std::nullopt;
  return v;
}

// Counts are checked before anything is parsed. On a refusal ok stays false and terms may be
// partly filled, so callers must test ok first.
PreparedModel PrepareModel(const Table& table, const std::vector<std::string>& terms,
                           const std::vector<std::string>& responses) {
  PreparedModel out;
  if (terms.empty()) {
    out.message = kNoTermsMessage;
    return out;
  }
  if (terms.size() > kMaxTerms) {
    out.message = kTooManyTermsMessage;
    return out;
  }
  if (responses.empty()) {
    out.message = kNoResponseMessage;
    return out;
  }
  std::vector<std::string> names;
  for (std::size_t c = 0; c < table.ColumnCount(); ++c) names.push_back(table.Name(c));
  for (const std::string& text : terms) {
    TermParseResult parsed = ParseTerm(text, names);
    if (!parsed.ok) {
      out.message = parsed.message + "\rTermo: " + text;
      return out;
    }
    for (const std::size_t c : parsed.expression.Columns()) {
      if (!table.IsNumeric(c)) {
        out.message =
            "O termo " + text + " usa a coluna " + table.Name(c) + ", que não é numérica.";
        return out;
      }
    }
    out.terms.push_back({text, std::move(parsed.expression)});
  }
  for (const std::string& name : responses) {
    const long c = table.FindColumn(name);
    if (c < 0) {
      out.message = "Variável resposta não encontrada na tabela: " + name;
      return out;
    }
    if (!table.IsNumeric(static_cast<std::size_t>(c))) {
      out.message = "A variável resposta " + name + " não é numérica e não pode ser analisada.";
      return out;
    }
    out.responses.push_back(static_cast<std::size_t>(c));
  }
  // Sorting brings duplicates together for unique: columns 3, 1, 3 become 1, 3, and a response
  // named twice is fitted once.
  std::sort(out.responses.begin(), out.responses.end());
  out.responses.erase(std::unique(out.responses.begin(), out.responses.end()), out.responses.end());
  out.ok = true;
  return out;
}

}  // namespace ondrel::regression
