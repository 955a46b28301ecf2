/*
 * Writes a table as CSV text row by row, reusing one line buffer. ExportCsv runs WriteCsv on a
 * temporary path that WriteFileAtomically supplies, and reports stream failures as
 * SpreadsheetError with the final path, the one its caller passed.
 */
#include "table/csv_export.h"

#include <fstream>

#include "table/spreadsheet_file.h"

namespace ondrel {

namespace {

void AppendQuoted(std::string& line, std::string_view text) {
  line += '"';
  for (const char c : text) {
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

void WriteCsv(const Table& table, std::ostream& out, const SheetLocale& locale) {
  out << "\xEF\xBB\xBF";
  const std::size_t cols = table.ColumnCount();
  std::string line;
  for (std::size_t c = 0; c < cols; ++c) {
    if (c > 0) line += ';';
    // Names go unquoted, except one that holds the separator, a quote or a line
    // break: written bare it would shift every later column when read back.
    const std::string& name = table.Name(c);
    if (name.find_first_of(";\"\r\n") != std::string::npos) {
      AppendQuoted(line, name);
    } else {
      line += name;
    }
  }
  line += "\r\n";
  out << line;
  for (std::size_t r = 0; r < table.RecordCount(); ++r) {
    line.clear();
    for (std::size_t c = 0; c < cols; ++c) {
      if (c > 0) line += ';';
      // A null cell leaves nothing between its separators, while an empty text is written as "",
      // so the two stay apart.
      if (table.IsNull(c, r)) continue;
      switch (table.Kind(c)) {
        case ColumnKind::Text:
          AppendQuoted(line, table.Text(c, r));
          break;
        case ColumnKind::Other:
          line += DateTimeText(table.Number(c, r), locale);
          break;
        case ColumnKind::Numeric:
          line += NumberText(table.Number(c, r), ',');
          break;
      }
    }
    line += "\r\n";
    out << line;
  }
}

void ExportCsv(const Table& table, const std::string& path, const SheetLocale& locale) {
  WriteFileAtomically(path, [&](const std::string& temp) {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw SpreadsheetError("não foi possível criar o arquivo \"" + path + "\"");
    WriteCsv(table, out, locale);
    // Buffered data may fail only when flushed, so the stream state is tested after the flush, not
    // before.
    out.flush();
    if (!out) throw SpreadsheetError("não foi possível gravar o arquivo \"" + path + "\"");
  });
}

}  // namespace ondrel
