#include "anova/model_dialog_logic.h"

#include <algorithm>
#include <string_view>

#include "anova/anova_messages.h"
#include "anova/anova_report.h"
#include "anova/model_language.h"

namespace ondrel::anova {

int AnovaDialogState::ErrorLineCount() const {
  int n = 1;
  for (const auto& line : lines) {
    if (line != "Fim" && IsErrorLine(line)) ++n;
  }
  return n;
}

void OpenModelDialog(AnovaDialogState& state) {
  state = AnovaDialogState{};
}

bool AddModelLine(AnovaDialogState& state, const std::string& text) {
  if (text.empty()) return false;
  state.lines.push_back(text);
  return true;
}

void RemoveModelLine(AnovaDialogState& state, std::size_t index) {
  if (index >= state.lines.size()) return;
  state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void ClearModel(AnovaDialogState& state) {
  state.lines.clear();
}

namespace {

// Whether a term is written in the model language: names joined by "*", then at
// most one group of names in parentheses closing the term ("A", "A*B", "B(A)",
// "C*D(A*B)"). "A*", "*A", "B(A(C))", "B(A)C" and "B()" are not.
bool IsWellFormedTerm(std::string_view term) {
  std::size_t i = 0;
  const auto names = [&](char stop) {
    for (;;) {
      const std::size_t start = i;
      while (i < term.size() && term[i] != '*' && term[i] != '(' && term[i] != ')') ++i;
      if (i == start) return false;  // an empty name
      if (i < term.size() && term[i] == '*') {
        ++i;
        continue;
      }
      return stop == 0 ? (i == term.size() || term[i] == '(')
                       : (i < term.size() && term[i] == stop);
    }
  };
  if (!names(0)) return false;
  if (i == term.size()) return true;
  ++i;  // past "("
  if (!names(')')) return false;
  return i + 1 == term.size();
}

bool HasRepeatedName(const Term& term) {
  const std::vector<std::string> all = term.AllNames();
  for (std::size_t a = 0; a < all.size(); ++a) {
    for (std::size_t b = a + 1; b < all.size(); ++b) {
      if (all[a] == all[b]) return true;
    }
  }
  return false;
}

// What a term computes, whatever the order its names are written in: "A*B" and
// "B*A" are the same interaction, "erro=A*B" the same term again.
std::string TermKey(const Term& term) {
  std::vector<std::string> inner = term.inner;
  std::vector<std::string> outer = term.outer;
  std::sort(inner.begin(), inner.end());
  std::sort(outer.begin(), outer.end());
  std::string key;
  for (const auto& n : inner) key += n + '*';
  if (term.kind == Term::Kind::Nested) {
    key += '(';
    for (const auto& n : outer) key += n + '*';
  }
  return key;
}

// The typed lines, each parsed once (no residual).
std::vector<ModelSource> ParseModelLines(const std::vector<std::string>& lines) {
  std::vector<ModelSource> sources;
  sources.reserve(lines.size() + 1);
  for (const auto& line : lines) sources.push_back(ParseModelSource(line));
  return sources;
}

std::vector<std::string> LineFaults(const std::vector<ModelSource>& sources) {
  std::vector<std::string> warnings;
  if (sources.empty()) {
    warnings.emplace_back(kNoSourcesMessage);
    return warnings;
  }
  for (const ModelSource& source : sources) {
    const std::string& line = source.line;
    const bool open = line.find('(') != std::string::npos;
    const bool close = line.find(')') != std::string::npos;
    if (open != close) warnings.push_back("Erro: Faltando parênteses em, \r" + line + "!");
    const bool doubleStar = line.find("**") != std::string::npos;
    if (doubleStar) warnings.push_back("Erro: duplo * em, \r" + line + "!");
    if (open == close && !doubleStar) {
      // Malformed terms used to reach the engine, which read them some other way.
      if (!IsWellFormedTerm(TermOfLine(line))) {
        warnings.push_back(std::string(kNamesCheckMessage) + "\r" + line);
      } else if (HasRepeatedName(source.term)) {
        // "A*A" would be computed as the interaction of A with itself.
        warnings.push_back("Erro: fator repetido em, \r" + line + "!");
      }
    }
    // Inclusion-exclusion over the subsets of more factors would overflow.
    if (source.term.inner.size() > static_cast<std::size_t>(kMaxTermFactors)) {
      warnings.push_back(TooManyFactorsMessage(line));
    }
  }
  if (sources.size() > static_cast<std::size_t>(kMaxSources - 1)) {
    warnings.push_back(TooManyLinesMessage());
  }
  return warnings;
}

std::optional<std::string> FirstDuplicate(const std::vector<ModelSource>& sources) {
  std::vector<std::string> keys;
  keys.reserve(sources.size());
  for (const ModelSource& s : sources) keys.push_back(TermKey(s.term));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (std::size_t j = i + 1; j < sources.size(); ++j) {
      // Equal texts, or the same term written in another order ("A*B", "B*A"),
      // whose sum of squares would be taken out of the residual twice.
      if (sources[i].line == sources[j].line || keys[i] == keys[j]) {
        return "Erro: Fontes de variação duplicadas em, \r" + sources[i].line + "\r" +
               sources[j].line + "!";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> FirstUnknownName(const std::vector<ModelSource>& sources,
                                            const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (const auto& name : sources[i].term.AllNames()) {
      if (std::find(fields.begin(), fields.end(), name) == fields.end()) {
        return UnknownNameMessage(i + 1, sources[i].line, name);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> LineCheckWarnings(const std::vector<std::string>& lines) {
  return LineFaults(ParseModelLines(lines));
}

std::optional<std::string> DuplicateWarning(const std::vector<std::string>& lines) {
  return FirstDuplicate(ParseModelLines(lines));
}

std::vector<ModelSource> SourcesOfLines(const std::vector<std::string>& lines) {
  std::vector<ModelSource> sources = ParseModelLines(lines);
  sources.push_back(ResidualSource());
  return sources;
}

void CloseModel(AnovaDialogState& state) {
  CloseModel(state, SourcesOfLines(state.lines));
}

void CloseModel(AnovaDialogState& state, std::vector<ModelSource> sources) {
  state.request.sources = std::move(sources);
  state.request.fileName = state.fileName;
  state.lines.emplace_back("Fim");
  state.closed = true;
}

std::string UnknownNameMessage(std::size_t lineNumber, const std::string& line,
                               const std::string& name) {
  return std::string(kNamesCheckMessage) + "\rLinha " + std::to_string(lineNumber) + ": " + line +
         "\rNome que não é variável do arquivo: " + name;
}

std::optional<std::string> UnknownNameWarning(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& fields) {
  return FirstUnknownName(ParseModelLines(lines), fields);
}

ModelLinesCheck CheckModelLines(const std::vector<std::string>& lines,
                                const std::vector<std::string>& fields) {
  ModelLinesCheck check;
  check.sources = ParseModelLines(lines);
  check.lineFaults = LineFaults(check.sources);
  if (check.lineFaults.empty()) {
    check.duplicate = FirstDuplicate(check.sources);
    if (!fields.empty()) check.unknownName = FirstUnknownName(check.sources, fields);
  }
  check.sources.push_back(ResidualSource());
  return check;
}

bool FinishModel(AnovaDialogState& state, bool tableOpen, Prompter& prompter, Report& report) {
  const ModelLinesCheck check =
      CheckModelLines(state.lines, tableOpen ? state.fields : std::vector<std::string>{});
  for (const auto& w : check.lineFaults) prompter.Warning(w);
  if (!check.lineFaults.empty()) {
    state.abandoned = true;
  } else if (check.duplicate) {
    prompter.Warning(*check.duplicate);
    state.abandoned = true;
    state.status = 4;
  }
  if (!tableOpen) prompter.Warning(kTableClosedWarning);
  if (check.unknownName) {
    // A misspelt factor is caught here, naming it, while the lines can still be
    // corrected, rather than after every later dialog of the chain.
    prompter.Warning(*check.unknownName);
    state.abandoned = false;
    return false;
  }
  if (!prompter.YesNo(kCloseModelQuestion)) {
    state.abandoned = false;
    return false;
  }
  CloseModel(state, check.sources);
  report.Append(AnalysedFileHeader(state.fileName));
  return true;
}

bool EscapeModel(AnovaDialogState& state, Prompter& prompter) {
  if (!prompter.YesNo(kAbandonAnovaQuestion)) return false;
  state.abandoned = true;
  return true;
}

bool ModelCloseQuery(AnovaDialogState& state, Prompter& prompter) {
  // The user has just answered "abandonar?" (Escape): one question per decision.
  if (state.abandoned) return true;
  if (!state.lines.empty()) {
    if (state.closed) return true;
    if (prompter.OkCancel(kAbandonAnalysisQuestion)) state.abandoned = true;
    return state.abandoned;
  }
  if (prompter.OkCancel(kAbandonQuestion)) state.abandoned = true;
  return state.abandoned;
}

}  // namespace ondrel::anova
