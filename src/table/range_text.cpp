/*
 * Turns table cells into clipboard text and clipboard text back into cells. AppendRangeText writes
 * line by line through AppendCellText, which quotes just the texts that would otherwise break the
 * layout. Parse undoes that quoting into one shared string and keeps each cell as an offset and
 * length in it, with an index of where each line's cells begin; Cell finds its view through that
 * index.
 */
#include "table/range_text.h"

#include <algorithm>
#include <charconv>

#include "core/number_text.h"
#include "table/table_edit.h"

namespace ondrel {
namespace {

void AppendFullPrecision(double v, char decimalSeparator, std::string& out) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  // On failure nothing is appended, so the cell would read as empty.
  if (ec != std::errc()) return;
  // std::to_chars writes a point whatever the locale, so swapping that one character is enough.
  for (const char* p = buffer; p != end; ++p) out.push_back(*p == '.' ? decimalSeparator : *p);
}

void AppendCellText(const Table& t, std::size_t c, std::size_t r, char decimalSeparator,
                    std::string& out) {
  if (t.IsNull(c, r)) return;
  switch (t.Kind(c)) {
    case ColumnKind::Numeric:
      AppendFullPrecision(t.Number(c, r), decimalSeparator, out);
      return;
    case ColumnKind::Other:
      out += DateTimeText(t.Number(c, r));
      return;
    case ColumnKind::Text:
      break;
  }
  const std::string_view s = t.Text(c, r);
  if (s.find_first_of("\t\r\n\"") == std::string_view::npos) {
    out += s;
    return;
  }
  out.push_back('"');
  for (const char ch : s) {
    // The text a"b goes out as "a""b", which Parse reads back unchanged.
    if (ch == '"') out.push_back('"');
    out.push_back(ch);
  }
  out.push_back('"');
}

}  // namespace

std::string FullPrecisionText(double v, char decimalSeparator) {
  std::string out;
  AppendFullPrecision(v, decimalSeparator, out);
  return out;
}

void AppendRangeText(const Table& t, const CellRange& range, char decimalSeparator,
                     std::string& out) {
  for (std::size_t i = 0; i < range.rows; ++i) {
    for (std::size_t j = 0; j < range.columns; ++j) {
      if (j > 0) out.push_back('\t');
      AppendCellText(t, range.column + j, range.row + i, decimalSeparator, out);
    }
    out.push_back('\n');
  }
}

// For "a", tab, "b", line feed, "c" the cells are a, b, c, the line starts are 0, 2, 3 and the
// width is 2.
PastedCells PastedCells::Parse(std::string_view text) {
  PastedCells p;
  p.text_.reserve(text.size());
  std::size_t i = 0;
  std::size_t lineCells = 0;
  const auto endLine = [&] {
    p.columns_ = std::max(p.columns_, lineCells);
    lineCells = 0;
  };
  bool lineOpen = false;
  while (i < text.size()) {
    // A line is opened only when another character follows, so a final line break adds no line,
    // while a blank line in the middle gets one empty cell.
    if (!lineOpen) {
      p.lineStart_.push_back(p.cells_.size());
      lineOpen = true;
    }
    // One cell.
    const std::uint64_t start = p.text_.size();
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            p.text_.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        p.text_.push_back(text[i++]);
      }
    }
    // This also picks up what follows a closing quote: "a"b becomes ab.
    while (i < text.size() && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') {
      p.text_.push_back(text[i++]);
    }
    p.cells_.push_back({start, p.text_.size() - start});
    ++lineCells;
    if (i == text.size()) break;
    if (text[i] == '\t') {
      ++i;
      if (i == text.size()) {  // a tab at the very end leaves one empty cell
        p.cells_.push_back({p.text_.size(), 0});
        ++lineCells;
      }
      continue;
    }
    // A line break: CR LF counts once.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    endLine();
    lineOpen = false;
  }
  if (lineOpen) endLine();
  // The closing entry lets Cell measure the last line like the others, and is why Rows subtracts
  // one.
  if (!p.lineStart_.empty()) p.lineStart_.push_back(p.cells_.size());
  return p;
}

PastedCells PastedCells::Filled(std::string_view text, std::size_t rows, std::size_t columns) {
  PastedCells p;
  p.text_.assign(text);
  p.columns_ = columns;
  // All slices point at the same single copy of the text.
  p.cells_.assign(rows * columns, Slice{0, text.size()});
  for (std::size_t r = 0; r <= rows; ++r) p.lineStart_.push_back(r * columns);
  if (rows == 0) p.lineStart_.clear();
  return p;
}

// `r` must be below Rows(), as it is not checked; the view points into this object's text and must
// not outlive it.
std::string_view PastedCells::Cell(std::size_t r, std::size_t c) const {
  const std::size_t first = lineStart_[r];
  const std::size_t count = lineStart_[r + 1] - first;
  if (c >= count) return {};
  const Slice s = cells_[first + c];
  return std::string_view(text_).substr(s.offset, s.length);
}

}  // namespace ondrel
