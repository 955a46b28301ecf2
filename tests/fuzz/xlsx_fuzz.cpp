// libFuzzer target of the xlsx import. The input is split at the first NUL: the
// part before is the sheet XML, the part after the shared strings; both go into a
// fixed workbook with a date style, so the mutations reach the sheet reader
// instead of dying in the container.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"
#include "table/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondrel;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = in.find('\0');
  const std::string sheet(in.substr(0, nul));
  const std::string strings(nul == std::string_view::npos ? std::string_view()
                                                          : in.substr(nul + 1));
  const std::string& path = fuzz::ScratchPath(".xlsx");
  try {
    ZipWriter zip(path);
    zip.AddStored("xl/workbook.xml",
                  "<workbook xmlns:r=\"r\"><sheets><sheet name=\"d\" r:id=\"rId1\"/></sheets>"
                  "</workbook>");
    zip.AddStored("xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                  "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/styles\" "
                  "Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"x/sharedStrings\" "
                  "Target=\"sharedStrings.xml\"/></Relationships>");
    zip.AddStored("xl/styles.xml",
                  "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                  "</styleSheet>");
    zip.AddStored("xl/sharedStrings.xml", strings);
    zip.AddStored("xl/worksheets/sheet1.xml", sheet);
    zip.Close();
  } catch (const SpreadsheetError&) {
    return 0;
  }
  SheetLimits limits;
  limits.maxCells = 1u << 20;
  limits.maxTextBytes = 16u << 20;
  try {
    ImportExcelWorkbook(path, SheetLocale{}, limits);
  } catch (const SpreadsheetError&) {
  }
  return 0;
}
