/*
 * Reads the text of model lines: classifies a line, strips the error marker and cuts the rest into
 * factor names. SplitNames does the cutting for both ParseTerm, which separates inner from outer
 * names, and DistinctNamesOfLine, which drops repeats. The marks themselves are not checked for
 * balance or position.
 */
#include "anova/model_language.h"

namespace ondrel::anova {

bool IsErrorLine(std::string_view line) {
  return line.find("erro=") != std::string_view::npos;
}

SourceKind KindOfLine(std::string_view line) {
  // Tested first because an error line's term may hold marks of its own: "erro=A(B)" is an error
  // line, not a nested one.
  if (IsErrorLine(line)) return SourceKind::kError;
  if (line.find('(') != std::string_view::npos) return SourceKind::kNested;
  if (line.find('*') != std::string_view::npos) return SourceKind::kInteraction;
  return SourceKind::kFactor;
}

std::string TermOfLine(std::string_view line) {
  if (!IsErrorLine(line)) return std::string(line);
  // The first five characters are taken as "erro=" wherever the marker stands.
  return line.size() > 5 ? std::string(line.substr(5)) : std::string();
}

std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  std::string current;
  for (const char c : text) {
    if (c == '*' || c == '(' || c == ')') {
      if (!current.empty()) names.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is emptied before the next name is
      // gathered.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) names.push_back(std::move(current));
  return names;
}

std::vector<std::string> Term::AllNames() const {
  std::vector<std::string> all = inner;
  all.insert(all.end(), outer.begin(), outer.end());
  return all;
}

Term ParseTerm(std::string_view term) {
  Term t;
  const std::size_t open = term.find('(');
  if (open != std::string_view::npos) {
    t.kind = Term::Kind::Nested;
    t.inner = SplitNames(term.substr(0, open));
    // Further parentheses only separate names here: "A*B(C(D))" gives inner A, B and outer C, D.
    t.outer = SplitNames(term.substr(open + 1));
  } else {
    t.kind =
        term.find('*') != std::string_view::npos ? Term::Kind::Interaction : Term::Kind::Factor;
    t.inner = SplitNames(term);
  }
  return t;
}

std::vector<std::string> DistinctNamesOfLine(std::string_view line) {
  std::vector<std::string> out;
  // The names are copies, so they outlive the temporary term text. "A*B*A" yields A, B.
  for (auto& name : SplitNames(TermOfLine(line))) {
    bool seen = false;
    // Distinct by exact name: a name that is part of a longer one (A beside AB)
    // is still a factor of its own.
    for (const auto& e : out) {
      if (e == name) {
        seen = true;
        break;
      }
    }
    if (!seen) out.push_back(std::move(name));
  }
  return out;
}

}  // namespace ondrel::anova
