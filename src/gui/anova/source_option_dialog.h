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

  void OnOk();

  QLabel* sourceLabel;
  QGroupBox* testGroup;
  QRadioButton* noTestRadio;
  QRadioButton* tukeyRadio;
  QRadioButton* snkRadio;
  QRadioButton* bonferroniRadio;
  QRadioButton* lsdRadio;
  QRadioButton* scottKnottRadio;
  QRadioButton* wallerDuncanRadio;
  QRadioButton* contrastsRadio;
  QRadioButton* regressionRadio;
  QRadioButton* duncanRadio;   // Duncan
  QRadioButton* scheffeRadio;  // Scheffé
  QRadioButton* dunnettRadio;  // Dunnett
  QLabel* controlLabel;
  QLineEdit* controlEdit;       // Dunnett's control level, as typed
  QCheckBox* assumptionsCheck;  // the residual checks across this source's levels
  // How every table of means labels its groups (one choice for the analysis, as K).
  QLabel* letterStyleLabel;
  QComboBox* letterStyle;
  // The tests that allow it compare least-squares means (one choice for the analysis).
  QCheckBox* adjustedMeans;
  QLabel* splitLabel;
  QListWidget* splitFactorList;
  QLabel* alphaLabel;
  QLineEdit* alphaEdit;
  QPushButton* okButton;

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
