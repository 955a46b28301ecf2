/*
 * Applies changes to a table at once and hands back, for each, a step that can undo and redo it;
 * the caller then gives that step to the history. Several steps work by swapping what they hold
 * with what the table holds, so one exchange serves both directions. Steps find their cells and
 * columns by position, which is right only while they run in strict order: undo from the newest
 * applied step backwards, redo forwards. The history also numbers the table's states, to tell
 * whether the table differs from the saved one, and drops its oldest steps to keep within a byte
 * budget.
 */
#include "table/table_history.h"

#include <algorithm>
#include <stdexcept>

namespace ondrel {
namespace {

// Some bookkeeping beside the cells, so that a flood of one-cell steps still counts.
constexpr std::size_t kStepOverhead = 256;

// Holds the other side of a range of cells: before an undo the old values, after
// it the new ones. Exchanging is its own inverse.
class CellsStep final : public TableStep {
 public:
  CellsStep(std::size_t row, std::size_t column, Table held)
      : row_(row), column_(column), held_(std::move(held)) {}

  void Undo(Table& t) override { Exchange(t); }
  void Redo(Table& t) override { Exchange(t); }
  std::size_t Bytes() const override { return held_.MemoryBytes() + kStepOverhead; }
  std::optional<CellRange> Cells() const override {
    return CellRange{row_, column_, held_.RecordCount(), held_.ColumnCount()};
  }

  // WriteCells calls this once with the new block in held_, which performs the write and leaves
  // the old values here. Both sides must have the same column kinds, since only the table's kind
  // is tested below.
  void Exchange(Table& t) {
    std::string mine;
    std::string theirs;
    for (std::size_t j = 0; j < held_.ColumnCount(); ++j) {
      const std::size_t c = column_ + j;
      if (t.IsText(c)) {
        // The text lengths trade sides too, so an undo also gives back the length the column had
        // before the write.
        const int length = t.TextLength(c);
        t.SetTextLength(c, held_.TextLength(j));
        held_.SetTextLength(j, length);
      }
      for (std::size_t i = 0; i < held_.RecordCount(); ++i) {
        const std::size_t r = row_ + i;
        // Both null flags are read before anything is written, because the writes below change
        // them.
        const bool tableNull = t.IsNull(c, r);
        const bool heldNull = held_.IsNull(j, i);
        if (t.IsText(c)) {
          // Both texts are copied out before either side is written, as each write replaces the
          // text the other side still needs. The buffers live outside the loops so their memory is
          // reused from cell to cell.
          mine.assign(t.Text(c, r));
          theirs.assign(held_.Text(j, i));
          if (heldNull) {
            t.SetNull(c, r);
          } else {
            t.SetText(c, r, theirs);
          }
          if (tableNull) {
            held_.SetNull(j, i);
          } else {
            held_.SetText(j, i, mine);
          }
        } else {
          const double a = t.Number(c, r);
          const double b = held_.Number(j, i);
          if (heldNull) {
            t.SetNull(c, r);
          } else {
            t.SetNumber(c, r, b);
          }
          if (tableNull) {
            held_.SetNull(j, i);
          } else {
            held_.SetNumber(j, i, a);
          }
        }
      }
    }
  }

 private:
  std::size_t row_;
  std::size_t column_;
  Table held_;
};

class RecordsAppendedStep final : public TableStep {
 public:
  RecordsAppendedStep(std::size_t before, std::size_t count) : before_(before), count_(count) {}
  // Later steps, which may have written into the new records, are taken back
  // first: the records are empty again when this one is.
  void Undo(Table& t) override { t.ResizeRecords(before_); }
  void Redo(Table& t) override { t.ResizeRecords(before_ + count_); }
  std::size_t Bytes() const override { return kStepOverhead; }

 private:
  std::size_t before_;
  std::size_t count_;
};

// The indices are ascending, unique and in range, as RemoveRecords left them, and held_ was copied
// with that same list. Redo takes no new copy: the table is then as the undo left it, so the same
// records go.
class RecordsRemovedStep final : public TableStep {
 public:
  RecordsRemovedStep(std::vector<std::size_t> indices, Table held)
      : indices_(std::move(indices)), held_(std::move(held)) {}
  void Undo(Table& t) override { t.InsertRecords(indices_, held_); }
  void Redo(Table& t) override { t.RemoveRecords(indices_); }
  std::size_t Bytes() const override {
    return held_.MemoryBytes() + indices_.size() * sizeof(std::size_t) + kStepOverhead;
  }

 private:
  std::vector<std::size_t> indices_;
  Table held_;
};

// Undo takes the columns last to first, so those still to be taken keep their positions, and
// taken_ ends up reversed. Redo walks it backwards to restore the order: with first_ 3 and count_
// 2, undo takes columns 4 and 3, and redo appends taken_[1], the old column 3, before taken_[0].
class ColumnsAppendedStep final : public TableStep {
 public:
  ColumnsAppendedStep(std::size_t first, std::size_t count) : first_(first), count_(count) {}
  void Undo(Table& t) override {
    taken_.clear();
    for (std::size_t k = 0; k < count_; ++k)
      taken_.push_back(t.TakeColumn(first_ + count_ - 1 - k));
  }
  void Redo(Table& t) override {
    for (std::size_t k = count_; k-- > 0;) t.InsertColumn(t.ColumnCount(), std::move(taken_[k]));
    taken_.clear();
  }
  std::size_t Bytes() const override { return kStepOverhead * (count_ + 1); }

 private:
  std::size_t first_;
  std::size_t count_;
  std::vector<Table> taken_;
};

class ColumnRemovedStep final : public TableStep {
 public:
  ColumnRemovedStep(std::size_t c, Table held) : c_(c), held_(std::move(held)) {}
  void Undo(Table& t) override {
    t.InsertColumn(c_, std::move(held_));
    // A moved-from table is not relied on; a fresh one stands here until a redo takes the column
    // out again.
    held_ = Table();
  }
  void Redo(Table& t) override { held_ = t.TakeColumn(c_); }
  std::size_t Bytes() const override { return held_.MemoryBytes() + kStepOverhead; }

 private:
  std::size_t c_;
  Table held_;
};

class ColumnReplacedStep final : public TableStep {
 public:
  ColumnReplacedStep(std::size_t c, Table held) : c_(c), held_(std::move(held)) {}
  void Undo(Table& t) override { Exchange(t); }
  void Redo(Table& t) override { Exchange(t); }
  std::size_t Bytes() const override { return held_.MemoryBytes() + kStepOverhead; }

 private:
  // The old column leaves before the other enters at the same index, so the columns after it end
  // up where they were.
  void Exchange(Table& t) {
    Table out = t.TakeColumn(c_);
    t.InsertColumn(c_, std::move(held_));
    held_ = std::move(out);
  }
  std::size_t c_;
  Table held_;
};

class RenamedStep final : public TableStep {
 public:
  explicit RenamedStep(std::vector<std::pair<std::size_t, std::string>> names)
      : names_(std::move(names)) {}
  void Undo(Table& t) override {
    // Reverse order matters when a column is listed twice. Renaming column 0 from "X" with (0,
    // "A"), (0, "B") leaves "X" and "A" held; going backwards restores "A", then "X", while going
    // forwards would end on "A".
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) Exchange(t, *it);
  }
  void Redo(Table& t) override {
    for (auto& n : names_) Exchange(t, n);
  }
  std::size_t Bytes() const override { return kStepOverhead + names_.size() * 64; }

 private:
  static void Exchange(Table& t, std::pair<std::size_t, std::string>& n) {
    std::string old = t.Name(n.first);
    t.RenameColumn(n.first, std::move(n.second));
    n.second = std::move(old);
  }
  std::vector<std::pair<std::size_t, std::string>> names_;
};

class SequenceStep final : public TableStep {
 public:
  explicit SequenceStep(std::vector<std::unique_ptr<TableStep>> steps) : steps_(std::move(steps)) {}
  void Undo(Table& t) override {
    // Each step expects the state it left behind, so the last one goes first: cells written into
    // appended records are restored while those records still exist.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->Undo(t);
  }
  void Redo(Table& t) override {
    for (auto& s : steps_) s->Redo(t);
  }
  std::size_t Bytes() const override {
    std::size_t b = kStepOverhead;
    for (const auto& s : steps_) b += s->Bytes();
    return b;
  }
  std::optional<CellRange> Cells() const override {
    // Only a lone step can answer for the whole sequence; with several, or none, no single range
    // is reported.
    return steps_.size() == 1 ? steps_.front()->Cells() : std::nullopt;
  }

 private:
  std::vector<std::unique_ptr<TableStep>> steps_;
};

}  // namespace

std::unique_ptr<TableStep> WriteCells(Table& t, std::size_t row, std::size_t column, Table block) {
  // Comparing with the room left, after checking the start, avoids both a sum that overflows and a
  // subtraction that wraps. All checks come before the exchange, so a refused block leaves the
  // table untouched.
  if (column > t.ColumnCount() || block.ColumnCount() > t.ColumnCount() - column ||
      row > t.RecordCount() || block.RecordCount() > t.RecordCount() - row) {
    throw std::invalid_argument("WriteCells: the block does not fit the table");
  }
  for (std::size_t j = 0; j < block.ColumnCount(); ++j) {
    const std::size_t c = column + j;
    if (block.Kind(j) != t.Kind(c)) {
      throw std::invalid_argument("WriteCells: column kinds differ");
    }
    // The block takes the longer of the two lengths, because the exchange gives its length to the
    // table: a block of 10 over a column of 20 must not shorten it, and a block of 50 widens it to
    // 50.
    if (t.IsText(c)) block.SetTextLength(j, std::max(block.TextLength(j), t.TextLength(c)));
  }
  auto step = std::make_unique<CellsStep>(row, column, std::move(block));
  step->Exchange(t);
  return step;
}

std::unique_ptr<TableStep> AppendRecords(Table& t, std::size_t count) {
  const std::size_t before = t.RecordCount();
  t.ResizeRecords(before + count);
  return std::make_unique<RecordsAppendedStep>(before, count);
}

std::unique_ptr<TableStep> RemoveRecords(Table& t, std::vector<std::size_t> indices) {
  // Once sorted, equal indices are neighbours and those past the end sit at the back, where they
  // can be popped. For 5 records, {7, 2, 2, 0} becomes {0, 2}.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  while (!indices.empty() && indices.back() >= t.RecordCount()) indices.pop_back();
  Table held = t.CopyRecords(indices);
  t.RemoveRecords(indices);
  return std::make_unique<RecordsRemovedStep>(std::move(indices), std::move(held));
}

std::unique_ptr<TableStep> AppendColumns(Table& t, const std::vector<NewColumn>& columns) {
  const std::size_t first = t.ColumnCount();
  for (const NewColumn& c : columns) {
    switch (c.kind) {
      case ColumnKind::Numeric:
        t.AddNumericColumn(c.name);
        break;
      case ColumnKind::Text:
        t.AddTextColumn(c.name, c.textLength);
        break;
      case ColumnKind::Other:
        t.AddOtherColumn(c.name);
        break;
    }
  }
  return std::make_unique<ColumnsAppendedStep>(first, columns.size());
}

std::unique_ptr<TableStep> RemoveColumn(Table& t, std::size_t c) {
  return std::make_unique<ColumnRemovedStep>(c, t.TakeColumn(c));
}

std::unique_ptr<TableStep> ReplaceColumn(Table& t, std::size_t c, Table replacement) {
  // Checked before the old column is taken out, so a refusal leaves the table whole.
  if (replacement.ColumnCount() != 1 || replacement.RecordCount() != t.RecordCount()) {
    throw std::invalid_argument("ReplaceColumn: not one column of the table's record count");
  }
  Table old = t.TakeColumn(c);
  t.InsertColumn(c, std::move(replacement));
  return std::make_unique<ColumnReplacedStep>(c, std::move(old));
}

std::unique_ptr<TableStep> RenameColumns(Table& t,
                                         std::vector<std::pair<std::size_t, std::string>> names) {
  auto step = std::make_unique<RenamedStep>(std::move(names));
  // The step starts with the new names, so its first redo does the renaming and leaves the old
  // names in it.
  step->Redo(t);
  return step;
}

// Unlike the functions above, this changes no table: the steps must already have been applied, in
// the order given.
std::unique_ptr<TableStep> StepSequence(std::vector<std::unique_ptr<TableStep>> steps) {
  return std::make_unique<SequenceStep>(std::move(steps));
}

void TableHistory::Record(std::unique_ptr<TableStep> step) {
  // State numbers are not reused: saving at state 3, undoing to 2 and recording a new step gives
  // 4, so the table counts as modified.
  while (steps_.size() > applied_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  // The size is taken once and stored with the entry, because a step's own Bytes() can change as
  // it is undone and redone; the same figure must later be subtracted.
  const std::size_t bytes = step->Bytes();
  steps_.push_back(Entry{std::move(step), nextState_++, bytes});
  bytes_ += bytes;
  ++applied_;
  while (bytes_ > budget_ && steps_.size() > 1) {
    // The dropped step's state becomes the one reached when all the remaining steps are undone. If
    // the saved state lay before it, undoing can no longer reach that state and the table stays
    // modified.
    baseState_ = steps_.front().state;
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --applied_;
  }
}

const TableStep* TableHistory::Undo(Table& t) {
  if (!CanUndo()) return nullptr;
  TableStep* step = steps_[applied_ - 1].step.get();
  // The counter moves only after the step has run, so an exception leaves it unchanged. The
  // history still owns the returned step, which lives until it is dropped or the history is
  // cleared.
  step->Undo(t);
  --applied_;
  return step;
}

const TableStep* TableHistory::Redo(Table& t) {
  if (!CanRedo()) return nullptr;
  TableStep* step = steps_[applied_].step.get();
  step->Redo(t);
  ++applied_;
  return step;
}

void TableHistory::Reset() {
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  baseState_ = nextState_++;
  savedState_ = baseState_;
}

void TableHistory::ChangedOutside() {
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  // The fresh number differs from savedState_, which is left alone, so the table counts as
  // modified until it is saved or reset.
  baseState_ = nextState_++;
}

}  // namespace ondrel
