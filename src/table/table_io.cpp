/*
 * Chooses the reader or writer of a table file by its lower-cased extension and passes on the
 * closing message of those that have one. Errors of the spreadsheet code are turned into
 * TableFileError with their text unchanged, so callers handle one type. Loading takes an unknown
 * extension as the program's own format, whereas saving refuses it.
 */
#include "table/table_io.h"

#include <cctype>

#include "table/csv_export.h"
#include "table/fdt_file.h"
#include "table/ods_export.h"
#include "table/ods_import.h"
#include "table/spreadsheet_import.h"
#include "table/text_import.h"
#include "table/xlsx_export.h"

namespace ondrel {

std::string FileExtensionLower(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "v1.2/data" has no extension, while
  // "v1.2/data.CSV" gives ".csv".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  // The cast matters because std::tolower is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

std::vector<std::string> ReaderNotes(const std::string& message) {
  std::vector<std::string> notes;
  // Starting at the first line break skips the first line. "ok\r\nA\r\nB" gives "A" and "B"; a
  // message of one line gives nothing.
  std::size_t start = message.find('\n');
  while (start != std::string::npos) {
    const std::size_t end = message.find('\n', start + 1);
    std::string line = message.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) notes.push_back(std::move(line));
    start = end;
  }
  return notes;
}

std::string ReaderNotesReportText(const std::vector<std::string>& notes) {
  if (notes.empty()) return {};
  std::string text;
  for (const std::string& note : notes) text += "Leitura da tabela: " + note + "\r\n";
  return text + "\r\n";
}

bool IsWorkbookPath(const std::string& path) {
  const std::string ext = FileExtensionLower(path);
  return ext == ".ods" || ext == ".xlsx" || ext == ".xlsm" || ext == ".xls" || ext == ".xlsb";
}

std::vector<std::string> WorkbookSheetNames(const std::string& path) {
  if (!IsWorkbookPath(path)) return {};
  try {
    return FileExtensionLower(path) == ".ods" ? OdsSheetNames(path) : ExcelSheetNames(path);
  } catch (const SpreadsheetError& e) {
    throw TableFileError(e.what());
  }
}

// Each format adds its lines to these two dispatches.
Table LoadTableFile(const std::string& path, std::string* message, const SheetChoice& sheet) {
  // Cleared first, so it is empty when loading throws and for the binary format, which sets none.
  if (message != nullptr) message->clear();
  const std::string ext = FileExtensionLower(path);
  if (ext == ".csv" || ext == ".txt") {
    TextImport imported = ImportTextFile(path);
    // A file holding only a byte-order mark counts as empty too; one with just a header line loads
    // as a table without records.
    if (imported.empty) throw TableFileError("o arquivo de texto está vazio");
    if (message != nullptr) *message = TextImportMessage(imported);
    return std::move(imported.table);
  }
  if (IsWorkbookPath(path)) {
    SheetImport imported;
    try {
      imported = ext == ".ods" ? ImportOds(path, {}, sheet)
                               : ImportExcelWorkbook(path, SheetLocale{}, {}, sheet);
    } catch (const SpreadsheetError& e) {
      throw TableFileError(e.what());
    }
    // The workbook readers can also fail without throwing; their message is then the reason for
    // the error.
    if (!imported.imported) throw TableFileError(imported.message);
    if (message != nullptr) *message = imported.message;
    // The table is a member of a local, which a return would copy without the explicit move.
    return std::move(imported.table);
  }
  // The program's own format, whatever the extension (the table window's rule).
  return LoadFdtFile(path);
}

void SaveTableFile(const std::string& path, const Table& table, std::string* message) {
  if (message != nullptr) message->clear();
  const std::string ext = FileExtensionLower(path);
  if (ext.empty() || ext == ".fdt") {
    SaveFdtFile(path, table);
    return;
  }
  try {
    if (ext == ".csv") {
      ExportCsv(table, path, SheetLocale{});
      // Set only once the export has returned, so a failed save leaves the message empty.
      if (message != nullptr) *message = kCsvExported;
      return;
    }
    if (ext == ".ods") {
      ExportOds(table, path, SheetLocale{});
      if (message != nullptr) *message = kOdsExported;
      return;
    }
    if (ext == ".xlsx") {
      ExportXlsx(table, path);
      if (message != nullptr) *message = kExcelExported;
      return;
    }
  } catch (const SpreadsheetError& e) {
    throw TableFileError(e.what());
  }
  // Some formats that can be loaded end here, such as ".txt", ".xls" and ".xlsm".
  throw TableFileError("não há como gravar tabelas no formato \"" + ext + "\"");
}

}  // namespace ondrel
