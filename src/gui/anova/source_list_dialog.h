#pragma once

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace ondrel::gui {

class SourceOptionDialog;

// "Opções do quadro da análise de variância": one click on a source opens its next
// option slot (at most seven per source). It has no close box; "Ok" leaves it.
class SourceListDialog : public AnovaForm {
  Q_OBJECT

 public:
  SourceListDialog(anova::AnovaDialogState& state, SourceOptionDialog& opcao,
                   QWidget* parent = nullptr);

  void OnSourceChosen();
  void OnOk();
  void OnHelp();

  QLabel* messageLabel;
  QListWidget* sourceList;
  QPushButton* okButton;
  QPushButton* helpButton;

 protected:
  void OnOpen() override;

 private:
  bool CanAbandon() const override { return true; }
  void Abandon() override { state_.abandoned = true; }

  anova::AnovaDialogState& state_;
  SourceOptionDialog& opcao_;
};

}  // namespace ondrel::gui
