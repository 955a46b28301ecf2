/*
 * Turns typed model lines into sources and answers which error line tests which source. Lines
 * count from 1, and the searches rely on the residual being last.
 */
#include "anova/anova_request.h"

namespace ondrel::anova {

ModelSource ParseModelSource(const std::string& line) {
  ModelSource source;
  source.line = line;
  source.kind = KindOfLine(line);
  source.term = ParseTerm(TermOfLine(line));
  source.distinctNames = DistinctNamesOfLine(line);
  return source;
}

ModelSource ResidualSource() {
  ModelSource source;
  source.line = "Fim";
  source.kind = SourceKind::kError;
  return source;
}

bool AnovaRequest::IsErrorAt(int i) const {
  return i >= SourceCount() || Source(i).IsError();
}

int AnovaRequest::ErrorCount() const {
  int n = 0;
  for (const auto& s : sources) n += s.IsError() ? 1 : 0;
  return n;
}

int AnovaRequest::ErrorLineOf(int j) const {
  if (j >= 1 && j < SourceCount() && Source(j).testedAgainst > 0) return Source(j).testedAgainst;
  int e = j;
  while (e < SourceCount() && !IsErrorAt(e)) ++e;
  return e;
}

int AnovaRequest::ErrorNumberOf(int i) const {
  int number = 0;
  for (int l = 1; l <= i && l <= SourceCount(); ++l) {
    if (IsErrorAt(l)) ++number;
  }
  return number;
}

int AnovaRequest::ErrorLineNumbered(int n) const {
  if (n < 1) return 0;
  int number = 0;
  for (int l = 1; l <= SourceCount(); ++l) {
    // The counter advances only on error lines, because && skips the increment otherwise.
    if (IsErrorAt(l) && ++number == n) return l;
  }
  return 0;
}

}  // namespace ondrel::anova
