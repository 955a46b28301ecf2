#pragma once

#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel {

// The program's own table file (".fdt"), laid out in docs/fdt-format.md. Every
// name, kind, text length, null flag, value (to the bit) and the record order
// survive a save and a load.

// Writes atomically: the old file stays whole if anything fails. Throws
// TableFileError. The model lines of the file being overwritten (FdtExtras below)
// are kept when every name in them is still a column of the table.
void SaveFdtFile(const std::string& path, const Table& table);

// Reads and checks the whole file (signature, version, every count against the
// file's size, the CRC-32) before returning. Throws TableFileError with the
// Portuguese reason; no partly read table ever escapes.
Table LoadFdtFile(const std::string& path);

// Optional facts that travel with a table in its file, after the table itself, in
// tagged sections that a reader skips when it does not know their tag (layout in
// docs/fdt-format.md). A file without them is a plain version-1 table file.
struct FdtExtras {
  // The model lines of the analysis of variance of a plan drawn by the program
  // (section "MODL"), offered pre-filled when the table is analysed.
  std::vector<std::string> modelLines;

  bool Empty() const { return modelLines.empty(); }
};

// Writes exactly `extras` after the table.
void SaveFdtFile(const std::string& path, const Table& table, const FdtExtras& extras);
// As LoadFdtFile; `extras`, when given, receives the sections it knows.
Table LoadFdtFile(const std::string& path, FdtExtras* extras);
// Reads only the extra sections at the end of a table file that has already been
// loaded (the table window's LoadTable checked it whole). Empty when the file has
// none, is not a table file or cannot be read.
FdtExtras ReadFdtExtras(const std::string& path);

}  // namespace ondrel
