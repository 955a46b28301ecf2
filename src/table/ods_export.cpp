/*
 * Builds an OpenDocument spreadsheet as XML text and packs it into a ZIP file. The single-table
 * forms wrap their table in a one-sheet list and hand it to the forms that take several. Each
 * record cell is first turned into the text the user would see, and that text decides whether it
 * becomes a number or a string cell. The whole document is held in memory before the container is
 * written.
 */
#include "table/ods_export.h"

#include "core/utf8.h"
#include "table/spreadsheet_file.h"
#include "table/zip_archive.h"

namespace ondrel {

namespace {

constexpr const char* kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

void AppendStringCell(std::string& out, std::string_view text) {
  out += "<table:table-cell office:value-type=\"string\"><text:p>";
  out += XmlEscape(text);
  out += "</text:p></table:table-cell>";
}

// Neither argument is escaped, so both must be free of markup; the caller passes only text that
// has parsed as a number.
void AppendFloatCell(std::string& out, std::string_view value, std::string_view text) {
  out += "<table:table-cell office:value-type=\"float\" office:value=\"";
  out += value;
  out += "\"><text:p>";
  out += text;
  out += "</text:p></table:table-cell>";
}

// The cell's text as the grid shows it: numbers in the user's format, date-times as
// dates (with the time when there is one), texts as they are.
std::string CellText(const Table& t, std::size_t c, std::size_t r, const SheetLocale& loc) {
  if (t.IsNull(c, r)) return {};
  switch (t.Kind(c)) {
    case ColumnKind::Numeric:
      return NumberText(t.Number(c, r), loc.decimalSeparator);
    case ColumnKind::Text:
      return std::string(t.Text(c, r));
    case ColumnKind::Other:
      // Columns of this kind hold their date-times as numbers, hence the read through Number.
      return DateTimeValueText(t.Number(c, r), loc);
  }
  return {};
}

}  // namespace

std::string OdsContentXml(const Table& table, const SheetLocale& locale) {
  return OdsContentXml({{"Dados", &table}}, locale);
}

// Each sheet's table pointer is followed without a check, so it must not be null and must stay
// valid during the call.
std::string OdsContentXml(const std::vector<WorkbookSheet>& sheets, const SheetLocale& locale) {
  std::size_t cells = 0;
  for (const WorkbookSheet& s : sheets) cells += s.table->RecordCount() * s.table->ColumnCount();
  std::string out;
  // A guess at 64 bytes a cell to limit regrowth: 1,000 records of 10 columns reserve 640,512
  // bytes. Longer content still fits, as the string grows.
  out.reserve(512 + cells * 64);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:office:version=\"1.2\">"
      "<office:body><office:spreadsheet>";
  for (const WorkbookSheet& sheet : sheets) {
    const Table& table = *sheet.table;
    out += "<table:table table:name=\"" + XmlEscape(sheet.name) + "\">";
    const std::size_t cols = table.ColumnCount();
    out += "<table:table-row>";
    // Names are written as strings without a number test, so a column called "2020" keeps a text
    // heading.
    for (std::size_t c = 0; c < cols; ++c) AppendStringCell(out, table.Name(c));
    out += "</table:table-row>";
    for (std::size_t r = 0; r < table.RecordCount(); ++r) {
      out += "<table:table-row>";
      for (std::size_t c = 0; c < cols; ++c) {
        const std::string t = CellText(table, c, r, locale);
        double v = 0;
        // The text decides, not the column's kind, so a text column can yield number cells. An
        // accepted "12,5" is stored with the value "12.5" and still displays "12,5".
        if (ParsesAsNumber(t, v)) {
          // The value attribute takes the text with "." as the decimal point; blanks
          // around it are dropped so that every reader takes it as a number.
          std::string u = utf8::Trim(t);
          for (char& ch : u) {
            if (ch == ',') ch = '.';
          }
          AppendFloatCell(out, u, t);
        } else {
          AppendStringCell(out, t);
        }
      }
      out += "</table:table-row>";
    }
    out += "</table:table>";
  }
  out += "</office:spreadsheet></office:body></office:document-content>";
  return out;
}

std::string OdsManifestXml() {
  // The media type given for "/" repeats kMimeType, so the two must change together.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<manifest:manifest "
         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

void ExportOds(const Table& table, const std::string& path, const SheetLocale& locale) {
  ExportOds({{"Dados", &table}}, path, locale);
}

void ExportOds(const std::vector<WorkbookSheet>& sheets, const std::string& path,
               const SheetLocale& locale) {
  std::string content = OdsContentXml(sheets, locale);
  // The archive is built at the temporary path the helper supplies, not at the final one.
  WriteFileAtomically(path, [&](const std::string& temp) {
    ZipWriter zip(temp);
    // The format wants this entry first and uncompressed, so that programs can recognise the file
    // type from its opening bytes.
    zip.AddStored("mimetype", kMimeType);
    // The content is moved out here, so this callback can serve for one run only.
    zip.AddDeflated("content.xml", std::move(content));
    zip.AddDeflated("META-INF/manifest.xml", OdsManifestXml());
    zip.Close();
  });
}

}  // namespace ondrel
