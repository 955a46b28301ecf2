#pragma once

#include "comparisons/contrast_input.h"
#include "gui/anova/anova_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ondrel::gui {

// "Contrastes ": the coefficients of one contrast among the level means of a
// source, one per level, typed one at a time. The contrast procedure shows it once
// per contrast until "Finalizar".
class ContrastDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ContrastDialog(QWidget* parent = nullptr);

  // The procedure's set-up for a source: the labels, the levels, Numniv, and an
  // empty list of coefficients.
  void Prepare(const comparisons::ContrastRequest& request);
  // Shows the dialog modally and returns what it was left with: a valid list
  // after "Novo contraste"; a valid list, or none, with finish set after
  // "Finalizar"; none with finish set after the close box.
  comparisons::ContrastAnswer Ask();

  // The coefficients listed, as typed.
  std::vector<std::string> Coefficients() const;

  void OnCoefficientKey();  // Enter in coefficientEdit
  void OnAdd();
  void OnChange();
  void OnClear();
  void OnNewContrast();
  void OnFinish();

  int Numniv = 0;
  bool Ach_erro = false;
  bool finalizou = false;

  QLabel* sourceLabel;
  QLabel* thirdLabel;
  QLabel* levelListLabel;
  QLabel* coefficientListLabel;
  QLabel* levelLabel;
  QListWidget* levelList;
  QListWidget* coefficientList;
  QLineEdit* coefficientEdit;
  QPushButton* addButton;
  QPushButton* changeButton;
  QPushButton* clearButton;
  QPushButton* newContrastButton;
  QPushButton* finishButton;

 protected:
  void OnOpen() override;
  void ClosedByCloseBox() override;

 private:
  void ShowLevel(int index);
  // Shows the messages of a failed check; true when the list is a contrast.
  bool Validate();
};

// The dialog the GUI's prompter shows for every contrast: one per run of the
// program, made on first use.
ContrastDialog& SharedContrastDialog();

}  // namespace ondrel::gui
