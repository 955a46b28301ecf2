/*
 * Writes one or more tables as an xlsx workbook through libxlsxwriter. ExportXlsx checks each
 * table's size, switches the thread to the C locale and builds the file inside the callback given
 * to WriteFileAtomically. There a Workbook owns the library handle, WriteSheet fills one sheet per
 * table, and Close finishes the file. Error codes from cell writes go through Check, which turns
 * them into a SpreadsheetError naming the cell. The workbook runs in constant-memory mode, so
 * cells must be written row by row, top to bottom.
 */
#include "table/xlsx_export.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/utf8.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_file.h"

namespace ondrel {

namespace {

// The header takes one of these rows, so a table may have at most 1048575 records.
constexpr std::size_t kMaxRows = 1048576;
constexpr std::size_t kMaxColumns = 16384;
constexpr std::size_t kMaxStringChars = 32767;

// The library prints numbers with printf, which follows the C library's numeric
// locale; in a program whose locale writes "1,5" that would corrupt the file. The
// C locale is set for this thread while the workbook is written.
class CNumericLocale {
 public:
  // newlocale returns null on failure; the thread then keeps its locale and the destructor has
  // nothing to undo.
  CNumericLocale() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
    if (c_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (c_ != static_cast<locale_t>(nullptr)) {
      // The old locale goes back first, because a locale must not be freed while the thread still
      // uses it.
      uselocale(previous_);
      freelocale(c_);
    }
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

class Workbook {
 public:
  Workbook(const std::string& path, bool large) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as written
    // ZIP64 only where a sheet may pass 4 GB: some readers trip over its records.
    options.use_zip64 = large ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(path.c_str(), &options);
    if (book_ == nullptr) throw SpreadsheetError("não foi possível criar o arquivo");
  }
  ~Workbook() {
    // A workbook left unclosed after a failure is closed into the temporary file,
    // which the caller then deletes.
    if (book_ != nullptr) workbook_close(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  lxw_workbook* get() const { return book_; }
  // Reports the result of the final write, which the destructor drops. workbook_close frees the
  // handle even when it fails, so book_ is cleared before the throw; otherwise the destructor
  // would close it a second time.
  void Close() {
    const lxw_error rc = workbook_close(book_);
    book_ = nullptr;
    if (rc != LXW_NO_ERROR)
      throw SpreadsheetError(std::string("não foi possível gravar o arquivo (") + lxw_strerror(rc) +
                             ")");
  }

 private:
  lxw_workbook* book_ = nullptr;
};

// Rounds the fraction of the day to whole seconds, so noise below half a second is no time of day:
// 10.5 gives 43200 and true, while 10.999999 gives 86400, which the remainder turns into 0 and
// false.
bool HasTime(double days) {
  const double frac = std::abs(days - std::trunc(days));
  return std::llround(frac * 86400.0) % 86400 != 0;
}

// Gives a cell's length in characters for the column widths. Dates take the lengths of the two
// formats, 10 for dd/mm/yyyy and 19 with hh:mm:ss added.
std::size_t ShownLength(const Table& t, std::size_t c, std::size_t r) {
  switch (t.Kind(c)) {
    case ColumnKind::Numeric:
      return NumberText(t.Number(c, r), ',').size();
    case ColumnKind::Text:
      return utf8::Length(t.Text(c, r));
    case ColumnKind::Other:
      return HasTime(t.Number(c, r)) ? 19 : 10;
  }
  return 0;
}

// Column letters have no zero digit, hence the n - 1 in both places. For c = 27, n = 28 gives B,
// then n = 1 puts A in front: AB.
std::string ColumnName(std::size_t c) {
  std::string name;
  for (std::size_t n = c + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

// Row and column are 0-based sheet positions, header included, so (1, 0) is reported as A2.
void Check(lxw_error rc, std::size_t row, std::size_t col) {
  if (rc == LXW_NO_ERROR) return;
  const std::string where = "célula " + ColumnName(col) + std::to_string(row + 1);
  if (rc == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
    throw SpreadsheetError("o texto da " + where + " passa de 32767 caracteres, o limite do Excel");
  throw SpreadsheetError("não foi possível gravar a " + where + " (" + lxw_strerror(rc) + ")");
}

}  // namespace

namespace {

// The workbook owns these formats, so the pointers are valid only until it is closed.
struct Formats {
  lxw_format* bold = nullptr;
  lxw_format* date = nullptr;
  lxw_format* dateTime = nullptr;
};

void CheckSize(const Table& table) {
  if (table.RecordCount() + 1 > kMaxRows)
    throw SpreadsheetError("a tabela tem " + std::to_string(table.RecordCount()) +
                           " registros; uma planilha do Excel comporta no máximo 1048575");
  if (table.ColumnCount() > kMaxColumns)
    throw SpreadsheetError("a tabela tem " + std::to_string(table.ColumnCount()) +
                           " colunas; uma planilha do Excel comporta no máximo 16384");
}

void WriteSheet(lxw_worksheet* sheet, const Table& table, const Formats& formats) {
  const std::size_t cols = table.ColumnCount();
  const std::size_t rows = table.RecordCount();
  // Column widths from the longest shown text, the bold names a little wider.
  for (std::size_t c = 0; c < cols; ++c) {
    std::size_t longest = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      if (!table.IsNull(c, r)) longest = std::max(longest, ShownLength(table, c, r));
    }
    const double name = static_cast<double>(utf8::Length(table.Name(c))) * 1.1;
    // A name of 10 characters counts as 11; with a longest value of 8 the width is 13. Excel
    // allows no column wider than 255.
    const double width = std::min(255.0, std::max(static_cast<double>(longest), name) + 2.0);
    const auto col = static_cast<lxw_col_t>(c);
    worksheet_set_column(sheet, col, col, width, nullptr);
  }
  for (std::size_t c = 0; c < cols; ++c) {
    const std::string& name = table.Name(c);
    if (utf8::Length(name) > kMaxStringChars) Check(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, 0, c);
    Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), name.c_str(), formats.bold),
          0, c);
  }
  std::string text;
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (std::size_t c = 0; c < cols; ++c) {
      // A null is not written at all, which leaves the cell empty.
      if (table.IsNull(c, r)) continue;
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error rc = LXW_NO_ERROR;
      switch (table.Kind(c)) {
        case ColumnKind::Numeric: {
          const double v = table.Number(c, r);
          // Excel has no cell for NaN or infinities; they are kept as text.
          rc = std::isfinite(v)
                   ? worksheet_write_number(sheet, row, col, v, nullptr)
                   : worksheet_write_string(sheet, row, col, NumberText(v, ',').c_str(), nullptr);
          break;
        }
        case ColumnKind::Text:
          text.assign(table.Text(c, r));
          // The writer takes C strings: a NUL would end the text there, silently.
          if (text.find('\0') != std::string::npos)
            throw SpreadsheetError("o texto da coluna \"" + table.Name(c) + "\" no registro " +
                                   std::to_string(r + 1) +
                                   " contém o caractere nulo (NUL), que o Excel não guarda");
          if (utf8::Length(text) > kMaxStringChars)
            rc = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
          else
            rc = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
          break;
        case ColumnKind::Other: {
          const double days = table.Number(c, r);
          // HasTime picks the format, so a date without a time of day is not shown with 00:00:00.
          double serial = 0;
          // Dates Excel cannot show go as their text, which reads back as the date.
          rc = DaysToExcelSerial(days, serial)
                   ? worksheet_write_number(sheet, row, col, serial,
                                            HasTime(days) ? formats.dateTime : formats.date)
                   : worksheet_write_string(
                         sheet, row, col, DateTimeValueText(days, SheetLocale{}).c_str(), nullptr);
          break;
        }
      }
      Check(rc, r + 1, c);
    }
  }
}

}  // namespace

void ExportXlsx(const Table& table, const std::string& path) {
  ExportXlsx({{"Dados", &table}}, path);
}

void ExportXlsx(const std::vector<WorkbookSheet>& sheets, const std::string& path) {
  // Counts the cells of all sheets together, header rows left out. Sizes are checked in the same
  // loop, so an oversized table fails before any file is begun.
  std::size_t cells = 0;
  for (const WorkbookSheet& s : sheets) {
    CheckSize(*s.table);
    cells += s.table->RecordCount() * s.table->ColumnCount();
  }
  // Declared outside the callback so that it also covers workbook_close, which writes out much of
  // the file.
  const CNumericLocale cLocale;
  WriteFileAtomically(path, [&](const std::string& temp) {
    Workbook book(temp, cells > 20'000'000);
    Formats formats;
    formats.bold = workbook_add_format(book.get());
    formats.date = workbook_add_format(book.get());
    formats.dateTime = workbook_add_format(book.get());
    if (formats.bold == nullptr || formats.date == nullptr || formats.dateTime == nullptr)
      throw SpreadsheetError("memória insuficiente");
    format_set_bold(formats.bold);
    format_set_num_format(formats.date, "dd/mm/yyyy");
    format_set_num_format(formats.dateTime, "dd/mm/yyyy hh:mm:ss");
    for (const WorkbookSheet& s : sheets) {
      // The library returns null for a name Excel would not accept, such as one over 31 characters
      // or one already used in the workbook.
      lxw_worksheet* sheet = workbook_add_worksheet(book.get(), s.name.c_str());
      if (sheet == nullptr) throw SpreadsheetError("planilha sem nome válido: " + s.name);
      WriteSheet(sheet, *s.table, formats);
    }
    // Closed inside the callback so that a failed write throws there instead of being lost in the
    // destructor.
    book.Close();
  });
}

}  // namespace ondrel
