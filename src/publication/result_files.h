#pragma once

// The tables of an analysis written to a file a spreadsheet or a word processor
// opens, chosen by the file's extension.

#include <string>
#include <vector>

#include "publication/result_tables.h"

namespace ondrel::publication {

// .xlsx and .ods: one sheet per table, named by its title (made unique and short
// enough), numbers as numbers. .csv: every table in one file, each under its title
// and apart by an empty line, ";" between fields with the decimal comma and ","
// with the point, numbers to full precision. .html: one table per title, with the
// numbers to the places the report prints, ready to paste into a text. The decimal
// separator is the one given. Another extension, or a file that cannot be written,
// throws SpreadsheetError with the reason in Portuguese; nothing is left half written.
void WriteResultTables(const std::vector<ResultTable>& tables, const std::string& path,
                       char decimalSeparator);

// The .csv and .html texts themselves.
std::string ResultTablesCsv(const std::vector<ResultTable>& tables, char decimalSeparator);
std::string ResultTablesHtml(const std::vector<ResultTable>& tables, char decimalSeparator);

}  // namespace ondrel::publication
