#pragma once

#include <string>

#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {

// Writes an Office Open XML workbook with one sheet "Dados": the column names in
// bold in row 1, one row per record from row 2 (texts as texts, numbers as numbers,
// date-times as dates, empty cells left empty), every column as wide as its
// content. Numbers keep 16 significant digits, as the library writes them (Excel
// itself shows 15). Throws SpreadsheetError, also for a table beyond Excel's
// 1,048,576 rows or 16,384 columns.
void ExportXlsx(const Table& table, const std::string& path);

// The same for several sheets, in the order given, each as above under its name.
void ExportXlsx(const std::vector<WorkbookSheet>& sheets, const std::string& path);

}  // namespace ondrel
