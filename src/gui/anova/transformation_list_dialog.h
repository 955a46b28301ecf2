#pragma once

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace ondrel::gui {

class TransformationDialog;

// "Se desejar, escolha a transformação que lhe convier": one click on a response
// opens its next transformation slot (at most five per response).
class TransformationListDialog : public AnovaForm {
  Q_OBJECT

 public:
  TransformationListDialog(anova::AnovaDialogState& state, TransformationDialog& opVa,
                           QWidget* parent = nullptr);

  void OnChooseResponse();
  void OnFinish();

  QLabel* optionsLabel;
  QListWidget* responseList;
  QStatusBar* statusBar;
  QCheckBox* boxCoxCheck;  // the Box-Cox profile of every response
  QLabel* covariateLabel;
  QComboBox* covariate;  // "(nenhuma)", then the fields neither response nor factor
  QLabel* experimentLabel;
  QComboBox* experiment;  // "(nenhum)", then the same fields: a group of experiments
  QLabel* withinLabel;
  QListWidget* withinExperiment;  // the model's lines, checked when within each experiment
  QPushButton* finishButton;

 protected:
  void OnOpen() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  bool CanAbandon() const override { return true; }
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  TransformationDialog& opVa_;
};

}  // namespace ondrel::gui
