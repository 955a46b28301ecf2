#include "table/text_import.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "core/number_text.h"
#include "core/utf8.h"
#include "table/bulk_memory.h"
#include "table/file_access.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

constexpr char kCandidates[] = {';', ',', '\t', '|'};

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool IsValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Skip ASCII eight bytes at a time: most table files are mostly ASCII.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more = 0;
    std::uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    p += more + 1;
  }
  return true;
}

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when the byte there
// does not start one.
std::size_t Utf8SequenceAt(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = *p;
  if (c < 0x80) return 1;
  int more = 0;
  std::uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    more = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (end - p <= more) return 0;
  for (int i = 1; i <= more; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return static_cast<std::size_t>(more) + 1;
}

// UTF-8 with the bytes that are not part of a valid sequence read as Latin-1
// characters: one stray byte in a UTF-8 file must not turn every accented name of
// it into mojibake, and a Latin-1 file still reads as Latin-1.
std::string Utf8WithLatin1Strays(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const std::size_t n = Utf8SequenceAt(p, end);
    if (n > 0) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
    } else {
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
      ++p;
    }
  }
  return out;
}

// Splits into fields without copying when no field needs unquoting; `scratch`
// holds the unquoted ones. It is a deque because the fields view its strings: a
// vector would move them (and short strings' characters) when it grows.
void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields,
                 std::deque<std::string>& scratch) {
  fields.clear();
  if (line.empty()) return;
  std::size_t used = 0;
  std::size_t i = 0;
  while (true) {
    if (i < line.size() && line[i] == '"') {
      if (scratch.size() <= used) scratch.emplace_back();
      std::string& out = scratch[used++];
      out.clear();
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            out.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.push_back(line[i++]);
      }
      // Whatever follows the closing quote up to the separator belongs to the field.
      const std::size_t stop = std::min(line.find(sep, i), line.size());
      out.append(line.substr(i, stop - i));
      fields.emplace_back(out);
      i = stop;
    } else {
      const std::size_t stop = std::min(line.find(sep, i), line.size());
      fields.push_back(line.substr(i, stop - i));
      i = stop;
    }
    if (i >= line.size()) break;
    ++i;  // past the separator; a separator at the very end leaves one empty field
    if (i == line.size()) {
      fields.emplace_back();
      break;
    }
  }
}

// A field's value: every double quote removed, then blanks trimmed.
std::string_view CleanField(std::string_view f, std::string& buffer) {
  if (f.find('"') != std::string_view::npos) {
    buffer.clear();
    for (char ch : f) {
      if (ch != '"') buffer.push_back(ch);
    }
    f = buffer;
  }
  return TrimView(f);
}

// Parses after replacing every "," by ".". The texts of missing and non-finite
// values are no numbers: MissingOrOther tells them apart.
std::optional<double> ParseCommaNumber(std::string_view f) {
  if (f.find(',') == std::string_view::npos) return ParseInvariantNumber(f);
  char local[64];
  std::string big;
  char* p = local;
  if (f.size() > sizeof local) {
    big.assign(f);
    p = big.data();
  } else {
    std::memcpy(local, f.data(), f.size());
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (p[i] == ',') p[i] = '.';
  }
  return ParseInvariantNumber(std::string_view(p, f.size()));
}

struct ColumnBuild {
  bool numeric = false;
  std::vector<double> values;
  std::string pool;
  std::vector<std::uint32_t> lengths;
  std::vector<std::uint8_t> nulls;
  std::size_t longest = 0;  // characters
};

// Calls fn(record, line) for every record and the number of the line it starts
// on. LF, CR LF and a lone CR all end a record, except inside a quoted field: a
// line break there belongs to the field. Lines without quotes, the common case,
// are found with memchr on LF. A quote never closed leaves its line a record of
// its own, as if it held no quote.
template <typename F>
void ForEachRecord(std::string_view text, char sep, F fn) {
  std::size_t line = 1;
  // A line without quotes: a CR inside it splits it.
  const auto plain = [&](std::string_view piece) {
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    while (true) {
      const void* cr = piece.empty() ? nullptr : std::memchr(piece.data(), '\r', piece.size());
      if (cr == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - piece.data());
      fn(piece.substr(0, at), line++);
      piece.remove_prefix(at + 1);
    }
    fn(piece, line++);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const void* lf = std::memchr(text.data() + i, '\n', text.size() - i);
    const std::size_t end =
        lf == nullptr ? text.size()
                      : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
    const std::string_view physical = text.substr(i, end - i);
    if (std::memchr(physical.data(), '"', physical.size()) == nullptr) {
      plain(physical);
      i = end + 1;
      continue;
    }
    bool quoted = false;
    bool fieldStart = true;
    std::size_t breaks = 0;
    std::size_t j = i;
    for (; j < text.size(); ++j) {
      const char c = text[j];
      if (quoted) {
        if (c == '"') {
          if (j + 1 < text.size() && text[j + 1] == '"') {
            ++j;
          } else {
            quoted = false;
          }
        } else if (c == '\n') {
          ++breaks;
        }
        continue;
      }
      if (c == sep) {
        fieldStart = true;
      } else if (c == '"' && fieldStart) {
        quoted = true;
        fieldStart = false;
      } else if (c == '\n' || c == '\r') {
        break;
      } else {
        fieldStart = false;
      }
    }
    if (quoted) {
      plain(physical);
      i = end + 1;
      continue;
    }
    fn(text.substr(i, j - i), line);
    line += 1 + breaks;
    i = j;
    if (i < text.size())
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
  }
}

std::size_t CountLines(std::string_view text) {
  std::size_t n = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (lf == nullptr) break;
    ++n;
    p = static_cast<const char*>(lf) + 1;
  }
  return n + 1;
}

}  // namespace

char DetectSeparator(std::string_view firstLine) {
  char best = ';';
  std::ptrdiff_t bestCount = 0;
  for (char c : kCandidates) {
    const auto n = std::count(firstLine.begin(), firstLine.end(), c);
    if (n > bestCount) {
      best = c;
      bestCount = n;
    }
  }
  return best;
}

std::vector<std::string> SplitDelimitedLine(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::deque<std::string> scratch;
  SplitFields(line, separator, fields, scratch);
  return {fields.begin(), fields.end()};
}

std::string TextImportMessage(char separator) {
  return std::string("Importado com sucesso usando separador [\"") + separator + "\"]";
}

std::string TextImportMessage(const TextImport& imported) {
  std::string message = TextImportMessage(imported.separator);
  for (const std::string& w : imported.warnings) message += "\r\n" + w;
  return message;
}

TextImport ImportDelimitedText(std::string_view bytes, const SheetLimits& limits) {
  TextImport result;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.empty()) return result;
  std::string converted;
  if (!IsValidUtf8(bytes)) {
    converted = Utf8WithLatin1Strays(bytes);
    bytes = converted;
  }

  const std::string_view first =
      bytes.substr(0, std::min(bytes.find_first_of("\r\n"), bytes.size()));
  const char sep = DetectSeparator(first);
  result.empty = false;
  result.separator = sep;

  std::vector<std::string_view> fields;
  std::deque<std::string> scratch;
  std::string buffer;

  SplitFields(first, sep, fields, scratch);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = CleanField(fields[i], buffer);
    names.emplace_back(name.empty() ? "Campo" + std::to_string(i + 1) : std::string(name));
  }
  const std::size_t expected = CountLines(bytes);
  // A header of 100,000 names over short lines would pad every column with nulls:
  // gigabytes from a file of 100 KB. The table's size is checked before it is built.
  const auto checkSize = [&](std::uint64_t records) {
    try {
      CheckSheetSize(records, names.size(), limits);
    } catch (const SpreadsheetError& e) {
      throw TableFileError(e.what());
    }
  };
  if (names.size() > limits.maxColumns) {
    const bool endsInBreak = bytes.back() == '\n' || bytes.back() == '\r';
    checkSize(expected - 1 - (endsInBreak ? 1 : 0));  // the lines after the header
  }
  const std::size_t maxRecords =
      names.empty() ? limits.maxRecords
                    : std::min<std::uint64_t>(limits.maxRecords, limits.maxCells / names.size());
  const std::size_t reserve = std::min(expected, maxRecords);
  std::vector<ColumnBuild> cols(names.size());

  // Every cell decides its column's type: numeric when each one is a number or a
  // missing value and one at least is a number, text otherwise. So a blank or "NA"
  // in the first record leaves a column of numbers numeric, and a treatment column
  // whose first level is "0" and whose others are words stays text.
  std::vector<std::uint8_t> hasNumber(names.size(), 0);
  std::vector<std::uint8_t> hasOther(names.size(), 0);
  {
    bool header = true;
    ForEachRecord(bytes, sep, [&](std::string_view line, std::size_t) {
      if (header) {
        header = false;
        return;
      }
      SplitFields(line, sep, fields, scratch);
      const std::size_t n = std::min(fields.size(), names.size());
      for (std::size_t c = 0; c < n; ++c) {
        if (hasOther[c] != 0) continue;
        const std::string_view f = CleanField(fields[c], buffer);
        if (!f.empty() && ParseCommaNumber(f)) {
          hasNumber[c] = 1;
        } else if (MissingOrOther(f) == CellTextKind::Other) {
          hasOther[c] = 1;
        }
      }
    });
  }

  // Fields with quotes inside are cleaned into their own buffers, one per position.
  std::vector<std::string> cleanBuffers;
  std::vector<std::string_view> clean;
  std::size_t recordNo = 0;
  std::size_t records = 0;
  // What the table cannot hold is counted, and told, never dropped without a word.
  std::size_t extraValues = 0;
  std::size_t firstExtraLine = 0;
  std::vector<std::size_t> blanked(names.size(), 0);
  std::vector<std::size_t> missingTexts(names.size(), 0);
  std::vector<std::size_t> infinities(names.size(), 0);
  ForEachRecord(bytes, sep, [&](std::string_view line, std::size_t lineNo) {
    if (++recordNo == 1) return;
    SplitFields(line, sep, fields, scratch);
    if (cleanBuffers.size() < fields.size()) cleanBuffers.resize(fields.size());
    clean.clear();
    bool allEmpty = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      clean.push_back(CleanField(fields[i], cleanBuffers[i]));
      if (!clean.back().empty()) allEmpty = false;
    }
    if (recordNo == 2) {
      for (std::size_t c = 0; c < cols.size(); ++c) {
        ColumnBuild& col = cols[c];
        col.numeric = hasNumber[c] != 0 && hasOther[c] == 0;
        ReserveLarge(col.nulls, reserve);
        if (col.numeric) {
          ReserveLarge(col.values, reserve);
        } else {
          ReserveLarge(col.lengths, reserve);
        }
      }
    }
    // Blank lines and lines of empty fields are no records.
    if (allEmpty) return;
    if (++records > maxRecords) checkSize(records);
    for (std::size_t i = cols.size(); i < clean.size(); ++i) {
      if (clean[i].empty()) continue;
      if (extraValues++ == 0) firstExtraLine = lineNo;
    }
    for (std::size_t c = 0; c < cols.size(); ++c) {
      ColumnBuild& col = cols[c];
      const bool present = c < clean.size();
      const std::string_view f = present ? clean[c] : std::string_view();
      if (col.numeric) {
        const auto v = f.empty() ? std::nullopt : ParseCommaNumber(f);
        if (!f.empty() && !v) {
          switch (MissingOrOther(f)) {
            case CellTextKind::Missing:
              ++missingTexts[c];
              break;
            case CellTextKind::NonFinite:
              ++infinities[c];
              break;
            default:
              ++blanked[c];
          }
        }
        col.values.push_back(v.value_or(0.0));
        col.nulls.push_back(v ? 0 : 1);
      } else {
        if (f.size() > Table::kMaxTextBytes) {
          throw TableFileError("o texto da coluna \"" + names[c] + "\" na linha " +
                               std::to_string(lineNo) + " passa de 16 MB");
        }
        // A field that is there, even empty, is a text; a missing one is null.
        col.nulls.push_back(present ? 0 : 1);
        col.lengths.push_back(present ? static_cast<std::uint32_t>(f.size()) : 0);
        if (present) col.pool.append(f);
        if (f.size() > static_cast<std::size_t>(kImportedTextLength)) {
          col.longest = std::max(col.longest, utf8::Length(f));
        }
      }
    }
  });

  for (std::size_t c = 0; c < cols.size(); ++c) {
    if (missingTexts[c] > 0)
      result.warnings.push_back(MissingTextsMessage(missingTexts[c], names[c]));
    if (infinities[c] > 0) result.warnings.push_back(InfinitiesMessage(infinities[c], names[c]));
    if (blanked[c] == 0) continue;
    result.warnings.push_back(
        blanked[c] == 1 ? "1 valor não numérico da coluna " + names[c] + " ficou em branco"
                        : std::to_string(blanked[c]) + " valores não numéricos da coluna " +
                              names[c] + " ficaram em branco");
  }
  if (extraValues > 0) {
    result.warnings.push_back(
        extraValues == 1
            ? "1 valor além da última coluna do cabeçalho foi descartado (linha " +
                  std::to_string(firstExtraLine) + ")"
            : std::to_string(extraValues) +
                  " valores além da última coluna do cabeçalho foram descartados (o primeiro "
                  "na linha " +
                  std::to_string(firstExtraLine) + ")");
  }
  Table& t = result.table;
  for (std::size_t c = 0; c < cols.size(); ++c) {
    ColumnBuild& col = cols[c];
    if (col.numeric) {
      t.AddNumericColumn(names[c], std::move(col.values), std::move(col.nulls));
    } else {
      const int length = static_cast<int>(std::max<std::size_t>(kImportedTextLength, col.longest));
      col.pool.shrink_to_fit();  // the pool grew by doubling; keep only what it holds
      t.AddTextColumn(names[c], length, std::move(col.pool), col.lengths, std::move(col.nulls));
    }
    col = ColumnBuild();
  }
  return result;
}

TextImport ImportTextFile(const std::string& path) {
  const FileBytes file(path);
  return ImportDelimitedText(file.Bytes());
}

}  // namespace ondrel
