/*
 * Turns table columns into the grouped observations a per-treatment computation needs. The
 * classification column is read first: each distinct value gets an index, and each row stores the
 * index of its treatment. Grouping then relies on those row indices alone, so the list and the
 * response must come from the same table. A typed control is resolved against the same list of
 * names, and the refusal message prints that list when nothing matches.
 */
#include "bootstrap/treatment_data.h"

#include <string_view>
#include <unordered_map>

#include "bootstrap/bootstrap_request.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/utf8.h"
#include "table/analysed_values.h"

namespace ondrel::bootstrap {

TreatmentList ListTreatments(const Table& table, std::size_t classColumn, int decimals) {
  TreatmentList list;
  const std::size_t rows = table.RecordCount();
  list.ofRow.assign(rows, -1);
  if (table.IsText(classColumn)) {
    std::unordered_map<std::string_view, std::int32_t> index;
    for (std::size_t r = 0; r < rows; ++r) {
      if (table.IsNull(classColumn, r)) continue;
      const std::string_view key = table.Text(classColumn, r);
      // The next free index is offered and used only if the key is new. Rows B, A, B give the
      // names B, A and the row indices 0, 1, 0.
      auto [it, added] = index.try_emplace(key, static_cast<std::int32_t>(list.names.size()));
      if (added) list.names.emplace_back(key);
      list.ofRow[r] = it->second;
    }
  } else {
    // Treatments are distinct values, not distinct names: two values that round to
    // the same text stay two treatments.
    std::unordered_map<double, std::int32_t> index;
    const auto& numbers = table.Numbers(classColumn);
    for (std::size_t r = 0; r < rows; ++r) {
      // NaN equals no key, so each one would be a treatment of its own.
      if (IsMissingCell(table, classColumn, r)) continue;
      auto [it, added] =
          index.try_emplace(numbers[r], static_cast<std::int32_t>(list.names.size()));
      if (added) list.names.push_back(FormatFixed(numbers[r], 16, decimals));
      list.ofRow[r] = it->second;
    }
  }
  return list;
}

std::optional<std::size_t> FindControl(const Table& table, std::size_t classColumn,
                                       const TreatmentList& treatments, int decimals,
                                       const std::string& typed) {
  std::string wanted = typed;
  if (!table.IsText(classColumn)) {
    const auto v = ParseTypedNumber(typed);
    if (!v) return std::nullopt;
    // Names of numeric treatments are formatted texts, so the typed number must go through the
    // same formatting, with the decimals that were given to ListTreatments. With 2 decimals,
    // typing 2 finds the treatment named 2.00.
    wanted = FormatFixed(*v, 16, decimals);
  }
  for (std::size_t i = 0; i < treatments.names.size(); ++i) {
    if (treatments.names[i] == wanted) return i;
  }
  // A text typed with stray blanks still names its treatment when no name matches
  // exactly.
  const std::string trimmed = utf8::Trim(wanted);
  for (std::size_t i = 0; i < treatments.names.size(); ++i) {
    if (utf8::Trim(treatments.names[i]) == trimmed) return i;
  }
  return std::nullopt;
}

std::string UnknownControlMessage(const std::string& typed, const TreatmentList& treatments) {
  constexpr std::size_t kListed = 40;
  std::string m =
      "O tratamento controle \"" + typed + "\" não corresponde a nenhum tratamento.\rTratamentos: ";
  for (std::size_t i = 0; i < treatments.names.size() && i < kListed; ++i) {
    if (i > 0) m += ", ";
    m += utf8::Trim(treatments.names[i]);
  }
  if (treatments.names.size() > kListed) {
    m += ", ... (" + std::to_string(treatments.names.size()) + " tratamentos)";
  }
  return m;
}

GroupedResponse GroupResponse(const Table& table, std::size_t responseColumn,
                              const TreatmentList& treatments) {
  GroupedResponse g;
  const std::size_t rows = table.RecordCount();
  const std::size_t k = treatments.names.size();
  const auto& numbers = table.Numbers(responseColumn);
  std::vector<std::size_t> perTreatment(k, 0);
  for (std::size_t r = 0; r < rows; ++r) {
    // This test must stay the same as the one in the filling loop below. The counts made here fix
    // the size of each group, and a row accepted only there would be written past its group.
    if (treatments.ofRow[r] < 0 || IsMissingCell(table, responseColumn, r)) {
      ++g.omittedRows;
      // A row that has no treatment counts as omitted only, even if its response is also not
      // finite.
      if (treatments.ofRow[r] >= 0 && IsNotFiniteCell(table, responseColumn, r)) ++g.notFiniteRows;
      continue;
    }
    ++perTreatment[static_cast<std::size_t>(treatments.ofRow[r])];
  }
  std::vector<std::size_t> slot(k, 0);
  std::size_t next = 0;
  for (std::size_t t = 0; t < k; ++t) {
    // Empty treatments take no slot, so a group number can differ from its treatment index. Counts
    // 2, 0, 3 give treatment 0, 2, start 0, 2 and count 2, 3.
    if (perTreatment[t] == 0) continue;
    g.treatment.push_back(t);
    g.start.push_back(next);
    g.count.push_back(static_cast<std::uint32_t>(perTreatment[t]));
    slot[t] = next;
    next += perTreatment[t];
  }
  g.values.resize(next);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::int32_t t = treatments.ofRow[r];
    if (t < 0 || IsMissingCell(table, responseColumn, r)) continue;
    // Each slot begins at its group's start and moves on by one per value, so observations keep
    // the table's row order within a group.
    g.values[slot[static_cast<std::size_t>(t)]++] = numbers[r];
  }
  return g;
}

}  // namespace ondrel::bootstrap
