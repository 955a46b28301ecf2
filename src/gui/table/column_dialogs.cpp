/*
 * Builds the two column dialogs of the table window. The deletion dialog only collects a choice,
 * which its caller reads with SelectedIndex(). The renaming dialog works on the table itself:
 * columnList shows the names as they would become, while the hidden selectionList marks the rows
 * that were changed. Both lists follow the table's column order, so a row number is also a column
 * index. The table stays as it was until ApplyNames() sends the marked names in one go.
 */
#include "gui/table/column_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/gui_prompter.h"
#include "gui/table/table_window.h"

namespace ondrel::gui {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default, so Enter would click one of them. Turned off,
  // Enter in the new name field only triggers ChangeName().
  b->setAutoDefault(false);
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

ColumnDeletionDialog::ColumnDeletionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Field_Del"));
  setWindowTitle(QStringLiteral("Deleção de campos"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label(this, "Label1", QStringLiteral("Escolha a variável a ser deletada e")));
  layout->addWidget(Label(this, "Label2", QStringLiteral("clique em Ok!")));
  columnList = new QListWidget(this);
  columnList->setObjectName(QStringLiteral("LB_Var"));
  layout->addWidget(columnList);
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  QPushButton* cancel = Button(this, "Bt_Cancelar", QStringLiteral("Cancelar"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Ok closes the dialog even with nothing selected, so the caller has to handle -1 from
  // SelectedIndex().
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ColumnDeletionDialog::Cancel);
  connect(columnList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The order of FieldNames decides what SelectedIndex() means, so it must be the caller's column
// order.
void ColumnDeletionDialog::PopulateFields(const QStringList& FieldNames) {
  columnList->clear();
  columnList->addItems(FieldNames);
}

int ColumnDeletionDialog::SelectedIndex() const {
  // Asks for the selection, not the current row, because an item can be current without being
  // selected.
  const auto items = columnList->selectedItems();
  if (items.isEmpty()) return -1;
  return columnList->row(items.constFirst());
}

void ColumnDeletionDialog::Cancel() {
  // Drops the choice before closing, so SelectedIndex() gives -1 after this button.
  columnList->clearSelection();
  columnList->setCurrentRow(-1);
  reject();
}

ColumnRenamingDialog::ColumnRenamingDialog(TableWindow* owner, QWidget* parent)
    : QDialog(parent), owner_(owner) {
  setObjectName(QStringLiteral("Form_nomes"));
  setWindowTitle(QStringLiteral("Nomes"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, "Label1", QStringLiteral("Selecione o nome da coluna do arquivo:")));
  columnList = new QListWidget(this);
  columnList->setObjectName(QStringLiteral("LB_nomes"));
  layout->addWidget(columnList);
  layout->addWidget(Label(this, "Label2", QStringLiteral("Novo nome:")));
  newNameEdit = new QLineEdit(this);
  newNameEdit->setObjectName(QStringLiteral("Edit_nn"));
  layout->addWidget(newNameEdit);
  selectionList = new QListWidget(this);
  selectionList->setObjectName(QStringLiteral("ListBox_sel"));
  // Several rows must be able to carry a mark at once; single selection would keep only the last.
  selectionList->setSelectionMode(QAbstractItemView::MultiSelection);
  selectionList->hide();
  auto* buttons = new QHBoxLayout;
  QPushButton* trocar = Button(this, "Bt_Trocar", QStringLiteral("Trocar"));
  QPushButton* efetivar = Button(this, "Bt_Efetivar", QStringLiteral("Efetivar"));
  QPushButton* abandonar = Button(this, "Bt_Abandonar", QStringLiteral("Abandonar"));
  buttons->addWidget(trocar);
  buttons->addWidget(efetivar);
  buttons->addWidget(abandonar);
  layout->addLayout(buttons);
  connect(trocar, &QPushButton::clicked, this, &ColumnRenamingDialog::ChangeName);
  connect(newNameEdit, &QLineEdit::returnPressed, this, &ColumnRenamingDialog::ChangeName);
  connect(efetivar, &QPushButton::clicked, this, &ColumnRenamingDialog::ApplyNames);
  connect(abandonar, &QPushButton::clicked, this, &ColumnRenamingDialog::Abandon);
}

void ColumnRenamingDialog::showEvent(QShowEvent* event) {
  // The lists are filled on each show event and not in the constructor, so they match the table as
  // it is then. Names typed earlier but not applied are lost.
  QDialog::showEvent(event);
  ListColumns();
}

void ColumnRenamingDialog::ListColumns() {
  // Emptied before the owner check, so without a table window no old names stay on screen.
  columnList->clear();
  selectionList->clear();
  if (owner_ == nullptr) {
    CurrentPrompter().Information("Tabela principal não encontrada.");
    return;
  }
  const Table& t = owner_->CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    columnList->addItem(Q(t.Name(c)));
    selectionList->addItem(Q(t.Name(c)));
  }
  selectionList->clearSelection();
  // Making the row current also selects it, and ChangeName() insists on a selected row.
  if (columnList->count() > 0) columnList->setCurrentRow(0);
  newNameEdit->clear();
  newNameEdit->setFocus();
}

void ColumnRenamingDialog::ChangeName() {
  const int row = columnList->currentRow();
  // currentRow() is -1 for an empty list, and a current row may still have been deselected.
  if (row < 0 || columnList->currentItem() == nullptr || !columnList->currentItem()->isSelected()) {
    CurrentPrompter().Information("Nenhum campo foi selecionado!");
    return;
  }
  // Trimming makes a name of blanks only count as empty.
  const QString name = newNameEdit->text().trimmed();
  if (name.isEmpty()) {
    CurrentPrompter().Information("Digite o novo nome do campo!");
    return;
  }
  // The mark stays once set. Renaming the same row again only replaces its text, so the last name
  // typed wins.
  if (row < selectionList->count()) selectionList->item(row)->setSelected(true);
  columnList->item(row)->setText(name);
  newNameEdit->clear();
  newNameEdit->setFocus();
  // Moves on so that successive columns can be renamed from the keyboard. With three columns the
  // row goes 0, 1, 2 and then stays at 2.
  if (row + 1 < columnList->count()) columnList->setCurrentRow(row + 1);
}

void ColumnRenamingDialog::ApplyNames() {
  // The two checks before the try block return without closing, so the user can correct things and
  // go on.
  if (owner_ == nullptr || !owner_->TableOpen()) {
    CurrentPrompter().Information("Nenhuma tabela aberta para renomear.");
    return;
  }
  if (selectionList->selectedItems().isEmpty()) {
    CurrentPrompter().Information("Nenhum campo foi marcado para renomear.");
    return;
  }
  try {
    std::vector<std::pair<std::size_t, std::string>> names;
    for (int i = 0; i < selectionList->count() && i < columnList->count(); ++i) {
      // Columns without a mark are left out. With A, B, C listed and only C changed to X, names
      // holds the single pair (2, "X").
      if (!selectionList->item(i)->isSelected()) continue;
      const QString name = columnList->item(i)->text().trimmed();
      // The index is checked against the table as it is now, not as it was when the lists were
      // filled.
      if (!name.isEmpty() && static_cast<std::size_t>(i) < owner_->CurrentTable().ColumnCount()) {
        names.emplace_back(static_cast<std::size_t>(i), S(name));
      }
    }
    // The lambda refers to the local names and moves its content out, so it is good for one call,
    // made while this block is running.
    owner_->Perform([&names](Table& t) { return RenameColumns(t, std::move(names)); });
    owner_->AlignFieldsRight();
    CurrentPrompter().Information("Campos renomeados com sucesso!");
  } catch (const std::exception& e) {
    // An exception from the renaming or the realignment lands here, past the success message.
    CurrentPrompter().Error(std::string("Erro durante a renomeação: ") + e.what());
  }
  // Reached after a success and after a reported error alike, so an accepted dialog does not tell
  // the caller that columns were renamed.
  accept();
}

void ColumnRenamingDialog::Abandon() {
  // The typed names exist only in the lists, so there is nothing to undo in the table.
  reject();
}

}  // namespace ondrel::gui
