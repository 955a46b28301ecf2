/*
 * Edits small tables and checks that the history takes them back and forth to exactly equal
 * tables. An edit function changes the table at once and returns a step; Record then takes that
 * step, and Undo and Redo apply it to the same table. Full copies taken around the edits serve as
 * the expected states. The other tests follow the saved mark, the memory budget, the size of
 * single steps and edits that must be refused.
 */
#include "table/table_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "table/table_edit.h"

namespace ondrel {
namespace {

// trat (text 10), prod (numeric), data (date-time); four records with a null in
// each column.
Table Fixture() {
  Table t;
  t.AddTextColumn("trat", 10);
  t.AddNumericColumn("prod");
  t.AddOtherColumn("data");
  t.ResizeRecords(4);
  const char* trats[] = {"A", "B", nullptr, "D"};
  const double prods[] = {1.5, 0.1 + 0.2, -0.0, std::numeric_limits<double>::quiet_NaN()};
  for (std::size_t r = 0; r < 4; ++r) {
    if (trats[r] != nullptr) t.SetText(0, r, trats[r]);
    // Record 1 stays null while record 3 stores a NaN as a real value, so undo has to keep the two
    // apart. The -0.0 in record 2 shows up only in a comparison of bits.
    if (r != 1) t.SetNumber(1, r, prods[r]);
    if (r != 3) t.SetNumber(2, r, 45000.25 + static_cast<double>(r));
  }
  return t;
}

// A one-cell block for WriteCells, which takes the first record and then the first column as the
// place to put it.
Table Block1x1Number(double v) {
  Table b;
  b.AddNumericColumn("");
  b.ResizeRecords(1);
  b.SetNumber(0, 0, v);
  return b;
}

struct UndoCase {
  const char* what;
  // Makes the edit on the table it is given and returns the step that can undo it.
  std::function<std::unique_ptr<TableStep>(Table&)> change;
};

// Each change, taken back, gives the very table before it (names, kinds, lengths,
// nulls and every bit of every number); redone, the very table after it; and so on
// back and forth.
TEST(TableHistory, EveryChangeUndoesAndRedoesExactly) {
  const UndoCase cases[] = {
      {"a number over a null", [](Table& t) { return WriteCells(t, 1, 1, Block1x1Number(7.25)); }},
      {"a null over a number",
       [](Table& t) {
         Table b = Block1x1Number(0);
         // A null in the block is written like any value: it clears the 1.5 in record 0 instead of
         // leaving it alone.
         b.SetNull(0, 0);
         return WriteCells(t, 0, 1, std::move(b));
       }},
      {"a text longer than the column widens it",
       [](Table& t) {
         Table b;
         b.AddTextColumn("", 1);
         b.ResizeRecords(2);
         // This text has 26 characters and the column is declared with 10, so undo must restore
         // the declared length as well as the cells.
         b.SetText(0, 0, "um texto bem mais comprido");
         b.SetText(0, 1, "ç");
         return WriteCells(t, 1, 0, std::move(b));
       }},
      {"a block over two columns",
       [](Table& t) {
         Table b;
         b.AddTextColumn("", 10);
         b.AddNumericColumn("");
         // Cells not set below stay null and are written as nulls. On records 1 to 3 the block
         // clears "D" and -0.0, and 1e300 replaces the NaN.
         b.ResizeRecords(3);
         b.SetText(0, 0, "x");
         b.SetNumber(1, 2, 1e300);
         return WriteCells(t, 1, 0, std::move(b));
       }},
      {"records appended", [](Table& t) { return AppendRecords(t, 3); }},
      {"records removed, first and last",
       [](Table& t) {
         // The list is unsorted, names record 3 twice and goes past the end with 99; records 1 and
         // 2 remain.
         return RemoveRecords(t, {3, 0, 3, 99});
       }},
      {"records removed, the middle",
       [](Table& t) {
         return RemoveRecords(t, {1, 2});
       }},
      {"columns appended",
       [](Table& t) {
         return AppendColumns(t,
                              {{"novo", ColumnKind::Numeric, 0}, {"nome", ColumnKind::Text, 30}});
       }},
      {"first column removed", [](Table& t) { return RemoveColumn(t, 0); }},
      {"middle column removed", [](Table& t) { return RemoveColumn(t, 1); }},
      {"text column made numeric",
       [](Table& t) { return ReplaceColumn(t, 0, ConvertedColumn(t, 0, ',')); }},
      {"numeric column made text",
       [](Table& t) { return ReplaceColumn(t, 1, ConvertedColumn(t, 1, ',')); }},
      {"columns renamed, one twice",
       [](Table& t) {
         // Column 0 goes from "trat" to "x" to "z"; undo must end at "trat", not at the name in
         // between.
         return RenameColumns(t, {{0, "x"}, {2, "y"}, {0, "z"}});
       }},
      {"a sequence: records, a column, cells",
       [](Table& t) {
         // Each edit is already in the table when the next one is built. The block covers records
         // 3 to 5 and columns 1 to 3, which exist only after the two appends, so undo must run in
         // reverse order.
         std::vector<std::unique_ptr<TableStep>> steps;
         steps.push_back(AppendRecords(t, 2));
         steps.push_back(AppendColumns(t, {{"Var4", ColumnKind::Text, 30}}));
         Table b;
         b.AddNumericColumn("");
         b.AddOtherColumn("");
         b.AddTextColumn("", 30);
         b.ResizeRecords(3);
         b.SetNumber(0, 2, 9.0);
         b.SetText(2, 0, "novo");
         steps.push_back(WriteCells(t, 3, 1, std::move(b)));
         return StepSequence(std::move(steps));
       }},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.what);
    Table t = Fixture();
    const Table before = t;
    TableHistory history;
    history.Record(c.change(t));
    const Table after = t;
    // A change that did nothing would pass all the undo checks below without proving anything.
    EXPECT_FALSE(after == before);
    // The second round shows that a step still works after it has been undone and redone once.
    for (int round = 0; round < 2; ++round) {
      ASSERT_NE(history.Undo(t), nullptr);
      EXPECT_TRUE(t == before);
      EXPECT_FALSE(history.CanUndo());
      ASSERT_NE(history.Redo(t), nullptr);
      EXPECT_TRUE(t == after);
      EXPECT_FALSE(history.CanRedo());
    }
  }
}

TEST(TableHistory, StepsUndoInOrderAndANewEditDropsTheRedos) {
  Table t = Fixture();
  TableHistory history;
  std::vector<Table> states{t};
  for (double v : {1.0, 2.0, 3.0}) {
    history.Record(WriteCells(t, 1, 1, Block1x1Number(v)));
    states.push_back(t);
  }
  history.Record(AppendRecords(t, 1));
  states.push_back(t);
  // states[k] is the table after k edits. The condition lowers k before the body runs, so with
  // five states the body sees 3, 2, 1 and 0, one undo for each edit.
  for (std::size_t k = states.size() - 1; k-- > 0;) {
    history.Undo(t);
    EXPECT_TRUE(t == states[k]) << k;
  }
  EXPECT_EQ(history.Undo(t), nullptr);
  history.Redo(t);
  history.Redo(t);
  EXPECT_EQ(t.Number(1, 1), 2.0);
  history.Record(WriteCells(t, 0, 1, Block1x1Number(-4.0)));
  EXPECT_FALSE(history.CanRedo());
  // The two redone steps and the new one; the write of 3.0 and the appended record went with the
  // redos.
  EXPECT_EQ(history.StepCount(), 3u);
}

TEST(TableHistory, ModifiedFollowsTheSavedState) {
  Table t = Fixture();
  TableHistory history;
  history.Reset();
  EXPECT_FALSE(history.Modified());
  history.Record(WriteCells(t, 0, 1, Block1x1Number(2.0)));
  EXPECT_TRUE(history.Modified());
  history.Undo(t);
  EXPECT_FALSE(history.Modified()) << "back where the file is";
  history.Redo(t);
  EXPECT_TRUE(history.Modified());
  history.MarkSaved();
  EXPECT_FALSE(history.Modified());
  history.Undo(t);
  EXPECT_TRUE(history.Modified()) << "the file now holds the edit";
  history.Redo(t);
  EXPECT_FALSE(history.Modified());
  // A change the history did not see: unsaved, and nothing before it comes back.
  history.ChangedOutside();
  EXPECT_TRUE(history.Modified());
  EXPECT_FALSE(history.CanUndo());
  history.MarkSaved();
  EXPECT_FALSE(history.Modified());
  // A redo branch that held the saved state cannot bring it back.
  history.Record(WriteCells(t, 0, 1, Block1x1Number(3.0)));
  history.MarkSaved();
  history.Undo(t);
  history.Record(WriteCells(t, 0, 1, Block1x1Number(4.0)));
  // The saved state and the new one are both one step past the same point, so a history that
  // compared positions alone would wrongly report the table as saved.
  EXPECT_TRUE(history.Modified());
}

TEST(TableHistory, OldStepsGoBeyondTheBudgetButTheNewestStays) {
  Table t = Fixture();
  // A budget of about two one-cell steps.
  TableHistory history(700);
  history.Reset();
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) history.Record(WriteCells(t, 0, 1, Block1x1Number(v)));
  EXPECT_LE(history.StepCount(), 2u);
  EXPECT_GE(history.StepCount(), 1u);
  EXPECT_LE(history.Bytes(), 700u);
  while (history.CanUndo()) history.Undo(t);
  // With at most two steps kept, undo goes from 5.0 through 4.0 to 3.0 and no further.
  EXPECT_GE(t.Number(1, 0), 3.0) << "the oldest edits can no longer be taken back";
  EXPECT_TRUE(history.Modified()) << "and the table is not the saved one";

  const double kept = t.Number(1, 0);
  // One byte is less than any step needs, yet the newest step must stay so that the last edit can
  // be undone.
  TableHistory tiny(1);
  tiny.Record(WriteCells(t, 0, 1, Block1x1Number(6.0)));
  EXPECT_EQ(tiny.StepCount(), 1u);
  tiny.Undo(t);
  EXPECT_EQ(t.Number(1, 0), kept);
}

// An edit keeps the cells it changed, not the table: a one-cell step in a table of
// a million records holds a few hundred bytes.
TEST(TableHistory, AStepHoldsOnlyWhatItChanged) {
  Table t;
  t.AddNumericColumn("v");
  t.AddTextColumn("nome", 30);
  t.ResizeRecords(1000000);
  EXPECT_LT(WriteCells(t, 500000, 0, Block1x1Number(1.0))->Bytes(), 1024u);
  EXPECT_LT(AppendRecords(t, 1)->Bytes(), 1024u);
  auto removed = RemoveRecords(t, {7});
  EXPECT_LT(removed->Bytes(), 1024u);
  // Removing or retyping a column keeps that column, moved rather than copied.
  const std::size_t before = t.MemoryBytes();
  const auto step = RemoveColumn(t, 0);
  // The right side is read after the removal, so the difference is the memory the column took out
  // of the table. The step may hold that much plus a small overhead.
  EXPECT_LT(step->Bytes(), before - t.MemoryBytes() + 1024u);
}

TEST(TableHistory, WriteCellsRefusesABlockThatDoesNotFit) {
  Table t = Fixture();
  const Table before = t;
  // Record 4 and, further down, column 3 are each one past the end of the fixture. The final
  // comparison shows that a refused block leaves no partial write.
  EXPECT_THROW(WriteCells(t, 4, 1, Block1x1Number(1.0)), std::invalid_argument);
  EXPECT_THROW(WriteCells(t, 0, 0, Block1x1Number(1.0)), std::invalid_argument);  // text column
  EXPECT_THROW(WriteCells(t, 0, 3, Block1x1Number(1.0)), std::invalid_argument);
  EXPECT_TRUE(t == before);
}

TEST(TableHistory, RecordsPutBackKeepTheirTexts) {
  Table t;
  t.AddTextColumn("s", 30);
  t.ResizeRecords(6);
  for (std::size_t r = 0; r < 6; ++r) t.SetText(0, r, std::string(r + 1, char('a' + r)));
  t.SetNull(0, 4);
  const Table before = t;
  TableHistory history;
  // Takes out "ffffff", "bb" and the null, leaving "a", "ccc" and "dddd"; undo must put each back
  // at its old index.
  history.Record(RemoveRecords(t, {5, 1, 4}));
  ASSERT_EQ(t.RecordCount(), 3u);
  EXPECT_EQ(t.Text(0, 1), "ccc");
  // Edits in between, then back through all of them.
  Table b;
  b.AddTextColumn("", 30);
  b.ResizeRecords(1);
  b.SetText(0, 0, "novo texto");
  history.Record(WriteCells(t, 1, 0, std::move(b)));
  history.Undo(t);
  history.Undo(t);
  EXPECT_TRUE(t == before);
}

}  // namespace
}  // namespace ondrel
