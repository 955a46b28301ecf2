#pragma once

#include <string>

#include "table/spreadsheet_common.h"

namespace ondrel {

// Reads a worksheet (the first unless `sheet` says another) of an Office Open XML workbook (.xlsx,
// .xlsm) with the Excel naming and typing rules (ExcelSheetBuilder): shared and inline strings,
// numbers, booleans, errors, and dates recognised through the cell's number format.
// The used range is the smallest rectangle holding every non-empty cell. A workbook
// without one gives the empty notice. Throws SpreadsheetError.
SheetImport ImportXlsx(const std::string& path, const SheetLocale& locale,
                       const SheetLimits& limits = {}, const SheetChoice& sheet = {});

// The names of the worksheets, in the workbook's order. Throws SpreadsheetError.
std::vector<std::string> XlsxSheetNames(const std::string& path, const SheetLimits& limits = {});

// Whether an Excel number format code shows a date or a time.
bool IsDateFormatCode(const std::string& code);

// Decodes the "_xHHHH_" escapes of Open XML strings.
std::string DecodeOoxmlEscapes(std::string_view s);

}  // namespace ondrel
