/*
 * Cuts delimited text into field values and into pieces that start on a record. Splitting yields
 * views, which the cleaning step turns into values by dropping quotes and trimming blanks. Those
 * views point into the record's text or into buffers the object reuses, so they hold only while
 * that text stays in memory and until the next split.
 */
#include "table/text_records.h"

#include <algorithm>

namespace ondrel {
namespace {

// Every byte up to the space counts as blank, tabs and control characters included. The unsigned
// cast keeps UTF-8 bytes from 0x80 up from comparing as negative and being trimmed.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void RecordFields::Split(std::string_view line, char sep) {
  fields_.clear();
  if (line.empty()) return;
  std::size_t used = 0;
  std::size_t i = 0;
  while (true) {
    if (i < line.size() && line[i] == '"') {
      if (scratch_.size() <= used) scratch_.emplace_back();
      std::string& out = scratch_[used++];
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
      // With ';' as separator, "a;b"c;d gives a;bc and d. The view is taken only after this
      // append, which may move the string's characters.
      out.append(line.substr(i, stop - i));
      fields_.emplace_back(out);
      i = stop;
    } else {
      // Fields are short: a plain loop beats a call to memchr for each.
      std::size_t stop = i;
      while (stop < line.size() && line[stop] != sep) ++stop;
      fields_.push_back(line.substr(i, stop - i));
      i = stop;
    }
    if (i >= line.size()) break;
    ++i;  // past the separator; a separator at the very end leaves one empty field
    if (i == line.size()) {
      fields_.emplace_back();
      break;
    }
  }
}

bool RecordFields::SplitClean(std::string_view record, char sep) {
  Split(record, sep);
  clean_.clear();
  bool allEmpty = true;
  if (std::memchr(record.data(), '"', record.size()) == nullptr) {
    for (const std::string_view f : fields_) {
      clean_.push_back(TrimView(f));
      if (!clean_.back().empty()) allEmpty = false;
    }
    return !allEmpty;
  }
  // Sized before the loop: growing it later would move strings that clean_ already views.
  if (cleanBuffers_.size() < fields_.size()) cleanBuffers_.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    clean_.push_back(CleanField(fields_[i], cleanBuffers_[i]));
    if (!clean_.back().empty()) allEmpty = false;
  }
  return !allEmpty;
}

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

std::vector<std::size_t> RecordBoundaries(std::string_view text, char sep, std::size_t pieces) {
  std::vector<std::size_t> cuts{0};
  if (pieces > 1 && !text.empty()) {
    const std::size_t step = std::max<std::size_t>(text.size() / pieces, 1);
    if (std::memchr(text.data(), '"', text.size()) == nullptr) {
      for (std::size_t k = 1; k < pieces; ++k) {
        // Searching from target - 1 lets an LF just before the target cut exactly there: 10 bytes
        // in 2 pieces give target 5, and an LF at offset 4 cuts at 5. The lower bound keeps cuts
        // ascending when one line spans several steps.
        const std::size_t target = std::max(k * step, cuts.back() + 1);
        if (target >= text.size()) break;
        const void* lf = std::memchr(text.data() + target - 1, '\n', text.size() - target + 1);
        if (lf == nullptr) break;
        const auto cut = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
        if (cut >= text.size()) break;
        cuts.push_back(cut);
      }
    } else {
      std::size_t target = step;
      ForEachRecord(text, sep, 1, [&](std::string_view record, std::size_t) {
        const auto at = static_cast<std::size_t>(record.data() - text.data());
        // Records that follow a lone CR are passed over, since a scan may only restart after an
        // LF.
        if (at >= target && at > 0 && text[at - 1] == '\n') {
          cuts.push_back(at);
          target = at + step;
        }
        return cuts.size() < pieces;
      });
    }
  }
  // Empty text gives 0 and 0, a single empty piece.
  cuts.push_back(text.size());
  return cuts;
}

}  // namespace ondrel
