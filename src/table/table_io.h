#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {

// A table file that cannot be read or written. what() is the Portuguese reason
// alone ("arquivo truncado: ..."); each window puts its own prefix before it
// ("Erro ao carregar: ", "Erro ao salvar tabela: ").
class TableFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a table file, choosing the reader by the file's extension (case ignored):
// ".csv" and ".txt" are delimited text; ".fdt" and any other extension the program's
// own binary format. When `message` is given it receives the reader's closing
// message ("Importado com sucesso usando separador [\";\"]"), or stays empty.
// A workbook (.ods, .xlsx, .xls) gives the sheet `sheet` chooses, the first by
// default; other files ignore it.
// Throws TableFileError; nothing is returned half-read.
Table LoadTableFile(const std::string& path, std::string* message = nullptr,
                    const SheetChoice& sheet = {});

// Whether `path` names a workbook by its extension (.ods, .xlsx, .xlsm, .xls, .xlsb).
bool IsWorkbookPath(const std::string& path);
// The names of a workbook's sheets, in its order; empty for any other file. Throws
// TableFileError.
std::vector<std::string> WorkbookSheetNames(const std::string& path);

// Writes a table file, choosing the writer by the extension: ".fdt" (or no
// extension) is the binary format, written atomically. Throws TableFileError,
// also for an extension no writer handles; the file is then left as it was.
void SaveTableFile(const std::string& path, const Table& table, std::string* message = nullptr);

// The lines of a reader's closing message after its first: what it left blank or
// dropped ("2 valores ausentes (NA, N/A, ., -, NaN) da coluna y ficaram em branco").
std::vector<std::string> ReaderNotes(const std::string& message);
// Those notes as the head of an analysis' report: "Leitura da tabela: " + note, one a
// line, then an empty line; empty when there is none.
std::string ReaderNotesReportText(const std::vector<std::string>& notes);

// The extension of path, lower-case, with its dot (".fdt"), or empty.
std::string FileExtensionLower(const std::string& path);

}  // namespace ondrel
