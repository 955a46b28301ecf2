#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace ondrel {

// A spreadsheet that cannot be read or written. The text is the reason in
// Portuguese; the table window puts "Erro ao importar: " or "Erro ao exportar: " in
// front of it.
class SpreadsheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's separators, as the platform's locale gives them: the decimal separator
// of number texts, and the separators of dates ("dd/mm/yyyy") and times ("hh:nn:ss").
struct SheetLocale {
  char decimalSeparator = ',';
  char dateSeparator = '/';
  char timeSeparator = ':';
};

// The file name's extension with its dot, in lower case (".xlsx"); empty when the
// last part of the path has none.
std::string LowerExtension(const std::string& path);

// One sheet of a workbook being written: its name (unique in the workbook, at most 31
// characters, none of []:*?/\ — WorkbookSheetName makes one) and its table.
struct WorkbookSheet {
  std::string name;
  const Table* table = nullptr;
};

// A sheet name for `wanted` that a spreadsheet program accepts and that none of
// `taken` holds: the forbidden characters become blanks, the text is cut to 31
// characters, and " (2)", " (3)"… tell repeats apart.
std::string WorkbookSheetName(const std::string& wanted, const std::vector<std::string>& taken);

// Limits that keep a hostile or damaged file from exhausting memory: a few bytes
// of XML can repeat a row a million times or name the cell XFD1048576. A table past
// a limit is refused before it is built, with its size in the message. A sheet of a
// million rows by sixty columns stays well inside them (docs/formats/limits.md).
struct SheetLimits {
  // Largest XML part read from a ZIP container, decompressed.
  std::uint64_t maxXmlBytes = std::uint64_t{2} << 30;  // 2 GiB
  // Largest number of records or columns an import may produce.
  std::size_t maxRecords = std::size_t{1} << 24;  // 16,777,216
  std::size_t maxColumns = 16384;
  // Largest number of cells (records times columns; empty cells take room too).
  std::uint64_t maxCells = std::uint64_t{1} << 26;  // 67,108,864
  // Largest total of text bytes in the table's cells.
  std::uint64_t maxTextBytes = std::uint64_t{1} << 30;  // 1 GiB
};

// Which sheet of a workbook an import reads. By default the first; the batch tool's
// "--sheet" gives a name or a position, the window's chooser an index.
struct SheetChoice {
  // As the user typed it: a sheet's name, or, when no sheet has that name, its
  // position counted from 1 ("2"). Empty: the first sheet.
  std::string asTyped;
  // The sheet at this index (from 0) of the workbook's list of sheets; wins over asTyped.
  std::optional<std::size_t> index;
};

// The index (from 0) of the chosen sheet among a workbook's sheet names. Throws
// SpreadsheetError, naming the sheets there are, when there is no such sheet.
std::size_t ChosenSheetIndex(const std::vector<std::string>& names, const SheetChoice& choice);

// Throws SpreadsheetError, giving the table's size, when `records` by `columns`
// passes the limits.
void CheckSheetSize(std::uint64_t records, std::uint64_t columns, const SheetLimits& limits);
// The refusal of a table whose texts add up to more than the limit.
std::string TooMuchTextMessage(const SheetLimits& limits);
// The refusal of a cell text longer than a table cell holds (16 MB), which would
// otherwise be cut.
std::string CellTextTooLongMessage(std::uint64_t record, const std::string& column);
// Thousands separated by ".": 134.217.728.
std::string GroupedCount(std::uint64_t n);

// What an import gives: either a complete new table and the message to show, or
// (imported false) only a notice, and the open table stays as it is.
struct SheetImport {
  bool imported = false;
  Table table;
  std::string message;
};

// Messages shown after a successful import or export, and the notice of an empty
// workbook (which changes nothing).
inline constexpr const char* kOdsImported = "ODS Importado!";
inline constexpr const char* kEmptyWorkbook = "O arquivo selecionado está vazio.";
inline constexpr const char* kCsvExported = "Exportação para CSV concluída com sucesso!";
inline constexpr const char* kOdsExported = "Arquivo ODS exportado com sucesso!";
inline constexpr const char* kExcelExported = "Exportação para Excel concluída com sucesso!";
std::string ExcelImportedMessage(std::size_t records);

// Text lengths of the text columns an import creates.
inline constexpr int kExcelTextLength = 255;
inline constexpr int kOdsTextLength = 50;

// "Parses as a number": every "," replaced by ".", trimmed, then read in the
// invariant format. The texts NumberText gives NaN and the infinities ("NaN", "INF",
// "-INF") are no numbers: a cell that holds one comes back as a missing value.
bool ParsesAsNumber(std::string_view text, double& value);
// The value of exactly "NaN", "INF" or "-INF" (blanks around allowed).
std::optional<double> NonFiniteNumberText(std::string_view text);

// How a cell's text counts when an import decides a column's type from all its cells
// (docs/formats/missing-values.md). A column is numeric when every cell is a Number
// or Missing or NonFinite and at least one is a Number; otherwise it is text.
enum class CellTextKind {
  Number,     // a number (read by the caller's own rule)
  Missing,    // empty, "NA", "N/A", ".", "-", "NaN" (case ignored): a missing value
  NonFinite,  // "INF", "-INF", "+INF", "Infinity", "-Infinity" (case ignored): left blank,
              // since no statistic can use it
  Other,      // any other text: the column is text
};
// The kind of a trimmed text that is no number.
CellTextKind MissingOrOther(std::string_view trimmed);
// Why column c of `t`, a column of numbers, is text: its first cell that is no number
// and no missing value, as "A coluna peso é de texto: o registro 3 tem \"x\", que não
// é número nem valor ausente (NA, N/A, ., -, NaN).". Empty when c is not a text
// column or holds no number (a column of words needs no explanation).
std::string TextColumnReason(const Table& t, std::size_t c);

// What an import tells of the cells of a numeric column it left blank:
// "3 valores ausentes (NA, N/A, ., -, NaN) da coluna peso ficaram em branco",
// "1 valor infinito da coluna peso ficou em branco".
std::string MissingTextsMessage(std::size_t count, const std::string& column);
std::string InfinitiesMessage(std::size_t count, const std::string& column);

// The shortest text that reads back as exactly v, with the given decimal separator:
// fixed notation when 1e-5 <= |v| < 1e15 ("2,5", "-0,001"), otherwise "1,5E-6",
// "1E20". Non-finite values give "NaN", "INF" or "-INF".
std::string NumberText(double v, char decimalSeparator);

// Imports never cut a text: a text column whose longest value passes its declared
// length gets that longest length (in characters).
void WidenTextColumnsToFit(Table& table);

// XML character escaping in the order "&", "<", ">", "\"", "'". Control characters
// that XML cannot hold (all below U+0020 but tab, LF and CR) are dropped.
std::string XmlEscape(std::string_view s);

// Date-times are held as days since 1899-12-30 (the fraction is the time of day).
// Only the years 1 to 9999 are dates: other values (NaN, infinities, 1e308) have no
// date text (the texts below are empty) and readers leave such cells blank.
bool IsDateInRange(double days);
// "dd/mm/yyyy" and "dd/mm/yyyy hh:nn:ss" with the locale's separators.
std::string DateText(double days, const SheetLocale& locale);
std::string DateTimeText(double days, const SheetLocale& locale);
// The platform's text of a date-time value: the date alone at midnight, otherwise
// date and time.
std::string DateTimeValueText(double days, const SheetLocale& locale);
// Days since 1899-12-30 of a civil date and time; false when out of range.
bool DaysFromDateTime(int year, int month, int day, int hour, int minute, double second,
                      double& days);
// Reads "dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss]", "yyyy-mm-dd" and
// "yyyy-mm-dd[T ]hh:nn[:ss]" into days since 1899-12-30.
bool ParseDateTimeText(std::string_view text, double& days);

// Excel serial day numbers count from 1900-01-01 = 1 and include the phantom
// 1900-02-29 (serial 60); from serial 61 on they equal days since 1899-12-30, and
// below 1 they are times of day alone, as the platform's are. The 1904 date system
// starts at 1904-01-01 = 0.
double ExcelSerialToDays(double serial, bool date1904);
// False for the date-times Excel cannot show as dates (before 1900-01-01, except
// times of day alone).
bool DaysToExcelSerial(double days, double& serial);

}  // namespace ondrel
