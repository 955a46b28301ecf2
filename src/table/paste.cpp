/*
 * Puts clipboard cells into a table in a way that can be undone. CheckPaste looks at the target
 * area without changing it and reports what stands in the way. Paste first builds the block as a
 * separate Table whose columns take their kinds from the target, then adds records, adds columns
 * and writes the block, gathering a step from each action. Both judge values with IsBlank and
 * ParsePastedNumber, so a numeric cell that CheckPaste accepts does not make Paste throw.
 */
#include "table/paste.h"

#include <algorithm>
#include <stdexcept>

#include "core/typed_input.h"
#include "core/utf8.h"

namespace ondrel {
namespace {

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// The kind a new column takes from what is pasted into it.
bool AllNumbers(const PastedCells& cells, std::size_t j) {
  // Blanks do not count against a number, so a column of nothing but blanks comes out numeric.
  for (std::size_t i = 0; i < cells.Rows(); ++i) {
    const std::string_view s = cells.Cell(i, j);
    if (!IsBlank(s) && !ParsePastedNumber(s)) return false;
  }
  return true;
}

// Column j of the block, bound for a column of kind `kind` and text length
// `length`, added to `block`.
void AddBlockColumn(Table& block, const PastedCells& cells, std::size_t j, std::size_t rows,
                    ColumnKind kind, int length) {
  // Each record starts as null, and only a stored value clears its flag; skipping a blank cell is
  // therefore enough to leave it empty.
  std::vector<std::uint8_t> nulls(rows, 1);
  if (kind != ColumnKind::Text) {
    std::vector<double> values(rows, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
      const std::string_view s = cells.Cell(i, j);
      if (IsBlank(s)) continue;
      const auto v = ParsePastedNumber(s);
      if (!v) throw std::invalid_argument("Paste: not a number for a numeric column");
      values[i] = *v;
      nulls[i] = 0;
    }
    block.AddNumericColumn(std::string(), std::move(values), std::move(nulls));
    return;
  }
  std::string pool;
  std::vector<std::uint32_t> lengths(rows, 0);
  std::size_t longest = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    std::string_view s = cells.Cell(i, j);
    // Only a cell with no characters is null here: one holding just spaces keeps them as text,
    // while in a numeric column it would be blank.
    if (s.empty()) continue;
    if (s.size() > Table::kMaxTextBytes) s = s.substr(0, Table::kMaxTextBytes);
    pool.append(s);
    lengths[i] = static_cast<std::uint32_t>(s.size());
    nulls[i] = 0;
    longest = std::max(longest, utf8::Length(s));
  }
  // The pool lengths are in bytes but the column length is in characters: "ação" adds 6 to the
  // pool and asks for a length of 4.
  block.AddTextColumn(std::string(), std::max(length, static_cast<int>(longest)), std::move(pool),
                      lengths, std::move(nulls));
}

}  // namespace

PasteCheck CheckPaste(const Table& t, const PastedCells& cells, std::size_t row, std::size_t column,
                      std::size_t firstLimit) {
  PasteCheck check;
  const std::size_t rows = cells.Rows();
  const std::size_t columns = cells.Columns();
  // With 10 records, 5 rows pasted at row 8 reach row 13, so 3 records are extra.
  if (row + rows > t.RecordCount()) check.extraRecords = row + rows - t.RecordCount();
  if (column + columns > t.ColumnCount()) check.extraColumns = column + columns - t.ColumnCount();
  for (std::size_t j = 0; j < columns && column + j < t.ColumnCount(); ++j) {
    const std::size_t c = column + j;
    if (t.Kind(c) == ColumnKind::Other) {
      if (!check.dateColumn) check.dateColumn = c;
      continue;
    }
    if (t.Kind(c) != ColumnKind::Numeric) continue;
    for (std::size_t i = 0; i < rows; ++i) {
      const std::string_view s = cells.Cell(i, j);
      if (IsBlank(s) || ParsePastedNumber(s)) continue;
      // The count goes on after `first` is full, so it stays the true total.
      ++check.notNumbers;
      if (check.first.size() < firstLimit) check.first.push_back({row + i, c, std::string(s)});
    }
  }
  return check;
}

std::unique_ptr<TableStep> Paste(Table& t, const PastedCells& cells, std::size_t row,
                                 std::size_t column, bool grow) {
  const std::size_t rows = cells.Rows();
  const std::size_t columns = cells.Columns();
  // A position equal to the count is allowed, since the block may start right after the last
  // record or column; this test also keeps the subtractions below from wrapping.
  if (rows == 0 || columns == 0 || row > t.RecordCount() || column > t.ColumnCount()) {
    return nullptr;
  }
  const std::size_t fitRows = grow ? rows : std::min(rows, t.RecordCount() - row);
  const std::size_t fitColumns = grow ? columns : std::min(columns, t.ColumnCount() - column);
  if (fitRows == 0 || fitColumns == 0) return nullptr;
  // The block is read whole before anything changes, so a value that does not fit
  // its column leaves the table as it was.
  Table block;
  std::vector<NewColumn> added;
  for (std::size_t j = 0; j < fitColumns; ++j) {
    const std::size_t c = column + j;
    ColumnKind kind = ColumnKind::Text;
    int length = Table::kDefaultTextLength;
    if (c < t.ColumnCount()) {
      kind = t.Kind(c);
      length = t.TextLength(c);
      if (kind == ColumnKind::Other) throw std::invalid_argument("Paste: a date-time column");
    } else {
      kind = AllNumbers(cells, j) ? ColumnKind::Numeric : ColumnKind::Text;
      added.push_back({"Var" + std::to_string(c + 1), kind, Table::kDefaultTextLength});
    }
    AddBlockColumn(block, cells, j, fitRows, kind, length);
  }
  std::vector<std::unique_ptr<TableStep>> steps;
  // Room is made before writing, because WriteCells needs the new records and columns to be there.
  if (row + fitRows > t.RecordCount()) {
    steps.push_back(AppendRecords(t, row + fitRows - t.RecordCount()));
  }
  if (!added.empty()) steps.push_back(AppendColumns(t, added));
  steps.push_back(WriteCells(t, row, column, std::move(block)));
  if (steps.size() == 1) return std::move(steps.front());
  return StepSequence(std::move(steps));
}

}  // namespace ondrel
