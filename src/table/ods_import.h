#pragma once

#include <string>

#include "table/spreadsheet_common.h"

namespace ondrel {

// Reads a sheet of an OpenDocument spreadsheet (the first unless `sheet` says another): names from
// its first row, types from its second (a text that reads as a number makes a numeric column,
// anything else a text column of length 50), one record per later row that is not
// entirely empty. Throws SpreadsheetError for a damaged or hostile file; the caller's
// table is never touched.
SheetImport ImportOds(const std::string& path, const SheetLimits& limits = {},
                      const SheetChoice& sheet = {});

// The same from the XML of "content.xml" (taken over and parsed in place).
SheetImport ImportOdsContent(std::string contentXml, const SheetLimits& limits = {},
                             const SheetChoice& sheet = {});

// The names of the sheets, in the workbook's order. Throws SpreadsheetError.
std::vector<std::string> OdsSheetNames(const std::string& path, const SheetLimits& limits = {});

}  // namespace ondrel
