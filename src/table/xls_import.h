#pragma once

#include <string>

#include "table/spreadsheet_common.h"

namespace ondrel {

// Reads the first worksheet of a legacy Excel 97-2003 workbook (.xls, BIFF) with the
// Excel naming and typing rules. Throws SpreadsheetError.
SheetImport ImportXls(const std::string& path, const SheetLocale& locale,
                      const SheetLimits& limits = {});

}  // namespace ondrel
