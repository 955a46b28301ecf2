/*
 * Turns one worksheet of an .xls workbook, read through FreeXL, into a table import. The workbook
 * is opened, the sheet chosen by its position in the name list and made active, and only then are
 * its size and cells asked for. Cells are read twice: a first pass finds the rectangle in use, a
 * second feeds its rows to the builder, header first. Failures surface as SpreadsheetError, and
 * the handle closes itself on every way out.
 */
#include "table/xls_import.h"

#include <freexl.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "table/spreadsheet_excel.h"

namespace ondrel {

namespace {

// Sole owner of the FreeXL handle. Copying is deleted because two owners would close the same
// handle twice.
class XlsHandle {
 public:
  explicit XlsHandle(const std::string& path) {
    const int rc = freexl_open(path.c_str(), &handle_);
    // The library also says "not found" when an entry of the compound file is
    // missing or its size field is broken: a file that is there is damaged.
    std::error_code ec;
    // The overload with an error code does not throw; when the check itself fails it returns
    // false, so the file is reported as not found.
    if (rc == FREEXL_FILE_NOT_FOUND && !std::filesystem::exists(path, ec))
      throw SpreadsheetError("o arquivo não foi encontrado");
    if (rc == FREEXL_INSUFFICIENT_MEMORY) throw SpreadsheetError("memória insuficiente");
    if (rc != FREEXL_OK)
      throw SpreadsheetError(
          "o arquivo não é uma pasta de trabalho .xls legível (danificada, protegida por "
          "senha ou de uma versão não suportada)");
  }
  ~XlsHandle() {
    if (handle_ != nullptr) freexl_close(handle_);
  }
  XlsHandle(const XlsHandle&) = delete;
  XlsHandle& operator=(const XlsHandle&) = delete;
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

// A value that is missing or cannot be parsed leaves the cell as constructed, and the import goes
// on.
ExcelCell ToCell(const FreeXL_CellValue& v) {
  ExcelCell cell;
  switch (v.type) {
    case FREEXL_CELL_INT:
      cell.kind = ExcelCell::Kind::Number;
      cell.number = v.value.int_value;
      break;
    case FREEXL_CELL_DOUBLE:
      cell.kind = ExcelCell::Kind::Number;
      cell.number = v.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      if (v.value.text_value != nullptr) {
        cell.kind = ExcelCell::Kind::Text;
        cell.text = v.value.text_value;
      }
      break;
    case FREEXL_CELL_DATE:
    // FreeXL hands dates over as text, so they are parsed back into a day number.
    case FREEXL_CELL_DATETIME: {
      double days = 0;
      if (v.value.text_value != nullptr && ParseDateTimeText(v.value.text_value, days)) {
        cell.kind = ExcelCell::Kind::Date;
        cell.number = days;
      }
      break;
    }
    case FREEXL_CELL_TIME: {
      // A time of day alone: the platform's date-time of day zero.
      double days = 0;
      // For 06:00:00 the text parsed is "1899-12-30 06:00:00".
      const std::string t =
          std::string("1899-12-30 ") + (v.value.text_value ? v.value.text_value : "");
      if (ParseDateTimeText(t, days)) {
        cell.kind = ExcelCell::Kind::Date;
        cell.number = days;
      }
      break;
    }
    default:
      break;
  }
  return cell;
}

}  // namespace

namespace {

std::vector<std::string> SheetNames(const XlsHandle& xls) {
  unsigned int info = 0;
  if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info != FREEXL_BIFF_PLAIN)
    throw SpreadsheetError("a pasta de trabalho está protegida por senha");
  unsigned int sheets = 0;
  if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
    throw SpreadsheetError("a pasta de trabalho não contém nenhuma planilha");
  std::vector<std::string> names;
  // FreeXL takes the sheet index as an unsigned short, so the list stops where a larger index
  // would wrap round to an earlier sheet.
  for (unsigned int i = 0; i < sheets && i <= 0xFFFF; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.get(), static_cast<unsigned short>(i), &name) != FREEXL_OK)
      throw SpreadsheetError("a lista de planilhas não pode ser lida (arquivo danificado)");
    // A nameless sheet still gets an entry, because a position in this list is used as the sheet's
    // index in the workbook.
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

}  // namespace

// The names are copied into strings, so they outlive the handle closed on return.
std::vector<std::string> XlsSheetNames(const std::string& path) {
  const XlsHandle xls(path);
  return SheetNames(xls);
}

SheetImport ImportXls(const std::string& path, const SheetLocale& locale, const SheetLimits& limits,
                      const SheetChoice& sheet) {
  const XlsHandle xls(path);
  const std::size_t index = ChosenSheetIndex(SheetNames(xls), sheet);
  // FreeXL reads dimensions and cells from the active worksheet, so this must come before both.
  if (freexl_select_active_worksheet(xls.get(), static_cast<unsigned short>(index)) != FREEXL_OK)
    throw SpreadsheetError("a planilha não pode ser lida (arquivo danificado)");
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(xls.get(), &rows, &cols) != FREEXL_OK)
    throw SpreadsheetError("a planilha não pode ser lida (arquivo danificado)");

  const auto cellAt = [&](unsigned r, unsigned short c) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(xls.get(), r, c, &v) != FREEXL_OK)
      throw SpreadsheetError("a planilha não pode ser lida (arquivo danificado)");
    return ToCell(v);
  };

  // The used range: the rectangle of non-empty cells.
  unsigned minRow = rows, maxRow = 0, minCol = cols, maxCol = 0;
  bool any = false;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      if (cellAt(r, c).IsEmpty()) continue;
      any = true;
      minRow = std::min(minRow, r);
      maxRow = std::max(maxRow, r);
      minCol = std::min<unsigned>(minCol, c);
      maxCol = std::max<unsigned>(maxCol, c);
    }
  }
  SheetImport result;
  // Must return before the width is computed: with no filled cell minCol is still cols, and the
  // unsigned subtraction below could wrap.
  if (!any) {
    result.message = kEmptyWorkbook;
    return result;
  }
  const std::size_t ncols = maxCol - minCol + 1;
  // The row count leaves out the header: a range over rows 2 to 5 has 3 records. Checking here
  // refuses an oversized sheet before the builder gets any row.
  CheckSheetSize(maxRow - minRow, ncols, limits);
  const auto rowCells = [&](unsigned r, std::vector<ExcelCell>& out) {
    out.assign(ncols, ExcelCell{});
    // A sheet with only a header has no row minRow + 1 in its range; Columns then receives blank
    // cells for it.
    if (r > maxRow) return;
    for (std::size_t c = 0; c < ncols; ++c)
      out[c] = cellAt(r, static_cast<unsigned short>(minCol + c));
  };
  ExcelSheetBuilder builder(locale, limits);
  std::vector<ExcelCell> header;
  std::vector<ExcelCell> cells;
  rowCells(minRow, header);
  rowCells(minRow + 1, cells);
  builder.Columns(header, cells);
  // Starts again at the row just passed to Columns, since that row is also the first record. With
  // only a header the loop does not run.
  for (unsigned r = minRow + 1; r <= maxRow; ++r) {
    rowCells(r, cells);
    builder.Record(cells);
  }
  return builder.Finish();
}

}  // namespace ondrel
