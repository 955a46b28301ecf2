#include "table/ods_import.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "core/utf8.h"
#include "table/spreadsheet_xml.h"
#include "table/zip_archive.h"

namespace ondrel {

namespace {

using pugi::xml_node;
namespace sx = sheetxml;

// A repeat count: an integer, 1 when missing or not an integer; huge counts are
// clamped, and the callers never expand more copies than they can use.
std::size_t RepeatCount(const xml_node& n, std::string_view attr) {
  const pugi::xml_attribute a = sx::Attribute(n, attr);
  if (!a) return 1;
  const std::string_view v = a.value();
  unsigned long long count = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), count);
  if (ptr != v.data() + v.size() || v.empty()) return 1;
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<std::size_t>::max();
  if (ec != std::errc() || count == 0) return 1;
  return static_cast<std::size_t>(count);
}

// Walks the cell's tree without recursion: a hostile file can nest spans a hundred
// thousand deep, more than the stack holds.
void AppendText(const xml_node& root, std::string& out) {
  xml_node c = root.first_child();
  while (c) {
    bool descend = false;
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (c.type() == pugi::node_element) {
      // Runs of blanks and tabs are stored as elements; a comment attached to the
      // cell is not part of its text.
      if (sx::Is(c, "s")) {
        out.append(std::min<std::size_t>(RepeatCount(c, "c"), 1024), ' ');
      } else if (sx::Is(c, "tab")) {
        out += '\t';
      } else if (!sx::Is(c, "annotation")) {
        descend = c.first_child();
      }
    }
    if (descend) {
      c = c.first_child();
      continue;
    }
    // Next in document order, climbing back towards the cell.
    while (c != root && !c.next_sibling()) c = c.parent();
    if (c == root) break;
    c = c.next_sibling();
  }
}

// The text of a cell: its "office:value" when it has one, else the text of its
// paragraphs joined without a separator; trimmed.
std::string CellText(const xml_node& cell) {
  const pugi::xml_attribute value = sx::Attribute(cell, "value");
  if (value) return utf8::Trim(value.value());
  std::string text;
  AppendText(cell, text);
  return utf8::Trim(text);
}

bool IsCell(const xml_node& n) {
  return sx::Is(n, "table-cell") || sx::Is(n, "covered-table-cell");
}

// The texts of a row's cells, each repeated as its count says, up to `limit` cells.
// Cells covered by a merged neighbour hold their place as empty cells. The repeats
// of one text must not add up to more than the table may hold, nor may a text pass
// what a cell holds (it would be cut).
void RowTexts(const xml_node& row, std::size_t limit, std::uint64_t record,
              const SheetLimits& limits, std::vector<std::string>& out) {
  out.clear();
  std::uint64_t bytes = 0;
  for (xml_node c = row.first_child(); c && out.size() < limit; c = c.next_sibling()) {
    if (!IsCell(c)) continue;
    const std::string text = sx::Is(c, "table-cell") ? CellText(c) : std::string();
    if (text.size() > Table::kMaxTextBytes)
      throw SpreadsheetError(
          CellTextTooLongMessage(record, "Coluna" + std::to_string(out.size() + 1)));
    const std::size_t copies =
        std::min(RepeatCount(c, "number-columns-repeated"), limit - out.size());
    bytes += text.size() * copies;  // at most 16 MB times 16,385
    if (bytes > limits.maxTextBytes) throw SpreadsheetError(TooMuchTextMessage(limits));
    for (std::size_t k = 0; k < copies; ++k) out.push_back(text);
  }
}

bool AllEmpty(const std::vector<std::string>& texts) {
  for (const auto& t : texts) {
    if (!t.empty()) return false;
  }
  return true;
}

}  // namespace

SheetImport ImportOdsContent(std::string contentXml, const SheetLimits& limits,
                             const SheetChoice& sheet) {
  static const std::string kPart = "content.xml";
  // Each "table" element not inside another is a sheet; the chosen one's rows are read
  // one at a time (also those grouped under header-row and row-group elements).
  std::size_t index = 0;
  if (sheet.index || !sheet.asTyped.empty())
    index = ChosenSheetIndex(sx::ContainerAttributes(contentXml, "table", "name", kPart), sheet);
  const std::optional<std::vector<sx::Span>> spans =
      sx::RowSpans(contentXml, "table", "table-row", kPart, index);
  if (!spans) {
    // No sheet: either a document of another kind or malformed XML; say which.
    pugi::xml_document doc;
    sx::Load(doc, contentXml, kPart);
    throw SpreadsheetError("o arquivo não contém nenhuma planilha");
  }
  const std::vector<sx::Span>& rows = *spans;
  SheetImport result;
  if (rows.empty()) {
    result.message = kEmptyWorkbook;
    return result;
  }
  pugi::xml_document doc;
  const auto rowAt = [&](std::size_t i) { return sx::LoadSpan(doc, contentXml, rows[i], kPart); };

  // Header: names from row 1, up to the first empty cell after the first column.
  std::vector<std::string> texts;
  xml_node row = rowAt(0);
  const std::size_t firstRepeat = RepeatCount(row, "number-rows-repeated");
  RowTexts(row, limits.maxColumns + 1, 0, limits, texts);
  std::vector<std::string> names;
  bool headerHasText = false;
  for (const std::string& t : texts) {
    if (t.empty()) {
      if (!names.empty()) break;
      names.push_back("Coluna1");
      continue;
    }
    headerHasText = true;
    names.push_back(t);
  }
  if (names.size() > limits.maxColumns)
    throw SpreadsheetError("a tabela é grande demais (mais colunas do que o limite de " +
                           GroupedCount(limits.maxColumns) + ")");
  const std::size_t ncols = names.size();

  // Row 2 (the second row, which may be a copy of a repeated first row) is the first
  // record. Every record's cell types its column: numeric when each is a number or a
  // missing value and one at least is a number, text otherwise.
  const std::size_t firstCopies = firstRepeat - 1;
  const std::size_t first = firstCopies == 0 ? 1 : 0;
  std::vector<std::uint8_t> hasNumber(ncols, 0);
  std::vector<std::uint8_t> hasOther(ncols, 0);
  for (std::size_t i = first; i < rows.size(); ++i) {
    RowTexts(rowAt(i), ncols, i + 1, limits, texts);
    for (std::size_t c = 0; c < texts.size() && c < ncols; ++c) {
      if (hasOther[c] != 0) continue;
      double v = 0;
      if (ParsesAsNumber(texts[c], v)) {
        hasNumber[c] = 1;
      } else if (MissingOrOther(utf8::Trim(texts[c])) == CellTextKind::Other) {
        hasOther[c] = 1;
      }
    }
  }
  Table& table = result.table;
  for (std::size_t c = 0; c < ncols; ++c) {
    if (hasNumber[c] != 0 && hasOther[c] == 0) {
      table.AddNumericColumn(names[c]);
    } else {
      table.AddTextColumn(names[c], kOdsTextLength);
    }
  }
  std::vector<std::size_t> missing(ncols, 0);
  std::vector<std::size_t> infinite(ncols, 0);

  std::uint64_t textBytes = 0;
  for (std::size_t i = first; i < rows.size(); ++i) {
    row = rowAt(i);
    RowTexts(row, ncols, table.RecordCount() + 1, limits, texts);
    if (AllEmpty(texts)) continue;  // also a run of a million empty rows, unexpanded
    const std::size_t copies = i == 0 ? firstCopies : RepeatCount(row, "number-rows-repeated");
    // The size the table would reach, checked before a single copy is made.
    std::uint64_t records = 0;
    if (__builtin_add_overflow(std::uint64_t{table.RecordCount()}, std::uint64_t{copies}, &records))
      records = std::numeric_limits<std::uint64_t>::max();
    CheckSheetSize(records, ncols, limits);
    std::uint64_t rowText = 0;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      if (table.IsText(c)) rowText += texts[c].size();
    }
    if (rowText > 0 && copies > (limits.maxTextBytes - textBytes) / rowText)
      throw SpreadsheetError(TooMuchTextMessage(limits));
    textBytes += rowText * copies;
    const std::size_t start = table.RecordCount();
    table.ResizeRecords(start + copies);
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const std::string& t = texts[c];
      if (t.empty()) continue;
      double v = 0;
      const bool numeric = table.IsNumeric(c);
      if (numeric && !ParsesAsNumber(t, v)) {
        (MissingOrOther(utf8::Trim(t)) == CellTextKind::NonFinite ? infinite : missing)[c] +=
            copies;
        continue;
      }
      for (std::size_t r = start; r < start + copies; ++r) {
        if (numeric) {
          table.SetNumber(c, r, v);
        } else {
          table.SetText(c, r, t);
        }
      }
    }
  }

  if (!headerHasText && table.RecordCount() == 0) {
    result.message = kEmptyWorkbook;
    return result;
  }
  WidenTextColumnsToFit(table);
  result.imported = true;
  result.message = kOdsImported;
  for (std::size_t c = 0; c < ncols; ++c) {
    if (missing[c] > 0) result.message += "\r\n" + MissingTextsMessage(missing[c], names[c]);
    if (infinite[c] > 0) result.message += "\r\n" + InfinitiesMessage(infinite[c], names[c]);
  }
  return result;
}

namespace {

std::string ReadOdsContent(const std::string& path, const SheetLimits& limits) {
  const ZipReader zip(path);
  if (!zip.Has("content.xml"))
    throw SpreadsheetError(
        "o arquivo não é uma planilha ODS válida (falta a entrada \"content.xml\")");
  return zip.ReadXml("content.xml", limits.maxXmlBytes);
}

}  // namespace

SheetImport ImportOds(const std::string& path, const SheetLimits& limits,
                      const SheetChoice& sheet) {
  return ImportOdsContent(ReadOdsContent(path, limits), limits, sheet);
}

std::vector<std::string> OdsSheetNames(const std::string& path, const SheetLimits& limits) {
  return sx::ContainerAttributes(ReadOdsContent(path, limits), "table", "name", "content.xml");
}

}  // namespace ondrel
