// libFuzzer target of the table file reader: any bytes are read or refused with
// TableFileError; what is read is saved and read back equal.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "table/fdt_file.h"
#include "table/table_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondrel;
  const std::string& path = fuzz::ScratchPath(".fdt");
  fuzz::WriteScratch(path, data, size);
  Table table;
  try {
    table = LoadFdtFile(path);
  } catch (const TableFileError&) {
    return 0;
  }
  SaveFdtFile(path, table);
  if (!(LoadFdtFile(path) == table)) std::abort();
  return 0;
}
