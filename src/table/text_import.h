#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {

// Import of delimited text (".csv", ".txt"): the separator is detected from the
// first line, line 1 names the columns, line 2 types them, lines 2 onwards are the
// records.

// Text columns made by the import are this long, or as long as their longest
// value when that is longer (a value is never cut).
inline constexpr int kImportedTextLength = 100;

struct TextImport {
  bool empty = true;  // the file held nothing: the open table must not change
  char separator = ';';
  Table table;
  // Values the table could not hold, counted per kind: texts in a column typed
  // numeric (left blank), values beyond the header's last column (dropped).
  std::vector<std::string> warnings;
};

// The separator among ";", ",", TAB and "|" that occurs most often in the line; the
// earlier in that order on a tie; ";" when none occurs.
char DetectSeparator(std::string_view firstLine);

// Splits one line at `separator`. A field that starts with a double quote runs to
// the closing quote (separators inside do not split, "" stands for one quote) and
// then on to the next separator; blanks never separate. An empty line has no field.
std::vector<std::string> SplitDelimitedLine(std::string_view line, char separator);

// Imports text already in memory: UTF-8 (with or without a byte-order mark), or
// Latin-1 when the bytes are not valid UTF-8. Lines end in LF, CR LF or CR. A table
// past the limits' columns or cells is refused (TableFileError) with its size.
TextImport ImportDelimitedText(std::string_view bytes, const SheetLimits& limits = {});
// How the records are read: cut into pieces at records that begin a line, read side
// by side, then put together in file order. The table and the warnings are the same
// whatever the pieces.
struct TextReadOptions {
  unsigned threads = 0;    // 0: every core the machine has
  std::size_t pieces = 0;  // 0: one per megabyte of records, at most one per thread
  // Told, from the reading threads, of each stretch of the text the reading is
  // through with, so that a mapped file can leave memory as it is read. A stretch
  // may be looked at again (a column found to be text is read once more).
  std::function<void(std::string_view)> readDone;
};
TextImport ImportDelimitedText(std::string_view bytes, const SheetLimits& limits,
                               const TextReadOptions& options);
// Same, from a file; throws TableFileError when it cannot be read.
TextImport ImportTextFile(const std::string& path);

// "Importado com sucesso usando separador [\";\"]"
std::string TextImportMessage(char separator);
// The same, followed by the import's warnings, one per line.
std::string TextImportMessage(const TextImport& imported);

}  // namespace ondrel
