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

  void Ed_coefKeyPress();  // Enter in Ed_coef
  void Bt_acClick();
  void Bt_remClick();
  void bt_limpClick();
  void Novo_ContClick();
  void FinalizarClick();

  int Numniv = 0;
  bool Ach_erro = false;
  bool finalizou = false;

  QLabel* Lb1;
  QLabel* Lb2;
  QLabel* Lbl_niveis;
  QLabel* Lbl_coef;
  QLabel* Lbl_nivel;
  QListWidget* LB_Niveis;
  QListWidget* LB_Coef;
  QLineEdit* Ed_coef;
  QPushButton* Bt_ac;
  QPushButton* Bt_rem;
  QPushButton* bt_limp;
  QPushButton* Novo_Cont;
  QPushButton* Finalizar;

 protected:
  void FormActivate() override;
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
