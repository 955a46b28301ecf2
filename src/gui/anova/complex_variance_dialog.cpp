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

  Lb_VComp = Label(this, "Lb_VComp",
                   QStringLiteral("Digite os valores correspondentes da variância complexa"));
  Lb_VC1 = Label(this, "Lb_VC1", QStringLiteral("VC = [QMEa + b*QMEb] / k"));
  Lb_numerros =
      Label(this, "Lb_numerros", QStringLiteral("Número de erros da TABELA de ANAVA é: "));
  Lb_b = Label(this, "Lb_b", QStringLiteral("b"));
  Ed_b = Edit(this, "Ed_b");
  Lb_k = Label(this, "Lb_k", QStringLiteral("k"));
  Ed_k = Edit(this, "Ed_k");
  Lb_QMA = Label(this, "Lb_QMA", QStringLiteral("QMEa"));
  Ed_qma = Edit(this, "Ed_qma");
  Lb_inf1 = Label(this, "Lb_inf1", QStringLiteral("Digite a ordem do QMEa na ANAVA"));
  LB_QMB = Label(this, "LB_QMB", QStringLiteral("QMEb"));
  Ed_qmb = Edit(this, "Ed_qmb");
  Lb_inf2 = Label(this, "Lb_inf2", QStringLiteral("Digite a ordem do QMEb na ANAVA"));
  Bt_ok = Button(this, "Bt_ok", QStringLiteral("Ok"));

  auto* grid = new QGridLayout;
  grid->addWidget(Lb_QMA, 0, 0);
  grid->addWidget(Ed_qma, 0, 1);
  grid->addWidget(Lb_inf1, 0, 2);
  grid->addWidget(LB_QMB, 1, 0);
  grid->addWidget(Ed_qmb, 1, 1);
  grid->addWidget(Lb_inf2, 1, 2);
  grid->addWidget(Lb_b, 2, 0);
  grid->addWidget(Ed_b, 2, 1);
  grid->addWidget(Lb_k, 3, 0);
  grid->addWidget(Ed_k, 3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lb_VComp);
  layout->addWidget(Lb_VC1);
  layout->addWidget(Lb_numerros);
  layout->addLayout(grid);
  layout->addWidget(Bt_ok, 0, Qt::AlignRight);

  connect(Bt_ok, &QPushButton::clicked, this, &ComplexVarianceDialog::Bt_okClick);
}

bool ComplexVarianceDialog::Execute(int j, int k) {
  j_ = j;
  k_ = k;
  exec();
  return ClosedByButton();
}

void ComplexVarianceDialog::FormActivate() {
  Lb_numerros->setText(QStringLiteral("Número de erros da TABELA de ANAVA é: ") +
                       QString::number(state_.request.ErrorCount()));
  Ed_qma->setFocus();
}

void ComplexVarianceDialog::Bt_okClick() {
  const auto option =
      anova::ValidateComplexVariance(S(Ed_qma->text()), S(Ed_qmb->text()), S(Ed_b->text()),
                                     S(Ed_k->text()), state_.request.ErrorCount());
  if (!option) {
    CurrentPrompter().Warning(anova::kComplexVarianceErrorMessage);
    return;
  }
  anova::StoreComplexVariance(state_.request, j_, k_, *option);
  CloseForm();
}

void ComplexVarianceDialog::ClosedByCloseBox() {
  anova::ReleaseSlot(state_.request, j_);
}

}  // namespace ondrel::gui
