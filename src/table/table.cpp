/*
 * Keeps each column as parallel arrays indexed by record number: null flags plus either doubles or
 * slices into one character pool. Cell access does no bounds check, so a method that changes the
 * record count must resize these arrays in every column together with records_. A text that
 * outgrows its cell is appended to the pool, and the bytes it leaves behind are tallied in
 * poolGarbage until Compact rewrites the pool. Records are removed and restored by CopyRecords,
 * RemoveRecords and InsertRecords, in that order, because the removal discards the cells.
 */
#include "table/table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace ondrel {

// Linear scan from the left. Nothing here forbids duplicate names, so the leftmost match wins.
long Table::FindColumn(std::string_view name) const {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c].name == name) return static_cast<long>(c);
  }
  return -1;
}

long Table::FindColumnNoCase(std::string_view name) const {
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The cast matters: passing a negative char, such as a byte of a UTF-8 sequence, to tolower
      // is undefined behaviour.
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  };
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (same(columns_[c].name, name)) return static_cast<long>(c);
  }
  return -1;
}

// Tests the kind before indexing, because a text column's numbers vector is empty. A null cell may
// still hold an old or supplied double, which the null test hides.
double Table::Number(std::size_t c, std::size_t r) const {
  const Column& col = columns_[c];
  if (col.kind == ColumnKind::Text || col.nulls[r]) return 0.0;
  return col.numbers[r];
}

// The view points into the column's pool, so it is valid only until that column's text is next
// changed or the column is destroyed.
std::string_view Table::Text(std::size_t c, std::size_t r) const {
  const Column& col = columns_[c];
  if (col.kind != ColumnKind::Text || col.nulls[r]) return {};
  const TextRef t = col.texts[r];
  return std::string_view(col.pool).substr(t.Offset(), t.Length());
}

// Shared by the three overloads that take no cells. The arrays are sized to records_ before the
// column joins the table, so existing records read as null at once.
std::size_t Table::AddColumn(std::string name, ColumnKind kind, int textLength) {
  Column col;
  col.name = std::move(name);
  col.kind = kind;
  col.textLength = kind == ColumnKind::Text ? textLength : 0;
  col.nulls.assign(records_, 1);
  if (kind == ColumnKind::Text) {
    // Default slices have length 0. Null text cells keep that length everywhere, which lets
    // RemoveRecords add a slice's length to the garbage without testing for null.
    col.texts.resize(records_);
  } else {
    col.numbers.assign(records_, 0.0);
  }
  columns_.push_back(std::move(col));
  return columns_.size() - 1;
}

std::size_t Table::AddNumericColumn(std::string name) {
  return AddColumn(std::move(name), ColumnKind::Numeric, 0);
}
std::size_t Table::AddTextColumn(std::string name, int maxLength) {
  return AddColumn(std::move(name), ColumnKind::Text, maxLength);
}
std::size_t Table::AddOtherColumn(std::string name) {
  return AddColumn(std::move(name), ColumnKind::Other, 0);
}

// The record count stays as it was even when the last column goes; only Clear resets it.
void Table::RemoveColumn(std::size_t c) {
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(c));
}

void Table::RenameColumn(std::size_t c, std::string name) {
  columns_[c].name = std::move(name);
}

void Table::MoveColumn(std::size_t from, std::size_t to) {
  Column col = std::move(columns_[from]);
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(from));
  // The target index is applied after the erase, so it is the column's final position: moving 0 to
  // 2 in A B C D gives B C A D.
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(to), std::move(col));
}

// The erase removes only the moved-from shell. This table keeps its record count, so the column
// can go back through InsertColumn with matching sizes.
Table Table::TakeColumn(std::size_t c) {
  Table single;
  single.columns_.push_back(std::move(columns_[c]));
  single.records_ = records_;
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(c));
  return single;
}

void Table::InsertColumn(std::size_t at, Table&& single) {
  if (single.columns_.size() != 1 || (!columns_.empty() && single.records_ != records_) ||
      at > columns_.size()) {
    throw std::invalid_argument("InsertColumn: not one column of the table's record count");
  }
  // A table without columns takes the incoming count, whatever its own count was, since no other
  // column has to agree with it.
  if (columns_.empty()) records_ = single.records_;
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::move(single.columns_.front()));
  // The moved-from column still sits in the source, so it is cleared to leave a valid empty table.
  single.Clear();
}

void Table::Clear() {
  columns_.clear();
  records_ = 0;
}

// Raises capacity only; no record is added. The character pools are not reserved, as their size
// depends on the texts to come.
void Table::Reserve(std::size_t records) {
  for (Column& col : columns_) {
    col.nulls.reserve(records);
    if (col.kind == ColumnKind::Text) {
      col.texts.reserve(records);
    } else {
      col.numbers.reserve(records);
    }
  }
}

std::size_t Table::AppendRecord() {
  ResizeRecords(records_ + 1);
  return records_ - 1;
}

// Growth adds null cells to every column and shrinking drops the last records. All columns are
// resized before records_ takes the new value.
void Table::ResizeRecords(std::size_t records) {
  for (Column& col : columns_) {
    col.nulls.resize(records, 1);
    if (col.kind == ColumnKind::Text) {
      col.texts.resize(records);
    } else {
      col.numbers.resize(records, 0.0);
    }
  }
  records_ = records;
}

void Table::RemoveRecords(std::vector<std::size_t> indices) {
  // Sorted, unique indices let one forward pass per column match them with a single cursor.
  // Out-of-range ones then sit at the end, where they are popped; this also keeps the final
  // subtraction from records_ exact.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  while (!indices.empty() && indices.back() >= records_) indices.pop_back();
  if (indices.empty()) return;
  for (Column& col : columns_) {
    std::size_t out = 0;
    std::size_t next = 0;
    for (std::size_t r = 0; r < records_; ++r) {
      if (next < indices.size() && indices[next] == r) {
        ++next;
        if (col.kind == ColumnKind::Text) col.poolGarbage += col.texts[r].Length();
        continue;
      }
      // Survivors slide down in place. Since out never exceeds r, no unread cell is overwritten:
      // removing 1 from records 0, 1, 2 copies 2 into slot 1.
      col.nulls[out] = col.nulls[r];
      if (col.kind == ColumnKind::Text) {
        col.texts[out] = col.texts[r];
      } else {
        col.numbers[out] = col.numbers[r];
      }
      ++out;
    }
    col.nulls.resize(out);
    if (col.kind == ColumnKind::Text) {
      col.texts.resize(out);
      // Slices must be cut to the surviving records first, because Compact copies the text of
      // every slice still in the vector.
      Compact(col);
    } else {
      col.numbers.resize(out);
    }
  }
  records_ -= indices.size();
}

// Leaves this table untouched. Indices are not range-checked, so each must be below RecordCount().
Table Table::CopyRecords(const std::vector<std::size_t>& indices) const {
  Table out;
  for (const Column& col : columns_) {
    Column copy;
    copy.name = col.name;
    copy.kind = col.kind;
    copy.textLength = col.textLength;
    copy.nulls.reserve(indices.size());
    for (const std::size_t r : indices) copy.nulls.push_back(col.nulls[r]);
    if (col.kind == ColumnKind::Text) {
      copy.texts.reserve(indices.size());
      for (const std::size_t r : indices) {
        const TextRef t = col.nulls[r] ? TextRef() : col.texts[r];
        // The offset is read before the append, so it marks where this text will start. The new
        // pool holds only the copied texts and starts without garbage.
        copy.texts.emplace_back(copy.pool.size(), t.Length());
        copy.pool.append(col.pool, t.Offset(), t.Length());
      }
    } else {
      copy.numbers.reserve(indices.size());
      for (const std::size_t r : indices) copy.numbers.push_back(col.numbers[r]);
    }
    out.columns_.push_back(std::move(copy));
  }
  out.records_ = indices.size();
  return out;
}

// All checks run before the first change. Positions refer to the finished table: with 3 records
// and positions 1 and 4, the result is old 0, new 0, old 1, old 2, new 1.
void Table::InsertRecords(const std::vector<std::size_t>& at, const Table& records) {
  const std::size_t total = records_ + at.size();
  bool fits = records.records_ == at.size() && records.columns_.size() == columns_.size();
  for (std::size_t i = 0; fits && i < at.size(); ++i) {
    // Strictly ascending positions below the total ensure that each inserted record is reached
    // once and that the existing ones exactly fill the gaps.
    fits = at[i] < total && (i == 0 || at[i] > at[i - 1]);
  }
  for (std::size_t c = 0; fits && c < columns_.size(); ++c) {
    fits = columns_[c].kind == records.columns_[c].kind;
  }
  if (!fits) throw std::invalid_argument("InsertRecords: records do not fit the table");
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    Column& col = columns_[c];
    const Column& from = records.columns_[c];
    const bool text = col.kind == ColumnKind::Text;
    std::vector<std::uint8_t> nulls(total);
    std::vector<double> numbers(text ? 0 : total);
    std::vector<TextRef> texts(text ? total : 0);
    std::size_t next = 0;  // next inserted record
    std::size_t kept = 0;  // next existing record
    for (std::size_t r = 0; r < total; ++r) {
      if (next < at.size() && at[next] == r) {
        nulls[r] = from.nulls[next];
        if (text) {
          const TextRef t = from.nulls[next] ? TextRef() : from.texts[next];
          texts[r] = TextRef(col.pool.size(), t.Length());
          // Inserted text goes to the end of the existing pool, so the slices of kept records
          // remain valid and can be copied unchanged.
          col.pool.append(from.pool, t.Offset(), t.Length());
        } else {
          numbers[r] = from.numbers[next];
        }
        ++next;
      } else {
        nulls[r] = col.nulls[kept];
        if (text) {
          texts[r] = col.texts[kept];
        } else {
          numbers[r] = col.numbers[kept];
        }
        ++kept;
      }
    }
    col.nulls = std::move(nulls);
    col.numbers = std::move(numbers);
    col.texts = std::move(texts);
  }
  records_ = total;
}

// Clearing the slice keeps null text cells at length 0 and stops the same bytes from being counted
// as garbage twice. A number is left in place, hidden by the flag.
void Table::SetNull(std::size_t c, std::size_t r) {
  Column& col = columns_[c];
  if (col.kind == ColumnKind::Text && !col.nulls[r]) {
    col.poolGarbage += col.texts[r].Length();
    col.texts[r] = {};
  }
  col.nulls[r] = 1;
}

void Table::SetNumber(std::size_t c, std::size_t r, double v) {
  Column& col = columns_[c];
  if (col.kind == ColumnKind::Text) return;
  col.numbers[r] = v;
  col.nulls[r] = 0;
}

void Table::SetText(std::size_t c, std::size_t r, std::string_view s) {
  Column& col = columns_[c];
  if (col.kind != ColumnKind::Text) return;
  // A slice has 24 bits for its length; a longer one would spill out of the packed field, so the
  // text is cut at that limit.
  if (s.size() > kMaxCellBytes) s = s.substr(0, kMaxCellBytes);
  if (!col.nulls[r]) {
    TextRef& t = col.texts[r];
    if (s.size() <= t.Length()) {
      // Rewriting in place keeps the pool from growing under repeated edits.
      col.pool.replace(t.Offset(), s.size(), s);
      // Rewriting a 10-byte cell with 4 bytes keeps its offset and adds 6 bytes of garbage. The
      // bytes are replaced one for one, so no other slice moves.
      col.poolGarbage += t.Length() - s.size();
      t = TextRef(t.Offset(), s.size());
      return;
    }
    col.poolGarbage += t.Length();
  }
  col.texts[r] = TextRef(col.pool.size(), s.size());
  col.pool.append(s);
  col.nulls[r] = 0;
  // The floor spares small pools, and the half-pool test keeps full rewrites rare: a pool of 10000
  // bytes is compacted at 5001 bytes of garbage, not at 5000.
  if (col.poolGarbage > 4096 && col.poolGarbage * 2 > col.pool.size()) Compact(col);
}

// Copies live texts in record order into a fresh pool and repoints each slice. Views obtained from
// Text beforehand become invalid.
void Table::Compact(Column& col) {
  if (col.poolGarbage == 0) return;
  std::string pool;
  pool.reserve(col.pool.size() - col.poolGarbage);
  for (std::size_t r = 0; r < col.texts.size(); ++r) {
    TextRef& t = col.texts[r];
    if (col.nulls[r]) {
      t = {};
      continue;
    }
    const std::uint64_t at = pool.size();
    pool.append(col.pool, t.Offset(), t.Length());
    t = TextRef(at, t.Length());
  }
  col.pool = std::move(pool);
  col.poolGarbage = 0;
}

void Table::AssignNumbers(std::size_t c, std::vector<double> values,
                          std::vector<std::uint8_t> nulls) {
  Column& col = columns_[c];
  if (col.kind == ColumnKind::Text || values.size() != records_ || nulls.size() != records_) {
    throw std::invalid_argument("AssignNumbers: wrong column kind or size");
  }
  col.numbers = std::move(values);
  col.nulls = std::move(nulls);
}

void Table::AssignTexts(std::size_t c, std::string pool, const std::vector<std::uint32_t>& lengths,
                        std::vector<std::uint8_t> nulls) {
  Column& col = columns_[c];
  if (col.kind != ColumnKind::Text || lengths.size() != records_ || nulls.size() != records_) {
    throw std::invalid_argument("AssignTexts: wrong column kind or size");
  }
  std::vector<TextRef> refs(records_);
  std::uint64_t at = 0;
  for (std::size_t r = 0; r < records_; ++r) {
    // Lengths given for null cells are ignored. Lengths 3, 7, 2 with the middle cell null need a
    // 5-byte pool and give the slices (0,3), (3,0), (3,2).
    const std::uint64_t len = nulls[r] ? 0 : lengths[r];
    if (len > kMaxCellBytes || at + len > pool.size()) {
      throw std::invalid_argument("AssignTexts: lengths do not match the pool");
    }
    refs[r] = TextRef(at, len);
    at += len;
  }
  // Leftover bytes are refused too, so every pool byte belongs to a cell and the garbage count can
  // restart at 0. The column is untouched until this passes.
  if (at != pool.size()) throw std::invalid_argument("AssignTexts: lengths do not match the pool");
  col.texts = std::move(refs);
  col.pool = std::move(pool);
  col.poolGarbage = 0;
  col.nulls = std::move(nulls);
}

// The column is added with empty arrays; the caller must move the cells in right after, before
// anything reads it.
std::size_t Table::AddFilledColumn(std::string name, ColumnKind kind, int textLength,
                                   std::size_t records) {
  if (!columns_.empty() && records != records_) {
    throw std::invalid_argument("AddColumn: the cells do not match the record count");
  }
  Column col;
  col.name = std::move(name);
  col.kind = kind;
  col.textLength = kind == ColumnKind::Text ? textLength : 0;
  columns_.push_back(std::move(col));
  records_ = records;
  return columns_.size() - 1;
}

std::size_t Table::AddNumericColumn(std::string name, std::vector<double> values,
                                    std::vector<std::uint8_t> nulls) {
  if (values.size() != nulls.size()) throw std::invalid_argument("AddNumericColumn: sizes differ");
  // The count check inside throws before the column is added, so a mismatch leaves the table
  // unchanged.
  const std::size_t c = AddFilledColumn(std::move(name), ColumnKind::Numeric, 0, values.size());
  columns_[c].numbers = std::move(values);
  columns_[c].nulls = std::move(nulls);
  return c;
}

std::size_t Table::AddOtherColumn(std::string name, std::vector<double> values,
                                  std::vector<std::uint8_t> nulls) {
  if (values.size() != nulls.size()) throw std::invalid_argument("AddOtherColumn: sizes differ");
  const std::size_t c = AddFilledColumn(std::move(name), ColumnKind::Other, 0, values.size());
  columns_[c].numbers = std::move(values);
  columns_[c].nulls = std::move(nulls);
  return c;
}

std::size_t Table::AddTextColumn(std::string name, int maxLength, std::string pool,
                                 const std::vector<std::uint32_t>& lengths,
                                 std::vector<std::uint8_t> nulls) {
  if (lengths.size() != nulls.size()) throw std::invalid_argument("AddTextColumn: sizes differ");
  if (!columns_.empty() && lengths.size() != records_) {
    throw std::invalid_argument("AddColumn: the cells do not match the record count");
  }
  // Validate before anything changes, so a refused column leaves the table whole.
  std::vector<TextRef> refs(lengths.size());
  std::uint64_t at = 0;
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    const std::uint64_t len = nulls[r] ? 0 : lengths[r];
    if (len > kMaxCellBytes || at + len > pool.size()) {
      throw std::invalid_argument("AddTextColumn: lengths do not match the pool");
    }
    refs[r] = TextRef(at, len);
    at += len;
  }
  if (at != pool.size())
    throw std::invalid_argument("AddTextColumn: lengths do not match the pool");
  // Repeats the count check made above, which therefore cannot fail here after the slices are
  // built.
  const std::size_t c =
      AddFilledColumn(std::move(name), ColumnKind::Text, maxLength, lengths.size());
  columns_[c].texts = std::move(refs);
  columns_[c].pool = std::move(pool);
  columns_[c].nulls = std::move(nulls);
  return c;
}

void Table::SetTextLength(std::size_t c, int maxLength) {
  if (columns_[c].kind == ColumnKind::Text) columns_[c].textLength = maxLength;
}

// Counts capacity rather than size, so reserved but unused space and pool garbage are included.
// Column names are not.
std::size_t Table::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const Column& col : columns_) {
    bytes += col.nulls.capacity() + col.numbers.capacity() * sizeof(double) +
             col.texts.capacity() * sizeof(TextRef) + col.pool.capacity();
  }
  return bytes;
}

// Compares what cells hold, not how they are stored: pool layout, garbage and the values behind
// null cells do not matter.
bool Table::operator==(const Table& o) const {
  if (records_ != o.records_ || columns_.size() != o.columns_.size()) return false;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const Column& a = columns_[c];
    const Column& b = o.columns_[c];
    if (a.name != b.name || a.kind != b.kind || a.textLength != b.textLength) return false;
    for (std::size_t r = 0; r < records_; ++r) {
      if (a.nulls[r] != b.nulls[r]) return false;
      if (a.nulls[r]) continue;
      if (a.kind == ColumnKind::Text) {
        if (Text(c, r) != o.Text(c, r)) return false;
      } else if (std::memcmp(&a.numbers[r], &b.numbers[r], sizeof(double)) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace ondrel
