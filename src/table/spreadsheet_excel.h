#pragma once

#include <cstdint>
#include <string>
#include <utility>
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
// the used range's first row (trimmed, "Campo" + c when empty); every later row of the
// used range one record. A column whose second row is a date is a date-time column;
// any other is numeric when all its cells are numbers (also dates, and numbers typed
// as text with "," or "."), missing values (MissingOrOther, and error cells such as "#N/D") or
// infinities, and one at least is a number; otherwise it is a text column of length
// 255 holding every cell as the platform shows it.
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
  // A column still numeric keeps, beside its numbers, the cells that were not plain
  // numbers (texts, booleans, missing values, errors): should a later cell make it a
  // text column, they come back as they were.
  struct Candidate {
    bool hasNumber = false;
    std::vector<std::pair<std::size_t, ExcelCell>> kept;
  };
  void KeepText(std::size_t c, const std::string& text);
  void MakeText(std::size_t c);

  SheetLocale locale_;
  SheetLimits limits_;
  Table table_;
  std::vector<Candidate> candidates_;
  std::uint64_t textBytes_ = 0;
};

}  // namespace ondrel
