#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::bootstrap {

// The treatments of the classification column: its distinct non-empty values in
// order of first appearance. A text value is its own name; a number is named by its
// text in width 16 with the chosen decimals.
struct TreatmentList {
  std::vector<std::string> names;
  std::vector<std::int32_t> ofRow;  // treatment of each record, -1 when the cell is empty
};
TreatmentList ListTreatments(const Table& table, std::size_t classColumn, int decimals);

// The treatment the user named as control: the one whose name equals the typed text
// (a numeric classification formats the typed number first). nullopt when none
// matches.
std::optional<std::size_t> FindControl(const Table& table, std::size_t classColumn,
                                       const TreatmentList& treatments, int decimals,
                                       const std::string& typed);
// The refusal for a control that names no treatment, with the treatment names.
std::string UnknownControlMessage(const std::string& typed, const TreatmentList& treatments);

// One response's observations grouped by treatment, in treatment-list order. Rows
// with an empty classification or response cell (a number that is not finite is
// empty) are left out and counted;
// treatments without any observation of this response are dropped.
struct GroupedResponse {
  std::vector<std::size_t> treatment;  // index into TreatmentList::names
  std::vector<std::size_t> start;      // first observation of each group in values
  std::vector<std::uint32_t> count;    // n_i
  std::vector<double> values;          // observations, group after group
  std::size_t omittedRows = 0;
  std::size_t notFiniteRows = 0;  // of omittedRows: a response that is NaN or infinite

  std::size_t Groups() const { return count.size(); }
  std::size_t Total() const { return values.size(); }
};
GroupedResponse GroupResponse(const Table& table, std::size_t responseColumn,
                              const TreatmentList& treatments);

}  // namespace ondrel::bootstrap
