/*
 * Shows a table in a Qt grid and turns what the user types into undoable steps. A typed value goes
 * from the cell editor through the delegate to setData, which checks it, writes it as a one-cell
 * block and hands the resulting step to Record; that refreshes the view, stores the step in the
 * history and announces the edit. Undo and redo run the history against the same table and refresh
 * the view by the same route. The model works on a table it is given by pointer, and without one
 * it reports no rows or columns. The delegate and the grid both translate keys into the same
 * signals, so a command works whether or not an editor is open.
 */
#include "gui/table/table_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <charconv>
#include <optional>

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/utf8.h"
#include "table/table_edit.h"

namespace ondrel::gui {
namespace {

const QColor kSelectedColumn(208, 208, 240);

// The keys that act on the grid's cells rather than on an editor's text.
constexpr QKeySequence::StandardKey kGridCommands[] = {QKeySequence::Undo, QKeySequence::Redo,
                                                       QKeySequence::Copy, QKeySequence::Paste,
                                                       QKeySequence::SelectAll};

// Matches by the platform's own bindings, so one command may answer to several key combinations.
std::optional<QKeySequence::StandardKey> GridCommand(const QKeyEvent* key) {
  for (const QKeySequence::StandardKey k : kGridCommands) {
    if (key->matches(k)) return k;
  }
  return std::nullopt;
}

// Any decimal mark other than a comma falls back to a point.
char DecimalSeparator(const QLocale& locale) {
  const QString d = locale.decimalPoint();
  return d == QStringLiteral(",") ? ',' : '.';
}

// The shortest text that reads back as the very same double.
QString RoundTripText(double v, char decimalSeparator) {
  // The shortest form of a double takes at most 24 characters, so the buffer has ample room; a
  // failed conversion would give empty text.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string s(buffer, ec == std::errc() ? end : buffer);
  if (decimalSeparator != '.') {
    for (char& c : s) {
      if (c == '.') c = decimalSeparator;
    }
  }
  return QString::fromStdString(s);
}

}  // namespace

TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps the pointer, not a copy, so the table must stay alive until another one, or null, is set.
// The reset makes views drop indexes that belonged to the former table.
void TableModel::SetTable(Table* table) {
  beginResetModel();
  table_ = table;
  endResetModel();
}

void TableModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Returns the new record's row, or -1 without a table. Qt must hear of the insertion before the
// table grows, so the row is taken from the old count: with 12 records, the new one is row 12.
int TableModel::AppendRecord() {
  if (table_ == nullptr) return -1;
  const int row = static_cast<int>(table_->RecordCount());
  beginInsertRows(QModelIndex(), row, row);
  auto step = AppendRecords(*table_, 1);
  endInsertRows();
  if (history_ != nullptr) history_->Record(std::move(step));
  emit TableEdited();
  return row;
}

// The rows may be scattered, while Qt's row removal notice covers one contiguous run, so the whole
// model is reset instead.
void TableModel::RemoveRows(std::vector<std::size_t> rows) {
  if (table_ == nullptr || rows.empty()) return;
  beginResetModel();
  auto step = RemoveRecords(*table_, std::move(rows));
  endResetModel();
  if (history_ != nullptr) history_->Record(std::move(step));
  emit TableEdited();
}

// Takes a step already applied to the table. A null step is ignored: no refresh, no history entry,
// no signal. Show comes first because the history then takes ownership of the step.
void TableModel::Record(std::unique_ptr<TableStep> step) {
  if (step == nullptr) return;
  Show(*step);
  if (history_ != nullptr) history_->Record(std::move(step));
  emit TableEdited();
}

// The history changes the table itself; the step it returns serves only to tell which cells to
// refresh. False means there was nothing to undo.
bool TableModel::Undo() {
  if (table_ == nullptr || history_ == nullptr) return false;
  const TableStep* step = history_->Undo(*table_);
  if (step == nullptr) return false;
  Show(*step);
  emit TableEdited();
  return true;
}

bool TableModel::Redo() {
  if (table_ == nullptr || history_ == nullptr) return false;
  const TableStep* step = history_->Redo(*table_);
  if (step == nullptr) return false;
  Show(*step);
  emit TableEdited();
  return true;
}

// A step that names a block of cells refreshes just that block, which keeps the selection and
// scroll position. One that names none, or an empty one, resets the whole model.
void TableModel::Show(const TableStep& step) {
  const std::optional<CellRange> cells = step.Cells();
  if (!cells || cells->rows == 0 || cells->columns == 0) {
    Reset();
    return;
  }
  const auto last = [](std::size_t first, std::size_t count) {
    // Qt wants the last index inclusive: 2 rows from row 3 end at row 4. A count of zero would
    // wrap around, which is why it is turned away above.
    return static_cast<int>(first + count - 1);
  };
  emit dataChanged(index(static_cast<int>(cells->row), static_cast<int>(cells->column)),
                   index(last(cells->row, cells->rows), last(cells->column, cells->columns)));
}

// Zero for a valid parent tells Qt that cells have no children, as a flat table requires.
int TableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || table_ == nullptr) return 0;
  return static_cast<int>(table_->RecordCount());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || table_ == nullptr) return 0;
  return static_cast<int>(table_->ColumnCount());
}

// Does not test for a null table; callers must. Numbers are rounded to two decimals for display
// only, so 3.14159 shows as 3.14 with the locale's decimal mark.
QString TableModel::DisplayText(int row, int column) const {
  const auto c = static_cast<std::size_t>(column);
  const auto r = static_cast<std::size_t>(row);
  if (table_->IsNull(c, r)) return {};
  switch (table_->Kind(c)) {
    case ColumnKind::Numeric:
      return locale_.toString(table_->Number(c, r), 'f', 2);
    case ColumnKind::Text: {
      const std::string_view s = table_->Text(c, r);
      return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    case ColumnKind::Other:
      return QString::fromStdString(DateTimeText(table_->Number(c, r)));
  }
  return {};
}

// Gives numbers in full, since an editor opened on the rounded display text would lose digits when
// committed.
QString TableModel::EditText(int row, int column) const {
  const auto c = static_cast<std::size_t>(column);
  const auto r = static_cast<std::size_t>(row);
  if (table_ == nullptr || table_->IsNull(c, r)) return {};
  if (table_->IsNumeric(c)) return RoundTripText(table_->Number(c, r), DecimalSeparator(locale_));
  return DisplayText(row, column);
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (table_ == nullptr || !index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(index.row(), index.column());
    case Qt::EditRole:
      return EditText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (table_ == nullptr) return {};
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole && section < columnCount()) {
      return QString::fromStdString(table_->Name(static_cast<std::size_t>(section)));
    }
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
  }
  if (role == Qt::DisplayRole) return section + 1;
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (table_ == nullptr || !index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Date-times from spreadsheets are shown but not typed over.
  if (table_->Kind(static_cast<std::size_t>(index.column())) != ColumnKind::Other) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

// Returns true when the value was accepted, even if nothing had to change, and false when it was
// refused. Unchanged values return before a step is made, so walking through cells leaves no
// entries in the undo history.
bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (table_ == nullptr || !index.isValid() || role != Qt::EditRole) return false;
  const auto c = static_cast<std::size_t>(index.column());
  const auto r = static_cast<std::size_t>(index.row());
  const QString typed = value.toString();
  // An editor left as it was writes nothing, so a value keeps its every bit.
  if (typed == EditText(index.row(), index.column()) && !table_->IsNull(c, r)) return true;
  // The typed value as a one-cell block, written through the history.
  Table cell;
  cell.ResizeRecords(1);
  if (table_->IsNumeric(c)) {
    cell.AddNumericColumn(std::string());
    // Blank text leaves the new cell null, so clearing a number empties the cell rather than
    // storing zero. Comma and point both serve as the decimal mark: "3,5" and "3.5" are read
    // alike, whatever the locale.
    std::string s = utf8::Trim(typed.toStdString());
    if (!s.empty()) {
      std::string dotted = s;
      for (char& ch : dotted) {
        if (ch == ',') ch = '.';
      }
      const auto v = ParseInvariantNumber(dotted);
      if (!v) {
        // The table is left untouched; listeners get the text as typed, before trimming.
        emit InvalidValue(QStringLiteral("'%1' não é um valor numérico válido").arg(typed));
        return false;
      }
      cell.SetNumber(0, 0, *v);
    }
    if (cell.IsNull(0, 0) && table_->IsNull(c, r)) return true;
  } else if (table_->IsText(c)) {
    std::string s = typed.toStdString();
    // An empty cell walked through stays empty.
    if (s.empty() && table_->IsNull(c, r)) return true;
    // A negative length is raised to 0 before the cast, which would otherwise turn it into a huge
    // limit.
    const auto max = static_cast<std::size_t>(std::max(table_->TextLength(c), 0));
    if (utf8::Length(s) > max) s = utf8::Left(s, max);
    cell.AddTextColumn(std::string(), table_->TextLength(c));
    cell.SetText(0, 0, s);
    // Compared after the cut, since text shortened to the column's length may equal what is
    // already stored.
    if (!table_->IsNull(c, r) && table_->Text(c, r) == s) return true;
  } else {
    return false;
  }
  // WriteCells yields the step and Record shows and stores it, so typed values undo like any other
  // edit.
  Record(WriteCells(*table_, r, c, std::move(cell)));
  return true;
}

// Tints the whole column the cursor is in. The view is found through the delegate's parent; with
// another parent, or no current cell, cells are painted normally.
void TableGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const auto* view = qobject_cast<const QAbstractItemView*>(parent());
  if (view != nullptr && view->currentIndex().isValid() &&
      view->currentIndex().column() == index.column()) {
    // The option is const, so the colours are changed on a copy. The background is filled before
    // the base class draws the text over it.
    QStyleOptionViewItem o(option);
    painter->fillRect(option.rect, kSelectedColumn);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::Base, kSelectedColumn);
    QStyledItemDelegate::paint(painter, o, index);
    return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}

QWidget* TableGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  const auto* model = qobject_cast<const TableModel*>(index.model());
  if (line != nullptr && model != nullptr && model->ShownTable() != nullptr) {
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const Table& t = *model->ShownTable();
    const auto c = static_cast<std::size_t>(index.column());
    // Limits typing to the column's length. A length of zero or less leaves the editor's own
    // limit, and setData then cuts the text.
    if (t.IsText(c) && t.TextLength(c) > 0) line->setMaxLength(t.TextLength(c));
  }
  // Remembered so that the grid can later commit or discard this editor.
  editor_ = editor;
  return editor;
}

bool TableGridDelegate::eventFilter(QObject* editor, QEvent* event) {
  // The editor is open on every cell the cursor visits; until the user types into
  // it, undo, copy and paste mean the table's, not the editor's text.
  const auto* line = qobject_cast<QLineEdit*>(editor);
  // Qt clears the modified flag when text is set by code, so it turns true only through the user's
  // own editing.
  const bool untouched = line != nullptr && !line->isModified();
  if (untouched &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    const auto command = GridCommand(static_cast<QKeyEvent*>(event));
    if (command) {
      // Not accepting the override lets the window's menu shortcut run; a key
      // press that gets here anyway goes to the grid.
      if (event->type() == QEvent::KeyPress) emit CommandKey(*command);
      return true;
    }
  }
  if (untouched && event->type() == QEvent::KeyPress) {
    // Shift with an arrow extends the block of selected cells, as in a spreadsheet,
    // rather than the editor's text selection.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                       key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (arrow && key->modifiers() == Qt::ShiftModifier && view != nullptr) {
      // Sent on as a new event straight to the view, which extends the selection; returning true
      // keeps the editor from also acting on the key.
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
      QCoreApplication::sendEvent(view, &copy);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The value is committed before the editor closes, and EnterPressed comes last, so its
    // listeners find the table already updated.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      auto* w = qobject_cast<QWidget*>(editor);
      emit commitData(w);
      emit closeEditor(w, QAbstractItemDelegate::NoHint);
      emit EnterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}

// The delegate's parent must be this grid: it looks there for the view when painting and when
// passing on arrow keys. Its signals are forwarded, so listeners connect to the grid alone.
TableGrid::TableGrid(QWidget* parent) : QTableView(parent), delegate_(new TableGridDelegate(this)) {
  setItemDelegate(delegate_);
  connect(delegate_, &TableGridDelegate::EnterPressed, this, &TableGrid::EnterPressed);
  connect(delegate_, &TableGridDelegate::CommandKey, this, &TableGrid::CommandKey);
}

// False for an editor that is merely open, as its text still equals the cell's.
bool TableGrid::HasTypedEdit() const {
  const auto* line = qobject_cast<const QLineEdit*>(delegate_->OpenEditor());
  return IsEditing() && line != nullptr && line->isModified();
}

// Writes the open editor's text through setData, then closes it; call it before reading the table
// when typed text must count. Does nothing when no editor is open.
void TableGrid::CommitEditor() {
  QWidget* editor = delegate_->OpenEditor();
  if (!IsEditing() || editor == nullptr) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Closes the editor without committing, so anything typed in it is lost.
void TableGrid::DiscardEditor() {
  QWidget* editor = delegate_->OpenEditor();
  if (!IsEditing() || editor == nullptr) return;
  closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Handles keys that reach the grid itself, with the same signals the delegate sends from an open
// editor.
void TableGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit EnterPressed();
    event->accept();
    return;
  }
  if (const auto command = GridCommand(event)) {
    emit CommandKey(*command);
    event->accept();
    return;
  }
  // Only Delete together with Ctrl asks to delete a record; Delete alone goes on to the base
  // class.
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    emit DeleteRecordPressed();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace ondrel::gui
