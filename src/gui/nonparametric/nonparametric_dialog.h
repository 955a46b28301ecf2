#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ondrel::gui {

class TableSource;

// "Testes não paramétricos": picks the classification, the response and, for Friedman,
// the blocks among the open table's columns, and the level of the multiple
// comparison. "Analisar" writes the report into the start-up report window and shows
// it, as the other procedures on table columns do; a refusal is a message and leaves
// the report as it was. The dialog stays open for the next run.
class NonparametricDialog : public QDialog {
  Q_OBJECT

 public:
  explicit NonparametricDialog(TableSource& table, QWidget* parent = nullptr);

  void OpenTableFile();
  void Analyse();

  QPushButton* openFileButton;
  QComboBox* classificationCombo;
  QComboBox* responseCombo;
  QCheckBox* blocksCheck;
  QComboBox* blockCombo;
  QLineEdit* alphaEdit;
  QPushButton* analyseButton;
  QPushButton* closeButton;

 signals:
  // A run ended: `reported` is false when it was refused.
  void RunFinished(bool reported);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ListColumns();

  TableSource& table_;
};

}  // namespace ondrel::gui
