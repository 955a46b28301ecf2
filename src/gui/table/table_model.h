#pragma once

#include <QAbstractTableModel>
#include <QKeySequence>
#include <QLocale>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "table/table.h"
#include "table/table_history.h"

namespace ondrel::gui {

// The grid's view of the open Table. Nothing is copied: each visible cell is read
// when it is painted, so a million rows scroll as smoothly as ten.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(QObject* parent = nullptr);

  // The table shown, or nullptr when none is open. Call Reset() after changing
  // the table's structure or records from outside.
  void SetTable(Table* table);
  void Reset();

  // Every change made through the model is recorded here for undo (none when
  // nullptr).
  void SetHistory(TableHistory* history) { history_ = history; }

  // Appends a null record at the end and returns its row.
  int AppendRecord();
  // Removes the given rows.
  void RemoveRows(std::vector<std::size_t> rows);
  // Records a change already made to the shown table (`step` takes it back) and
  // tells the views what changed.
  void Record(std::unique_ptr<TableStep> step);
  // Takes back the last change, or makes again the last one taken back. False
  // when there is none.
  bool Undo();
  bool Redo();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  const Table* ShownTable() const { return table_; }

  // "#,##0.00" in the user's locale: thousands separator, two decimals.
  QString DisplayText(int row, int column) const;
  // The full-precision text an editor starts from (and the status line shows).
  QString EditText(int row, int column) const;

 signals:
  // A typed value that the column cannot take (not a number).
  void InvalidValue(const QString& message);
  // The table's cells, records or columns changed (an edit, an undo, a redo).
  void TableEdited();

 private:
  // Repaints what `step` changed: its cells, or everything when columns or
  // records came or went.
  void Show(const TableStep& step);

  Table* table_ = nullptr;
  TableHistory* history_ = nullptr;
  QLocale locale_;
};

// Paints the selected column on RGB(208, 208, 240) with black text, and gives
// text cells an editor limited to the column's length.
class TableGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The cell editor now open, if any.
  QWidget* OpenEditor() const { return editor_; }

 signals:
  void EnterPressed();
  // Undo, redo, copy, paste or select-all pressed in an editor whose text the
  // user has not changed: the grid's command, not the editor's.
  void CommandKey(QKeySequence::StandardKey key);

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  mutable QPointer<QWidget> editor_;
};

// The grid (`DBGrid1`): Enter is the table window's to handle, in the cell and in
// its editor alike.
class TableGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TableGrid(QWidget* parent = nullptr);
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // Commits and closes an open cell editor.
  void CommitEditor();
  // Closes an open cell editor without writing what it holds.
  void DiscardEditor();
  // A cell editor is open and the user has typed into it.
  bool HasTypedEdit() const;

 signals:
  void EnterPressed();
  void DeleteRecordPressed();
  // Undo, redo, copy, paste or select-all that reached the grid itself.
  void CommandKey(QKeySequence::StandardKey key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TableGridDelegate* delegate_;
};

}  // namespace ondrel::gui
