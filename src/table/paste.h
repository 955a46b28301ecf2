#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "table/range_text.h"
#include "table/table.h"
#include "table/table_history.h"

namespace ondrel {

// What pasting `cells` with its first cell on record `row`, column `column` would
// meet.
struct PasteCheck {
  // Records and columns the pasted block reaches past the end of the table.
  std::size_t extraRecords = 0;
  std::size_t extraColumns = 0;
  // Values bound for an existing numeric column that are no number: the paste is
  // refused rather than emptying them. `first` holds the first few.
  struct Cell {
    std::size_t record;
    std::size_t column;
    std::string text;
  };
  std::size_t notNumbers = 0;
  std::vector<Cell> first;
  // A date-time column in the way (they are not typed over); nullopt when none.
  std::optional<std::size_t> dateColumn;
};
PasteCheck CheckPaste(const Table& t, const PastedCells& cells, std::size_t row, std::size_t column,
                      std::size_t firstLimit = 5);

// Pastes `cells` at (row, column) and returns the step that undoes it, or nullptr
// when nothing lands in the table. With `grow` the table takes the records and
// columns the block needs (new columns are named "Var" followed by their number,
// numeric when every value pasted into them is a number or blank, text otherwise);
// without it only the part that fits is pasted. Numbers are read by
// ParsePastedNumber, blank cells become empty, and a text column widens to its
// longest text rather than cut one. CheckPaste must have found no obstacle
// (std::invalid_argument otherwise).
std::unique_ptr<TableStep> Paste(Table& t, const PastedCells& cells, std::size_t row,
                                 std::size_t column, bool grow);

}  // namespace ondrel
