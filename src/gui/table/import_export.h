#pragma once

#include <optional>
#include <string>

#include "table/table.h"

class QString;

namespace ondrel::gui {

class TableWindow;

enum class ImportFormat { Excel, Ods, Text, Unknown };

// The reader of an import: the file's extension, else its first bytes, whatever
// filter the dialog had selected; the filter decides only for an empty or
// unreadable file.
ImportFormat ImportFormatOf(int filterIndex, const QString& path);

// A delimited text or spreadsheet the table window's "Abrir" reads directly, as the
// analyses' windows want it: the table and the reader's message (with the counts of
// what it left blank or dropped).
struct ReadTable {
  Table table;
  std::string message;
  // A workbook of several sheets asks which one; true when the user cancelled there.
  bool cancelled = false;
};
// Reads `path` when its extension names a delimited text or a spreadsheet (.csv,
// .txt, .tsv, .ods, .xlsx, .xlsm, .xls, .xlsb) or, without a telling extension, its
// first bytes are a workbook's; nullopt for the program's own table files. A workbook
// of several sheets asks which one (the first is offered). Throws what the readers
// throw.
std::optional<ReadTable> ReadImportableTable(const QString& path);

// The table window's "Importar" and "Exportar" menu entries: the file dialog, the
// reader the file's format chooses (the writer the filter chooses), and the closing
// message. An import asks where to save its table file.
void ImportIntoTable(TableWindow& window);
// The import once a file is chosen (the file given to the program, say); the filter
// index counts only when the file's extension and contents say nothing. True when
// the imported table is the open table (saved to a table file or not).
bool ImportFileIntoTable(TableWindow& window, const QString& fileName, int filterIndex = 0);
void ExportFromTable(TableWindow& window);

}  // namespace ondrel::gui
