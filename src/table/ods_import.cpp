#include "table/ods_import.h"

#include <charconv>
#include <limits>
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

void AppendText(const xml_node& n, std::string& out) {
  for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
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
        AppendText(c, out);
      }
    }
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
// Cells covered by a merged neighbour hold their place as empty cells.
void RowTexts(const xml_node& row, std::size_t limit, std::vector<std::string>& out) {
  out.clear();
  for (xml_node c = row.first_child(); c && out.size() < limit; c = c.next_sibling()) {
    if (!IsCell(c)) continue;
    const std::string text = sx::Is(c, "table-cell") ? CellText(c) : std::string();
    const std::size_t copies =
        std::min(RepeatCount(c, "number-columns-repeated"), limit - out.size());
    for (std::size_t k = 0; k < copies; ++k) out.push_back(text);
  }
}

struct PhysicalRow {
  xml_node node;
  std::size_t repeat;
};

// The sheet's rows in document order, also those grouped under header-row and
// row-group elements.
void CollectRows(const xml_node& parent, std::vector<PhysicalRow>& rows) {
  for (xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (sx::Is(c, "table-row")) {
      rows.push_back({c, RepeatCount(c, "number-rows-repeated")});
    } else if (sx::Is(c, "table-header-rows") || sx::Is(c, "table-row-group") ||
               sx::Is(c, "table-rows")) {
      CollectRows(c, rows);
    }
  }
}

xml_node FirstTable(const xml_node& root) {
  // Depth-first, document order, without recursion so that a deeply nested
  // document cannot overflow the stack.
  xml_node n = root.first_child();
  while (n) {
    if (sx::Is(n, "table")) return n;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling() && n != root) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return {};
}

bool AllEmpty(const std::vector<std::string>& texts) {
  for (const auto& t : texts) {
    if (!t.empty()) return false;
  }
  return true;
}

}  // namespace

SheetImport ImportOdsContent(std::string contentXml, const SheetLimits& limits) {
  pugi::xml_document doc;
  sx::Load(doc, contentXml, "content.xml");
  const xml_node sheet = FirstTable(doc);
  if (!sheet) throw SpreadsheetError("o arquivo não contém nenhuma planilha");
  std::vector<PhysicalRow> rows;
  CollectRows(sheet, rows);

  SheetImport result;
  if (rows.empty()) {
    result.message = kEmptyWorkbook;
    return result;
  }

  // Header: names from row 1, up to the first empty cell after the first column.
  std::vector<std::string> texts;
  RowTexts(rows[0].node, limits.maxColumns + 1, texts);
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
    throw SpreadsheetError("a planilha tem colunas demais (mais de " +
                           std::to_string(limits.maxColumns) + ")");
  const std::size_t ncols = names.size();

  // Row 2 (the second row, which may be a copy of a repeated first row) types the
  // columns, and is the first record.
  std::size_t first = 0;
  std::size_t firstCopies = rows[0].repeat - 1;
  if (firstCopies == 0) first = 1;
  std::vector<std::string> typeRow;
  if (first < rows.size()) RowTexts(rows[first].node, ncols, typeRow);
  Table& table = result.table;
  for (std::size_t c = 0; c < ncols; ++c) {
    double v = 0;
    if (c < typeRow.size() && ParsesAsNumber(typeRow[c], v)) {
      table.AddNumericColumn(names[c]);
    } else {
      table.AddTextColumn(names[c], kOdsTextLength);
    }
  }

  for (std::size_t i = first; i < rows.size(); ++i) {
    RowTexts(rows[i].node, ncols, texts);
    if (AllEmpty(texts)) continue;  // also a run of a million empty rows, unexpanded
    const std::size_t copies = i == 0 ? firstCopies : rows[i].repeat;
    if (copies > limits.maxRecords - table.RecordCount())
      throw SpreadsheetError("a planilha tem linhas demais (mais de " +
                             std::to_string(limits.maxRecords) + ")");
    const std::size_t start = table.RecordCount();
    table.ResizeRecords(start + copies);
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const std::string& t = texts[c];
      if (t.empty()) continue;
      double v = 0;
      const bool numeric = table.IsNumeric(c);
      if (numeric && !ParsesAsNumber(t, v)) continue;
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
  return result;
}

SheetImport ImportOds(const std::string& path, const SheetLimits& limits) {
  const ZipReader zip(path);
  if (!zip.Has("content.xml"))
    throw SpreadsheetError(
        "o arquivo não é uma planilha ODS válida (falta a entrada \"content.xml\")");
  return ImportOdsContent(zip.Read("content.xml", limits.maxXmlBytes), limits);
}

}  // namespace ondrel
