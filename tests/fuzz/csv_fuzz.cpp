// libFuzzer target of the delimited-text import: any bytes give a table or a
// TableFileError; every record has a cell in every column.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "table/table_io.h"
#include "table/text_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondrel;
  try {
    const TextImport r =
        ImportDelimitedText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Table& t = r.table;
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
      if (t.Nulls(c).size() != t.RecordCount()) std::abort();
    }
  } catch (const TableFileError&) {
  }
  return 0;
}
