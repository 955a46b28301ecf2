/*
 * Reads one worksheet of an xlsx package into a SheetImport. ReadWorkbookPart finds the workbook
 * part through the package relationships and lists its worksheets; ImportXlsx then loads the
 * shared strings and date styles, which cells refer to by index, before it looks at the sheet. The
 * sheet is parsed row by row in two passes over the same text: the first finds the used range and
 * checks the limits, the second turns cells into ExcelCell values and hands them to
 * ExcelSheetBuilder.
 */
#include "table/xlsx_import.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/number_text.h"
#include "table/spreadsheet_excel.h"
#include "table/spreadsheet_xml.h"
#include "table/zip_archive.h"

namespace ondrel {

namespace {

using pugi::xml_node;
namespace sx = sheetxml;

// Open XML's own limits: 1,048,576 rows by 16,384 columns (A to XFD).
constexpr std::uint32_t kMaxSheetRows = 1048576;
constexpr std::uint32_t kMaxSheetColumns = 16384;

std::string Damaged(const std::string& what) {
  return "a pasta de trabalho está danificada (" + what + ")";
}

// Three bytes are enough, since a code from a four-digit escape is at most 0xFFFF. 0xE9 takes the
// second branch and gives C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Folder part of a part name ("xl/workbook.xml" -> "xl/").
std::string Folder(const std::string& part) {
  const auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
std::string Resolve(const std::string& folder, const std::string& target) {
  // A leading slash makes the target start at the package root instead of the folder. From "xl/",
  // "../custom/a.xml" becomes "custom/a.xml"; a ".." at the root is ignored.
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string seg = path.substr(start, end - start);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct Relationship {
  std::string type;
  std::string target;
};

class Workbook {
 public:
  Workbook(const std::string& path, const SheetLimits& limits) : zip_(path), limits_(limits) {}

  std::string ReadPart(const std::string& name) const {
    return zip_.ReadXml(name, limits_.maxXmlBytes, true);
  }
  bool HasPart(const std::string& name) const { return zip_.Has(name, true); }

  // Builds the name of the relationships part that belongs to the given one: "xl/workbook.xml" has
  // "xl/_rels/workbook.xml.rels", and the empty name stands for the package itself, "_rels/.rels".
  // Without such a part the map is empty. Targets come back as full part names, ready for HasPart
  // and ReadPart.
  std::unordered_map<std::string, Relationship> Relationships(const std::string& part) const {
    std::unordered_map<std::string, Relationship> rels;
    const std::string relsName =
        Folder(part) + "_rels/" + part.substr(Folder(part).size()) + ".rels";
    if (!HasPart(relsName)) return rels;
    std::string xml = ReadPart(relsName);
    pugi::xml_document doc;
    sx::Load(doc, xml, relsName);
    for (xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
      if (!sx::Is(r, "Relationship")) continue;
      rels[sx::Attribute(r, "Id").value()] = {
          sx::Attribute(r, "Type").value(),
          Resolve(Folder(part), sx::Attribute(r, "Target").value())};
    }
    return rels;
  }

 private:
  ZipReader zip_;
  SheetLimits limits_;
};

// Serves both shared items and inline strings. Only t and r/t children are taken, and escapes are
// decoded after the runs are joined.
std::string SharedStringText(const xml_node& si) {
  // The text runs of a string item, without its phonetic guide.
  std::string out;
  for (xml_node c = si.first_child(); c; c = c.next_sibling()) {
    if (sx::Is(c, "t")) {
      out += c.child_value();
    } else if (sx::Is(c, "r")) {
      const xml_node t = sx::Child(c, "t");
      if (t) out += t.child_value();
    }
  }
  return DecodeOoxmlEscapes(out);
}

std::vector<std::string> ReadSharedStrings(const Workbook& wb, const std::string& part) {
  std::vector<std::string> strings;
  if (part.empty() || !wb.HasPart(part)) return strings;
  std::string xml = wb.ReadPart(part);
  pugi::xml_document doc;
  sx::Load(doc, xml, part);
  for (xml_node si = doc.document_element().first_child(); si; si = si.next_sibling()) {
    // Cells refer to strings by position, so an empty item must still be added to keep later
    // indexes right.
    if (sx::Is(si, "si")) strings.push_back(SharedStringText(si));
  }
  return strings;
}

bool IsBuiltInDateFormat(unsigned id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58) || (id >= 71 && id <= 81);
}

// For each cell style (index of "s"), whether it shows a date.
std::vector<bool> ReadDateStyles(const Workbook& wb, const std::string& part) {
  std::vector<bool> dates;
  if (part.empty() || !wb.HasPart(part)) return dates;
  std::string xml = wb.ReadPart(part);
  pugi::xml_document doc;
  sx::Load(doc, xml, part);
  const xml_node root = doc.document_element();
  // Codes the file declares itself, by id. They win over the built-in ranges, so a file that
  // redefines id 14 is judged by its own code.
  std::unordered_map<unsigned, bool> custom;
  for (xml_node f = sx::Child(sx::Child(root, "numFmts"), "numFmt"); f; f = f.next_sibling()) {
    if (!sx::Is(f, "numFmt")) continue;
    custom[sx::Attribute(f, "numFmtId").as_uint()] =
        IsDateFormatCode(sx::Attribute(f, "formatCode").value());
  }
  // Each xf adds one entry, date or not, because a cell's s attribute is a position in this list.
  for (xml_node xf = sx::Child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
    if (!sx::Is(xf, "xf")) continue;
    const unsigned id = sx::Attribute(xf, "numFmtId").as_uint();
    const auto it = custom.find(id);
    dates.push_back(it != custom.end() ? it->second : IsBuiltInDateFormat(id));
  }
  return dates;
}

// "AB12" -> column 27 (0-based) and row 12; false when not a cell reference.
bool ParseReference(std::string_view ref, std::uint32_t& col, std::uint32_t& row) {
  // Reads at most three letters, so c cannot overflow; a fourth letter is left to from_chars,
  // which rejects it. In "AB12", A gives 1 and B gives 1 * 26 + 2 = 28, returned as 27. col and
  // row are written only on success.
  std::size_t i = 0;
  std::uint32_t c = 0;
  while (i < ref.size() && i < 3 &&
         ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    c = c * 26 + static_cast<std::uint32_t>((ref[i] | 0x20) - 'a' + 1);
    ++i;
  }
  if (i == 0 || c > kMaxSheetColumns) return false;
  std::uint32_t r = 0;
  const auto [ptr, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (ec != std::errc() || ptr != ref.data() + ref.size() || r == 0 || r > kMaxSheetRows)
    return false;
  col = c - 1;
  row = r;
  return true;
}

// Borrows the two tables from ImportXlsx, which keeps them alive through both passes.
struct SheetContext {
  const std::vector<std::string>* strings;
  const std::vector<bool>* dateStyles;
  bool date1904;
};

// Chooses by the t attribute how the value is read. A cell with no usable value, such as one
// without v or with an unreadable number or date, comes back as a default ExcelCell rather than as
// an error; a bad shared string index throws.
ExcelCell ReadCell(const xml_node& c, const SheetContext& ctx) {
  ExcelCell cell;
  const std::string_view type = sx::Attribute(c, "t").value();
  if (type == "inlineStr") {
    const xml_node is = sx::Child(c, "is");
    if (is) {
      cell.kind = ExcelCell::Kind::Text;
      cell.text = SharedStringText(is);
    }
    return cell;
  }
  const xml_node v = sx::Child(c, "v");
  if (!v) return cell;
  const std::string_view value = v.child_value();
  if (type == "s") {
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (ec != std::errc() || ptr != value.data() + value.size() || index >= ctx.strings->size())
      throw SpreadsheetError(Damaged("índice de texto compartilhado inválido"));
    cell.kind = ExcelCell::Kind::Text;
    cell.text = (*ctx.strings)[index];
  } else if (type == "str") {
    cell.kind = ExcelCell::Kind::Text;
    cell.text = DecodeOoxmlEscapes(value);
  } else if (type == "b") {
    cell.kind = ExcelCell::Kind::Boolean;
    cell.number = (value == "1" || value == "true") ? 1.0 : 0.0;
  } else if (type == "e") {
    cell.kind = ExcelCell::Kind::Error;
    cell.text = value;
  } else if (type == "d") {
    double days = 0;
    if (ParseDateTimeText(value, days)) {
      cell.kind = ExcelCell::Kind::Date;
      cell.number = days;
    }
  } else {
    const std::optional<double> parsed = ParseInvariantNumber(value);
    if (!parsed) return cell;
    const double number = *parsed;
    // A missing s reads as 0, the first style.
    const std::size_t style = sx::Attribute(c, "s").as_uint();
    // A serial no calendar can show is kept as the number it is.
    if (style < ctx.dateStyles->size() && (*ctx.dateStyles)[style] &&
        IsDateInRange(ExcelSerialToDays(number, ctx.date1904))) {
      cell.kind = ExcelCell::Kind::Date;
      cell.number = ExcelSerialToDays(number, ctx.date1904);
    } else {
      cell.kind = ExcelCell::Kind::Number;
      cell.number = number;
    }
  }
  return cell;
}

// A row's number in the sheet, counted from 1, and the position of its text among the row spans,
// so that it can be parsed again in the second pass.
struct SheetRow {
  std::uint32_t index;
  std::size_t span;
};

// Calls f(column, cellNode) for each cell of a row; cells without a reference follow
// their left neighbour.
template <typename F>
void ForEachCell(const xml_node& row, F f) {
  // The column a cell without a reference would take: after a cell at C5 it is 3, column D.
  std::uint32_t next = 0;
  for (xml_node c = row.first_child(); c; c = c.next_sibling()) {
    if (!sx::Is(c, "c")) continue;
    std::uint32_t col = next;
    const pugi::xml_attribute r = sx::Attribute(c, "r");
    if (r) {
      std::uint32_t rowIndex = 0;
      if (!ParseReference(r.value(), col, rowIndex))
        throw SpreadsheetError(
            Damaged(std::string("referência de célula inválida \"") + r.value() + "\""));
    }
    // ParseReference already limits explicit columns, so this catches a cell without a reference
    // that follows XFD.
    if (col >= kMaxSheetColumns) throw SpreadsheetError(Damaged("coluna além de XFD"));
    next = col + 1;
    f(col, c);
  }
}

// Decides which cells span the used range. An empty string does not count, even when it is shared,
// so cells holding only that do not widen the table.
bool HasValue(const xml_node& c, const SheetContext& ctx) {
  const xml_node v = sx::Child(c, "v");
  if (!v) {
    const xml_node is = sx::Child(c, "is");
    return is && !SharedStringText(is).empty();
  }
  const std::string_view value = v.child_value();
  if (value.empty()) return false;
  if (std::string_view(sx::Attribute(c, "t").value()) == "s") {
    std::size_t index = 0;
    std::from_chars(value.data(), value.data() + value.size(), index);
    // An index past the end counts as a value, so that ReadCell meets the cell and throws instead
    // of the damage going unnoticed.
    return index >= ctx.strings->size() || !(*ctx.strings)[index].empty();
  }
  return true;
}

// The bytes of the shared string a cell refers to (0 for any other cell).
std::uint64_t SharedTextBytes(const xml_node& c, const SheetContext& ctx) {
  if (std::string_view(sx::Attribute(c, "t").value()) != "s") return 0;
  const std::string_view value = sx::Child(c, "v").child_value();
  std::size_t index = 0;
  const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
  if (ec != std::errc() || index >= ctx.strings->size()) return 0;
  return (*ctx.strings)[index].size();
}

}  // namespace

// Looks for a date or time letter outside quotes, escapes and brackets in the first section.
// "dd/mm/yyyy" is a date at its first letter; "[Red]0.00" skips the bracket and finds none. An
// unclosed quote or bracket gives false.
bool IsDateFormatCode(const std::string& code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const auto close = code.find('"', i + 1);
      if (close == std::string::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown literally or used as padding
    } else if (c == '[') {
      const auto close = code.find(']', i + 1);
      if (close == std::string::npos) return false;
      // [h], [mm], [ss] are elapsed times; colours and conditions are not dates.
      const std::string inner = code.substr(i + 1, close - i - 1);
      if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string::npos) return true;
      i = close;
    } else if (c == ';') {
      return false;  // the first section decides
    } else {
      switch (c | 0x20) {
        case 'y':
        case 'm':
        case 'd':
        case 'h':
        case 's':
          return true;
        default:
          break;
      }
    }
  }
  return false;
}

// Replaces each complete "_xHHHH_" with its character and does not scan the result again. So
// "_x005F_x0041_" becomes "_x0041_": the first escape yields the underscore, and the rest no
// longer starts an escape.
std::string DecodeOoxmlEscapes(std::string_view s) {
  if (s.find("_x") == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() + 0 && s[i + 1] == 'x' && IsHex(s[i + 2]) &&
        IsHex(s[i + 3]) && IsHex(s[i + 4]) && IsHex(s[i + 5]) && s[i + 6] == '_') {
      std::uint32_t cp = 0;
      std::from_chars(s.data() + i + 2, s.data() + i + 6, cp, 16);
      AppendUtf8(out, cp);
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

namespace {

struct Worksheet {
  std::string name;
  std::string part;
};

// The workbook part, parsed: where it is, its root element (the document keeps the
// buffer), and its sheets that are worksheets, in the workbook's order.
struct WorkbookPart {
  // The usual name, used when the package relationships name no other.
  std::string part = "xl/workbook.xml";
  std::string xml;
  pugi::xml_document doc;
  pugi::xml_node root;
  std::unordered_map<std::string, Relationship> rels;
  std::vector<Worksheet> worksheets;
};

// Fills out in place because root is a handle into out.doc, which in turn needs out.xml to stay
// alive.
void ReadWorkbookPart(const Workbook& wb, WorkbookPart& out) {
  if (wb.HasPart("xl/workbook.bin"))
    throw SpreadsheetError(
        "o formato .xlsb (pasta de trabalho binária do Excel) não é suportado; salve a "
        "planilha como .xlsx ou .xls e importe de novo");
  // Types are matched by their ending, because the strict and transitional forms of the standard
  // use different prefixes.
  for (const auto& [id, rel] : wb.Relationships("")) {
    if (EndsWith(rel.type, "/officeDocument")) out.part = rel.target;
  }
  if (!wb.HasPart(out.part))
    throw SpreadsheetError("o arquivo não é uma pasta de trabalho do Excel (.xlsx)");
  out.xml = wb.ReadPart(out.part);
  sx::Load(out.doc, out.xml, out.part);
  out.root = out.doc.document_element();
  out.rels = wb.Relationships(out.part);
  for (xml_node s = sx::Child(out.root, "sheets").first_child(); s; s = s.next_sibling()) {
    if (!sx::Is(s, "sheet")) continue;
    // Sheets whose relationship has another type, such as chart sheets, are left out, so positions
    // in the list count worksheets only.
    const auto it = out.rels.find(sx::Attribute(s, "id").value());
    if (it != out.rels.end() && EndsWith(it->second.type, "/worksheet"))
      out.worksheets.push_back({sx::Attribute(s, "name").value(), it->second.target});
  }
}

}  // namespace

std::vector<std::string> XlsxSheetNames(const std::string& path, const SheetLimits& limits) {
  const Workbook wb(path, limits);
  WorkbookPart workbook;
  ReadWorkbookPart(wb, workbook);
  std::vector<std::string> names;
  for (const Worksheet& w : workbook.worksheets) names.push_back(w.name);
  return names;
}

SheetImport ImportXlsx(const std::string& path, const SheetLocale& locale,
                       const SheetLimits& limits, const SheetChoice& sheet) {
  const Workbook wb(path, limits);
  WorkbookPart workbook;
  ReadWorkbookPart(wb, workbook);
  const xml_node root = workbook.root;
  const std::string_view d1904 = sx::Attribute(sx::Child(root, "workbookPr"), "date1904").value();
  const auto& rels = workbook.rels;

  std::vector<std::string> names;
  for (const Worksheet& w : workbook.worksheets) names.push_back(w.name);
  // ChosenSheetIndex is asked only when there is a sheet to choose; an empty list ends in the
  // error below.
  const std::string sheetPart = workbook.worksheets.empty()
                                    ? std::string()
                                    : workbook.worksheets[ChosenSheetIndex(names, sheet)].part;
  if (sheetPart.empty() || !wb.HasPart(sheetPart))
    throw SpreadsheetError("a pasta de trabalho não contém nenhuma planilha");

  std::string stringsPart;
  std::string stylesPart;
  for (const auto& [id, rel] : rels) {
    if (EndsWith(rel.type, "/sharedStrings")) stringsPart = rel.target;
    if (EndsWith(rel.type, "/styles")) stylesPart = rel.target;
  }
  const std::vector<std::string> strings = ReadSharedStrings(wb, stringsPart);
  const std::vector<bool> dateStyles = ReadDateStyles(wb, stylesPart);
  const SheetContext ctx{&strings, &dateStyles, d1904 == "1" || d1904 == "true"};

  // Must stay unchanged to the end, because the spans mark places in it and the second pass parses
  // from it again.
  const std::string sheetXml = wb.ReadPart(sheetPart);
  const std::optional<std::vector<sx::Span>> spans =
      sx::RowSpans(sheetXml, "sheetData", "row", sheetPart);
  // Without spans no rows are read below, so XML that does parse ends in the empty-workbook
  // notice.
  if (!spans) {
    pugi::xml_document sheet;  // says whether the XML is malformed
    std::string copy = sheetXml;
    sx::Load(sheet, copy, sheetPart);
  }
  // Holds one row at a time, so a large sheet is never a full tree in memory; nodes of a row are
  // invalid once the next is loaded.
  pugi::xml_document doc;

  // Rows in sheet order, and the used range: the rectangle of non-empty cells.
  std::vector<SheetRow> rows;
  // The minimums start past the last row and column, so the first non-empty cell replaces them.
  // Rows count from 1, so a maxRow still 0 afterwards means that no cell had a value; maxCol
  // cannot tell, as column A is 0.
  std::uint32_t minRow = kMaxSheetRows + 1, maxRow = 0, minCol = kMaxSheetColumns, maxCol = 0;
  std::uint32_t nextRow = 1;
  // One shared string can stand in every cell: its references are counted against
  // the text limit here, before a single text is copied into the table.
  std::uint64_t sharedTextBytes = 0;
  for (std::size_t i = 0; spans && i < spans->size(); ++i) {
    const xml_node r = sx::LoadSpan(doc, sheetXml, (*spans)[i], sheetPart);
    std::uint32_t index = nextRow;
    if (const pugi::xml_attribute a = sx::Attribute(r, "r")) {
      index = a.as_uint();
      if (index == 0 || index > kMaxSheetRows)
        throw SpreadsheetError(
            Damaged(std::string("número de linha inválido \"") + a.value() + "\""));
    }
    if (index > kMaxSheetRows) throw SpreadsheetError(Damaged("linha além de 1048576"));
    nextRow = index + 1;
    rows.push_back({index, i});
    ForEachCell(r, [&](std::uint32_t col, const xml_node& c) {
      if (!HasValue(c, ctx)) return;
      sharedTextBytes += SharedTextBytes(c, ctx);
      if (sharedTextBytes > limits.maxTextBytes) throw SpreadsheetError(TooMuchTextMessage(limits));
      minRow = std::min(minRow, index);
      maxRow = std::max(maxRow, index);
      minCol = std::min(minCol, col);
      maxCol = std::max(maxCol, col);
    });
  }
  SheetImport result;
  if (maxRow == 0) {
    result.message = kEmptyWorkbook;
    return result;
  }
  // fill walks the rows with a cursor that only moves forward, so they must be in order. The
  // stable sort keeps rows with the same number in file order, and among those the later non-empty
  // cell wins.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SheetRow& a, const SheetRow& b) { return a.index < b.index; });

  const std::size_t ncols = maxCol - minCol + 1;
  // One cell at XFD1048576 makes a used range of 17 billion cells: refused here,
  // before any row is built.
  CheckSheetSize(maxRow - minRow, ncols, limits);
  std::vector<ExcelCell> cells(ncols);
  // The cursor of fill. Calls must ask for rising row numbers, and it has to be reset before a row
  // can be read again.
  std::size_t at = 0;
  // The cells of used-range row `index` (all empty when the sheet has no such row).
  const auto fill = [&](std::uint32_t index, std::vector<ExcelCell>& out) {
    for (ExcelCell& c : out) c = ExcelCell{};
    while (at < rows.size() && rows[at].index < index) ++at;
    for (; at < rows.size() && rows[at].index == index; ++at) {
      const xml_node row = sx::LoadSpan(doc, sheetXml, (*spans)[rows[at].span], sheetPart);
      ForEachCell(row, [&](std::uint32_t col, const xml_node& c) {
        // Cells outside the range are empty ones; without the test their offset would fall outside
        // the vector.
        if (col < minCol || col > maxCol) return;
        ExcelCell cell = ReadCell(c, ctx);
        if (!cell.IsEmpty()) out[col - minCol] = std::move(cell);
      });
    }
  };
  ExcelSheetBuilder builder(locale, limits);
  std::vector<ExcelCell> header(ncols);
  // The first used row is the header. Columns also gets the first record beside it, or empty cells
  // when there is none.
  fill(minRow, header);
  if (minRow < maxRow) fill(minRow + 1, cells);
  builder.Columns(header, cells);
  // The first record was already read for Columns, which moved the cursor past it. With rows 3 to
  // 5 used, row 4 is read twice and the loop records 4 and 5.
  at = 0;
  for (std::uint32_t r = minRow + 1; r <= maxRow; ++r) {
    // A row number missing from the sheet still gives a record, made of empty cells.
    fill(r, cells);
    builder.Record(cells);
  }
  return builder.Finish();
}

}  // namespace ondrel
