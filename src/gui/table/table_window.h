#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "table/table.h"
#include "table/table_history.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace ondrel::gui {

class TableGrid;
class TableModel;
class ColumnDeletionDialog;
class ColumnRenamingDialog;

// The table window ("Arquivos"): holds the program's one open data table, shows it
// in a grid, and offers the file, column and record operations. Analyses reach the
// table through TableWindow::Instance(): LoadTable() to let the user open a file, then
// CurrentTable() to read it.
class TableWindow : public QDialog {
  Q_OBJECT

 public:
  enum class GridMode { Browse, Edit, MultiSelect, EditAfterDeletion };

  explicit TableWindow(QWidget* parent = nullptr);
  ~TableWindow() override;

  // The program's one table window, created on first use.
  static TableWindow& Instance();

  // The open table (an empty one when none is open).
  const Table& CurrentTable() const { return table_; }
  // A table is open.
  bool TableOpen() const { return open_; }

  // Full path of the file the open table belongs to; empty when none is open.
  QString currentFileName;
  // The file the open table was read from, also a delimited text or a spreadsheet
  // (which leaves currentFileName empty); the analyses' reports name it.
  QString openedFrom;
  // What the reader left blank or dropped when the open table came from a delimited
  // text or a spreadsheet (the notes of its closing message); the analyses' reports
  // start with them, so no blanked value goes unsaid. Empty for a table file.
  std::vector<std::string> readerNotes;
  // Folder of the last table opened.
  QString lastOpenFolder;

  // The open dialog and load. Unsaved changes of the open table are asked about
  // first (ConfirmDropChanges); the open table stays until a file is chosen.
  // Callers test TableOpen() afterwards.
  void LoadTable();
  // Before anything replaces or closes a table with unsaved changes: save, discard
  // or cancel. True when the action may go on (saved or discarded); false leaves
  // everything as it was.
  bool ConfirmDropChanges();
  // The open table differs from its file (edited, or imported and not yet saved).
  // Undoing back to what the file holds makes it unmodified again.
  bool Modified() const { return open_ && history_.Modified(); }
  // Marks the table as differing from its file (true: nothing before can be
  // undone) or as just saved (false).
  void SetModified(bool modified);
  // Saves the open table to currentFileName (asking before overwriting). Returns
  // true when the file was written.
  bool SaveTable();
  // Reapplies the display settings after a structure change.
  void AlignFieldsRight();
  // Closes the table (no question; currentFileName unchanged). Other windows do
  // this before reopening a table.
  void CloseTable();
  // Makes `table` the open table (imports and the experimental designs build
  // tables this way); currentFileName is the caller's to set.
  void OpenTable(Table table);
  // Changes the open table in place; the grid is refreshed afterwards. The
  // change cannot be undone (nor anything before it): prefer Perform.
  template <typename F>
  void ModifyTable(F&& change) {
    change(table_);
    history_.ChangedOutside();
    TableChanged();
  }
  // Makes a change that can be undone: `make` changes the table and returns the
  // step that takes the change back.
  void Perform(const std::function<std::unique_ptr<TableStep>(Table&)>& make);
  const TableHistory& History() const { return history_; }
  // While an analysis walks the records the grid stays still.
  void DisableControls();
  void EnableControls();

  void SetGridMode(GridMode mode);
  GridMode CurrentGridMode() const { return mode_; }
  TableGrid* Grid() const { return grid_; }
  TableModel* Model() const { return model_; }

  // The status line's three panels.
  QString StatusText(int panel) const;

  // Menu handlers.
  void OpenTableFile();
  void NewTable();
  void CreateNewTable();
  void SaveTableAs();
  // "Salvar" (Ctrl+S): writes the table to its own file, or asks where when it
  // has none. True when the file was written.
  bool SaveToCurrentFile();
  void Undo();
  void Redo();
  // Copies the selected cells as spreadsheets exchange them, every digit kept.
  void CopySelection();
  // Pastes cells copied here or in a spreadsheet at the selection.
  void PasteClipboard();
  void SelectAllCells();
  void CloseTableAskingToSave();
  void DeleteTableFile();
  void CloseWindow();
  void ImportTable();
  void ExportTable();
  void StartRecordDeletion();
  void DeleteSelectedRecords();
  void AppendColumns();
  void DeleteColumn();
  void RenameColumns();
  void ChangeColumnType();
  // The structure listing (bound to no menu entry).
  void ListStructure();

  // Enter in the grid: next column, or the first column of the next record,
  // appending one at the end.
  void EnterWalk();
  void UpdateStatusLine();

  ColumnDeletionDialog* ColumnDeletion() const { return columnDeletion_; }
  ColumnRenamingDialog* ColumnRenaming() const { return columnRenaming_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Callers may name the file after OpenTable: the title is brought up to date
  // whenever the window shows.
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  enum class SaveOutcome { Nothing, Declined, Written, Failed };
  SaveOutcome SaveTableOutcome();
  // Saves to currentFileName, asking for a name first when there is none. True
  // when the file was written.
  bool SaveAskingWhere();
  void BuildMenus(QMenuBar* bar);
  void TableChanged();
  // The title names the file, with a mark while the table differs from it; the
  // undo and redo entries follow the history.
  void UpdateTitle();
  void OnTableEdited();
  void OnCommandKey(QKeySequence::StandardKey key);
  // Writes the table to `path` without asking; true when written.
  bool WriteTableFile(const QString& path);
  // The selected cells as ranges of whole records in record order, or nullopt
  // (after saying why) when the selection is not a block that can be copied.
  std::optional<std::vector<CellRange>> CopyRanges();
  void OnDataChanged();
  void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
  void DeleteCurrentRecord();
  bool MayClose();
  std::optional<int> AskCount(const std::string& caption, const std::string& prompt);
  char DecimalSeparator() const;

  Table table_;
  TableHistory history_;
  bool open_ = false;
  // The cursor's cell across a model reset (-1 when none).
  int restoreRow_ = -1;
  int restoreColumn_ = -1;
  GridMode mode_ = GridMode::Browse;
  bool atEnd_ = false;  // the cursor went past the last record

  TableGrid* grid_;
  TableModel* model_;
  QStatusBar* statusBar_;
  QLabel* panels_[3];
  QAction* deleteRecordsAction_;
  QAction* undoAction_;
  QAction* redoAction_;
  QAction* deleteSelectedAction_;
  ColumnDeletionDialog* columnDeletion_;
  ColumnRenamingDialog* columnRenaming_;
};

// Creates it with `parent` (the main window) as owner, or re-parents it there.
void CreateTableWindow(QWidget* parent);

}  // namespace ondrel::gui
