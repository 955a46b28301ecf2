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

  Label_Anava = Label(this, "Label_Anava", QStringLiteral("TABELA DE ANÁLISE DE VARIÂNCIA"));
  LB_Anova = List(this, "LB_Anova");
  Label_nome_var = Label(this, "Label_nome_var", QStringLiteral("Variáveis do arquivo"));
  ListBox_Variaveis = List(this, "ListBox_Variaveis");
  Label_FV = Label(this, "Label_FV", QStringLiteral("Digite as Fontes de  Variação"));
  Edit_FV = Edit(this, "Edit_FV");
  Lb_Doub_Clik = Label(this, "Lb_Doub_Clik", kLeaveVariablesStatus);
  Butt_add = Button(this, "Butt_add", QStringLiteral("Adicionar"));
  Btn_Remove = Button(this, "Btn_Remove", QStringLiteral("Remover"));
  Bt_Ab_Arq = Button(this, "Bt_Ab_Arq", QStringLiteral("Abrir arquivo"));
  But_fechar = Button(this, "But_fechar", QStringLiteral("Fechar arquivo"));
  Btn_erro = Button(this, "Btn_erro", QStringLiteral("erro="));
  Butt_Ast = Button(this, "Butt_Ast", QStringLiteral("*"));
  Btt_Par_ab = Button(this, "Btt_Par_ab", QStringLiteral("("));
  Butt_p_fechar = Button(this, "Butt_p_fechar", QStringLiteral(")"));
  Bt_fim = Button(this, "Bt_fim", QStringLiteral("Fim"));
  Bt_limp = Button(this, "Bt_limp", QStringLiteral("Limpar"));
  bt_help = Button(this, "bt_help", QStringLiteral("Ajuda"));

  QFont title = Label_Anava->font();
  title.setBold(true);
  Label_Anava->setFont(title);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  LB_Anova->setFont(fixed);
  Edit_FV->setFont(fixed);

  auto* grid = new QGridLayout;
  grid->addWidget(Label_Anava, 0, 0);
  grid->addWidget(Label_nome_var, 0, 1);
  grid->addWidget(LB_Anova, 1, 0);
  grid->addWidget(ListBox_Variaveis, 1, 1);
  auto* modelButtons = new QHBoxLayout;
  modelButtons->addWidget(Btn_Remove);
  modelButtons->addWidget(Bt_limp);
  grid->addLayout(modelButtons, 2, 0);
  auto* fileButtons = new QHBoxLayout;
  fileButtons->addWidget(Bt_Ab_Arq);
  fileButtons->addWidget(But_fechar);
  grid->addLayout(fileButtons, 2, 1);

  auto* edit = new QHBoxLayout;
  edit->addWidget(Edit_FV, 1);
  edit->addWidget(Butt_add);
  auto* symbols = new QHBoxLayout;
  for (QPushButton* b : {Btn_erro, Butt_Ast, Btt_Par_ab, Butt_p_fechar}) symbols->addWidget(b);
  symbols->addStretch(1);
  symbols->addWidget(bt_help);
  symbols->addWidget(Bt_fim);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addWidget(Label_FV);
  layout->addLayout(edit);
  layout->addLayout(symbols);
  layout->addWidget(Lb_Doub_Clik);
  resize(620, 440);

  connect(Bt_Ab_Arq, &QPushButton::clicked, this, &ModelDialog::Bt_Ab_ArqClick);
  connect(But_fechar, &QPushButton::clicked, this, &ModelDialog::But_fecharClick);
  connect(ListBox_Variaveis, &QListWidget::itemClicked, this,
          &ModelDialog::ListBox_VariaveisDblClick);
  connect(Btn_erro, &QPushButton::clicked, this, &ModelDialog::Btn_erroClick);
  connect(Butt_Ast, &QPushButton::clicked, this, &ModelDialog::Butt_AstClick);
  connect(Btt_Par_ab, &QPushButton::clicked, this, &ModelDialog::Btt_Par_abClick);
  connect(Butt_p_fechar, &QPushButton::clicked, this, &ModelDialog::Butt_p_fecharClick);
  connect(Butt_add, &QPushButton::clicked, this, &ModelDialog::Butt_addClick);
  connect(Edit_FV, &QLineEdit::returnPressed, this, &ModelDialog::Butt_addClick);
  connect(Btn_Remove, &QPushButton::clicked, this, &ModelDialog::Btn_RemoveClick);
  connect(Bt_limp, &QPushButton::clicked, this, &ModelDialog::Bt_limpClick);
  connect(bt_help, &QPushButton::clicked, this, &ModelDialog::bt_helpClick);
  connect(Bt_fim, &QPushButton::clicked, this, &ModelDialog::Bt_fimClick);
  Edit_FV->installEventFilter(this);
  ListBox_Variaveis->installEventFilter(this);
}

void ModelDialog::FormActivate() {
  anova::OpenModelDialog(State);
  LB_Anova->clear();
  ListBox_Variaveis->clear();
  for (const auto& line : keptLines_) anova::AddModelLine(State, line);
  keptLines_.clear();
  ShowModelLines();
  Edit_FV->setFocus();
}

void ModelDialog::KeepLinesForNextTry() {
  keptLines_.clear();
  for (const auto& line : State.lines) {
    if (line != "Fim") keptLines_.push_back(line);
  }
}

void ModelDialog::ShowModelLines() {
  LB_Anova->clear();
  for (const auto& line : State.lines) LB_Anova->addItem(Q(line));
}

void ModelDialog::ShowVariables() {
  ListBox_Variaveis->clear();
  for (const auto& name : State.fields) ListBox_Variaveis->addItem(Q(name));
}

void ModelDialog::Bt_Ab_ArqClick() {
  // The open table stays until another is chosen (the load asks about its unsaved
  // changes first).
  table_.LoadTable();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  State.fields.clear();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) State.fields.push_back(t.Name(c));
  ShowVariables();
  // A plan drawn by "Planos experimentais" keeps its design's model lines in its
  // file; they are offered while no line has been typed.
  if (State.lines.empty()) {
    for (const auto& line : ReadFdtExtras(table_.FileName()).modelLines) {
      anova::AddModelLine(State, line);
    }
    ShowModelLines();
  }
}

void ModelDialog::But_fecharClick() {
  if (table_.TableOpen()) {
    table_.CloseTable();
  } else {
    CurrentPrompter().Information(anova::kTableAlreadyClosed);
  }
  if (!table_.TableOpen()) {
    State.fields.clear();
    ListBox_Variaveis->clear();
  }
}

void ModelDialog::ListBox_VariaveisDblClick() {
  const int row = SelectedRow(ListBox_Variaveis);
  if (row < 0) return;
  AppendToEdit(ListBox_Variaveis->item(row)->text());
}

void ModelDialog::AppendToEdit(const QString& text) {
  Edit_FV->setText(Edit_FV->text() + text);
  Edit_FV->setFocus();
}

void ModelDialog::Btn_erroClick() {
  Edit_FV->setText(QStringLiteral("erro="));
}
void ModelDialog::Butt_AstClick() {
  AppendToEdit(QStringLiteral("*"));
}
void ModelDialog::Btt_Par_abClick() {
  AppendToEdit(QStringLiteral("("));
}
void ModelDialog::Butt_p_fecharClick() {
  AppendToEdit(QStringLiteral(")"));
}

void ModelDialog::Butt_addClick() {
  if (anova::AddModelLine(State, S(Edit_FV->text()))) {
    LB_Anova->addItem(Edit_FV->text());
  }
  Edit_FV->clear();
  Edit_FV->setFocus();
}

void ModelDialog::Btn_RemoveClick() {
  const int row = SelectedRow(LB_Anova);
  if (row < 0) return;
  anova::RemoveModelLine(State, static_cast<std::size_t>(row));
  ShowModelLines();
  Edit_FV->setFocus();
}

void ModelDialog::Bt_limpClick() {
  anova::ClearModel(State);
  LB_Anova->clear();
}

void ModelDialog::bt_helpClick() {
  OpenWithDesktop(QUrl::fromLocalFile(ManualIndexPath()));
}

void ModelDialog::Bt_fimClick() {
  State.fileName = table_.FileName();
  Report scratch;
  Report& report = report_ != nullptr ? *report_ : scratch;
  if (!anova::FinishModel(State, table_.TableOpen(), CurrentPrompter(), report)) return;
  ShowModelLines();
  Edit_FV->clear();
  CloseForm();
}

void ModelDialog::EscapeKey() {
  if (anova::EscapeModel(State, CurrentPrompter())) CloseForm();
}

bool ModelDialog::FormCloseQuery() {
  return anova::ModelCloseQuery(State, CurrentPrompter());
}

bool ModelDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit_FV && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EscapeKey();
    return true;
  }
  if (watched == ListBox_Variaveis) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
      Lb_Doub_Clik->setText(kEnterVariablesStatus);
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut) {
      Lb_Doub_Clik->setText(kLeaveVariablesStatus);
    }
  }
  return AnovaForm::eventFilter(watched, event);
}

}  // namespace ondrel::gui
