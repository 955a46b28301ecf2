/*
 * Declares a modal-style picker whose widgets are public and whose answers go to a dialog state
 * and a table held by reference, so both must outlive it. Opening and closing run through hooks it
 * overrides from AnovaForm.
 */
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

  void OnChooseField();
  void OnRemove();
  void OnFinish();

  QLabel* responseListLabel;
  QListWidget* responseList;
  QLabel* fieldListLabel;
  QListWidget* fieldList;
  QLabel* countLabel;
  QPushButton* removeButton;
  QPushButton* finishButton;

 protected:
  void OnOpen() override;
  bool MayClose() override;

 private:
  void ShowChosen();

  bool CanAbandon() const override { return true; }

  // Only raises a flag in the shared state; the request keeps whatever was already stored in it.
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  TableSource& table_;
};

}  // namespace ondrel::gui
