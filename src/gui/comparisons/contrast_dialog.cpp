#include "gui/comparisons/contrast_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "comparisons/contrast_entries.h"
#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

ContrastDialog::ContrastDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Cont"));
  setWindowTitle(Q(comparisons::kContrastCaption));

  Lb1 = Label(this, "Lb1", {});
  Lb2 = Label(this, "Lb2", {});
  Lbl_niveis = Label(this, "Lbl_niveis", QStringLiteral("Níveis dos tratamentos:"));
  Lbl_coef = Label(this, "Lbl_coef", QStringLiteral("Coeficientes:"));
  Lbl_nivel = Label(this, "Lbl_nivel", {});
  LB_Niveis = List(this, "LB_Niveis");
  LB_Coef = List(this, "LB_Coef");
  Ed_coef = Edit(this, "Ed_coef");
  Bt_ac = Button(this, "Bt_ac", QStringLiteral("Acrescentar"));
  Bt_rem = Button(this, "Bt_rem", QStringLiteral("Alterar"));
  bt_limp = Button(this, "bt_limp", QStringLiteral("Limpar"));
  Novo_Cont = Button(this, "Novo_Cont", QStringLiteral("Novo contraste"));
  Finalizar = Button(this, "Finalizar", QStringLiteral("Finalizar"));

  // The level labels are right-aligned numbers or texts: a fixed-width font keeps
  // them in a column.
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  LB_Niveis->setFont(fixed);
  LB_Coef->setFont(fixed);

  auto* grid = new QGridLayout;
  grid->addWidget(Lbl_niveis, 0, 0);
  grid->addWidget(Lbl_coef, 0, 1);
  grid->addWidget(LB_Niveis, 1, 0);
  grid->addWidget(LB_Coef, 1, 1);
  auto* entry = new QHBoxLayout;
  entry->addWidget(Lbl_nivel);
  entry->addWidget(Ed_coef, 1);
  entry->addWidget(Bt_ac);
  entry->addWidget(Bt_rem);
  entry->addWidget(bt_limp);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Novo_Cont);
  buttons->addWidget(Finalizar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lb1);
  layout->addWidget(Lb2);
  layout->addLayout(grid, 1);
  layout->addLayout(entry);
  layout->addLayout(buttons);
  resize(560, 380);

  connect(Ed_coef, &QLineEdit::returnPressed, this, &ContrastDialog::Ed_coefKeyPress);
  connect(Bt_ac, &QPushButton::clicked, this, &ContrastDialog::Bt_acClick);
  connect(Bt_rem, &QPushButton::clicked, this, &ContrastDialog::Bt_remClick);
  connect(bt_limp, &QPushButton::clicked, this, &ContrastDialog::bt_limpClick);
  connect(Novo_Cont, &QPushButton::clicked, this, &ContrastDialog::Novo_ContClick);
  connect(Finalizar, &QPushButton::clicked, this, &ContrastDialog::FinalizarClick);
}

void ContrastDialog::Prepare(const comparisons::ContrastRequest& request) {
  Lb1->setText(Q(request.sourceName));
  Lb2->setText(Q(request.thirdLabel));
  LB_Niveis->clear();
  for (const auto& label : request.levelLabels) LB_Niveis->addItem(Q(label));
  Numniv = static_cast<int>(request.levelLabels.size());
  LB_Coef->clear();
}

comparisons::ContrastAnswer ContrastDialog::Ask() {
  finalizou = false;
  exec();
  comparisons::ContrastAnswer answer;
  answer.finish = finalizou;
  if (!Ach_erro) answer.entries = Coefficients();
  LB_Coef->clear();
  return answer;
}

std::vector<std::string> ContrastDialog::Coefficients() const {
  std::vector<std::string> list;
  for (int i = 0; i < LB_Coef->count(); ++i) list.push_back(S(LB_Coef->item(i)->text()));
  return list;
}

void ContrastDialog::ShowLevel(int index) {
  if (index < 0 || index >= LB_Niveis->count()) return;
  Lbl_nivel->setText(LB_Niveis->item(index)->text());
  LB_Niveis->setCurrentRow(index);
}

void ContrastDialog::FormActivate() {
  ShowLevel(0);
  Ed_coef->clear();
  Ed_coef->setFocus();
  Ach_erro = false;
}

void ContrastDialog::Ed_coefKeyPress() {
  Bt_acClick();
}

void ContrastDialog::Bt_acClick() {
  const std::string text = S(Ed_coef->text());
  const auto listed = static_cast<std::size_t>(LB_Coef->count());
  if (!comparisons::AcceptsCoefficientText(text, listed, static_cast<std::size_t>(Numniv))) return;
  if (LB_Coef->count() < Numniv - 1) ShowLevel(LB_Coef->count() + 1);
  LB_Coef->addItem(Q(text));
  Ed_coef->clear();
  Ed_coef->setFocus();
}

void ContrastDialog::Bt_remClick() {
  const int row = SelectedRow(LB_Coef);
  if (row >= 0) LB_Coef->item(row)->setText(Ed_coef->text());
}

void ContrastDialog::bt_limpClick() {
  LB_Coef->clear();
  ShowLevel(0);
  Ed_coef->setFocus();
}

bool ContrastDialog::Validate() {
  const comparisons::ContrastCheck check = comparisons::CheckContrast(Coefficients());
  for (const auto& m : check.messages) CurrentPrompter().Warning(m);
  return check.ok;
}

void ContrastDialog::Novo_ContClick() {
  if (!Validate()) {
    CurrentPrompter().Warning(comparisons::kContrastErrorsMessage);
    Ed_coef->setFocus();
    return;
  }
  CloseForm();
}

void ContrastDialog::FinalizarClick() {
  if (!Validate()) {
    CurrentPrompter().Warning(comparisons::kContrastFinishErrorMessage);
    Ach_erro = true;
  }
  finalizou = true;
  CloseForm();
}

// The close box ends the contrasts of the source without a new one, whatever is
// listed (the list was never validated).
void ContrastDialog::ClosedByCloseBox() {
  Ach_erro = true;
  finalizou = true;
}

ContrastDialog& SharedContrastDialog() {
  static QPointer<ContrastDialog> dialog;
  if (dialog.isNull()) {
    dialog = new ContrastDialog;
    // Owned by the application, so it goes before Qt does at exit.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
  }
  return *dialog;
}

}  // namespace ondrel::gui
