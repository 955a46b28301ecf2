#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel {

// Structure and conversion operations of the table window, kept free of any
// window so that the batch tool and the tests run them too.

// Text columns made by a type change or by the converted copy are this long (or
// as long as their longest value, which is never cut).
inline constexpr int kConvertedTextLength = 100;

// "dd/mm/yyyy hh:nn:ss" of a date-time held as days since 1899-12-30.
std::string DateTimeText(double days);

// A cell's value as text: a number in the general format (at most 15 significant
// digits, `decimalSeparator`), a text as it is, a date-time as DateTimeText, a null
// cell as "".
std::string CellText(const Table& t, std::size_t c, std::size_t r, char decimalSeparator);

// The "save as" copy: each column becomes numeric when its value in `current`
// (the grid's record; none for an empty table) reads as a number once "," is
// replaced by ".", and text otherwise. Numbers go across whole (a numeric column
// copies its doubles exactly); other values go through their text, and a text that
// is not a number leaves a numeric cell null.
Table ConvertedCopy(const Table& t, std::optional<std::size_t> current, char decimalSeparator);

// Turns column c from numeric into text (the general number text with
// `decimalSeparator`) or from text or date-time into numeric (the text with "," as
// "."; a cell that is not a number becomes null, never a made-up 0). The column
// keeps its place and name. Returns the new kind.
ColumnKind ChangeColumnKind(Table& t, std::size_t c, char decimalSeparator);

// Column c as ChangeColumnKind would leave it, as a table of that one column (the
// undo history swaps it in and keeps the old one).
Table ConvertedColumn(const Table& t, std::size_t c, char decimalSeparator);

// The cells of a text column that are neither blank nor a number once "," is read
// as ".": what a change to numeric would empty. `first` holds up to `limit` of
// them in record order.
struct NonNumericCells {
  struct Cell {
    std::size_t record;
    std::string text;
  };
  std::size_t count = 0;
  std::vector<Cell> first;
};
NonNumericCells FindNonNumericCells(const Table& t, std::size_t c, std::size_t limit);

// The structure listing: "Estrutura atual da tabela:", 28 "-", then one line
// "%d. %s : %s" per column.
std::string StructureListing(const Table& t);

// Whether a column name may be given by "Criar": it must not hold "*", "(" or ")",
// the operators of the model language.
bool IsAllowedNewColumnName(const std::string& name);

}  // namespace ondrel
