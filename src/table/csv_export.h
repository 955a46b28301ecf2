#pragma once

#include <ostream>
#include <string>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {

// Semicolon-separated text for spreadsheets of a Portuguese locale: UTF-8 with a
// byte-order mark, CR LF line ends, the column names as the first line, texts in
// double quotes, numbers with a decimal comma, date-times as "dd/mm/yyyy hh:nn:ss".
void WriteCsv(const Table& table, std::ostream& out, const SheetLocale& locale);

// WriteCsv into a file, atomically. Throws SpreadsheetError.
void ExportCsv(const Table& table, const std::string& path, const SheetLocale& locale);

}  // namespace ondrel
