#pragma once

#include <cstdint>

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class ComplexVarianceDialog;

// "Escolha a opção da fonte de variação selecionada": the test or procedure of one
// option slot, its significance level and, for interaction and nested sources,
// the factor to split. The choices stay as they were between openings.
class SourceOptionDialog : public AnovaForm {
  Q_OBJECT

 public:
  SourceOptionDialog(anova::AnovaDialogState& state, ComplexVarianceDialog& varCamp,
                     QWidget* parent = nullptr);

  // Slot k of line j: the opening (which may ask for a complex variance first) and
  // the modal dialog. Nothing is shown when the complex-variance dialog was left
  // through its close box: the slot was given back there.
  void Execute(int j, int k);

  // The code of the checked test (0 "Nenhum teste" ... 11 Dunnett).
  anova::TestCode CheckedCode() const;

  void Bt_FimClick();

  QLabel* Lb_FV;
  QGroupBox* RB_OP_media;
  QRadioButton* RB_op0;
  QRadioButton* RB_op1;
  QRadioButton* RB_op2;
  QRadioButton* RB_op3;
  QRadioButton* RB_op4;
  QRadioButton* RB_op5;
  QRadioButton* RB_op8;
  QRadioButton* RB_op6;
  QRadioButton* RB_op7;
  QRadioButton* RB_op9;   // Duncan
  QRadioButton* RB_op10;  // Scheffé
  QRadioButton* RB_op11;  // Dunnett
  QLabel* Lb_controle;
  QLineEdit* Ed_controle;      // Dunnett's control level, as typed
  QCheckBox* Ch_pressupostos;  // the residual checks across this source's levels
  // How every table of means labels its groups (one choice for the analysis, as K).
  QLabel* letterStyleLabel;
  QComboBox* letterStyle;
  // The tests that allow it compare least-squares means (one choice for the analysis).
  QCheckBox* adjustedMeans;
  QLabel* Lb_mensagem;
  QListWidget* LB_var;
  QLabel* Lb_Alpha;
  QLineEdit* Edit_alpha;
  QPushButton* Bt_Fim;

 protected:
  void ClosedByCloseBox() override;

 private:
  // The opening for (j, k); false when the slot was abandoned on the way.
  bool PrepareSlot(int j, int k);
  // Asks K until it is valid or the user cancels.
  void AskKWaller();

  bool CanAbandon() const override { return true; }

  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  ComplexVarianceDialog& varCamp_;
  int j_ = 0;
  int k_ = 0;
};

}  // namespace ondrel::gui
