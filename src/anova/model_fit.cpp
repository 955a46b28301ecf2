#include "anova/model_fit.h"

#include <algorithm>

namespace ondrel::anova {

std::vector<std::uint32_t> CellOfRecords(const WorkingData& data,
                                         const std::vector<std::size_t>& columns,
                                         const Response& response, const CellTable& cells) {
  std::vector<const std::vector<std::uint32_t>*> codes;
  for (const std::size_t c : columns) codes.push_back(&data.Coding(c).codes);
  const std::size_t factors = columns.size();
  std::vector<std::uint32_t> out(response.RecordCount(), kNoCell);
  std::vector<std::uint32_t> key(factors);
  // Cells are in lexicographic order of their codes: a binary search finds each.
  auto less = [&](std::size_t cell, const std::vector<std::uint32_t>& k) {
    for (std::size_t f = 0; f < factors; ++f) {
      const std::uint32_t a = cells.LevelCode(cell, f);
      if (a != k[f]) return a < k[f];
    }
    return false;
  };
  for (std::size_t r = 0; r < out.size(); ++r) {
    if (!response.Enters(r)) continue;
    for (std::size_t f = 0; f < factors; ++f) key[f] = (*codes[f])[r];
    std::size_t lo = 0, hi = cells.CellCount();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (less(mid, key)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < cells.CellCount()) out[r] = static_cast<std::uint32_t>(lo);
  }
  return out;
}

RecordFit FitModel(const AnovaRequest& request, const WorkingData& data, const Response& response) {
  RecordFit out{LayoutOf(request, data), {}, {}, {}};
  out.cells = data.Cells(out.layout.columns, response);
  out.cellOf = CellOfRecords(data, out.layout.columns, response, out.cells);
  out.fit = FitCells(out.cells, out.layout.terms);
  return out;
}

}  // namespace ondrel::anova
