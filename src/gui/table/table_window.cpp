/*
 * Runs the window that holds the program's open table, from opening or creating it to saving and
 * closing. The window owns the table and its undo history; the model shows the first through a
 * pointer and records changes in the second, and its signals bring the grid, the title and the
 * status panels up to date. Two names carry the save rules: currentFileName is where a save
 * writes, openedFrom is the file the data came from or was last written to. Saving commits the
 * open cell editor first, because typed text is not in the table until then.
 */
#include "gui/table/table_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/number_format.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/recent_files.h"
#include "gui/table/column_dialogs.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/import_export.h"
#include "gui/table/table_model.h"
#include "table/fdt_file.h"
#include "table/table_edit.h"
#include "table/table_history.h"
#include "table/table_io.h"

namespace ondrel::gui {
namespace {

// Captions and patterns alternate between the bars. FilterIndex picks a pair by its position, so
// the order of the pairs matters.
const QString kTableFilter = QStringLiteral(
    "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
    "(*.dbf)|*.dbf|Arquivos Texto (*.txt)|*.txt|Planilhas e CSV (*.csv;*.ods;*.xlsx;*.xls)|"
    "*.csv;*.ods;*.xlsx;*.xls|Todos os arquivos (*.*)|*.*");
// Has four pairs, and DeleteTableFile() picks the fourth by number: a pair added or moved here
// changes what that dialog starts with.
const QString kCreateFilter = QStringLiteral(
    "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
    "(*.dbf)|*.dbf|Todos os arquivos (*.*)|*.*");
constexpr const char* kLoadAdvice =
    "\r\nVerifique se o arquivo é válido e não contém acentos no caminho.";

// The menu owns the action it adds. The object name is separate from the caption, so rewording a
// caption does not change the name the action is found by.
QAction* Action(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* m = bar->addMenu(caption);
  m->setObjectName(QString::fromLatin1(name));
  return m;
}

// "Digite o número ...": the text as an integer, 0 when it is not one.
int IntegerOrZero(const std::string& text) {
  // " 12 " gives 12, while "abc" and "3.5" give 0, which AskCount() refuses.
  bool ok = false;
  const int v = Q(text).trimmed().toInt(&ok);
  return ok ? v : 0;
}

// How many of the cells a type change would empty are shown before it.
constexpr std::size_t kNonNumbersShown = 5;

// Uses two numbers that may differ: lost.count is the total, lost.first holds the cells kept for
// display. With 8 lost cells and 5 of them kept, the heading says 8, five lines follow and a
// closing "..." stands for the other 3.
std::string NonNumbersWarning(const NonNumericCells& lost) {
  std::string text =
      lost.count == 1 ? "1 célula não é número e ficará vazia:"
                      : std::to_string(lost.count) + " células não são números e ficarão vazias:";
  for (const NonNumericCells::Cell& cell : lost.first) {
    // Records count from 0 in the table and from 1 on screen, so cell.record 0 reads "registro 1".
    text += "\r\nregistro " + std::to_string(cell.record + 1) + ": \"" + cell.text + "\"";
  }
  if (lost.count > lost.first.size()) text += "\r\n...";
  text += "\r\nDesfazer (Ctrl+Z) traz os valores de volta.";
  return text;
}

// A QPointer turns null when its window is destroyed. A window deleted by its parent therefore
// leaves no dangling pointer: the delete at application exit then does nothing, and Instance() can
// tell that it has to make a new window.
QPointer<TableWindow>& TheWindow() {
  static QPointer<TableWindow> instance;
  return instance;
}

}  // namespace

// The order of construction matters. The grid needs its model before its selection model is
// connected, and BuildMenus() must come before UpdateTitle(), which enables the undo and redo
// actions made there. The status panels must exist before the first UpdateStatusLine().
TableWindow::TableWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GraphForm"));
  setWindowTitle(QStringLiteral("Arquivos"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(900, 600);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(bar);

  model_ = new TableModel(this);
  // The model writes its steps into this history, and the window reads CanUndo() and CanRedo()
  // from the same object to enable the menu entries.
  model_->SetHistory(&history_);
  grid_ = new TableGrid(this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(model_);
  // Fixed rows spare the header from measuring cell contents, which would be slow in a long table.
  // The height is one line of text plus 6 pixels.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->setShowGrid(true);
  grid_->setTabKeyNavigation(true);
  layout->addWidget(grid_, 1);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar_->setSizeGripEnabled(false);
  const int widths[3] = {200, 300, 400};
  // Panels count from 0 in the array and from 1 in their object names, StatusPanel1 to
  // StatusPanel3.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setFixedWidth(widths[i]);
    statusBar_->addWidget(panels_[i]);
  }
  layout->addWidget(statusBar_);

  // Both dialogs are made once and shown again on each use, so DeleteColumn() refills its field
  // list before showing it.
  columnDeletion_ = new ColumnDeletionDialog(this);
  columnRenaming_ = new ColumnRenamingDialog(this, this);

  BuildMenus(bar);

  connect(grid_, &TableGrid::EnterPressed, this, &TableWindow::EnterWalk);
  connect(grid_, &TableGrid::DeleteRecordPressed, this, &TableWindow::DeleteCurrentRecord);
  // The selection model belongs to the model set above. Setting another model would replace it,
  // and this connection would have to be made again.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TableWindow::OnCurrentChanged);
  // One slot serves edits, new rows and resets, since each can change the record count or the
  // value that the panels show.
  connect(model_, &QAbstractItemModel::dataChanged, this, &TableWindow::OnDataChanged);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TableWindow::OnDataChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &TableWindow::OnDataChanged);
  connect(model_, &TableModel::TableEdited, this, &TableWindow::OnTableEdited);
  connect(grid_, &TableGrid::CommandKey, this, &TableWindow::OnCommandKey);
  // A reset (columns or records came or went) loses the cursor and the column
  // widths: both come back, the cursor kept inside the table.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // This signal comes while the old rows still exist; by modelReset the current index is gone. A
    // row of -1 marks that there was no cursor, and the next handler then sets none.
    const QModelIndex cur = grid_->currentIndex();
    restoreRow_ = cur.isValid() ? cur.row() : -1;
    restoreColumn_ = cur.isValid() ? cur.column() : -1;
  });
  // Runs after the grid's own reset handling, which setModel() connected earlier, so the cursor
  // set here is not wiped again.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    AlignFieldsRight();
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    if (restoreRow_ >= 0 && rows > 0 && columns > 0) {
      // With the cursor on row 9 and 5 rows left, min(9, 4) puts it on row 4, the last one. The
      // column is held in range the same way.
      grid_->setCurrentIndex(
          model_->index(std::min(restoreRow_, rows - 1), std::min(restoreColumn_, columns - 1)));
    }
  });
  connect(model_, &TableModel::InvalidValue, this, [](const QString& message) {
    // Shown after the editor has closed, not from inside the commit.
    QTimer::singleShot(0, [message] { CurrentPrompter().Error(S(message)); });
  });

  // FormCreate: the shared file dialogs and the last folder.
  SharedDialogs().SetUp();
  lastOpenFolder = ProgramFolder();
  // The grid starts read-only; OpenTableFile() and CreateNewTable() switch it to Edit once there
  // is a table.
  SetGridMode(GridMode::Browse);
  UpdateStatusLine();
  UpdateTitle();
}

TableWindow::~TableWindow() = default;

// Connects the menu entries to the window's slots. Pointers are kept just for the entries whose
// state changes later: UpdateTitle() enables undo and redo, and the two record deletion entries
// trade places in StartRecordDeletion() and DeleteSelectedRecords().
void TableWindow::BuildMenus(QMenuBar* bar) {
  QMenu* arquivo = Menu(bar, "Arquivo1", QStringLiteral("&Arquivo"));
  connect(Action(arquivo, "Abrir1", QStringLiteral("&Abrir")), &QAction::triggered, this,
          &TableWindow::OpenTableFile);
  connect(Action(arquivo, "Criar1", QStringLiteral("&Criar")), &QAction::triggered, this,
          &TableWindow::NewTable);
  QAction* salvar = Action(arquivo, "Salvar1", QStringLiteral("&Salvar"));
  salvar->setShortcut(QKeySequence::Save);
  connect(salvar, &QAction::triggered, this, &TableWindow::SaveToCurrentFile);
  // "Salvar" takes the S: "Salvar Como" and "Sair" get keys of their own.
  connect(Action(arquivo, "SalvarComo1", QStringLiteral("Salvar C&omo")), &QAction::triggered, this,
          &TableWindow::SaveTableAs);
  connect(Action(arquivo, "FEchar1", QStringLiteral("&Fechar")), &QAction::triggered, this,
          &TableWindow::CloseTableAskingToSave);
  connect(Action(arquivo, "Deletar1", QStringLiteral("&Deletar")), &QAction::triggered, this,
          &TableWindow::DeleteTableFile);
  connect(Action(arquivo, "Sair1", QStringLiteral("Sai&r")), &QAction::triggered, this,
          &TableWindow::CloseWindow);

  QMenu* editar = Menu(bar, "Editar1", QStringLiteral("E&ditar"));
  undoAction_ = Action(editar, "Desfazer1", QStringLiteral("&Desfazer"));
  undoAction_->setShortcut(QKeySequence::Undo);
  connect(undoAction_, &QAction::triggered, this, &TableWindow::Undo);
  redoAction_ = Action(editar, "Refazer1", QStringLiteral("&Refazer"));
  // Ctrl+Y is set outright beside the platform's own redo key, which may be a different one, such
  // as Ctrl+Shift+Z.
  redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  connect(redoAction_, &QAction::triggered, this, &TableWindow::Redo);
  editar->addSeparator();
  QAction* copiar = Action(editar, "Copiar1", QStringLiteral("&Copiar"));
  copiar->setShortcut(QKeySequence::Copy);
  connect(copiar, &QAction::triggered, this, &TableWindow::CopySelection);
  QAction* colar = Action(editar, "Colar1", QStringLiteral("C&olar"));
  colar->setShortcut(QKeySequence::Paste);
  connect(colar, &QAction::triggered, this, &TableWindow::PasteClipboard);
  QAction* tudo = Action(editar, "SelecionarTudo1", QStringLiteral("Selecionar &tudo"));
  tudo->setShortcut(QKeySequence::SelectAll);
  connect(tudo, &QAction::triggered, this, &TableWindow::SelectAllCells);

  QAction* importar = bar->addAction(QStringLiteral("&Importar"));
  importar->setObjectName(QStringLiteral("Importar1"));
  connect(importar, &QAction::triggered, this, &TableWindow::ImportTable);
  QAction* exportar = bar->addAction(QStringLiteral("&Exportar"));
  exportar->setObjectName(QStringLiteral("Exportar1"));
  connect(exportar, &QAction::triggered, this, &TableWindow::ExportTable);

  QMenu* registros = Menu(bar, "Registros1", QStringLiteral("&Registros"));
  deleteRecordsAction_ = Action(registros, "Deletar2", QStringLiteral("&Deletar"));
  connect(deleteRecordsAction_, &QAction::triggered, this, &TableWindow::StartRecordDeletion);
  deleteSelectedAction_ = Action(registros, "Desativar1", QStringLiteral("D&esativar"));
  // Hidden until StartRecordDeletion() turns on the selection of several records.
  deleteSelectedAction_->setVisible(false);
  connect(deleteSelectedAction_, &QAction::triggered, this, &TableWindow::DeleteSelectedRecords);

  QMenu* campos = Menu(bar, "Campos2", QStringLiteral("&Campos"));
  connect(Action(campos, "Acrescentar1", QStringLiteral("&Acrescentar")), &QAction::triggered, this,
          &TableWindow::AppendColumns);
  connect(Action(campos, "Deletar3", QStringLiteral("&Deletar")), &QAction::triggered, this,
          &TableWindow::DeleteColumn);
  connect(Action(campos, "Renomear1", QStringLiteral("&Renomear")), &QAction::triggered, this,
          &TableWindow::RenameColumns);
  connect(Action(campos, "AlterarTipoColuna", QStringLiteral("Alterar &Tipo de coluna")),
          &QAction::triggered, this, &TableWindow::ChangeColumnType);
}

// Reduces the default locale's decimal point to one of two characters: a comma stays a comma, and
// anything else counts as a dot.
char TableWindow::DecimalSeparator() const {
  return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// ---- the table ----

void TableWindow::CloseTable() {
  // The editor stands on a cell of the old table, so it has to go before the table does.
  grid_->DiscardEditor();
  open_ = false;
  history_.Reset();
  table_ = Table();
  openedFrom.clear();
  readerNotes.clear();
  atEnd_ = false;
  model_->SetTable(nullptr);
  UpdateStatusLine();
  UpdateTitle();
}

// Takes the table over by move and shows it from its first cell. The model gets the address of the
// member table_, so the move has to come before SetTable(). openedFrom and readerNotes are not
// touched here; LoadTable() fills them in after this call.
void TableWindow::OpenTable(Table table) {
  grid_->DiscardEditor();
  table_ = std::move(table);
  open_ = true;
  atEnd_ = false;
  model_->SetTable(&table_);
  AlignFieldsRight();
  // A newly created table has columns but no records, so there may be no cell to put the cursor
  // on.
  if (model_->rowCount() > 0 && model_->columnCount() > 0) {
    grid_->setCurrentIndex(model_->index(0, 0));
  }
  // Steps recorded for the previous table do not fit this one. The history is emptied before
  // UpdateTitle() reads it, so undo starts out disabled.
  history_.Reset();
  UpdateStatusLine();
  UpdateTitle();
}

// Goes through the history instead of a flag of its own: true reports a change made outside the
// recorded steps, false takes the present state as the saved one.
void TableWindow::SetModified(bool modified) {
  if (modified) {
    history_.ChangedOutside();
  } else {
    history_.MarkSaved();
  }
  UpdateTitle();
}

// Runs an edit that hands back its own undo step. `make` changes table_ first and returns the step
// that takes the change back; Record() then stores the step and tells the views. If `make` throws,
// nothing is recorded. Without an open table it is not called at all.
void TableWindow::Perform(const std::function<std::unique_ptr<TableStep>(Table&)>& make) {
  if (!open_) return;
  model_->Record(make(table_));
}

void TableWindow::OnTableEdited() {
  UpdateTitle();
  UpdateStatusLine();
}

// Works out the title, the modified mark and the state of undo and redo afresh from open_,
// currentFileName and the history. It caches nothing, so it can be called at any point once the
// menus exist.
void TableWindow::UpdateTitle() {
  const QString caption = QStringLiteral("Arquivos");
  if (!open_) {
    setWindowTitle(caption);
    setWindowModified(false);
  } else {
    const QString name = currentFileName.isEmpty() ? QStringLiteral("[Sem Título]")
                                                   : QFileInfo(currentFileName).fileName();
    // Qt shows "[*]" as an asterisk while the window is marked modified and as nothing otherwise,
    // so a changed a.fdt reads "a.fdt* - Arquivos".
    setWindowTitle(name + QStringLiteral("[*] - ") + caption);
    setWindowModified(Modified());
  }
  undoAction_->setEnabled(open_ && history_.CanUndo());
  redoAction_->setEnabled(open_ && history_.CanRedo());
}

// Serves code that changed table_ directly, without an undo step. The model is given the table
// again, which can lose the cursor, so the old position is put back if its row and column still
// exist. The saved index is used only for its numbers; a fresh index is made from them.
void TableWindow::TableChanged() {
  UpdateTitle();
  const QModelIndex current = grid_->currentIndex();
  model_->SetTable(open_ ? &table_ : nullptr);
  if (current.isValid() && current.row() < model_->rowCount() &&
      current.column() < model_->columnCount()) {
    grid_->setCurrentIndex(model_->index(current.row(), current.column()));
  }
  UpdateStatusLine();
}

// Stops the painting of the grid, while edits and signals go on as usual. Calls do not nest: a
// single EnableControls() turns painting on again however many calls came before.
void TableWindow::DisableControls() {
  grid_->setUpdatesEnabled(false);
}

void TableWindow::EnableControls() {
  grid_->setUpdatesEnabled(true);
  // Changes made while updates were off were not drawn, so the whole visible area is painted
  // again.
  grid_->viewport()->update();
}

void TableWindow::AlignFieldsRight() {
  // Alignment and the "#,##0.00" display of numbers come from the model; what is
  // left is AjustarLarguraColunas: 80 pixels, or the title's width plus 20.
  const QFontMetrics metrics(grid_->horizontalHeader()->font());
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int title = metrics.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
    // A title 60 pixels wide gets 80 and one of 61 gets 81, so the width never falls below 80 and
    // grows from there without a jump.
    grid_->setColumnWidth(c, title > 60 ? title + 20 : 80);
  }
  grid_->viewport()->update();
}

// ---- grid ----

void TableWindow::SetGridMode(GridMode mode) {
  mode_ = mode;
  const auto editing = QAbstractItemView::AllEditTriggers;
  switch (mode) {
    case GridMode::Browse:
      grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
      grid_->setSelectionMode(QAbstractItemView::SingleSelection);
      break;
    case GridMode::Edit:
    case GridMode::EditAfterDeletion:
      // Blocks of cells are selected for copying and pasting, as in a spreadsheet.
      grid_->setEditTriggers(editing);
      grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
      grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
      break;
    case GridMode::MultiSelect:
      grid_->setEditTriggers(editing);
      grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
      grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
      break;
  }
  // The old selection may have the shape of the previous mode, so it is dropped and rebuilt around
  // the current cell: a whole row in Browse and MultiSelect, a single cell otherwise.
  // clearSelection() leaves the current index in place, which makes this possible.
  grid_->clearSelection();
  if (grid_->currentIndex().isValid()) {
    grid_->selectionModel()->select(
        grid_->currentIndex(), mode == GridMode::MultiSelect || mode == GridMode::Browse
                                   ? QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows
                                   : QItemSelectionModel::SelectCurrent);
  }
}

void TableWindow::OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // A move to another record clears the end mark that EnterWalk() sets; a move along the same
  // record keeps it.
  if (current.row() != previous.row()) atEnd_ = false;
  if (current.column() != previous.column()) {
    grid_->viewport()->update();  // the selected column's colour moves
  }
  UpdateStatusLine();
}

// Moves the cursor from left to right and then down. In a table of 3 columns, Enter on row 0,
// column 2 goes to row 1, column 0.
void TableWindow::EnterWalk() {
  if (!open_ || model_->columnCount() == 0) return;
  // Commits before the cursor moves, so the typed value goes into the cell it was typed in. The
  // current index is read after that, since a commit can change the model.
  grid_->CommitEditor();
  QModelIndex cur = grid_->currentIndex();
  const int lastColumn = model_->columnCount() - 1;
  // With no current cell the walk starts at the first one. An empty table gets a record first, so
  // that there is a cell to start on.
  if (!cur.isValid()) {
    if (model_->rowCount() == 0) {
      const int row = model_->AppendRecord();
      grid_->setCurrentIndex(model_->index(row, 0));
    } else {
      grid_->setCurrentIndex(model_->index(0, 0));
    }
    return;
  }
  if (cur.column() < lastColumn) {
    grid_->setCurrentIndex(model_->index(cur.row(), cur.column() + 1));
    return;
  }
  const int lastRow = model_->rowCount() - 1;
  if (cur.row() < lastRow) {
    grid_->setCurrentIndex(model_->index(cur.row() + 1, 0));
    return;
  }
  // On the last record the first Enter reaches the end of the table; the next
  // one appends a record.
  if (!atEnd_) {
    grid_->setCurrentIndex(model_->index(cur.row(), 0));
    atEnd_ = true;
    return;
  }
  const int row = model_->AppendRecord();
  grid_->setCurrentIndex(model_->index(row, 0));
  atEnd_ = false;
}

void TableWindow::DeleteCurrentRecord() {
  const QModelIndex cur = grid_->currentIndex();
  if (!open_ || !cur.isValid()) return;
  if (mode_ != GridMode::EditAfterDeletion && !CurrentPrompter().YesNo("Excluir registro?")) {
    return;
  }
  // The record is going away, so text typed into it is dropped and not written.
  grid_->DiscardEditor();
  model_->RemoveRows({static_cast<std::size_t>(cur.row())});
  if (model_->rowCount() > 0) {
    // `cur` dates from before the removal and serves only for its numbers. Deleting row 4 of 5
    // rows leaves 4, and min(4, 3) moves the cursor to row 3. Deleting an earlier row keeps the
    // cursor in place, on the record that moved up.
    grid_->setCurrentIndex(
        model_->index(std::min(cur.row(), model_->rowCount() - 1), cur.column()));
  }
}

// `panel` must be 0, 1 or 2: it indexes the array directly.
QString TableWindow::StatusText(int panel) const {
  return panels_[panel]->text();
}

// Leaves the panels as they are when a table is open but has no current cell; OnDataChanged()
// covers that state.
void TableWindow::UpdateStatusLine() {
  const QModelIndex cur = grid_->currentIndex();
  if (open_ && cur.isValid() && model_->rowCount() > 0) {
    panels_[0]->setText(
        QStringLiteral("Registro: %1 de %2").arg(cur.row() + 1).arg(model_->rowCount()));
    panels_[1]->setText(QStringLiteral("Campo: ") +
                        model_->headerData(cur.column(), Qt::Horizontal).toString());
    // EditText() gives the full precision, so the panel shows the digits that the grid's two
    // decimals hide.
    panels_[2]->setText(QStringLiteral("Valor: ") + model_->EditText(cur.row(), cur.column()));
  } else if (!open_) {
    for (QLabel* p : panels_) p->clear();
  }
}

// Unlike UpdateStatusLine(), rewrites the panels even without a current cell, because records that
// come or go change the total. With 12 records and no cursor the first panel reads "Registro: 0 de
// 12" and the other two are empty.
void TableWindow::OnDataChanged() {
  if (!open_) {
    for (QLabel* p : panels_) p->clear();
    return;
  }
  const QModelIndex cur = grid_->currentIndex();
  const int record = cur.isValid() ? cur.row() + 1 : 0;
  panels_[0]->setText(QStringLiteral("Registro: %1 de %2").arg(record).arg(model_->rowCount()));
  panels_[1]->setText(cur.isValid()
                          ? QStringLiteral("Campo: ") +
                                model_->headerData(cur.column(), Qt::Horizontal).toString()
                          : QString());
  panels_[2]->setText(cur.isValid() && model_->rowCount() > 0
                          ? QStringLiteral("Valor: ") + model_->EditText(cur.row(), cur.column())
                          : QString());
}

// ---- undo ----

void TableWindow::Undo() {
  if (!open_) return;
  // An editor the user has not typed into may show the cell about to change.
  grid_->DiscardEditor();
  // The model's signals refresh the title and the panels. A false result means there was nothing
  // to take back, so it needs no handling.
  model_->Undo();
}

void TableWindow::Redo() {
  if (!open_) return;
  grid_->DiscardEditor();
  model_->Redo();
}

// Keys passed on by the grid end in the same methods as the menu entries, so both routes act
// alike.
void TableWindow::OnCommandKey(QKeySequence::StandardKey key) {
  switch (key) {
    case QKeySequence::Undo:
      Undo();
      break;
    case QKeySequence::Redo:
      Redo();
      break;
    case QKeySequence::Copy:
      CopySelection();
      break;
    case QKeySequence::Paste:
      PasteClipboard();
      break;
    case QKeySequence::SelectAll:
      SelectAllCells();
      break;
    default:
      break;
  }
}

// ---- file operations ----

bool TableWindow::ConfirmDropChanges() {
  if (!open_ || (!Modified() && !grid_->HasTypedEdit())) return true;
  switch (CurrentPrompter().YesNoCancel(
      "A tabela aberta tem alterações que não foram salvas.\rDeseja salvá-las?")) {
    case Prompter::Answer::Cancel:
      return false;
    case Prompter::Answer::No:
      grid_->DiscardEditor();
      return true;
    default:
      break;
  }
  return SaveAskingWhere();
}

// Returns true only when a file was written; a cancelled dialog, a declined overwrite and a failed
// write all give false, so callers can keep the table on false.
bool TableWindow::SaveAskingWhere() {
  grid_->CommitEditor();
  if (currentFileName.isEmpty()) {
    // An imported table not saved yet: ask where.
    FileDialog dialog;
    dialog.mode = FileDialog::Mode::Save;
    dialog.Title = QStringLiteral("Salvar tabela");
    dialog.Filter = QStringLiteral("Tabela do Ondrel (*.fdt)|*.fdt");
    dialog.DefaultExt = QStringLiteral("fdt");
    dialog.OverwritePrompt = true;
    dialog.InitialDir = lastOpenFolder;
    if (!dialog.Execute(this)) return false;
    QString chosen = dialog.FileName;
    // A chosen name "dados" becomes "dados.fdt", while "dados.txt" keeps its ending.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".fdt");
    // The dialog asked about replacing a file already: write without a second
    // question, and name the table after the file only once it is written.
    if (!WriteTableFile(chosen)) return false;
    currentFileName = chosen;
    UpdateTitle();
    return true;
  }
  // Anything but a written file keeps the table and its changes.
  return SaveTableOutcome() == SaveOutcome::Written;
}

// Replaces the open table with a file the user picks. A cancelled dialog leaves the old table
// open, but once CloseTable() has run, a failed or cancelled read ends with no table. Callers
// learn the outcome from open_, as nothing is returned. Text and spreadsheet files end with
// openedFrom set and currentFileName empty; table files end with both names set.
void TableWindow::LoadTable() {
  if (!ConfirmDropChanges()) return;
  // The dialog is shared with other callers, so its fields are set again here, and a file name
  // left from an earlier use is cleared.
  FileDialog& dialog = SharedDialogs().openDialog;
  dialog.Title = QString();
  dialog.Filter = kTableFilter;
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.FilterIndex = 1;
  dialog.InitialDir = lastOpenFolder;
  dialog.FileName.clear();
  if (!dialog.Execute(this)) return;
  currentFileName = dialog.FileName;
  CloseTable();
  try {
    // A delimited text or a spreadsheet opens as it is, with the reader's message;
    // it has no table file yet, so a save asks where to write one.
    if (std::optional<ReadTable> read = ReadImportableTable(currentFileName)) {
      if (read->cancelled) {
        currentFileName.clear();
        return;
      }
      // Keeps the path before currentFileName is cleared: openedFrom and the last folder still
      // need it.
      const QString source = currentFileName;
      OpenTable(std::move(read->table));
      currentFileName.clear();
      openedFrom = source;
      readerNotes = ReaderNotes(read->message);
      lastOpenFolder = QFileInfo(source).absolutePath();
      CurrentPrompter().Information(read->message);
      return;
    }
    Table loaded = LoadFdtFile(S(currentFileName));
    OpenTable(std::move(loaded));
    // With both names equal, SaveTableOutcome() writes back to this file without asking about
    // overwriting it.
    openedFrom = currentFileName;
    lastOpenFolder = QFileInfo(currentFileName).absolutePath();
    NoteRecentFile(currentFileName);
  } catch (const std::exception& e) {
    // No table belongs to that name now; forgetting it keeps a later save from
    // writing over the file that failed to load.
    currentFileName.clear();
    CurrentPrompter().Error(std::string("Erro ao carregar: ") + e.what() + kLoadAdvice);
  }
}

// Tells apart the ways a save can end. Nothing means that there was no table or no file name to
// write to, which is the case of an imported table until SaveAskingWhere() gives it a name.
TableWindow::SaveOutcome TableWindow::SaveTableOutcome() {
  if (currentFileName.isEmpty() || !open_) return SaveOutcome::Nothing;
  grid_->CommitEditor();
  // Writing the table back over the file it came from loses nothing: only another
  // file is worth the question.
  if (currentFileName != openedFrom && QFileInfo::exists(currentFileName) &&
      !CurrentPrompter().YesNo("O arquivo \"" + S(currentFileName) +
                               "\" já existe. Deseja sobrescrever?")) {
    return SaveOutcome::Declined;
  }
  return WriteTableFile(currentFileName) ? SaveOutcome::Written : SaveOutcome::Failed;
}

// Callers commit the open editor first, since only table_ is written. After a successful write,
// openedFrom takes the path, so later saves there ask nothing, and the history marks this state as
// saved. If SaveFdtFile() throws, neither happens and unsaved changes still count as unsaved.
// currentFileName is left to the caller.
bool TableWindow::WriteTableFile(const QString& path) {
  try {
    SaveFdtFile(S(path), table_);
    openedFrom = path;
    history_.MarkSaved();
    UpdateTitle();
    return true;
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao salvar tabela: ") + e.what());
    return false;
  }
}

bool TableWindow::SaveToCurrentFile() {
  if (!open_) return false;
  grid_->CommitEditor();
  // The user's own save of the file being edited: nothing is asked.
  if (currentFileName.isEmpty()) return SaveAskingWhere();
  return WriteTableFile(currentFileName);
}

// Does nothing and returns false for a table without a file name. The record and column commands
// that save after their change therefore leave an imported table unwritten until the user picks a
// file.
bool TableWindow::SaveTable() {
  return SaveTableOutcome() == SaveOutcome::Written;
}

void TableWindow::OpenTableFile() {
  try {
    // The open table stays until another is chosen: a cancelled dialog keeps it.
    LoadTable();
    // Also true when the dialog was cancelled and the earlier table stayed open, so that table
    // switches to Edit mode too.
    if (open_) {
      SetGridMode(GridMode::Edit);
      UpdateStatusLine();
    }
  } catch (const std::exception& e) {
    CurrentPrompter().Error(e.what());
  }
}

void TableWindow::NewTable() {
  try {
    if (!ConfirmDropChanges()) return;
    // CreateNewTable() closes the old table without a question, which is why the unsaved changes
    // are dealt with before it.
    CreateNewTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(e.what());
  }
}

// Repeats the question until the number is above zero: an empty text, "abc", "0" and "-2" all
// bring it back. Cancelling is the way out and gives nullopt.
std::optional<int> TableWindow::AskCount(const std::string& caption, const std::string& prompt) {
  while (true) {
    const auto typed = CurrentPrompter().InputText(caption, prompt, "");
    if (!typed) return std::nullopt;
    const int n = IntegerOrZero(*typed);
    if (n > 0) return n;
  }
}

// Asks for the path, the number of columns, then each column's name and kind, and builds the
// result in a local Table that is opened once complete. Cancelling the file dialog or the count
// leaves the open table alone; after CloseTable() it is gone.
void TableWindow::CreateNewTable() {
  FileDialog& dialog = SharedDialogs().saveDialog;
  dialog.Title = QStringLiteral("Criar nova tabela");
  dialog.Filter = kCreateFilter;
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.FilterIndex = 1;
  dialog.InitialDir = ProgramFolder();
  dialog.FileName.clear();
  const bool chosen = dialog.Execute(this);
  // The dialogs are shared: give the next user the usual set-up back.
  dialog.Title.clear();
  SharedDialogs().SetUp();
  if (!chosen) return;
  // Read after SetUp() has run on the shared dialogs, so SetUp() has to leave FileName alone.
  QString path = dialog.FileName;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".fdt");

  // The name is taken only once the table is defined, so a cancelled count leaves
  // the open table's name as it was.
  const auto count = AskCount("Número de campos", "Digite o número de campos (colunas):");
  if (!count) return;
  try {
    CloseTable();
    Table t;
    for (int i = 1; i <= *count; ++i) {
      std::string name;
      while (true) {
        const auto typed =
            CurrentPrompter().InputText("Campo " + std::to_string(i), "Nome da variável:", "");
        // A cancelled question does not stop the creation: the third column is then called "Var3".
        // A typed name that is refused is asked for again after the warning.
        name = typed ? *typed : "Var" + std::to_string(i);
        if (IsAllowedNewColumnName(name)) break;
        CurrentPrompter().Warning("Caracteres não permitidos: *, ( ou )");
      }
      if (CurrentPrompter().YesNo("O campo \"" + name + "\" é numérico?")) {
        t.AddNumericColumn(name);
      } else {
        t.AddTextColumn(name, Table::kDefaultTextLength);
      }
    }
    // Set before OpenTable(), so that the title shows the new name, and before SaveTable(), which
    // writes nothing without one.
    currentFileName = path;
    OpenTable(std::move(t));
    SaveTable();
    SetGridMode(GridMode::Edit);
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao criar tabela: ") + e.what());
  }
}

// Writes a converted copy to another file. The write changes neither currentFileName, openedFrom
// nor the history, so a later save still goes to the table's own file and unsaved changes stay
// marked as such.
void TableWindow::SaveTableAs() {
  if (!open_) return;
  grid_->CommitEditor();
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Save;
  dialog.Filter = QStringLiteral("Tabela do Ondrel (*.fdt)|*.fdt");
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.OverwritePrompt = true;
  dialog.InitialDir = lastOpenFolder;
  if (!dialog.Execute(this)) return;
  try {
    const QModelIndex cur = grid_->currentIndex();
    // The copy is given the current record's number, or 0 when there are records but no cursor. An
    // empty table passes no number at all.
    std::optional<std::size_t> current;
    if (cur.isValid()) {
      current = static_cast<std::size_t>(cur.row());
    } else if (table_.RecordCount() > 0) {
      current = 0;
    }
    const Table copy = ConvertedCopy(table_, current, DecimalSeparator());
    SaveFdtFile(S(dialog.FileName), copy);
    CurrentPrompter().Information("Tabela convertida e salva com sucesso!");
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao salvar tabela: ") + e.what());
  }
}

void TableWindow::CloseTableAskingToSave() {
  if (!open_) return;
  // Nothing unsaved, nothing to ask (a save followed by "Fechar" closes at once).
  if (!Modified() && !grid_->IsEditing()) {
    CloseTable();
    currentFileName.clear();
    return;
  }
  switch (CurrentPrompter().YesNoCancel("Deseja salvar as alterações antes de fechar?")) {
    case Prompter::Answer::Cancel:
      return;
    case Prompter::Answer::Yes:
      // A save that failed keeps the table open: closing now would lose it.
      if (SaveTableOutcome() == SaveOutcome::Failed) return;
      break;
    default:
      break;
  }
  CloseTable();
  currentFileName.clear();
}

void TableWindow::DeleteTableFile() {
  // The table is closed before a file is chosen, so the file it came from can be picked as well.
  if (!ConfirmDropChanges()) return;
  if (open_) CloseTable();
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Open;
  dialog.Title = QStringLiteral("Selecione o arquivo para deletar");
  dialog.Filter = kCreateFilter;
  // The fourth pair of kCreateFilter, which lists all files.
  dialog.FilterIndex = 4;
  dialog.InitialDir = ProgramFolder();
  dialog.FileMustExist = true;
  if (!dialog.Execute(this)) return;
  const QString name = QFileInfo(dialog.FileName).fileName();
  if (!CurrentPrompter().YesNo("Tem certeza que deseja deletar o arquivo " + S(name) + "?")) return;
  // The file may have gone while the question was on screen, and then there is nothing left to
  // delete.
  if (!QFileInfo::exists(dialog.FileName)) return;
  QFile file(dialog.FileName);
  if (!file.remove()) {
    CurrentPrompter().Error("Erro ao deletar: " + S(file.errorString()));
  }
}

// Asks nothing itself: close() leads through closeEvent() to reject(), which calls MayClose().
void TableWindow::CloseWindow() {
  close();
}

// Asks before the window is hidden. Hiding does not close the table, so after No its changes stay
// in memory and still count as unsaved; only the text in the open editor is dropped.
bool TableWindow::MayClose() {
  if (!open_ || (!Modified() && !grid_->HasTypedEdit())) return true;
  switch (CurrentPrompter().YesNoCancel("Salvar alterações antes de sair?")) {
    case Prompter::Answer::Cancel:
      return false;
    case Prompter::Answer::Yes:
      // A save that did not write (declined, failed, no file chosen) keeps the window.
      return SaveAskingWhere();
    default:
      grid_->DiscardEditor();
      return true;
  }
}

void TableWindow::closeEvent(QCloseEvent* event) {
  // QDialog's close goes through reject(), which asks: asking here too made
  // "Sair" ask twice.
  QDialog::closeEvent(event);
}

// currentFileName can be set from outside without the window noticing, so the title is worked out
// again at each showing.
void TableWindow::showEvent(QShowEvent* event) {
  UpdateTitle();
  QDialog::showEvent(event);
}

// Returning without the base call keeps the dialog visible, and QDialog::closeEvent() then ignores
// the close.
void TableWindow::reject() {
  // Escape and the close box come here: the same question, then hide.
  if (!MayClose()) return;
  QDialog::reject();
}

void TableWindow::ImportTable() {
  ImportIntoTable(*this);
}

void TableWindow::ExportTable() {
  ExportFromTable(*this);
}

// ---- records ----

void TableWindow::StartRecordDeletion() {
  if (!open_) return;
  CurrentPrompter().Information(
      "Selecione os registros com Ctrl + Clique ou Shift + Clique. Depois clique em "
      "\"Desativar\" para excluir.");
  deleteRecordsAction_->setVisible(false);
  deleteSelectedAction_->setVisible(true);
  SetGridMode(GridMode::MultiSelect);
}

void TableWindow::DeleteSelectedRecords() {
  if (!open_) return;
  // Commits before the deletion, so a typed value gets an undo step of its own beneath that of the
  // removal.
  grid_->CommitEditor();
  // Gives one index for each fully selected row, so no record is listed twice. MultiSelect mode
  // selects by rows, which makes each selected row a full one.
  const QModelIndexList rows = grid_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    CurrentPrompter().Information("Nenhum registro selecionado para exclusão.");
  } else if (CurrentPrompter().YesNo("Excluir " + std::to_string(rows.size()) +
                                     " registro(s) selecionado(s)?")) {
    std::vector<std::size_t> indices;
    indices.reserve(static_cast<std::size_t>(rows.size()));
    // Plain row numbers are taken out before the removal, because the removal makes the model
    // indexes stale.
    for (const QModelIndex& i : rows) indices.push_back(static_cast<std::size_t>(i.row()));
    DisableControls();
    model_->RemoveRows(std::move(indices));
    EnableControls();
    SaveTable();
  }
  // Reached after a deletion, after No and with nothing selected alike, so the selection mode ends
  // in each case.
  CurrentPrompter().Information("Modo de edição normal restaurado.");
  deleteRecordsAction_->setVisible(true);
  deleteSelectedAction_->setVisible(false);
  SetGridMode(GridMode::EditAfterDeletion);
}

// ---- columns ----

void TableWindow::AppendColumns() {
  // LoadTable() returns nothing, so open_ is tested again to see whether a table was opened.
  if (!open_) LoadTable();
  if (!open_) return;
  const auto count = AskCount("Número de novos campos", "Digite o número de novos campos:");
  if (!count) return;
  try {
    const std::size_t existing = table_.ColumnCount();
    struct NewColumn {
      std::string name;
      bool numeric;
    };
    std::vector<NewColumn> added;
    for (int i = 1; i <= *count; ++i) {
      const auto typed =
          CurrentPrompter().InputText("Novo campo " + std::to_string(i), "Digite o nome:", "");
      // Default names count on from the existing columns: in a table of 4, the first new column
      // left unnamed becomes "Var5".
      const std::string name =
          typed ? *typed : "Var" + std::to_string(static_cast<std::size_t>(i) + existing);
      added.push_back({name, CurrentPrompter().YesNo("Campo \"" + name + "\" é numérico?")});
    }
    // The local struct hides the type of the same name in ondrel, hence the qualified name.
    // AppendColumns is qualified below for the same reason: the method hides the function.
    std::vector<ondrel::NewColumn> columns;
    for (const NewColumn& c : added) {
      columns.push_back(
          {c.name, c.numeric ? ColumnKind::Numeric : ColumnKind::Text, Table::kDefaultTextLength});
    }
    // Commits first, so the typed value is recorded as a step before the one that adds the
    // columns.
    grid_->CommitEditor();
    Perform([&](Table& t) { return ondrel::AppendColumns(t, columns); });
    AlignFieldsRight();
    SaveTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao adicionar campos: ") + e.what());
  }
}

void TableWindow::DeleteColumn() {
  if (!open_) LoadTable();
  if (!open_) return;
  QStringList names;
  for (std::size_t c = 0; c < table_.ColumnCount(); ++c) names << Q(table_.Name(c));
  columnDeletion_->PopulateFields(names);
  if (columnDeletion_->exec() != QDialog::Accepted) return;
  const int chosen = columnDeletion_->SelectedIndex();
  // A negative index means that nothing was chosen. The range is checked against the table as it
  // is now, because the list was filled before the dialog ran.
  if (chosen < 0 || !open_ || static_cast<std::size_t>(chosen) >= table_.ColumnCount()) return;
  try {
    // Without its only column the table would have no fields left, so the table is closed and its
    // file deleted instead. No undo step is recorded for this.
    if (table_.ColumnCount() == 1) {
      if (!CurrentPrompter().YesNo("Deletar o único campo apagará todos os dados. Continuar?")) {
        return;
      }
      // Kept aside because the name is cleared before the file is deleted. For an imported table
      // it is empty, so the text or spreadsheet it was read from stays on disk.
      const QString file = currentFileName;
      CloseTable();
      currentFileName.clear();
      if (!file.isEmpty() && QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.remove()) {
          CurrentPrompter().Error("Erro ao deletar campo: " + S(f.errorString()));
        }
      }
      return;
    }
    // The editor may stand in the column that is about to go, so its text is dropped and not
    // written.
    grid_->DiscardEditor();
    Perform(
        [chosen](Table& t) { return ondrel::RemoveColumn(t, static_cast<std::size_t>(chosen)); });
    AlignFieldsRight();
    SaveTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao deletar campo: ") + e.what());
  }
}

void TableWindow::RenameColumns() {
  if (!open_) {
    CurrentPrompter().Information("Nenhuma tabela aberta para renomear campos.");
    return;
  }
  grid_->CommitEditor();
  columnRenaming_->exec();
}

// Converts the current column as a single undoable step after one question. Unlike AppendColumns()
// and DeleteColumn() it does not save afterwards, so the file keeps the old column until the user
// saves.
void TableWindow::ChangeColumnType() {
  if (!open_ || table_.RecordCount() == 0) {
    CurrentPrompter().Information("Abra uma tabela com dados primeiro.");
    return;
  }
  const QModelIndex cur = grid_->currentIndex();
  if (!cur.isValid()) {
    CurrentPrompter().Information("Clique em uma coluna do Grid para selecioná-la.");
    return;
  }
  // A value still in the editor has to reach the table before the cells that are not numbers are
  // counted below.
  grid_->CommitEditor();
  const auto c = static_cast<std::size_t>(cur.column());
  const std::string name = table_.Name(c);
  const bool numeric = table_.IsNumeric(c);
  const std::string question =
      numeric ? "A coluna \"" + name + "\" é NUMÉRICA.\r\nDeseja converter para TEXTO?"
              : "A coluna \"" + name + "\" é TEXTO.\r\nDeseja converter para NUMÉRICO?";
  // What is not a number would be emptied: say so, show the first few and let
  // the user keep the column. Blanks stay blank (a 0 would invent data).
  const NonNumericCells lost = FindNonNumericCells(table_, c, kNonNumbersShown);
  // A plain yes or no is enough when no cell would be emptied: for a numeric column turning to
  // text, or a text column with no offending cells. Otherwise the question carries the list of
  // cells that would be lost.
  if (numeric || lost.count == 0) {
    if (!CurrentPrompter().YesNo(question)) return;
  } else if (!CurrentPrompter().OkCancel(question + "\r\n\r\n" + NonNumbersWarning(lost))) {
    return;
  }
  DisableControls();
  const char separator = DecimalSeparator();
  // The converted column is complete before ReplaceColumn() starts, so it is built from the old
  // cells.
  Perform([&](Table& t) { return ReplaceColumn(t, c, ConvertedColumn(t, c, separator)); });
  EnableControls();
  AlignFieldsRight();
  // The kind is read back from the table, so the message reports the result and not the request.
  CurrentPrompter().Information("Sucesso! Coluna \"" + name + "\" agora é " +
                                (table_.IsNumeric(c) ? "Numérica" : "Texto"));
}

void TableWindow::ListStructure() {
  if (!open_) {
    CurrentPrompter().Information("Abra uma tabela primeiro.");
    return;
  }
  CurrentPrompter().Information(StructureListing(table_));
}

// ---- the one window ----

TableWindow& TableWindow::Instance() {
  QPointer<TableWindow>& instance = TheWindow();
  if (instance.isNull()) {
    instance = new TableWindow(nullptr);
    // A window without an owner goes with the application, before Qt shuts down.
    qAddPostRoutine([] { delete TheWindow().data(); });
  }
  return *instance;
}

// Repeated calls keep the first window; a later one acts only while that window has no parent.
void CreateTableWindow(QWidget* parent) {
  QPointer<TableWindow>& instance = TheWindow();
  if (instance.isNull()) {
    instance = new TableWindow(parent);
  } else if (instance->parentWidget() == nullptr && parent != nullptr) {
    // setParent() without flags would turn the window into a widget embedded in its parent, so its
    // own flags are passed along to keep it a dialog.
    instance->setParent(parent, instance->windowFlags());
  }
}

}  // namespace ondrel::gui
