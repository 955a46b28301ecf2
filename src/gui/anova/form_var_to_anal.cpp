/*
 * Lets the user pick the table columns to analyse and keeps the choice in the shared store.
 * FormActivate fills the column list and prepares the store; after that, clicks add or remove
 * responses through the anova functions, and ShowChosen redraws the chosen list from the store.
 * The widgets hold no choice of their own, so a change to the store must be followed by
 * ShowChosen.
 */
#include "gui/anova/form_var_to_anal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "anova/response_choice.h"
#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

using namespace anova_widgets;

TForm_VarToAnal::TForm_VarToAnal(anova::AnovaStore& store, TableSource& table, QWidget* parent)
    : AnovaForm(parent), store_(store), table_(table) {
  setObjectName(QStringLiteral("Form_VarToAnal"));
  setWindowTitle(QStringLiteral("Variáveis a serem analisadas"));

  Lb_V_To_A = Label(this, "Lb_V_To_A", QStringLiteral("Variáveis escolhidas para analisar:"));
  LB_VToA = List(this, "LB_VToA");
  Lb_Var_do_Arq = Label(this, "Lb_Var_do_Arq", QStringLiteral("Variáveis do arquivo:"));
  Lb_Var_Arq = List(this, "Lb_Var_Arq");
  Lb_numVar = Label(this, "Lb_numVar", QStringLiteral("N. variáveis: 0"));
  Bt_Remove = Button(this, "Bt_Remove", QStringLiteral("Remover"));
  Bt_fim = Button(this, "Bt_fim", QStringLiteral("Finalizar"));

  auto* grid = new QGridLayout;
  grid->addWidget(Lb_Var_do_Arq, 0, 0);
  grid->addWidget(Lb_V_To_A, 0, 1);
  grid->addWidget(Lb_Var_Arq, 1, 0);
  grid->addWidget(LB_VToA, 1, 1);
  grid->addWidget(Lb_numVar, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Bt_Remove);
  buttons->addWidget(Bt_fim);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(480, 360);

  // One mouse click on a column is enough to choose it.
  connect(Lb_Var_Arq, &QListWidget::itemClicked, this, &TForm_VarToAnal::Lb_Var_ArqClick);
  connect(Bt_Remove, &QPushButton::clicked, this, &TForm_VarToAnal::Bt_RemoveClick);
  connect(Bt_fim, &QPushButton::clicked, this, &TForm_VarToAnal::Bt_fimClick);
}

// Rebuilding the list drops its selection, so after a removal the user must select a row again
// before the next one.
void TForm_VarToAnal::ShowChosen() {
  LB_VToA->clear();
  for (const auto& name : store_.LB_VToA) LB_VToA->addItem(Q(name));
  Lb_numVar->setText(QStringLiteral("N. variáveis: ") + QString::number(store_.nva));
}

void TForm_VarToAnal::FormActivate() {
  Lb_Var_Arq->clear();
  if (table_.TableOpen()) {
    const Table& t = table_.CurrentTable();
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) Lb_Var_Arq->addItem(Q(t.Name(c)));
  }
  // A "Finalizar" from an earlier opening must not let this one close unchecked.
  press_fim = false;
  anova::OpenResponseChoice(store_);
  ShowChosen();
  LB_VToA->setFocus();
}

void TForm_VarToAnal::Lb_Var_ArqClick() {
  const int row = SelectedRow(Lb_Var_Arq);
  if (row < 0) return;
  const Table& t = table_.CurrentTable();
  const auto c = static_cast<std::size_t>(row);
  // Columns are listed in table order, so row 2 is column 2, counting from 0. The list is a copy
  // made at activation; the check stops a row that the current table no longer has.
  if (c >= t.ColumnCount()) return;
  // An empty string means the column was accepted; otherwise the text is the warning to show, and
  // the display stays as it was.
  const std::string refusal = anova::ChooseResponse(store_, t.Name(c), t.IsText(c));
  if (!refusal.empty()) {
    CurrentPrompter().Warning(refusal);
    return;
  }
  ShowChosen();
  LB_VToA->setFocus();
}

void TForm_VarToAnal::Bt_RemoveClick() {
  const int row = SelectedRow(LB_VToA);
  if (row < 0) return;
  anova::RemoveResponse(store_, static_cast<std::size_t>(row));
  ShowChosen();
}

void TForm_VarToAnal::Bt_fimClick() {
  if (!anova::FinishResponses(store_, CurrentPrompter())) return;
  // Set before CloseForm so that FormCloseQuery returns true without running FinishResponses a
  // second time.
  press_fim = true;
  CloseForm();
}

bool TForm_VarToAnal::FormCloseQuery() {
  // With nothing chosen and "Finalizar" not accepted, FinishResponses decides whether the dialog
  // may close.
  if (store_.nva > 0 || press_fim) return true;
  return anova::FinishResponses(store_, CurrentPrompter());
}

}  // namespace ondrel::gui
