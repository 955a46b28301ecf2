#pragma once

#include <string>

#include "table/table.h"

namespace ondrel {

// The program's own table file (".fdt"), laid out in docs/fdt-format.md. Every
// name, kind, text length, null flag, value (to the bit) and the record order
// survive a save and a load.

// Writes atomically: the old file stays whole if anything fails. Throws
// TableFileError.
void SaveFdtFile(const std::string& path, const Table& table);

// Reads and checks the whole file (signature, version, every count against the
// file's size, the CRC-32) before returning. Throws TableFileError with the
// Portuguese reason; no partly read table ever escapes.
Table LoadFdtFile(const std::string& path);

}  // namespace ondrel
