/*
 * Loads a table, prints the reader's notes besides returning them, and turns a TableFileError into
 * a message and nullopt, leaving the notes untouched; other exceptions pass to the caller.
 */
#include "cli/table_loading.h"

#include <iostream>

#include "table/table_io.h"

namespace ondrel::cli {

std::optional<Table> LoadAnalysisTable(const std::string& path, std::vector<std::string>& notes,
                                       const std::string& sheet) {
  try {
    std::string message;
    Table table = LoadTableFile(path, &message, SheetChoice{sheet, std::nullopt});
    notes = ReaderNotes(message);
    for (const std::string& note : notes) std::cerr << note << "\n";
    return table;
  } catch (const TableFileError& e) {
    std::cerr << "Erro ao carregar: " << e.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace ondrel::cli
