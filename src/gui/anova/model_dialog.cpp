/*
 * Lets the user write the model of the analysis line by line and holds the state that the other
 * dialogs share. Clicks and symbol buttons only compose text in the edit; a line enters
 * State.lines when AddModelLine accepts it. The visible list mirrors State.lines row for row.
 * "Fim" hands the state to FinishModel, and closing then passes through MayClose.
 */
#include "gui/anova/model_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "anova/model_dialog_logic.h"
#include "core/report.h"
#include "gui/anova/anova_widgets.h"
#include "gui/app/desktop_open.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/table_source.h"
#include "table/fdt_file.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

const QString kEnterVariablesStatus = QStringLiteral("Dê um duplo clique para adicionar FV");
const QString kLeaveVariablesStatus =
    QStringLiteral("Dê preferência aos duplos cliques nas variáveis ao invés de digitá-las");

}  // namespace

ModelDialog::ModelDialog(TableSource& table, QWidget* parent) : AnovaForm(parent), table_(table) {
  setObjectName(QStringLiteral("Form_modelo"));
  setWindowTitle(QStringLiteral("TABELA DE ANÁLISE DE VARIÂNCIA"));

  tableLabel = Label(this, "Label_Anava", QStringLiteral("TABELA DE ANÁLISE DE VARIÂNCIA"));
  modelLineList = List(this, "LB_Anova");
  fieldListLabel = Label(this, "Label_nome_var", QStringLiteral("Variáveis do arquivo"));
  fieldList = List(this, "ListBox_Variaveis");
  sourceLabel = Label(this, "Label_FV", QStringLiteral("Digite as Fontes de  Variação"));
  sourceLineEdit = Edit(this, "Edit_FV");
  statusLabel = Label(this, "Lb_Doub_Clik", kLeaveVariablesStatus);
  addButton = Button(this, "Butt_add", QStringLiteral("Adicionar"));
  removeButton = Button(this, "Btn_Remove", QStringLiteral("Remover"));
  openFileButton = Button(this, "Bt_Ab_Arq", QStringLiteral("Abrir arquivo"));
  closeFileButton = Button(this, "But_fechar", QStringLiteral("Fechar arquivo"));
  errorButton = Button(this, "Btn_erro", QStringLiteral("erro="));
  asteriskButton = Button(this, "Butt_Ast", QStringLiteral("*"));
  openParenButton = Button(this, "Btt_Par_ab", QStringLiteral("("));
  closeParenButton = Button(this, "Butt_p_fechar", QStringLiteral(")"));
  finishButton = Button(this, "Bt_fim", QStringLiteral("Fim"));
  clearButton = Button(this, "Bt_limp", QStringLiteral("Limpar"));
  helpButton = Button(this, "bt_help", QStringLiteral("Ajuda"));

  QFont title = tableLabel->font();
  title.setBold(true);
  tableLabel->setFont(title);
  QFont fixed(QStringLiteral("Courier New"));
  // The style hint makes Qt pick another typewriter font where Courier New is not installed, so
  // the model text keeps a fixed pitch.
  fixed.setStyleHint(QFont::TypeWriter);
  modelLineList->setFont(fixed);
  sourceLineEdit->setFont(fixed);

  auto* grid = new QGridLayout;
  grid->addWidget(tableLabel, 0, 0);
  grid->addWidget(fieldListLabel, 0, 1);
  grid->addWidget(modelLineList, 1, 0);
  grid->addWidget(fieldList, 1, 1);
  auto* modelButtons = new QHBoxLayout;
  modelButtons->addWidget(removeButton);
  modelButtons->addWidget(clearButton);
  grid->addLayout(modelButtons, 2, 0);
  auto* fileButtons = new QHBoxLayout;
  fileButtons->addWidget(openFileButton);
  fileButtons->addWidget(closeFileButton);
  grid->addLayout(fileButtons, 2, 1);

  auto* edit = new QHBoxLayout;
  edit->addWidget(sourceLineEdit, 1);
  edit->addWidget(addButton);
  auto* symbols = new QHBoxLayout;
  for (QPushButton* b : {errorButton, asteriskButton, openParenButton, closeParenButton})
    symbols->addWidget(b);
  symbols->addStretch(1);
  symbols->addWidget(helpButton);
  symbols->addWidget(finishButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addWidget(sourceLabel);
  layout->addLayout(edit);
  layout->addLayout(symbols);
  layout->addWidget(statusLabel);
  resize(620, 440);

  connect(openFileButton, &QPushButton::clicked, this, &ModelDialog::OnOpenFile);
  connect(closeFileButton, &QPushButton::clicked, this, &ModelDialog::OnCloseFile);
  // This is the single-click signal, so one click already appends the name, whatever the slot is
  // called.
  connect(fieldList, &QListWidget::itemClicked, this, &ModelDialog::OnFieldDoubleClicked);
  connect(errorButton, &QPushButton::clicked, this, &ModelDialog::OnInsertError);
  connect(asteriskButton, &QPushButton::clicked, this, &ModelDialog::OnInsertAsterisk);
  connect(openParenButton, &QPushButton::clicked, this, &ModelDialog::OnOpenParen);
  connect(closeParenButton, &QPushButton::clicked, this, &ModelDialog::OnCloseParen);
  connect(addButton, &QPushButton::clicked, this, &ModelDialog::OnAddLine);
  // Enter in the edit does the same as the add button. It reaches this slot alone because no
  // button of the dialog is a default button.
  connect(sourceLineEdit, &QLineEdit::returnPressed, this, &ModelDialog::OnAddLine);
  connect(removeButton, &QPushButton::clicked, this, &ModelDialog::OnRemoveLine);
  connect(clearButton, &QPushButton::clicked, this, &ModelDialog::OnClear);
  connect(helpButton, &QPushButton::clicked, this, &ModelDialog::OnHelp);
  connect(finishButton, &QPushButton::clicked, this, &ModelDialog::OnFinish);
  // The filter catches Escape in the edit before the dialog sees it, and follows pointer and focus
  // on the variable list for the status text.
  sourceLineEdit->installEventFilter(this);
  fieldList->installEventFilter(this);
}

// OpenModelDialog prepares State first, and the kept lines are added afterwards by the same
// function that takes typed lines. They are then dropped, so they are offered for one opening only
// unless KeepLinesForNextTry saves them again.
void ModelDialog::OnOpen() {
  anova::OpenModelDialog(State);
  modelLineList->clear();
  fieldList->clear();
  for (const auto& line : keptLines_) anova::AddModelLine(State, line);
  keptLines_.clear();
  ShowModelLines();
  sourceLineEdit->setFocus();
}

// Leaves out the closing "Fim", so the restored model is still open for editing: "A", "B", "A*B",
// "Fim" is kept as "A", "B", "A*B".
void ModelDialog::KeepLinesForNextTry() {
  keptLines_.clear();
  for (const auto& line : State.lines) {
    if (line != "Fim") keptLines_.push_back(line);
  }
}

void ModelDialog::ShowModelLines() {
  modelLineList->clear();
  for (const auto& line : State.lines) modelLineList->addItem(Q(line));
}

void ModelDialog::ShowVariables() {
  fieldList->clear();
  for (const auto& name : State.fields) fieldList->addItem(Q(name));
}

void ModelDialog::OnOpenFile() {
  // The open table stays until another is chosen (the load asks about its unsaved
  // changes first).
  table_.LoadTable();
  // LoadTable returns nothing, so the table's state is the only sign of success. If no table is
  // open, the previous fields and lines stay untouched.
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  State.fields.clear();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) State.fields.push_back(t.Name(c));
  ShowVariables();
  // A plan drawn by "Planos experimentais" keeps its design's model lines in its
  // file; they are offered while no line has been typed.
  if (State.lines.empty()) {
    // These lines go through AddModelLine too, so they meet the same checks as typed ones.
    for (const auto& line : ReadFdtExtras(table_.FileName()).modelLines) {
      anova::AddModelLine(State, line);
    }
    ShowModelLines();
  }
}

void ModelDialog::OnCloseFile() {
  if (table_.TableOpen()) {
    table_.CloseTable();
  } else {
    CurrentPrompter().Information(anova::kTableAlreadyClosed);
  }
  // Asked again because the table may still be open after CloseTable; its variables are dropped
  // only once it is really gone. The model lines stay in either case.
  if (!table_.TableOpen()) {
    State.fields.clear();
    fieldList->clear();
  }
}

void ModelDialog::OnFieldDoubleClicked() {
  const int row = SelectedRow(fieldList);
  if (row < 0) return;
  AppendToEdit(fieldList->item(row)->text());
}

// Adds at the end of the text, wherever the cursor stands: with "A" in the edit, the asterisk
// button and then a click on "B" give "A*B".
void ModelDialog::AppendToEdit(const QString& text) {
  sourceLineEdit->setText(sourceLineEdit->text() + text);
  sourceLineEdit->setFocus();
}

// Replaces the whole text instead of appending, because an error line starts with this prefix:
// "A*B" in the edit becomes "erro=".
void ModelDialog::OnInsertError() {
  sourceLineEdit->setText(QStringLiteral("erro="));
}
void ModelDialog::OnInsertAsterisk() {
  AppendToEdit(QStringLiteral("*"));
}
void ModelDialog::OnOpenParen() {
  AppendToEdit(QStringLiteral("("));
}
void ModelDialog::OnCloseParen() {
  AppendToEdit(QStringLiteral(")"));
}

void ModelDialog::OnAddLine() {
  // The list gets a row only when State took the line. OnRemoveLine uses the row number as an
  // index into State.lines, so an extra row here would make it remove the wrong line.
  if (anova::AddModelLine(State, S(sourceLineEdit->text()))) {
    modelLineList->addItem(sourceLineEdit->text());
  }
  // The edit is emptied even when the line was refused, so a refused line has to be typed again.
  sourceLineEdit->clear();
  sourceLineEdit->setFocus();
}

void ModelDialog::OnRemoveLine() {
  const int row = SelectedRow(modelLineList);
  if (row < 0) return;
  anova::RemoveModelLine(State, static_cast<std::size_t>(row));
  ShowModelLines();
  sourceLineEdit->setFocus();
}

void ModelDialog::OnClear() {
  anova::ClearModel(State);
  modelLineList->clear();
}

void ModelDialog::OnHelp() {
  OpenWithDesktop(QUrl::fromLocalFile(ManualIndexPath()));
}

void ModelDialog::OnFinish() {
  // Set before FinishModel, which receives State and may need the name of the file.
  State.fileName = table_.FileName();
  Report scratch;
  // Without a report from SetReport, the output goes to a local one that is discarded on return,
  // so FinishModel can write in both cases.
  Report& report = report_ != nullptr ? *report_ : scratch;
  if (!anova::FinishModel(State, table_.TableOpen(), CurrentPrompter(), report)) return;
  // Redrawn because FinishModel works on State and can change the lines, for instance by adding
  // the closing one.
  ShowModelLines();
  sourceLineEdit->clear();
  CloseForm();
}

// A false result, such as a declined confirmation, leaves the dialog open with its model unchanged
// on screen.
void ModelDialog::EscapeKey() {
  if (anova::EscapeModel(State, CurrentPrompter())) CloseForm();
}

bool ModelDialog::MayClose() {
  return anova::ModelCloseQuery(State, CurrentPrompter());
}

bool ModelDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sourceLineEdit && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EscapeKey();
    // Returning true consumes the key. Otherwise the edit would pass Escape on to the dialog,
    // whose reject() would handle the same key press again.
    return true;
  }
  // Pointer and focus events are treated alike, and the latest one sets the text. They are not
  // consumed, so the list still reacts to them.
  if (watched == fieldList) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
      statusLabel->setText(kEnterVariablesStatus);
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut) {
      statusLabel->setText(kLeaveVariablesStatus);
    }
  }
  return AnovaForm::eventFilter(watched, event);
}

}  // namespace ondrel::gui
