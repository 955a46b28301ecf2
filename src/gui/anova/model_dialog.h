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

  void OnOpenFile();
  void OnCloseFile();
  void OnFieldDoubleClicked();
  void OnInsertError();
  void OnInsertAsterisk();
  void OnOpenParen();
  void OnCloseParen();
  void OnAddLine();
  void OnRemoveLine();
  void OnClear();
  void OnHelp();
  void OnFinish();

  QLabel* tableLabel;
  QListWidget* modelLineList;
  QLabel* fieldListLabel;
  QListWidget* fieldList;
  QLabel* sourceLabel;
  QLineEdit* sourceLineEdit;
  QLabel* statusLabel;
  QPushButton* addButton;
  QPushButton* removeButton;
  QPushButton* openFileButton;
  QPushButton* closeFileButton;
  QPushButton* errorButton;
  QPushButton* asteriskButton;
  QPushButton* openParenButton;
  QPushButton* closeParenButton;
  QPushButton* finishButton;
  QPushButton* clearButton;
  QPushButton* helpButton;

 protected:
  void OnOpen() override;
  bool MayClose() override;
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
