/*
 * Lets the user pick the response columns of the open table and keeps them in the request of the
 * shared analysis state. OnOpen lists the columns and prepares the request; clicks then add or
 * remove responses, and ShowChosen redraws the list and its count from the request. Both
 * "Finalizar" and a close with nothing chosen go through FinishResponses.
 */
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

  responseListLabel =
      Label(this, "Lb_V_To_A", QStringLiteral("Variáveis escolhidas para analisar:"));
  responseList = List(this, "LB_VToA");
  fieldListLabel = Label(this, "Lb_Var_do_Arq", QStringLiteral("Variáveis do arquivo:"));
  fieldList = List(this, "Lb_Var_Arq");
  countLabel = Label(this, "Lb_numVar", QStringLiteral("N. variáveis: 0"));
  removeButton = Button(this, "Bt_Remove", QStringLiteral("Remover"));
  finishButton = Button(this, "Bt_fim", QStringLiteral("Finalizar"));

  auto* grid = new QGridLayout;
  grid->addWidget(fieldListLabel, 0, 0);
  grid->addWidget(responseListLabel, 0, 1);
  grid->addWidget(fieldList, 1, 0);
  grid->addWidget(responseList, 1, 1);
  grid->addWidget(countLabel, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(removeButton);
  buttons->addWidget(finishButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(480, 360);

  connect(fieldList, &QListWidget::itemClicked, this, &ResponseDialog::OnChooseField);
  connect(removeButton, &QPushButton::clicked, this, &ResponseDialog::OnRemove);
  connect(finishButton, &QPushButton::clicked, this, &ResponseDialog::OnFinish);
}

// The request is the only record of the choice, so each handler that changes it calls this
// afterwards. The order of rows equals the order of responses, which OnRemove relies on.
void ResponseDialog::ShowChosen() {
  responseList->clear();
  for (const auto& response : state_.request.responses) responseList->addItem(Q(response.name));
  countLabel->setText(QStringLiteral("N. variáveis: ") +
                      QString::number(state_.request.responses.size()));
}

void ResponseDialog::OnOpen() {
  fieldList->clear();
  // With no table open the column list stays empty, and OnChooseField then has no row to act on.
  if (table_.TableOpen()) {
    const Table& t = table_.CurrentTable();
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) fieldList->addItem(Q(t.Name(c)));
  }
  // The dialog is reused, so the mark left by an earlier "Finalizar" is cleared before MayClose
  // can read it.
  press_fim = false;
  anova::OpenResponseChoice(state_.request);
  ShowChosen();
  responseList->setFocus();
}

void ResponseDialog::OnChooseField() {
  const int row = SelectedRow(fieldList);
  if (row < 0) return;
  const Table& t = table_.CurrentTable();
  const auto c = static_cast<std::size_t>(row);
  // The row doubles as the column index because OnOpen added one item per column in order. With 3
  // columns, rows 0 to 2 pass and 3 is refused, should the table have changed since.
  if (c >= t.ColumnCount()) return;
  const std::string refusal = anova::ChooseResponse(state_.request, t.Name(c), t.IsText(c));
  if (!refusal.empty()) {
    // A column of numbers with one word among them is text: say which cell.
    const std::string reason = refusal == anova::kNotNumericMessage ? TextColumnReason(t, c) : "";
    CurrentPrompter().Warning(reason.empty() ? refusal : refusal + "\r" + reason);
    return;
  }
  ShowChosen();
  responseList->setFocus();
}

void ResponseDialog::OnRemove() {
  const int row = SelectedRow(responseList);
  if (row < 0) return;
  anova::RemoveResponse(state_.request, static_cast<std::size_t>(row));
  ShowChosen();
}

void ResponseDialog::OnFinish() {
  if (!anova::FinishResponses(state_, CurrentPrompter())) return;
  // Must precede CloseForm: MayClose then lets the dialog go without calling FinishResponses, and
  // so without prompting, a second time.
  press_fim = true;
  CloseForm();
}

// One chosen response is enough to close by any route. With none, FinishResponses decides, and a
// false result keeps the dialog open.
bool ResponseDialog::MayClose() {
  if (!state_.request.responses.empty() || press_fim) return true;
  return anova::FinishResponses(state_, CurrentPrompter());
}

}  // namespace ondrel::gui
