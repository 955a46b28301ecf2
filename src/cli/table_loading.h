#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel::cli {

// The table an analysis reads, from any file the table readers take (.fdt, .csv,
// .ods, .xlsx, .xls). What the reader left blank or dropped is told on standard
// error and returned in `notes`, for the head of the report: never silently. A file
// that cannot be read is told ("Erro ao carregar: ...") and gives nullopt. Of a
// workbook, the sheet `sheet` chooses is read ("--sheet NAME|N"; the first by default).
std::optional<Table> LoadAnalysisTable(const std::string& path, std::vector<std::string>& notes,
                                       const SheetChoice& sheet = {});

}  // namespace ondrel::cli
