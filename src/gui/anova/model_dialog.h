#pragma once

#include "anova/dialog_state.h"
#include "gui/anova/anova_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ondrel {
class Report;
}

namespace ondrel::gui {

class TableSource;

// The model dialog ("TABELA DE ANÁLISE DE VARIÂNCIA"): the user types the sources
// of variation, one line each, and closes the model with "Fim". The dialog is also
// the home of the dialogs' state, State, which the other dialogs of the analysis
// fill; the chain hands its request to the engine.
class ModelDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ModelDialog(TableSource& table, QWidget* parent = nullptr);

  anova::AnovaDialogState State;

  // The report "Fim" writes its header to (the current report window's text).
  void SetReport(Report* report) { report_ = report; }
  // An analysis that stopped before running keeps its model lines: the next opening
  // of the dialog shows them again, so the user does not type them anew.
  void KeepLinesForNextTry();

  void Bt_Ab_ArqClick();
  void But_fecharClick();
  void ListBox_VariaveisDblClick();
  void Btn_erroClick();
  void Butt_AstClick();
  void Btt_Par_abClick();
  void Butt_p_fecharClick();
  void Butt_addClick();
  void Btn_RemoveClick();
  void Bt_limpClick();
  void bt_helpClick();
  void Bt_fimClick();

  QLabel* Label_Anava;
  QListWidget* LB_Anova;
  QLabel* Label_nome_var;
  QListWidget* ListBox_Variaveis;
  QLabel* Label_FV;
  QLineEdit* Edit_FV;
  QLabel* Lb_Doub_Clik;
  QPushButton* Butt_add;
  QPushButton* Btn_Remove;
  QPushButton* Bt_Ab_Arq;
  QPushButton* But_fechar;
  QPushButton* Btn_erro;
  QPushButton* Butt_Ast;
  QPushButton* Btt_Par_ab;
  QPushButton* Butt_p_fechar;
  QPushButton* Bt_fim;
  QPushButton* Bt_limp;
  QPushButton* bt_help;

 protected:
  void FormActivate() override;
  bool FormCloseQuery() override;
  bool CanAbandon() const override { return true; }
  void Abandon() override { State.abandoned = true; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AppendToEdit(const QString& text);
  void ShowModelLines();
  void ShowVariables();
  void EscapeKey();

  TableSource& table_;
  Report* report_ = nullptr;
  std::vector<std::string> keptLines_;
};

}  // namespace ondrel::gui
