#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ondrel {

// Where a scan of records stopped: the offset of the record after the last one
// handed out, and the number of the line it starts on.
struct RecordScanEnd {
  std::size_t offset = 0;
  std::size_t line = 1;
};

// Calls fn(record, line) for every record of `text` and the number of the line it
// starts on (the first is `firstLine`), until fn returns false. LF, CR LF and a
// lone CR all end a record, except inside a quoted field: a line break there
// belongs to the field. Lines without quotes, the common case, are found with
// memchr on LF. A quote never closed leaves its line a record of its own, as if it
// held no quote. A scan started at any record that begins a line (offset 0, or just
// after an LF) hands out the same records as the scan of the whole text.
template <typename F>
RecordScanEnd ForEachRecord(std::string_view text, char sep, std::size_t firstLine, F fn) {
  std::size_t line = firstLine;
  std::size_t i = 0;
  const auto offsetOf = [&](const char* p) { return static_cast<std::size_t>(p - text.data()); };
  // A line without quotes, ending just before `after`: a CR inside it splits it.
  // False when fn asked to stop; i is then the next record's offset.
  const auto plain = [&](std::string_view piece, std::size_t after) {
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    while (true) {
      const void* cr = piece.empty() ? nullptr : std::memchr(piece.data(), '\r', piece.size());
      if (cr == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - piece.data());
      if (!fn(piece.substr(0, at), line++)) {
        i = offsetOf(piece.data() + at + 1);
        return false;
      }
      piece.remove_prefix(at + 1);
    }
    i = after;
    return static_cast<bool>(fn(piece, line++));
  };
  const auto stopped = [&] { return RecordScanEnd{std::min(i, text.size()), line}; };
  while (i < text.size()) {
    const void* lf = std::memchr(text.data() + i, '\n', text.size() - i);
    const std::size_t end = lf == nullptr ? text.size() : offsetOf(static_cast<const char*>(lf));
    const std::string_view physical = text.substr(i, end - i);
    if (std::memchr(physical.data(), '"', physical.size()) == nullptr) {
      if (!plain(physical, end + 1)) return stopped();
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
      if (!plain(physical, end + 1)) return stopped();
      continue;
    }
    const bool go = fn(text.substr(i, j - i), line);
    line += 1 + breaks;
    i = j;
    if (i < text.size())
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    if (!go) return stopped();
  }
  return stopped();
}

// The fields of one record. Splitting copies nothing when no field needs unquoting;
// `scratch` holds the unquoted ones. It is a deque because the fields view its
// strings: a vector would move them (and short strings' characters) when it grows.
class RecordFields {
 public:
  // Splits `record` at `sep`. A field that starts with a double quote runs to the
  // closing quote (separators inside do not split, "" stands for one quote) and
  // then on to the next separator. An empty record has no field.
  void Split(std::string_view record, char sep);
  // Split, then each field's value: every double quote removed, blanks trimmed.
  // False when every field is empty (a blank line is no record).
  bool SplitClean(std::string_view record, char sep);

  const std::vector<std::string_view>& Raw() const { return fields_; }
  const std::vector<std::string_view>& Clean() const { return clean_; }

 private:
  std::vector<std::string_view> fields_;
  std::deque<std::string> scratch_;
  std::vector<std::string_view> clean_;
  std::vector<std::string> cleanBuffers_;
};

// A field's value: every double quote removed, then blanks trimmed.
std::string_view CleanField(std::string_view f, std::string& buffer);

// Offsets that cut `text` into about `pieces` parts at records that begin a line,
// ascending, starting with 0 and ending with text.size(). Without quotes any LF
// ends a record; with quotes a line break may lie inside a field, so the records are
// scanned from the start to find where they begin.
std::vector<std::size_t> RecordBoundaries(std::string_view text, char sep, std::size_t pieces);

}  // namespace ondrel
