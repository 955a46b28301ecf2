#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"
#include "table/table_history.h"

namespace ondrel {

// The text of a range of cells as spreadsheets exchange it on the clipboard: one
// line per record, each ended by "\n", cells separated by tabs. A number is written
// whole (the shortest text that reads back as the very same double, never the
// grid's rounded display) with `decimalSeparator`; a text as it is, in double
// quotes with inner quotes doubled when it holds a tab, a line break or a quote;
// a date-time as DateTimeText; an empty cell as nothing. Appends to `out`.
void AppendRangeText(const Table& t, const CellRange& range, char decimalSeparator,
                     std::string& out);

// The shortest decimal text that reads back as `v`, with `decimalSeparator`.
std::string FullPrecisionText(double v, char decimalSeparator);

// Clipboard text cut into cells: lines end with LF, CR LF or CR, cells are
// separated by tabs, and a cell that starts with a double quote runs to the
// closing quote (tabs, line breaks and doubled quotes inside it are its own). A
// line break at the very end ends the last line without starting another.
class PastedCells {
 public:
  static PastedCells Parse(std::string_view text);
  // One cell of `text`, `rows` by `columns` times (a value pasted over a selection).
  static PastedCells Filled(std::string_view text, std::size_t rows, std::size_t columns);

  std::size_t Rows() const { return lineStart_.empty() ? 0 : lineStart_.size() - 1; }
  // The widest line's cell count.
  std::size_t Columns() const { return columns_; }
  // Cell (r, c); empty past the end of a short line.
  std::string_view Cell(std::size_t r, std::size_t c) const;

 private:
  struct Slice {
    std::uint64_t offset;
    std::uint64_t length;
  };
  std::string text_;                    // the cells' contents, quotes undone
  std::vector<Slice> cells_;            // every line's cells, line after line
  std::vector<std::size_t> lineStart_;  // index in cells_ of each line, then the end
  std::size_t columns_ = 0;
};

}  // namespace ondrel
