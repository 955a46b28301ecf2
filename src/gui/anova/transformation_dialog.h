#pragma once

#include <cstdint>

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

// "Opções de transformação": the transformation of one slot of a response. The
// choice stays checked between openings.
class TransformationDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit TransformationDialog(anova::AnovaDialogState& state, QWidget* parent = nullptr);

  // Transformation slot t of response v, modally.
  void Execute(int v, int t);

  // The code of the checked transformation (0 "Nenhuma" ... 5 "Ln (X)").
  std::uint8_t CheckedCode() const;

  void OnFinish();

  QLabel* responseLabel;
  QGroupBox* transformationGroup;
  QRadioButton* originalRadio;
  QRadioButton* sqrtRadio;
  QRadioButton* sqrtHalfRadio;
  QRadioButton* sqrtOneRadio;
  QRadioButton* log10Radio;
  QRadioButton* lnRadio;
  QRadioButton* arcsineRadio;
  QRadioButton* arcsinePercentRadio;
  QPushButton* finishButton;

 protected:
  void ClosedByCloseBox() override;

 private:
  bool CanAbandon() const override { return true; }
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  int v_ = 0;
  int t_ = 0;
};

}  // namespace ondrel::gui
