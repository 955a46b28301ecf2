#pragma once

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace ondrel::gui {

class TableSource;

// "Variáveis a serem analisadas": the response variables, picked among the open
// table's fields.
class ResponseDialog : public AnovaForm {
  Q_OBJECT

 public:
  ResponseDialog(anova::AnovaDialogState& state, TableSource& table, QWidget* parent = nullptr);

  // "Finalizar" was used.
  bool press_fim = false;

  void Lb_Var_ArqClick();
  void Bt_RemoveClick();
  void Bt_fimClick();

  QLabel* Lb_V_To_A;
  QListWidget* LB_VToA;
  QLabel* Lb_Var_do_Arq;
  QListWidget* Lb_Var_Arq;
  QLabel* Lb_numVar;
  QPushButton* Bt_Remove;
  QPushButton* Bt_fim;

 protected:
  void FormActivate() override;
  bool FormCloseQuery() override;

 private:
  void ShowChosen();

  bool CanAbandon() const override { return true; }

  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  TableSource& table_;
};

}  // namespace ondrel::gui
