/*
 * Collects the coefficients of one contrast at a time in a modal dialog that is reused for the
 * next. Prepare fills in the labels and levels, then Ask runs the dialog and turns its final state
 * into an answer, so Prepare must come first. While the user types, the number of coefficients
 * already listed decides which level is shown as the next to fill. Two flags carry the outcome
 * from the handlers to Ask: finalizou tells the caller that the user has finished, and Ach_erro
 * makes Ask leave the entries out.
 */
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

  sourceLabel = Label(this, "Lb1", {});
  thirdLabel = Label(this, "Lb2", {});
  levelListLabel = Label(this, "Lbl_niveis", QStringLiteral("Níveis dos tratamentos:"));
  coefficientListLabel = Label(this, "Lbl_coef", QStringLiteral("Coeficientes:"));
  levelLabel = Label(this, "Lbl_nivel", {});
  levelList = List(this, "LB_Niveis");
  coefficientList = List(this, "LB_Coef");
  coefficientEdit = Edit(this, "Ed_coef");
  addButton = Button(this, "Bt_ac", QStringLiteral("Acrescentar"));
  changeButton = Button(this, "Bt_rem", QStringLiteral("Alterar"));
  clearButton = Button(this, "bt_limp", QStringLiteral("Limpar"));
  newContrastButton = Button(this, "Novo_Cont", QStringLiteral("Novo contraste"));
  finishButton = Button(this, "Finalizar", QStringLiteral("Finalizar"));

  // The level labels are right-aligned numbers or texts: a fixed-width font keeps
  // them in a column.
  QFont fixed(QStringLiteral("Courier New"));
  // The hint makes Qt look for another typewriter font where Courier New is not installed.
  fixed.setStyleHint(QFont::TypeWriter);
  levelList->setFont(fixed);
  coefficientList->setFont(fixed);

  auto* grid = new QGridLayout;
  grid->addWidget(levelListLabel, 0, 0);
  grid->addWidget(coefficientListLabel, 0, 1);
  grid->addWidget(levelList, 1, 0);
  grid->addWidget(coefficientList, 1, 1);
  auto* entry = new QHBoxLayout;
  entry->addWidget(levelLabel);
  entry->addWidget(coefficientEdit, 1);
  entry->addWidget(addButton);
  entry->addWidget(changeButton);
  entry->addWidget(clearButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(newContrastButton);
  buttons->addWidget(finishButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sourceLabel);
  layout->addWidget(thirdLabel);
  // The stretch factor gives the two lists the extra height when the dialog grows.
  layout->addLayout(grid, 1);
  layout->addLayout(entry);
  layout->addLayout(buttons);
  resize(560, 380);

  connect(coefficientEdit, &QLineEdit::returnPressed, this, &ContrastDialog::OnCoefficientKey);
  connect(addButton, &QPushButton::clicked, this, &ContrastDialog::OnAdd);
  connect(changeButton, &QPushButton::clicked, this, &ContrastDialog::OnChange);
  connect(clearButton, &QPushButton::clicked, this, &ContrastDialog::OnClear);
  connect(newContrastButton, &QPushButton::clicked, this, &ContrastDialog::OnNewContrast);
  connect(finishButton, &QPushButton::clicked, this, &ContrastDialog::OnFinish);
}

void ContrastDialog::Prepare(const comparisons::ContrastRequest& request) {
  sourceLabel->setText(Q(request.sourceName));
  thirdLabel->setText(Q(request.thirdLabel));
  levelList->clear();
  for (const auto& label : request.levelLabels) levelList->addItem(Q(label));
  // OnAdd uses this count to accept entries and to know the last level, so it must match the rows
  // of levelList.
  Numniv = static_cast<int>(request.levelLabels.size());
  coefficientList->clear();
}

comparisons::ContrastAnswer ContrastDialog::Ask() {
  // Cleared before exec because the dialog is shared and would otherwise still hold the value of
  // the previous contrast.
  finalizou = false;
  exec();
  comparisons::ContrastAnswer answer;
  answer.finish = finalizou;
  // After a failed "Finalizar" or the close box the entries stay empty, and only the finish flag
  // reaches the caller.
  if (!Ach_erro) answer.entries = Coefficients();
  // The list is emptied only after it has been copied, so the next contrast of the same source
  // starts with no coefficients even without another Prepare.
  coefficientList->clear();
  return answer;
}

std::vector<std::string> ContrastDialog::Coefficients() const {
  std::vector<std::string> list;
  for (int i = 0; i < coefficientList->count(); ++i)
    list.push_back(S(coefficientList->item(i)->text()));
  return list;
}

// Keeps the label beside the edit field and the highlighted row in step. An index outside the list
// is ignored, which covers a source with no levels.
void ContrastDialog::ShowLevel(int index) {
  if (index < 0 || index >= levelList->count()) return;
  levelLabel->setText(levelList->item(index)->text());
  levelList->setCurrentRow(index);
}

void ContrastDialog::OnOpen() {
  ShowLevel(0);
  coefficientEdit->clear();
  coefficientEdit->setFocus();
  Ach_erro = false;
}

void ContrastDialog::OnCoefficientKey() {
  OnAdd();
}

void ContrastDialog::OnAdd() {
  const std::string text = S(coefficientEdit->text());
  const auto listed = static_cast<std::size_t>(coefficientList->count());
  // Refused text stays in the edit field and the shown level does not move, so the user can
  // correct it.
  if (!comparisons::AcceptsCoefficientText(text, listed, static_cast<std::size_t>(Numniv))) return;
  // Runs before addItem, so the count is still the index of the level being filled and count + 1
  // is the next one. With Numniv 4 and one coefficient listed, 1 < 3 moves to row 2; with three
  // listed, 3 < 3 fails and the last level stays shown.
  if (coefficientList->count() < Numniv - 1) ShowLevel(coefficientList->count() + 1);
  coefficientList->addItem(Q(text));
  coefficientEdit->clear();
  coefficientEdit->setFocus();
}

void ContrastDialog::OnChange() {
  // With no row selected the button does nothing.
  const int row = SelectedRow(coefficientList);
  if (row >= 0) coefficientList->item(row)->setText(coefficientEdit->text());
}

void ContrastDialog::OnClear() {
  coefficientList->clear();
  ShowLevel(0);
  coefficientEdit->setFocus();
}

// Shows each message of the check as its own warning. The caller then adds a closing one that fits
// its button.
bool ContrastDialog::Validate() {
  const comparisons::ContrastCheck check = comparisons::CheckContrast(Coefficients());
  for (const auto& m : check.messages) CurrentPrompter().Warning(m);
  return check.ok;
}

// A list that fails the check keeps the dialog open for correction, so Ask gets a valid list from
// this button.
void ContrastDialog::OnNewContrast() {
  if (!Validate()) {
    CurrentPrompter().Warning(comparisons::kContrastErrorsMessage);
    coefficientEdit->setFocus();
    return;
  }
  CloseForm();
}

// Unlike OnNewContrast, this closes even when the check fails. Ach_erro then makes Ask drop the
// list, while finalizou still ends the contrasts.
void ContrastDialog::OnFinish() {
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
  // QPointer turns null when the dialog is deleted, so a later call makes a new one instead of
  // using a dangling pointer.
  static QPointer<ContrastDialog> dialog;
  if (dialog.isNull()) {
    dialog = new ContrastDialog;
    // Owned by the application, so it goes before Qt does at exit.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
  }
  return *dialog;
}

}  // namespace ondrel::gui
