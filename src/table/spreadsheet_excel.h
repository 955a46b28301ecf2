#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/spreadsheet_common.h"

namespace ondrel {

// A cell of a workbook as the Excel route sees it. Dates hold days since 1899-12-30.
struct ExcelCell {
  enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Date, Error };
  Kind kind = Kind::Empty;
  double number = 0;  // Number, Boolean (1 or 0), Date
  std::string text;   // Text, Error ("#DIV/0!")

  bool IsEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.empty()); }
};

// The Excel naming and typing rules, shared by the .xlsx and .xls readers: names from
// the used range's first row (trimmed, "Campo" + c when empty); types from its second
// row (a number makes a numeric column, a date a date-time column, anything else a
// text column of length 255); every later row of the used range one record.
class ExcelSheetBuilder {
 public:
  ExcelSheetBuilder(const SheetLocale& locale, const SheetLimits& limits);
  // row1 and row2 have one cell per column of the used range; row2 is empty cells
  // when the range has a single row.
  void Columns(const std::vector<ExcelCell>& row1, const std::vector<ExcelCell>& row2);
  void Record(const std::vector<ExcelCell>& row);
  SheetImport Finish();

  // The text a text column takes from a cell: numbers in the user's format, dates
  // as the grid shows them.
  static std::string CellText(const ExcelCell& cell, const SheetLocale& locale);

 private:
  SheetLocale locale_;
  SheetLimits limits_;
  Table table_;
  std::uint64_t textBytes_ = 0;
};

}  // namespace ondrel
