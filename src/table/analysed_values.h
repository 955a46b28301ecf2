#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "table/table.h"

namespace ondrel {

// The one rule by which every analysis takes a number from a column: a null cell is
// missing, and so is a number that is not finite (NaN or an infinity, which a table
// file may hold, a spreadsheet may bring or an overflow may produce). No statistic
// is defined on it, and one of them would make every sum of its column NaN. The
// table keeps such values as they are (a save and an export give them back); the
// analyses leave them out and say how many they left.
inline bool IsAnalysedNumber(double v) {
  return std::isfinite(v);
}

// Whether an analysis leaves the cell out: null, or (numeric and other columns) a
// number that is not finite. A text cell is missing only when null.
inline bool IsMissingCell(const Table& t, std::size_t c, std::size_t r) {
  return t.IsNull(c, r) || (!t.IsText(c) && !IsAnalysedNumber(t.Number(c, r)));
}

// Whether the cell holds a number that the rule above leaves out (not null, not finite).
inline bool IsNotFiniteCell(const Table& t, std::size_t c, std::size_t r) {
  return !t.IsNull(c, r) && !t.IsText(c) && !IsAnalysedNumber(t.Number(c, r));
}

// The report line that counts them: "2 registros com valores não finitos (NaN ou
// infinito) na variável y foram deixados de fora da análise." Ends with CR LF.
std::string NotFiniteLeftOutLine(std::size_t records, const std::string& column);

}  // namespace ondrel
