/*
 * Picks the reader for an Excel workbook from the file's first bytes, so a wrongly named .xls or
 * .xlsx still reaches the right one. Both the import and the listing of sheet names go through the
 * same check, and so refuse the same files.
 */
#include "table/spreadsheet_import.h"

#include <algorithm>
#include <fstream>

#include "table/xls_import.h"
#include "table/xlsx_import.h"

namespace ondrel {

namespace {

enum class ExcelKind { OpenXml, Biff };

// Decided by the file's content rather than its name.
ExcelKind ExcelKindOf(const std::string& path) {
  // Tested by name and before the content, because an .xlsb is a ZIP container as well and would
  // otherwise be taken for OpenXml.
  if (LowerExtension(path) == ".xlsb")
    throw SpreadsheetError(
        "o formato .xlsb (pasta de trabalho binária do Excel) não é suportado; salve a "
        "planilha como .xlsx ou .xls e importe de novo");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SpreadsheetError("o arquivo não foi encontrado ou não pode ser lido");
  unsigned char magic[8] = {};
  in.read(reinterpret_cast<char*>(magic), sizeof magic);
  // A file shorter than eight bytes makes the read fail, but gcount still tells how many bytes
  // came; zero gets its own message below.
  const std::streamsize got = in.gcount();
  in.close();
  if (got >= 4 && magic[0] == 'P' && magic[1] == 'K') return ExcelKind::OpenXml;
  static constexpr unsigned char kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0,
                                                     0xA1, 0xB1, 0x1A, 0xE1};
  if (got == 8 && std::equal(magic, magic + 8, kCompoundFile)) return ExcelKind::Biff;
  if (got == 0) throw SpreadsheetError("o arquivo está vazio (0 bytes)");
  throw SpreadsheetError("o arquivo não é uma pasta de trabalho do Excel (.xlsx ou .xls)");
}

}  // namespace

SheetImport ImportExcelWorkbook(const std::string& path, const SheetLocale& locale,
                                const SheetLimits& limits, const SheetChoice& sheet) {
  return ExcelKindOf(path) == ExcelKind::OpenXml ? ImportXlsx(path, locale, limits, sheet)
                                                 : ImportXls(path, locale, limits, sheet);
}

std::vector<std::string> ExcelSheetNames(const std::string& path) {
  return ExcelKindOf(path) == ExcelKind::OpenXml ? XlsxSheetNames(path) : XlsSheetNames(path);
}

}  // namespace ondrel
