/*
 * Asks for the two error terms and the constants b and k of a complex variance and stores them in
 * one slot of the shared analysis request. Execute records the target line and slot, then runs the
 * dialog modally. From there "Ok" validates and stores, while the close box releases the slot.
 */
#include "gui/anova/complex_variance_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "anova/source_options.h"
#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

ComplexVarianceDialog::ComplexVarianceDialog(anova::AnovaDialogState& state, QWidget* parent)
    : AnovaForm(parent), state_(state) {
  setObjectName(QStringLiteral("Form_Var_Camp"));
  setWindowTitle(QStringLiteral("Variâncias complexas"));

  instructionLabel = Label(
      this, "Lb_VComp", QStringLiteral("Digite os valores correspondentes da variância complexa"));
  // With mean squares 20 and 5, b = 2 and k = 3, this gives (20 + 2*5) / 3 = 10. The user types
  // the mean squares' positions in the table, not their values.
  formulaLabel = Label(this, "Lb_VC1", QStringLiteral("VC = [QMEa + b*QMEb] / k"));
  errorCountLabel =
      Label(this, "Lb_numerros", QStringLiteral("Número de erros da TABELA de ANAVA é: "));
  bLabel = Label(this, "Lb_b", QStringLiteral("b"));
  bEdit = Edit(this, "Ed_b");
  kLabel = Label(this, "Lb_k", QStringLiteral("k"));
  kEdit = Edit(this, "Ed_k");
  firstErrorLabel = Label(this, "Lb_QMA", QStringLiteral("QMEa"));
  firstErrorEdit = Edit(this, "Ed_qma");
  firstErrorHint = Label(this, "Lb_inf1", QStringLiteral("Digite a ordem do QMEa na ANAVA"));
  secondErrorLabel = Label(this, "LB_QMB", QStringLiteral("QMEb"));
  secondErrorEdit = Edit(this, "Ed_qmb");
  secondErrorHint = Label(this, "Lb_inf2", QStringLiteral("Digite a ordem do QMEb na ANAVA"));
  okButton = Button(this, "Bt_ok", QStringLiteral("Ok"));

  auto* grid = new QGridLayout;
  grid->addWidget(firstErrorLabel, 0, 0);
  grid->addWidget(firstErrorEdit, 0, 1);
  grid->addWidget(firstErrorHint, 0, 2);
  grid->addWidget(secondErrorLabel, 1, 0);
  grid->addWidget(secondErrorEdit, 1, 1);
  grid->addWidget(secondErrorHint, 1, 2);
  grid->addWidget(bLabel, 2, 0);
  grid->addWidget(bEdit, 2, 1);
  grid->addWidget(kLabel, 3, 0);
  grid->addWidget(kEdit, 3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instructionLabel);
  layout->addWidget(formulaLabel);
  layout->addWidget(errorCountLabel);
  layout->addLayout(grid);
  layout->addWidget(okButton, 0, Qt::AlignRight);

  connect(okButton, &QPushButton::clicked, this, &ComplexVarianceDialog::OnOk);
}

bool ComplexVarianceDialog::Execute(int j, int k) {
  // Both indices must be set before exec(), which blocks until the dialog closes: OnOk and
  // ClosedByCloseBox use them while it runs.
  j_ = j;
  k_ = k;
  exec();
  return ClosedByButton();
}

// The number of errors can differ between openings, so the label is rebuilt each time. The edits
// are not cleared here and still show what was typed before.
void ComplexVarianceDialog::OnOpen() {
  errorCountLabel->setText(QStringLiteral("Número de erros da TABELA de ANAVA é: ") +
                           QString::number(state_.request.ErrorCount()));
  firstErrorEdit->setFocus();
}

void ComplexVarianceDialog::OnOk() {
  const auto option = anova::ValidateComplexVariance(S(firstErrorEdit->text()),
                                                     S(secondErrorEdit->text()), S(bEdit->text()),
                                                     S(kEdit->text()), state_.request.ErrorCount());
  // Without a valid option nothing is stored and the dialog stays open with the typed text, so the
  // user can correct it.
  if (!option) {
    CurrentPrompter().Warning(anova::kComplexVarianceErrorMessage);
    return;
  }
  // Stored before closing, so the request is already complete when Execute returns true.
  anova::StoreComplexVariance(state_.request, j_, k_, *option);
  CloseForm();
}

void ComplexVarianceDialog::ClosedByCloseBox() {
  anova::ReleaseSlot(state_.request, j_);
}

}  // namespace ondrel::gui
