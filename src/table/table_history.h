#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table/table.h"

namespace ondrel {

// A rectangle of cells: `rows` records from `row`, `columns` columns from `column`.
struct CellRange {
  std::size_t row = 0;
  std::size_t column = 0;
  std::size_t rows = 0;
  std::size_t columns = 0;
};

// One change of a table that can be taken back. A step keeps only what it changed
// (the old cells of a range, a removed column, the removed records), never a copy
// of the table, so a million-row table affords many steps. Undo() is called on the
// state the change left and brings back the state before it; Redo() is its
// inverse.
class TableStep {
 public:
  virtual ~TableStep() = default;
  virtual void Undo(Table& t) = 0;
  virtual void Redo(Table& t) = 0;
  // Bytes the step holds (the history's memory budget counts them).
  virtual std::size_t Bytes() const = 0;
  // The cells the step changes, when it changes nothing else (the grid repaints
  // just those); nullopt when columns or records come or go.
  virtual std::optional<CellRange> Cells() const { return std::nullopt; }
};

// The changes below are made at once and return the step that undoes them.

// Writes `block` into `t` with its first cell at (row, column). The block's
// columns must have the kinds of the columns they land on and the whole block must
// lie inside `t` (std::invalid_argument otherwise). A text column of `t` takes the
// block column's text length when that is longer, so nothing written is cut.
std::unique_ptr<TableStep> WriteCells(Table& t, std::size_t row, std::size_t column, Table block);

// Appends `count` empty records.
std::unique_ptr<TableStep> AppendRecords(Table& t, std::size_t count);

// Removes the given records (any order, duplicates and indices past the end
// ignored); undoing puts them back where they were.
std::unique_ptr<TableStep> RemoveRecords(Table& t, std::vector<std::size_t> indices);

// Appends empty columns after the existing ones.
struct NewColumn {
  std::string name;
  ColumnKind kind = ColumnKind::Numeric;
  int textLength = Table::kDefaultTextLength;
};
std::unique_ptr<TableStep> AppendColumns(Table& t, const std::vector<NewColumn>& columns);

// Removes column c.
std::unique_ptr<TableStep> RemoveColumn(Table& t, std::size_t c);

// Puts the one column of `replacement` in the place of column c (a type change).
std::unique_ptr<TableStep> ReplaceColumn(Table& t, std::size_t c, Table replacement);

// Gives columns new names: pairs of (column, name).
std::unique_ptr<TableStep> RenameColumns(Table& t,
                                         std::vector<std::pair<std::size_t, std::string>> names);

// Several steps taken back and redone as one (a paste that grows the table).
std::unique_ptr<TableStep> StepSequence(std::vector<std::unique_ptr<TableStep>> steps);

// The table's undo and redo, and whether it differs from its file. Each state the
// table passes through has a number; the state saved last is remembered, so undoing
// back to it leaves the table unchanged as far as saving is concerned.
class TableHistory {
 public:
  // Old steps go once the kept ones hold more than this; the newest step is always
  // kept, however large.
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{512} << 20;

  explicit TableHistory(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

  // Records a step already applied to the table; steps undone before are dropped.
  void Record(std::unique_ptr<TableStep> step);
  bool CanUndo() const { return applied_ > 0; }
  bool CanRedo() const { return applied_ < steps_.size(); }
  // Takes back the last step, or applies again the last one taken back. Returns
  // the step (for its Cells()), or nullptr when there is none.
  const TableStep* Undo(Table& t);
  const TableStep* Redo(Table& t);

  // A new table (opened, created, closed): no steps, nothing unsaved.
  void Reset();
  // The table was changed outside the history: nothing before can be taken back,
  // and the table is unsaved.
  void ChangedOutside();
  // The table was just written to its file.
  void MarkSaved() { savedState_ = State(); }
  // The table is not what its file holds (or has no file and holds something new).
  bool Modified() const { return State() != savedState_; }

  std::size_t StepCount() const { return steps_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    std::unique_ptr<TableStep> step;
    std::uint64_t state;  // the table's state once the step is applied
    std::size_t bytes;
  };
  std::uint64_t State() const { return applied_ == 0 ? baseState_ : steps_[applied_ - 1].state; }

  std::deque<Entry> steps_;
  std::size_t applied_ = 0;  // steps_[0, applied_) are applied
  std::uint64_t baseState_ = 0;
  std::uint64_t savedState_ = 0;
  std::uint64_t nextState_ = 1;
  std::size_t bytes_ = 0;
  std::size_t budget_;
};

}  // namespace ondrel
