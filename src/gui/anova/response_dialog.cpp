#include "gui/anova/response_dialog.h"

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
#include "table/spreadsheet_common.h"

namespace ondrel::gui {

using namespace anova_widgets;

ResponseDialog::ResponseDialog(anova::AnovaDialogState& state, TableSource& table, QWidget* parent)
    : AnovaForm(parent), state_(state), table_(table) {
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

  connect(Lb_Var_Arq, &QListWidget::itemClicked, this, &ResponseDialog::Lb_Var_ArqClick);
  connect(Bt_Remove, &QPushButton::clicked, this, &ResponseDialog::Bt_RemoveClick);
  connect(Bt_fim, &QPushButton::clicked, this, &ResponseDialog::Bt_fimClick);
}

void ResponseDialog::ShowChosen() {
  LB_VToA->clear();
  for (const auto& response : state_.request.responses) LB_VToA->addItem(Q(response.name));
  Lb_numVar->setText(QStringLiteral("N. variáveis: ") +
                     QString::number(state_.request.responses.size()));
}

void ResponseDialog::FormActivate() {
  Lb_Var_Arq->clear();
  if (table_.TableOpen()) {
    const Table& t = table_.CurrentTable();
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) Lb_Var_Arq->addItem(Q(t.Name(c)));
  }
  press_fim = false;
  anova::OpenResponseChoice(state_.request);
  ShowChosen();
  LB_VToA->setFocus();
}

void ResponseDialog::Lb_Var_ArqClick() {
  const int row = SelectedRow(Lb_Var_Arq);
  if (row < 0) return;
  const Table& t = table_.CurrentTable();
  const auto c = static_cast<std::size_t>(row);
  if (c >= t.ColumnCount()) return;
  const std::string refusal = anova::ChooseResponse(state_.request, t.Name(c), t.IsText(c));
  if (!refusal.empty()) {
    // A column of numbers with one word among them is text: say which cell.
    const std::string reason = refusal == anova::kNotNumericMessage ? TextColumnReason(t, c) : "";
    CurrentPrompter().Warning(reason.empty() ? refusal : refusal + "\r" + reason);
    return;
  }
  ShowChosen();
  LB_VToA->setFocus();
}

void ResponseDialog::Bt_RemoveClick() {
  const int row = SelectedRow(LB_VToA);
  if (row < 0) return;
  anova::RemoveResponse(state_.request, static_cast<std::size_t>(row));
  ShowChosen();
}

void ResponseDialog::Bt_fimClick() {
  if (!anova::FinishResponses(state_, CurrentPrompter())) return;
  press_fim = true;
  CloseForm();
}

bool ResponseDialog::FormCloseQuery() {
  if (!state_.request.responses.empty() || press_fim) return true;
  return anova::FinishResponses(state_, CurrentPrompter());
}

}  // namespace ondrel::gui
