#pragma once

#include <string>
#include <vector>

#include "table/spreadsheet_common.h"

namespace ondrel {

// The Excel route of the import: .xlsx and .xlsm read directly, legacy .xls through
// libfreexl, decided by the file's content rather than its name; .xlsb is refused
// with a message that says what to do. Throws SpreadsheetError.
SheetImport ImportExcelWorkbook(const std::string& path, const SheetLocale& locale,
                                const SheetLimits& limits = {}, const SheetChoice& sheet = {});

// The names of the workbook's worksheets, in its order. Throws SpreadsheetError.
std::vector<std::string> ExcelSheetNames(const std::string& path);

}  // namespace ondrel
