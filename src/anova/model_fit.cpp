/*
 * Gives each entering record the index of its combination of factor levels among the model's
 * cells, and bundles that map with the least-squares fit of the cells. FitModel takes the layout
 * first, then the cells, the map and the fit, which rest on it. The map is read from a direct
 * table when the grid of combinations is small, and found by binary search otherwise.
 */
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
  // Where the grid of all level combinations is small next to the records, a
  // record's cell is read from a table indexed by its codes in mixed radix.
  std::vector<std::size_t> stride(factors, 1);
  std::vector<std::size_t> levelCount(factors, 0);
  std::size_t grid = 1;
  bool small = true;
  // Strides are built from the last factor back, so the last one varies fastest: with 3 and 4
  // levels they are 4 and 1, and codes (2, 1) land at index 9.
  for (std::size_t f = factors; f-- > 0;) {
    stride[f] = grid;
    const std::size_t levels = data.Coding(columns[f]).levels.size();
    levelCount[f] = levels;
    // Dividing the limit keeps grid * levels from overflowing. With 100 records the limit is 4496:
    // at grid 50, a factor of 90 levels gives 4496 / 90 = 49, so the table is given up.
    if (levels == 0 || grid > (4 * out.size() + 4096) / levels) {
      small = false;
      break;
    }
    grid *= levels;
  }
  if (small) {
    std::vector<std::uint32_t> cellAt(grid, kNoCell);
    for (std::size_t cell = 0; cell < cells.CellCount(); ++cell) {
      std::size_t index = 0;
      for (std::size_t f = 0; f < factors; ++f) index += cells.LevelCode(cell, f) * stride[f];
      cellAt[index] = static_cast<std::uint32_t>(cell);
    }
    for (std::size_t r = 0; r < out.size(); ++r) {
      if (!response.Enters(r)) continue;
      std::size_t index = 0;
      bool coded = true;
      for (std::size_t f = 0; f < factors; ++f) {
        const std::uint32_t code = (*codes[f])[r];
        // A code beyond its factor's levels could index past the table or hit another
        // combination's entry, so such a record is not looked up and stays kNoCell.
        coded = coded && code < levelCount[f];
        index += code * stride[f];
      }
      if (coded) out[r] = cellAt[index];
    }
    return out;
  }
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
  // Takes the same columns and response as the cells above, or the indices would not match the
  // cells being fitted.
  out.cellOf = CellOfRecords(data, out.layout.columns, response, out.cells);
  out.fit = FitCells(out.cells, out.layout.terms);
  return out;
}

}  // namespace ondrel::anova
