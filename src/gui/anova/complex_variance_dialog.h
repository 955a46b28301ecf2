#pragma once

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ondrel::gui {

// "Variâncias complexas": the complex variance [QMEa + b*QMEb] / k that an option
// slot of an interaction or nested source uses as its error.
class ComplexVarianceDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ComplexVarianceDialog(anova::AnovaDialogState& state, QWidget* parent = nullptr);

  // Shows the dialog modally for slot k of line j. True when "Ok" stored a valid
  // complex variance; false when the close box left it, and the slot, which only
  // existed for this choice, was given back.
  bool Execute(int j, int k);

  void Bt_okClick();

  QLabel* Lb_VComp;
  QLabel* Lb_VC1;
  QLabel* Lb_numerros;
  QLabel* Lb_b;
  QLineEdit* Ed_b;
  QLabel* Lb_k;
  QLineEdit* Ed_k;
  QLabel* Lb_QMA;
  QLineEdit* Ed_qma;
  QLabel* Lb_inf1;
  QLabel* LB_QMB;
  QLineEdit* Ed_qmb;
  QLabel* Lb_inf2;
  QPushButton* Bt_ok;

 protected:
  void FormActivate() override;
  void ClosedByCloseBox() override;

 private:
  bool CanAbandon() const override { return true; }
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  int j_ = 0;
  int k_ = 0;
};

}  // namespace ondrel::gui
