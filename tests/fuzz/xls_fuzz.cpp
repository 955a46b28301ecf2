// libFuzzer target of the .xls (BIFF) import: any bytes are read or refused with
// SpreadsheetError.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondrel;
  const std::string& path = fuzz::ScratchPath(".xls");
  fuzz::WriteScratch(path, data, size);
  SheetLimits limits;
  limits.maxCells = 1u << 20;
  limits.maxTextBytes = 16u << 20;
  try {
    ImportExcelWorkbook(path, SheetLocale{}, limits);
  } catch (const SpreadsheetError&) {
  }
  return 0;
}
