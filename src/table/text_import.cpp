#include "table/text_import.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "core/number_text.h"
#include "core/utf8.h"
#include "table/bulk_memory.h"
#include "table/file_access.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"
#include "table/text_records.h"

namespace ondrel {
namespace {

constexpr char kCandidates[] = {';', ',', '\t', '|'};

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

// One column of one piece of the file. A column is read as numbers until a cell
// that is neither a number nor a missing value turns up; then the piece's earlier
// records are read again for that column alone, as texts. So every cell is parsed
// once, and the text is read a second time only up to where a column of numbers
// turned out to be text (a treatment column "0", "1", ..., then "a").
struct ColumnPart {
  bool text = false;
  bool hasNumber = false;
  std::vector<double> values;
  std::vector<std::uint8_t> nulls;
  std::string pool;
  std::vector<std::uint32_t> lengths;
  std::size_t longest = 0;  // characters
  std::size_t missingTexts = 0, infinities = 0, blanked = 0;
};

// A piece of the records, cut at a record that begins a line, read on its own.
// Line numbers within it count from 1 until the pieces are put together.
struct Piece {
  std::string_view text;
  std::size_t reserve = 0;  // records to make room for
  std::vector<ColumnPart> cols;
  std::size_t records = 0;
  std::size_t lines = 0;  // lines the piece spans
  std::size_t extraValues = 0, firstExtraLine = 0;
  std::size_t tooLongLine = 0, tooLongColumn = 0;  // the first text over 16 MB; 0: none
  bool overLimit = false;                          // more records than the table may hold
};

class PieceReader {
 public:
  PieceReader(char sep, std::size_t columns, std::size_t maxRecords,
              const std::function<void(std::string_view)>& readDone)
      : sep_(sep), columns_(columns), maxRecords_(maxRecords), readDone_(readDone) {}

  void Read(Piece& p) const {
    p.cols.resize(columns_);
    for (ColumnPart& col : p.cols) {
      ReserveLarge(col.nulls, p.reserve);
      ReserveLarge(col.values, p.reserve);
    }
    RecordFields fields;
    // The text behind is handed back every few megabytes: the table grows as the
    // text is read, and both at once would double the memory of a large file.
    constexpr std::size_t kDoneStep = std::size_t{8} << 20;
    std::size_t done = 0;
    const RecordScanEnd end =
        ForEachRecord(p.text, sep_, 1, [&](std::string_view record, std::size_t line) {
          const auto at = static_cast<std::size_t>(record.data() - p.text.data());
          if (readDone_ && at - done >= kDoneStep) {
            readDone_(p.text.substr(done, at - done));
            done = at;
          }
          // Blank lines and lines of empty fields are no records.
          if (!fields.SplitClean(record, sep_)) return true;
          if (++p.records > maxRecords_) {
            p.overLimit = true;
            return false;
          }
          const auto& clean = fields.Clean();
          for (std::size_t i = columns_; i < clean.size(); ++i) {
            if (clean[i].empty()) continue;
            if (p.extraValues++ == 0) p.firstExtraLine = line;
          }
          for (std::size_t c = 0; c < columns_; ++c) {
            ColumnPart& col = p.cols[c];
            const bool present = c < clean.size();
            const std::string_view f = present ? clean[c] : std::string_view();
            if (!col.text) {
              const auto v = f.empty() ? std::nullopt : ParseDecimalMarkNumber(f);
              if (v || f.empty()) {
                col.hasNumber |= v.has_value();
                col.values.push_back(v.value_or(0.0));
                col.nulls.push_back(v ? 0 : 1);
                continue;
              }
              const CellTextKind kind = MissingOrOther(f);
              if (kind != CellTextKind::Other) {
                if (kind == CellTextKind::Missing) {
                  ++col.missingTexts;
                } else if (kind == CellTextKind::NonFinite) {
                  ++col.infinities;
                } else {
                  ++col.blanked;
                }
                col.values.push_back(0.0);
                col.nulls.push_back(1);
                continue;
              }
              if (!ReadAsText(p, {c}, at)) return false;
            }
            if (!AppendText(p, c, f, present, line)) return false;
          }
          return true;
        });
    p.lines = end.line - 1;
    if (readDone_) readDone_(p.text.substr(done));
  }

  // Reads the columns again, as texts, over the records of the piece that begin
  // before `upTo`. False when a text is too long for a cell.
  bool ReadAsText(Piece& p, const std::vector<std::size_t>& columns, std::size_t upTo) const {
    for (const std::size_t c : columns) {
      ColumnPart& col = p.cols[c];
      col.text = true;
      const std::size_t room = col.nulls.capacity();
      std::vector<double>().swap(col.values);
      col.nulls.clear();
      col.lengths.clear();
      ReserveLarge(col.lengths, room);
    }
    RecordFields fields;
    bool fits = true;
    ForEachRecord(p.text.substr(0, upTo), sep_, 1, [&](std::string_view record, std::size_t line) {
      if (!fields.SplitClean(record, sep_)) return true;
      const auto& clean = fields.Clean();
      for (const std::size_t c : columns) {
        const bool present = c < clean.size();
        if (!AppendText(p, c, present ? clean[c] : std::string_view(), present, line)) {
          fits = false;
          return false;
        }
      }
      return true;
    });
    return fits;
  }

 private:
  bool AppendText(Piece& p, std::size_t c, std::string_view f, bool present,
                  std::size_t line) const {
    ColumnPart& col = p.cols[c];
    if (f.size() > Table::kMaxTextBytes) {
      if (p.tooLongLine == 0 || line < p.tooLongLine) {
        p.tooLongLine = line;
        p.tooLongColumn = c;
      }
      return false;
    }
    // A field that is there, even empty, is a text; a missing one is null.
    col.nulls.push_back(present ? 0 : 1);
    col.lengths.push_back(present ? static_cast<std::uint32_t>(f.size()) : 0);
    if (present) col.pool.append(f);
    if (f.size() > static_cast<std::size_t>(kImportedTextLength)) {
      col.longest = std::max(col.longest, utf8::Length(f));
    }
    return true;
  }

  char sep_;
  std::size_t columns_;
  std::size_t maxRecords_;
  const std::function<void(std::string_view)>& readDone_;
};

// Runs work(i) for i = 0..tasks-1 on up to `threads` threads, the calling one
// among them; the first exception thrown is rethrown here.
template <typename F>
void RunTasks(std::size_t tasks, unsigned threads, F work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex mutex;
  const auto body = [&] {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < tasks;) work(i);
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      next = tasks;
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < std::min<std::size_t>(threads, tasks); ++t) helpers.emplace_back(body);
  body();
  helpers.clear();
  if (failure) std::rethrow_exception(failure);
}

// Pieces of at least this size are worth a thread of their own.
constexpr std::size_t kMinPieceBytes = std::size_t{1} << 20;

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
  RecordFields fields;
  fields.Split(line, separator);
  return {fields.Raw().begin(), fields.Raw().end()};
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
  return ImportDelimitedText(bytes, limits, TextReadOptions{});
}

TextImport ImportDelimitedText(std::string_view bytes, const SheetLimits& limits,
                               const TextReadOptions& options) {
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

  RecordFields headerFields;
  headerFields.Split(first, sep);
  std::vector<std::string> names;
  std::string buffer;
  for (std::size_t i = 0; i < headerFields.Raw().size(); ++i) {
    const std::string_view name = CleanField(headerFields.Raw()[i], buffer);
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
  const std::size_t columns = names.size();

  // The records after the header, cut into pieces read side by side.
  const RecordScanEnd header =
      ForEachRecord(bytes, sep, 1, [](std::string_view, std::size_t) { return false; });
  const std::string_view body = bytes.substr(header.offset);
  unsigned threads = options.threads;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, 16u);
  const std::size_t pieceCount =
      options.pieces > 0 ? options.pieces
                         : std::clamp<std::size_t>(body.size() / kMinPieceBytes, 1, threads);
  const std::vector<std::size_t> cuts = RecordBoundaries(body, sep, pieceCount);
  std::vector<Piece> pieces(cuts.size() - 1);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].text = body.substr(cuts[k], cuts[k + 1] - cuts[k]);
    // The first piece makes room for the whole table: the others are appended to
    // it, and room never written costs no memory.
    pieces[k].reserve = std::min(k == 0 ? expected : CountLines(pieces[k].text), maxRecords + 1);
  }
  const PieceReader reader(sep, columns, maxRecords, options.readDone);
  RunTasks(pieces.size(), threads, [&](std::size_t k) { reader.Read(pieces[k]); });

  // Every cell decides its column's type: numeric when each one is a number or a
  // missing value and one at least is a number, text otherwise. So a blank or "NA"
  // in the first record leaves a column of numbers numeric, and a treatment column
  // whose first level is "0" and whose others are words stays text.
  std::vector<std::uint8_t> numeric(columns, 0);
  for (std::size_t c = 0; c < columns; ++c) {
    bool text = false, number = false;
    for (const Piece& p : pieces) {
      text |= p.cols[c].text;
      number |= p.cols[c].hasNumber;
    }
    numeric[c] = !text && number;
  }
  RunTasks(pieces.size(), threads, [&](std::size_t k) {
    Piece& p = pieces[k];
    if (p.overLimit || p.tooLongLine != 0) return;
    std::vector<std::size_t> again;
    for (std::size_t c = 0; c < columns; ++c) {
      if (!numeric[c] && !p.cols[c].text) again.push_back(c);
    }
    if (!again.empty()) reader.ReadAsText(p, again, p.text.size());
  });

  // What the table cannot hold is counted, and told, never dropped without a word;
  // a refusal names the line where a reading in file order would have stopped.
  std::size_t records = 0;
  std::size_t line = header.line;
  std::size_t extraValues = 0;
  std::size_t firstExtraLine = 0;
  for (const Piece& p : pieces) {
    if (p.tooLongLine != 0) {
      throw TableFileError("o texto da coluna \"" + names[p.tooLongColumn] + "\" na linha " +
                           std::to_string(line + p.tooLongLine - 1) + " passa de 16 MB");
    }
    records += p.records;
    if (p.overLimit || records > maxRecords) checkSize(maxRecords + 1);
    if (p.extraValues > 0 && extraValues == 0) firstExtraLine = line + p.firstExtraLine - 1;
    extraValues += p.extraValues;
    line += p.lines;
  }

  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t missingTexts = 0, infinities = 0, blanked = 0;
    for (const Piece& p : pieces) {
      missingTexts += p.cols[c].missingTexts;
      infinities += p.cols[c].infinities;
      blanked += p.cols[c].blanked;
    }
    if (!numeric[c]) continue;
    if (missingTexts > 0) result.warnings.push_back(MissingTextsMessage(missingTexts, names[c]));
    if (infinities > 0) result.warnings.push_back(InfinitiesMessage(infinities, names[c]));
    if (blanked == 0) continue;
    result.warnings.push_back(
        blanked == 1 ? "1 valor não numérico da coluna " + names[c] + " ficou em branco"
                     : std::to_string(blanked) + " valores não numéricos da coluna " + names[c] +
                           " ficaram em branco");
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

  // The pieces, in file order, appended to the first one column by column; each
  // piece's part is released as soon as it is copied.
  Table& t = result.table;
  for (std::size_t c = 0; c < columns; ++c) {
    ColumnPart whole = std::move(pieces[0].cols[c]);
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      ColumnPart part = std::move(pieces[k].cols[c]);
      whole.nulls.insert(whole.nulls.end(), part.nulls.begin(), part.nulls.end());
      if (numeric[c]) {
        whole.values.insert(whole.values.end(), part.values.begin(), part.values.end());
      } else {
        whole.lengths.insert(whole.lengths.end(), part.lengths.begin(), part.lengths.end());
        whole.pool += part.pool;
        whole.longest = std::max(whole.longest, part.longest);
      }
    }
    if (numeric[c]) {
      t.AddNumericColumn(names[c], std::move(whole.values), std::move(whole.nulls));
    } else {
      const int length =
          static_cast<int>(std::max<std::size_t>(kImportedTextLength, whole.longest));
      whole.pool.shrink_to_fit();  // the pool grew by doubling; keep only what it holds
      t.AddTextColumn(names[c], length, std::move(whole.pool), whole.lengths,
                      std::move(whole.nulls));
    }
  }
  return result;
}

TextImport ImportTextFile(const std::string& path) {
  const FileBytes file(path);
  TextReadOptions options;
  options.readDone = [&file](std::string_view done) { file.Release(done); };
  return ImportDelimitedText(file.Bytes(), {}, options);
}

}  // namespace ondrel
