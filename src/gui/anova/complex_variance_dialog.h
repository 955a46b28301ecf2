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

  void OnOk();

  QLabel* instructionLabel;
  QLabel* formulaLabel;
  QLabel* errorCountLabel;
  QLabel* bLabel;
  QLineEdit* bEdit;
  QLabel* kLabel;
  QLineEdit* kEdit;
  QLabel* firstErrorLabel;
  QLineEdit* firstErrorEdit;
  QLabel* firstErrorHint;
  QLabel* secondErrorLabel;
  QLineEdit* secondErrorEdit;
  QLabel* secondErrorHint;
  QPushButton* okButton;

 protected:
  void OnOpen() override;
  void ClosedByCloseBox() override;

 private:
  bool CanAbandon() const override { return true; }
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  int j_ = 0;
  int k_ = 0;
};

}  // namespace ondrel::gui
