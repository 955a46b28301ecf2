#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::cli {

// The table an analysis reads, from any file the table readers take (.fdt, .csv,
// .ods, .xlsx, .xls). What the reader left blank or dropped is told on standard
// error and returned in `notes`, for the head of the report: never silently. A file
// that cannot be read is told ("Erro ao carregar: ...") and gives nullopt. Of a
// workbook, the sheet typed after "--sheet" is read (a name, or a position from 1;
// the first when empty).
std::optional<Table> LoadAnalysisTable(const std::string& path, std::vector<std::string>& notes,
                                       const std::string& sheet = {});

}  // namespace ondrel::cli
