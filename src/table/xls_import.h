#pragma once

#include <string>

#include "table/spreadsheet_common.h"

namespace ondrel {

// Reads a worksheet (the first unless `sheet` says another) of a legacy Excel 97-2003 workbook
// (.xls, BIFF) with the Excel naming and typing rules. Throws SpreadsheetError.
SheetImport ImportXls(const std::string& path, const SheetLocale& locale,
                      const SheetLimits& limits = {}, const SheetChoice& sheet = {});

// The names of the worksheets, in the workbook's order. Throws SpreadsheetError.
std::vector<std::string> XlsSheetNames(const std::string& path);

}  // namespace ondrel
