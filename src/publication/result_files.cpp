/*
 * Writes a list of result tables to one file, with the format picked from the path's lower-cased
 * extension. The workbook formats get sheets that point at the caller's tables, while CSV and HTML
 * are built whole as a string and then written in one call. HTML prints numbers with the places
 * kept beside each cell; CSV does not look at them.
 */
#include "publication/result_files.h"

#include "core/number_format.h"
#include "table/file_access.h"
#include "table/ods_export.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"
#include "table/xlsx_export.h"

namespace ondrel::publication {
namespace {

// Each sheet holds the address of a table inside `tables`, so that vector must outlive the sheets
// and keep its elements where they are.
std::vector<WorkbookSheet> Sheets(const std::vector<ResultTable>& tables) {
  std::vector<WorkbookSheet> sheets;
  std::vector<std::string> taken;
  for (const ResultTable& t : tables) {
    // The names given so far are passed in, and the new one joins them before the next title is
    // handled.
    taken.push_back(WorkbookSheetName(t.title, taken));
    sheets.push_back({taken.back(), &t.table});
  }
  return sheets;
}

// Quotes a field only when it holds a quote, a line break or the delimiter, and doubles the quotes
// inside it: with ";" as delimiter, a;"b" becomes "a;""b""".
std::string CsvField(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string ResultTablesCsv(const std::vector<ResultTable>& tables, char sep) {
  // The decimal separator must not part fields as well: numbers are written below without
  // CsvField, so 1,5 would otherwise split in two.
  const char delimiter = sep == ',' ? ';' : ',';
  std::string out = "\xEF\xBB\xBF";  // UTF-8, as spreadsheets of a Portuguese locale expect
  for (const ResultTable& t : tables) {
    out += CsvField(t.title, delimiter) + "\r\n";
    const Table& table = t.table;
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out += delimiter;
      out += CsvField(table.Name(c), delimiter);
    }
    out += "\r\n";
    for (std::size_t r = 0; r < table.RecordCount(); ++r) {
      for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        if (c > 0) out += delimiter;
        // The delimiter is already written by now, so a null cell leaves an empty field and later
        // columns stay aligned.
        if (table.IsNull(c, r)) continue;
        out += table.IsNumeric(c) ? NumberText(table.Number(c, r), sep)
                                  : CsvField(std::string(table.Text(c, r)), delimiter);
      }
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

std::string ResultTablesHtml(const std::vector<ResultTable>& tables, char sep) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Ondrel: tabelas da análise</title>\n<style>\n"
      "table { border-collapse: collapse; margin: 0 0 1.5em 0; font-family: serif; }\n"
      "caption { text-align: left; font-weight: bold; padding-bottom: 0.3em; }\n"
      "th { border-top: 1px solid black; border-bottom: 1px solid black; padding: 2px 10px; }\n"
      "td { padding: 2px 10px; }\n"
      "td.numero { text-align: right; }\n"
      "tbody tr:last-child td { border-bottom: 1px solid black; }\n"
      "</style>\n</head>\n<body>\n";
  for (const ResultTable& t : tables) {
    const Table& table = t.table;
    // Titles, column names and text cells all pass through XmlEscape, since a heading such as
    // P(F>Fc) holds a character that markup reserves.
    out += "<table>\n<caption>" + XmlEscape(t.title) + "</caption>\n<thead><tr>";
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
      out += "<th>" + XmlEscape(table.Name(c)) + "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < table.RecordCount(); ++r) {
      out += "<tr>";
      for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        if (table.IsNull(c, r)) {
          out += "<td></td>";
        } else if (table.IsNumeric(c)) {
          // A negative count means that no fixed number of places was recorded, and the number
          // then takes the general format.
          const int places = t.Places(c, r);
          const Extended v = table.Number(c, r);
          out += "<td class=\"numero\">" +
                 (places >= 0 ? PlacesText(v, places, sep) : GeneralNumberText(v, sep)) + "</td>";
        } else {
          out += "<td>" + XmlEscape(std::string(table.Text(c, r))) + "</td>";
        }
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

void WriteResultTables(const std::vector<ResultTable>& tables, const std::string& path, char sep) {
  const std::string ext = LowerExtension(path);
  if (ext == ".xlsx") {
    ExportXlsx(Sheets(tables), path);
  } else if (ext == ".ods") {
    SheetLocale locale;
    locale.decimalSeparator = sep;
    ExportOds(Sheets(tables), path, locale);
  } else if (ext == ".csv" || ext == ".html" || ext == ".htm") {
    // A TableFileError from the write becomes a SpreadsheetError with the same message, the type
    // that an unknown extension also throws.
    try {
      WriteWholeFile(path,
                     ext == ".csv" ? ResultTablesCsv(tables, sep) : ResultTablesHtml(tables, sep));
    } catch (const TableFileError& e) {
      throw SpreadsheetError(e.what());
    }
  } else {
    throw SpreadsheetError("as tabelas vão para um arquivo .xlsx, .ods, .csv ou .html: " + path);
  }
}

}  // namespace ondrel::publication
