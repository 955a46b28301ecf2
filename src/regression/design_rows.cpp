/*
 * Walks a table record by record and hands the visitor one design row for each usable record.
 * Records with a null or a number unfit for analysis in a needed column are counted and passed
 * over. A cancelled walk or a term that cannot be computed ends it early with walk.error set,
 * after earlier rows have already been visited.
 */
#include "regression/design_rows.h"

#include <algorithm>
#include <cmath>

#include "table/analysed_values.h"

namespace ondrel::regression {

RowWalk WalkRows(const Table& table, const std::vector<ModelTerm>& terms, std::size_t response,
                 const std::function<void(std::size_t record, const Extended* z)>& visit,
                 const Progress& progress) {
  std::vector<std::size_t> used{response};
  for (const ModelTerm& t : terms) {
    used.insert(used.end(), t.expression.Columns().begin(), t.expression.Columns().end());
  }
  std::sort(used.begin(), used.end());
  // A column shared by several terms is then checked and copied once per record.
  used.erase(std::unique(used.begin(), used.end()), used.end());

  std::vector<const double*> numbers;
  std::vector<const std::uint8_t*> nulls;
  for (const std::size_t c : used) {
    numbers.push_back(table.Numbers(c).data());
    nulls.push_back(table.Nulls(c).data());
  }
  const std::size_t p = terms.size();
  std::vector<Extended> values(table.ColumnCount(), 0);
  // With two terms the row is 1, term 1, term 2, response. The buffer is reused, so a visitor that
  // keeps a row must copy it.
  std::vector<Extended> z(p + 2, 0);
  z[0] = 1;
  RowWalk walk;
  const std::size_t records = table.RecordCount();
  constexpr std::size_t kReportEvery = 1 << 16;
  for (std::size_t r = 0; r < records; ++r) {
    if (progress && r % kReportEvery == 0 && r > 0 && !progress(r, records)) {
      walk.error = kCancelledMessage;
      return walk;
    }
    bool complete = true;
    bool finite = true;
    for (std::size_t u = 0; u < used.size(); ++u) {
      if (nulls[u][r] != 0) {
        complete = false;
        break;
      }
      if (!IsAnalysedNumber(numbers[u][r])) finite = false;
      values[used[u]] = numbers[u][r];
    }
    if (!complete || !finite) {
      ++walk.skipped;
      // A null ends the scan of the record, so notFinite counts only the skipped records without
      // nulls.
      if (complete) ++walk.notFinite;
      continue;
    }
    for (std::size_t i = 0; i < p; ++i) {
      const Extended v = terms[i].expression.Evaluate(values.data());
      if (!std::isfinite(v)) {
        walk.error = "O termo " + terms[i].text + " não pode ser calculado no registro " +
                     std::to_string(r + 1) +
                     " (divisão por zero, raiz de número negativo ou valor grande demais).";
        return walk;
      }
      z[i + 1] = v;
    }
    z[p + 1] = values[response];
    ++walk.used;
    visit(r, z.data());
  }
  return walk;
}

}  // namespace ondrel::regression
