// libFuzzer target of the ODS import. Input starting with "PK" is a whole
// container; anything else is the text of content.xml.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "table/ods_import.h"
#include "table/spreadsheet_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondrel;
  // Limits scaled down with the input so that a slow path shows as a timeout and
  // memory stays small; the mechanisms are those of the full limits.
  SheetLimits limits;
  limits.maxXmlBytes = 16u << 20;
  limits.maxCells = 1u << 20;
  limits.maxTextBytes = 16u << 20;
  try {
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
      const std::string& path = fuzz::ScratchPath(".ods");
      fuzz::WriteScratch(path, data, size);
      ImportOds(path, limits);
    } else {
      ImportOdsContent(std::string(reinterpret_cast<const char*>(data), size), limits);
    }
  } catch (const SpreadsheetError&) {
  }
  return 0;
}
