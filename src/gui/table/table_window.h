#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "table/table.h"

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
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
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
  // Changes the open table in place; the grid is refreshed afterwards.
  template <typename F>
  void ModifyTable(F&& change) {
    change(table_);
    TableChanged();
  }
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
  void reject() override;

 private:
  enum class SaveOutcome { Nothing, Declined, Written, Failed };
  SaveOutcome SaveTableOutcome();
  // Saves to currentFileName, asking for a name first when there is none. True
  // when the file was written.
  bool SaveAskingWhere();
  void BuildMenus(QMenuBar* bar);
  void TableChanged();
  void OnDataChanged();
  void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
  void DeleteCurrentRecord();
  bool MayClose();
  std::optional<int> AskCount(const std::string& caption, const std::string& prompt);
  char DecimalSeparator() const;

  Table table_;
  bool open_ = false;
  bool modified_ = false;
  // The file the open table was read from or last written to.
  QString ownFile_;
  GridMode mode_ = GridMode::Browse;
  bool atEnd_ = false;  // the cursor went past the last record

  TableGrid* grid_;
  TableModel* model_;
  QStatusBar* statusBar_;
  QLabel* panels_[3];
  QAction* deleteRecordsAction_;
  QAction* deleteSelectedAction_;
  ColumnDeletionDialog* columnDeletion_;
  ColumnRenamingDialog* columnRenaming_;
};

// Creates it with `parent` (the main window) as owner, or re-parents it there.
void CreateTableWindow(QWidget* parent);

}  // namespace ondrel::gui
