#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrel {

// What an analysis sees of a column. Only Numeric (a 64-bit float) and Text (a
// string with a maximum length) take part in analyses; Other holds what
// spreadsheets bring that is neither (date-times), stored as a double count of days
// since 1899-12-30 so that it survives a save and an export.
enum class ColumnKind : std::uint8_t { Numeric = 0, Text = 1, Other = 2 };

// The one open data table: ordered, named, nullable columns, records in storage
// order. Columnar, so that a million rows by sixty columns stays compact and an
// analysis reads one column at a time. Every cell access is O(1).
class Table {
 public:
  // Default text length of columns made by "Criar" and "Acrescentar".
  static constexpr int kDefaultTextLength = 30;

  std::size_t ColumnCount() const { return columns_.size(); }
  std::size_t RecordCount() const { return records_; }

  const std::string& Name(std::size_t c) const { return columns_[c].name; }
  ColumnKind Kind(std::size_t c) const { return columns_[c].kind; }
  bool IsNumeric(std::size_t c) const { return columns_[c].kind == ColumnKind::Numeric; }
  bool IsText(std::size_t c) const { return columns_[c].kind == ColumnKind::Text; }
  // Maximum length in characters of a text column (0 for other kinds).
  int TextLength(std::size_t c) const { return columns_[c].textLength; }

  // Index of the column with exactly this name, or -1.
  long FindColumn(std::string_view name) const;
  // Same, ignoring ASCII case (field look-ups of the original platform are
  // case-insensitive).
  long FindColumnNoCase(std::string_view name) const;

  bool IsNull(std::size_t c, std::size_t r) const { return columns_[c].nulls[r] != 0; }
  // The value of a numeric or other cell; 0 for a null cell or a text column.
  double Number(std::size_t c, std::size_t r) const;
  // The value of a text cell; empty for a null cell or another kind.
  std::string_view Text(std::size_t c, std::size_t r) const;

  // Whole-column views for fast analyses (numbers of a Numeric/Other column,
  // null flags of any column).
  const std::vector<double>& Numbers(std::size_t c) const { return columns_[c].numbers; }
  const std::vector<std::uint8_t>& Nulls(std::size_t c) const { return columns_[c].nulls; }

  // Structure. New columns are all null in existing records.
  std::size_t AddNumericColumn(std::string name);
  std::size_t AddTextColumn(std::string name, int maxLength = kDefaultTextLength);
  std::size_t AddOtherColumn(std::string name);
  void RemoveColumn(std::size_t c);
  void RenameColumn(std::size_t c, std::string name);
  void MoveColumn(std::size_t from, std::size_t to);
  void Clear();  // no columns, no records
  // Moves column c out into a table of its own, cells and all, without copying
  // them; InsertColumn puts such a column back. The undo history keeps removed and
  // retyped columns this way. The one column of `single` must have RecordCount()
  // cells (any count when this table has no columns); otherwise
  // std::invalid_argument.
  Table TakeColumn(std::size_t c);
  void InsertColumn(std::size_t at, Table&& single);

  // Records.
  void Reserve(std::size_t records);
  std::size_t AppendRecord();  // all null; returns its index
  void ResizeRecords(std::size_t records);
  // Removes the given records (indices in any order, duplicates ignored).
  void RemoveRecords(std::vector<std::size_t> indices);
  // Copies the given records (ascending indices) into a table of the same columns.
  Table CopyRecords(const std::vector<std::size_t>& indices) const;
  // Puts back records taken by RemoveRecords: `records` (same columns, as
  // CopyRecords made them) lands so that its record i ends at index `at[i]`;
  // `at` is ascending. A mismatch throws std::invalid_argument.
  void InsertRecords(const std::vector<std::size_t>& at, const Table& records);

  // Cells. Setting a text longer than the column's length is the caller's
  // decision: the table stores what it is given.
  void SetNull(std::size_t c, std::size_t r);
  void SetNumber(std::size_t c, std::size_t r, double v);
  void SetText(std::size_t c, std::size_t r, std::string_view s);

  // Longest text one cell can hold, in bytes.
  static constexpr std::size_t kMaxTextBytes = (std::size_t{1} << 24) - 1;

  // Bulk filling for file readers: replaces every cell of column c at once.
  // `values` and `nulls` must hold RecordCount() entries (numbers of null cells are
  // ignored). For a text column, `pool` holds the non-null cells' bytes back to back
  // in record order and `lengths[r]` the byte length of record r (0 when null);
  // their sum must be pool.size(). Wrong sizes throw std::invalid_argument.
  void AssignNumbers(std::size_t c, std::vector<double> values, std::vector<std::uint8_t> nulls);
  void AssignTexts(std::size_t c, std::string pool, const std::vector<std::uint32_t>& lengths,
                   std::vector<std::uint8_t> nulls);
  // Adds a column that arrives with all its cells (readers build tables this way,
  // without filling every column with nulls first). In a table without columns the
  // new column sets the record count; otherwise its size must match it. Arguments
  // as for AssignNumbers / AssignTexts; wrong sizes throw std::invalid_argument.
  std::size_t AddNumericColumn(std::string name, std::vector<double> values,
                               std::vector<std::uint8_t> nulls);
  std::size_t AddOtherColumn(std::string name, std::vector<double> values,
                             std::vector<std::uint8_t> nulls);
  std::size_t AddTextColumn(std::string name, int maxLength, std::string pool,
                            const std::vector<std::uint32_t>& lengths,
                            std::vector<std::uint8_t> nulls);
  // Changes the maximum length of a text column (the cells are kept as they are).
  void SetTextLength(std::size_t c, int maxLength);

  // Bytes held by the cells (values, texts, null flags), for the benchmarks.
  std::size_t MemoryBytes() const;

  bool operator==(const Table& o) const;

 private:
  // A text cell as a slice of its column's pool, packed into 8 bytes: 40 bits of
  // offset (1 TB of text per column) and 24 bits of length (16 MB per cell).
  struct TextRef {
    std::uint64_t bits = 0;
    TextRef() = default;
    TextRef(std::uint64_t offset, std::uint64_t length) : bits(offset | (length << 40)) {}
    std::uint64_t Offset() const { return bits & ((std::uint64_t{1} << 40) - 1); }
    std::uint64_t Length() const { return bits >> 40; }
  };
  static constexpr std::uint64_t kMaxCellBytes = kMaxTextBytes;
  struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::Numeric;
    int textLength = 0;
    std::vector<double> numbers;      // Numeric and Other
    std::vector<TextRef> texts;       // Text: slices of pool
    std::string pool;                 // Text: the characters of every cell
    std::uint64_t poolGarbage = 0;    // bytes of pool no longer referenced
    std::vector<std::uint8_t> nulls;  // 1 = null
  };

  std::size_t AddColumn(std::string name, ColumnKind kind, int textLength);
  std::size_t AddFilledColumn(std::string name, ColumnKind kind, int textLength,
                              std::size_t records);
  static void Compact(Column& col);

  std::vector<Column> columns_;
  std::size_t records_ = 0;
};

}  // namespace ondrel
