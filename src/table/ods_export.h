#pragma once

#include <string>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {

// The OpenDocument spreadsheet of a table: one sheet "Dados", the column names as
// its first row, one row per record. Cells whose text reads as a number become
// number cells, the others text cells.
std::string OdsContentXml(const Table& table, const SheetLocale& locale);
// Several sheets, in the order given, each under its name.
std::string OdsContentXml(const std::vector<WorkbookSheet>& sheets, const SheetLocale& locale);
std::string OdsManifestXml();

// Writes the ZIP container: "mimetype" stored, then "content.xml" and
// "META-INF/manifest.xml" deflated. Throws SpreadsheetError.
void ExportOds(const Table& table, const std::string& path, const SheetLocale& locale);
void ExportOds(const std::vector<WorkbookSheet>& sheets, const std::string& path,
               const SheetLocale& locale);

}  // namespace ondrel
