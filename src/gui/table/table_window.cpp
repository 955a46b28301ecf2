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
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/number_format.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/column_dialogs.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/import_export.h"
#include "gui/table/table_model.h"
#include "table/fdt_file.h"
#include "table/table_edit.h"
#include "table/table_io.h"

namespace ondrel::gui {
namespace {

const QString kTableFilter = QStringLiteral(
    "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
    "(*.dbf)|*.dbf|Arquivos Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");
const QString kCreateFilter = QStringLiteral(
    "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
    "(*.dbf)|*.dbf|Todos os arquivos (*.*)|*.*");
constexpr const char* kLoadAdvice =
    "\r\nVerifique se o arquivo é válido e não contém acentos no caminho.";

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
  bool ok = false;
  const int v = Q(text).trimmed().toInt(&ok);
  return ok ? v : 0;
}

QPointer<TableWindow>& TheWindow() {
  static QPointer<TableWindow> instance;
  return instance;
}

}  // namespace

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
  DBGrid1 = new TableGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  DBGrid1->setShowGrid(true);
  DBGrid1->setTabKeyNavigation(true);
  layout->addWidget(DBGrid1, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  const int widths[3] = {200, 300, 400};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(StatusBar1);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
    panels_[i]->setFixedWidth(widths[i]);
    StatusBar1->addWidget(panels_[i]);
  }
  layout->addWidget(StatusBar1);

  fieldDel_ = new ColumnDeletionDialog(this);
  nomes_ = new ColumnRenamingDialog(this, this);

  BuildMenus(bar);

  connect(DBGrid1, &TableGrid::EnterPressed, this, &TableWindow::EnterWalk);
  connect(DBGrid1, &TableGrid::DeleteRecordPressed, this, &TableWindow::DeleteCurrentRecord);
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TableWindow::OnCurrentChanged);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TableWindow::DataSourceDataChange);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TableWindow::DataSourceDataChange);
  connect(model_, &QAbstractItemModel::modelReset, this, &TableWindow::DataSourceDataChange);
  // Edits in the grid make the table differ from its file until it is saved.
  auto edited = [this] {
    if (open_) modified_ = true;
  };
  connect(model_, &QAbstractItemModel::dataChanged, this, edited);
  connect(model_, &QAbstractItemModel::rowsInserted, this, edited);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, edited);
  connect(model_, &TableModel::InvalidValue, this, [](const QString& message) {
    // Shown after the editor has closed, not from inside the commit.
    QTimer::singleShot(0, [message] { CurrentPrompter().Error(S(message)); });
  });

  // FormCreate: the shared file dialogs and the last folder.
  DirectoryForm().SetupSharedFileDialogs();
  lastOpenFolder = ProgramFolder();
  SetGridMode(GridMode::Browse);
  UpdateStatusLine();
}

TableWindow::~TableWindow() = default;

void TableWindow::BuildMenus(QMenuBar* bar) {
  QMenu* arquivo = Menu(bar, "Arquivo1", QStringLiteral("&Arquivo"));
  connect(Action(arquivo, "Abrir1", QStringLiteral("&Abrir")), &QAction::triggered, this,
          &TableWindow::Abrir1Click);
  connect(Action(arquivo, "Criar1", QStringLiteral("&Criar")), &QAction::triggered, this,
          &TableWindow::Criar1Click);
  connect(Action(arquivo, "SalvarComo1", QStringLiteral("&Salvar Como")), &QAction::triggered, this,
          &TableWindow::SalvarComo1Click);
  connect(Action(arquivo, "FEchar1", QStringLiteral("&Fechar")), &QAction::triggered, this,
          &TableWindow::FEchar1Click);
  connect(Action(arquivo, "Deletar1", QStringLiteral("&Deletar")), &QAction::triggered, this,
          &TableWindow::Deletar1Click);
  connect(Action(arquivo, "Sair1", QStringLiteral("&Sair")), &QAction::triggered, this,
          &TableWindow::Sair1Click);

  QAction* importar = bar->addAction(QStringLiteral("&Importar"));
  importar->setObjectName(QStringLiteral("Importar1"));
  connect(importar, &QAction::triggered, this, &TableWindow::Importar1Click);
  QAction* exportar = bar->addAction(QStringLiteral("&Exportar"));
  exportar->setObjectName(QStringLiteral("Exportar1"));
  connect(exportar, &QAction::triggered, this, &TableWindow::Exportar1Click);

  QMenu* registros = Menu(bar, "Registros1", QStringLiteral("&Registros"));
  Deletar2 = Action(registros, "Deletar2", QStringLiteral("&Deletar"));
  connect(Deletar2, &QAction::triggered, this, &TableWindow::Deletar2Click);
  Desativar1 = Action(registros, "Desativar1", QStringLiteral("D&esativar"));
  Desativar1->setVisible(false);
  connect(Desativar1, &QAction::triggered, this, &TableWindow::Desativar1Click);

  QMenu* campos = Menu(bar, "Campos2", QStringLiteral("&Campos"));
  connect(Action(campos, "Acrescentar1", QStringLiteral("&Acrescentar")), &QAction::triggered, this,
          &TableWindow::Acrescentar1Click);
  connect(Action(campos, "Deletar3", QStringLiteral("&Deletar")), &QAction::triggered, this,
          &TableWindow::Deletar3Click);
  connect(Action(campos, "Renomear1", QStringLiteral("&Renomear")), &QAction::triggered, this,
          &TableWindow::Renomear1Click);
  connect(Action(campos, "AlterarTipoColuna", QStringLiteral("Alterar &Tipo de coluna")),
          &QAction::triggered, this, &TableWindow::AlterarTipoColunaClick);
}

char TableWindow::DecimalSeparator() const {
  return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// ---- the table ----

void TableWindow::CloseTable() {
  DBGrid1->DiscardEditor();
  open_ = false;
  modified_ = false;
  table_ = Table();
  atEnd_ = false;
  model_->SetTable(nullptr);
  UpdateStatusLine();
}

void TableWindow::OpenTable(Table table) {
  DBGrid1->DiscardEditor();
  table_ = std::move(table);
  open_ = true;
  atEnd_ = false;
  model_->SetTable(&table_);
  AlignFieldsRight();
  if (model_->rowCount() > 0 && model_->columnCount() > 0) {
    DBGrid1->setCurrentIndex(model_->index(0, 0));
  }
  modified_ = false;
  UpdateStatusLine();
}

void TableWindow::TableChanged() {
  modified_ = true;
  const QModelIndex current = DBGrid1->currentIndex();
  model_->SetTable(open_ ? &table_ : nullptr);
  if (current.isValid() && current.row() < model_->rowCount() &&
      current.column() < model_->columnCount()) {
    DBGrid1->setCurrentIndex(model_->index(current.row(), current.column()));
  }
  UpdateStatusLine();
}

void TableWindow::DisableControls() {
  DBGrid1->setUpdatesEnabled(false);
}

void TableWindow::EnableControls() {
  DBGrid1->setUpdatesEnabled(true);
  DBGrid1->viewport()->update();
}

void TableWindow::AlignFieldsRight() {
  // Alignment and the "#,##0.00" display of numbers come from the model; what is
  // left is AjustarLarguraColunas: 80 pixels, or the title's width plus 20.
  const QFontMetrics metrics(DBGrid1->horizontalHeader()->font());
  for (int c = 0; c < model_->columnCount(); ++c) {
    const int title = metrics.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
    DBGrid1->setColumnWidth(c, title > 60 ? title + 20 : 80);
  }
  DBGrid1->viewport()->update();
}

// ---- grid ----

void TableWindow::SetGridMode(GridMode mode) {
  mode_ = mode;
  const auto editing = QAbstractItemView::AllEditTriggers;
  switch (mode) {
    case GridMode::Browse:
      DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
      DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
      DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
      break;
    case GridMode::Edit:
    case GridMode::EditAfterDeletion:
      DBGrid1->setEditTriggers(editing);
      DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
      DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
      break;
    case GridMode::MultiSelect:
      DBGrid1->setEditTriggers(editing);
      DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
      DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
      break;
  }
  DBGrid1->clearSelection();
  if (DBGrid1->currentIndex().isValid()) {
    DBGrid1->selectionModel()->select(
        DBGrid1->currentIndex(),
        mode == GridMode::MultiSelect || mode == GridMode::Browse
            ? QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows
            : QItemSelectionModel::SelectCurrent);
  }
}

void TableWindow::OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (current.row() != previous.row()) atEnd_ = false;
  if (current.column() != previous.column()) {
    DBGrid1->viewport()->update();  // the selected column's colour moves
  }
  UpdateStatusLine();
}

void TableWindow::EnterWalk() {
  if (!open_ || model_->columnCount() == 0) return;
  DBGrid1->CommitEditor();
  QModelIndex cur = DBGrid1->currentIndex();
  const int lastColumn = model_->columnCount() - 1;
  if (!cur.isValid()) {
    if (model_->rowCount() == 0) {
      const int row = model_->AppendRecord();
      DBGrid1->setCurrentIndex(model_->index(row, 0));
    } else {
      DBGrid1->setCurrentIndex(model_->index(0, 0));
    }
    return;
  }
  if (cur.column() < lastColumn) {
    DBGrid1->setCurrentIndex(model_->index(cur.row(), cur.column() + 1));
    return;
  }
  const int lastRow = model_->rowCount() - 1;
  if (cur.row() < lastRow) {
    DBGrid1->setCurrentIndex(model_->index(cur.row() + 1, 0));
    return;
  }
  // On the last record the first Enter reaches the end of the table; the next
  // one appends a record.
  if (!atEnd_) {
    DBGrid1->setCurrentIndex(model_->index(cur.row(), 0));
    atEnd_ = true;
    return;
  }
  const int row = model_->AppendRecord();
  DBGrid1->setCurrentIndex(model_->index(row, 0));
  atEnd_ = false;
}

void TableWindow::DeleteCurrentRecord() {
  const QModelIndex cur = DBGrid1->currentIndex();
  if (!open_ || !cur.isValid()) return;
  if (mode_ != GridMode::EditAfterDeletion && !CurrentPrompter().YesNo("Excluir registro?")) {
    return;
  }
  DBGrid1->DiscardEditor();
  model_->RemoveRows({static_cast<std::size_t>(cur.row())});
  if (model_->rowCount() > 0) {
    DBGrid1->setCurrentIndex(
        model_->index(std::min(cur.row(), model_->rowCount() - 1), cur.column()));
  }
}

QString TableWindow::StatusText(int panel) const {
  return panels_[panel]->text();
}

void TableWindow::UpdateStatusLine() {
  const QModelIndex cur = DBGrid1->currentIndex();
  if (open_ && cur.isValid() && model_->rowCount() > 0) {
    panels_[0]->setText(
        QStringLiteral("Registro: %1/%2").arg(cur.row() + 1).arg(model_->rowCount()));
    panels_[1]->setText(QStringLiteral("Campo: ") +
                        model_->headerData(cur.column(), Qt::Horizontal).toString());
    panels_[2]->setText(QStringLiteral("Valor: ") + model_->EditText(cur.row(), cur.column()));
  } else if (!open_) {
    for (QLabel* p : panels_) p->clear();
  }
}

void TableWindow::DataSourceDataChange() {
  if (!open_) {
    for (QLabel* p : panels_) p->clear();
    return;
  }
  const QModelIndex cur = DBGrid1->currentIndex();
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

// ---- file operations ----

bool TableWindow::ConfirmDropChanges() {
  if (!open_ || (!modified_ && !DBGrid1->IsEditing())) return true;
  switch (CurrentPrompter().YesNoCancel(
      "A tabela aberta tem alterações que não foram salvas.\rDeseja salvá-las?")) {
    case Prompter::Answer::Cancel:
      return false;
    case Prompter::Answer::No:
      DBGrid1->DiscardEditor();
      return true;
    default:
      break;
  }
  return SaveAskingWhere();
}

bool TableWindow::SaveAskingWhere() {
  DBGrid1->CommitEditor();
  if (currentFileName.isEmpty()) {
    // An imported table not saved yet: ask where.
    FileDialog dialog;
    dialog.mode = FileDialog::Mode::Save;
    dialog.Title = QStringLiteral("Salvar tabela");
    dialog.Filter = QStringLiteral("Arquivo FireDAC (*.fdt)|*.fdt");
    dialog.DefaultExt = QStringLiteral("fdt");
    dialog.OverwritePrompt = true;
    dialog.InitialDir = lastOpenFolder;
    if (!dialog.Execute(this)) return false;
    currentFileName = dialog.FileName;
    if (QFileInfo(currentFileName).suffix().isEmpty()) currentFileName += QStringLiteral(".fdt");
  }
  // Anything but a written file keeps the table and its changes.
  return SaveTableOutcome() == SaveOutcome::Written;
}

void TableWindow::LoadTable() {
  if (!ConfirmDropChanges()) return;
  FileDialog& dialog = DirectoryForm().OpenDialog1;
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
    Table loaded = LoadFdtFile(S(currentFileName));
    OpenTable(std::move(loaded));
    lastOpenFolder = QFileInfo(currentFileName).absolutePath();
  } catch (const std::exception& e) {
    // No table belongs to that name now; forgetting it keeps a later save from
    // writing over the file that failed to load.
    currentFileName.clear();
    CurrentPrompter().Error(std::string("Erro ao carregar: ") + e.what() + kLoadAdvice);
  }
}

TableWindow::SaveOutcome TableWindow::SaveTableOutcome() {
  if (currentFileName.isEmpty() || !open_) return SaveOutcome::Nothing;
  DBGrid1->CommitEditor();
  if (QFileInfo::exists(currentFileName) &&
      !CurrentPrompter().YesNo("O arquivo \"" + S(currentFileName) +
                               "\" já existe. Deseja sobrescrever?")) {
    return SaveOutcome::Declined;
  }
  try {
    SaveFdtFile(S(currentFileName), table_);
    modified_ = false;
    return SaveOutcome::Written;
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao salvar tabela: ") + e.what());
    return SaveOutcome::Failed;
  }
}

bool TableWindow::SaveTable() {
  return SaveTableOutcome() == SaveOutcome::Written;
}

void TableWindow::Abrir1Click() {
  try {
    // The open table stays until another is chosen: a cancelled dialog keeps it.
    LoadTable();
    if (open_) {
      SetGridMode(GridMode::Edit);
      UpdateStatusLine();
    }
  } catch (const std::exception& e) {
    CurrentPrompter().Error(e.what());
  }
}

void TableWindow::Criar1Click() {
  try {
    if (!ConfirmDropChanges()) return;
    CreateNewTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(e.what());
  }
}

std::optional<int> TableWindow::AskCount(const std::string& caption, const std::string& prompt) {
  while (true) {
    const auto typed = CurrentPrompter().InputText(caption, prompt, "");
    if (!typed) return std::nullopt;
    const int n = IntegerOrZero(*typed);
    if (n > 0) return n;
  }
}

void TableWindow::CreateNewTable() {
  FileDialog& dialog = DirectoryForm().SaveDialog1;
  dialog.Title = QStringLiteral("Criar nova tabela");
  dialog.Filter = kCreateFilter;
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.FilterIndex = 1;
  dialog.InitialDir = ProgramFolder();
  dialog.FileName.clear();
  const bool chosen = dialog.Execute(this);
  // The dialogs are shared: give the next user the usual set-up back.
  dialog.Title.clear();
  DirectoryForm().SetupSharedFileDialogs();
  if (!chosen) return;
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
    currentFileName = path;
    OpenTable(std::move(t));
    SaveTable();
    SetGridMode(GridMode::Edit);
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao criar tabela: ") + e.what());
  }
}

void TableWindow::SalvarComo1Click() {
  if (!open_) return;
  DBGrid1->CommitEditor();
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Save;
  dialog.Filter = QStringLiteral("Arquivo FireDAC (*.fdt)|*.fdt");
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.OverwritePrompt = true;
  dialog.InitialDir = lastOpenFolder;
  if (!dialog.Execute(this)) return;
  try {
    const QModelIndex cur = DBGrid1->currentIndex();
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

void TableWindow::FEchar1Click() {
  if (!open_) return;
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

void TableWindow::Deletar1Click() {
  if (!ConfirmDropChanges()) return;
  if (open_) CloseTable();
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Open;
  dialog.Title = QStringLiteral("Selecione o arquivo para deletar");
  dialog.Filter = kCreateFilter;
  dialog.FilterIndex = 4;
  dialog.InitialDir = ProgramFolder();
  dialog.FileMustExist = true;
  if (!dialog.Execute(this)) return;
  const QString name = QFileInfo(dialog.FileName).fileName();
  if (!CurrentPrompter().YesNo("Tem certeza que deseja deletar o arquivo " + S(name) + "?")) return;
  if (!QFileInfo::exists(dialog.FileName)) return;
  QFile file(dialog.FileName);
  if (!file.remove()) {
    CurrentPrompter().Error("Erro ao deletar: " + S(file.errorString()));
  }
}

void TableWindow::Sair1Click() {
  close();
}

bool TableWindow::FormCloseQuery() {
  if (!open_ || (!modified_ && !DBGrid1->IsEditing())) return true;
  switch (CurrentPrompter().YesNoCancel("Salvar alterações antes de sair?")) {
    case Prompter::Answer::Cancel:
      return false;
    case Prompter::Answer::Yes:
      // A save that did not write (declined, failed, no file chosen) keeps the window.
      return SaveAskingWhere();
    default:
      DBGrid1->DiscardEditor();
      return true;
  }
}

void TableWindow::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TableWindow::reject() {
  // Escape and the close box come here: the same question, then hide.
  if (!FormCloseQuery()) return;
  QDialog::reject();
}

void TableWindow::Importar1Click() {
  ImportIntoTable(*this);
}

void TableWindow::Exportar1Click() {
  ExportFromTable(*this);
}

// ---- records ----

void TableWindow::Deletar2Click() {
  if (!open_) return;
  CurrentPrompter().Information(
      "Selecione os registros com Ctrl + Clique ou Shift + Clique. Depois clique em "
      "\"Desativar\" para excluir.");
  Deletar2->setVisible(false);
  Desativar1->setVisible(true);
  SetGridMode(GridMode::MultiSelect);
}

void TableWindow::Desativar1Click() {
  if (!open_) return;
  DBGrid1->CommitEditor();
  const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    CurrentPrompter().Information("Nenhum registro selecionado para exclusão.");
  } else if (CurrentPrompter().YesNo("Excluir " + std::to_string(rows.size()) +
                                     " registro(s) selecionado(s)?")) {
    std::vector<std::size_t> indices;
    indices.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& i : rows) indices.push_back(static_cast<std::size_t>(i.row()));
    DisableControls();
    model_->RemoveRows(std::move(indices));
    EnableControls();
    SaveTable();
  }
  CurrentPrompter().Information("Modo de edição normal restaurado.");
  Deletar2->setVisible(true);
  Desativar1->setVisible(false);
  SetGridMode(GridMode::EditAfterDeletion);
}

// ---- columns ----

void TableWindow::Acrescentar1Click() {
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
      const std::string name =
          typed ? *typed : "Var" + std::to_string(static_cast<std::size_t>(i) + existing);
      added.push_back({name, CurrentPrompter().YesNo("Campo \"" + name + "\" é numérico?")});
    }
    ModifyTable([&](Table& t) {
      for (const NewColumn& c : added) {
        if (c.numeric) {
          t.AddNumericColumn(c.name);
        } else {
          t.AddTextColumn(c.name, Table::kDefaultTextLength);
        }
      }
    });
    AlignFieldsRight();
    SaveTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao adicionar campos: ") + e.what());
  }
}

void TableWindow::Deletar3Click() {
  if (!open_) LoadTable();
  if (!open_) return;
  QStringList names;
  for (std::size_t c = 0; c < table_.ColumnCount(); ++c) names << Q(table_.Name(c));
  fieldDel_->PopulateFields(names);
  if (fieldDel_->exec() != QDialog::Accepted) return;
  const int chosen = fieldDel_->SelectedIndex();
  if (chosen < 0 || !open_ || static_cast<std::size_t>(chosen) >= table_.ColumnCount()) return;
  try {
    if (table_.ColumnCount() == 1) {
      if (!CurrentPrompter().YesNo("Deletar o único campo apagará todos os dados. Continuar?")) {
        return;
      }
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
    DBGrid1->DiscardEditor();
    ModifyTable([chosen](Table& t) { t.RemoveColumn(static_cast<std::size_t>(chosen)); });
    AlignFieldsRight();
    SaveTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao deletar campo: ") + e.what());
  }
}

void TableWindow::Renomear1Click() {
  if (!open_) {
    CurrentPrompter().Information("Nenhuma tabela aberta para renomear campos.");
    return;
  }
  DBGrid1->CommitEditor();
  nomes_->exec();
}

void TableWindow::AlterarTipoColunaClick() {
  if (!open_ || table_.RecordCount() == 0) {
    CurrentPrompter().Information("Abra uma tabela com dados primeiro.");
    return;
  }
  const QModelIndex cur = DBGrid1->currentIndex();
  if (!cur.isValid()) {
    CurrentPrompter().Information("Clique em uma coluna do Grid para selecioná-la.");
    return;
  }
  DBGrid1->CommitEditor();
  const auto c = static_cast<std::size_t>(cur.column());
  const std::string name = table_.Name(c);
  const bool numeric = table_.IsNumeric(c);
  const std::string question =
      numeric ? "A coluna \"" + name + "\" é NUMÉRICA.\r\nDeseja converter para TEXTO?"
              : "A coluna \"" + name + "\" é TEXTO.\r\nDeseja converter para NUMÉRICO?";
  if (!CurrentPrompter().YesNo(question)) return;
  DisableControls();
  ColumnKind kind = ColumnKind::Numeric;
  ModifyTable([&](Table& t) { kind = ChangeColumnKind(t, c, DecimalSeparator()); });
  EnableControls();
  AlignFieldsRight();
  CurrentPrompter().Information("Sucesso! Coluna \"" + name + "\" agora é " +
                                (kind == ColumnKind::Numeric ? "Numérica" : "Texto"));
}

void TableWindow::Campos1Click() {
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

void CreateTableWindow(QWidget* parent) {
  QPointer<TableWindow>& instance = TheWindow();
  if (instance.isNull()) {
    instance = new TableWindow(parent);
  } else if (instance->parentWidget() == nullptr && parent != nullptr) {
    instance->setParent(parent, instance->windowFlags());
  }
}

}  // namespace ondrel::gui
