#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace ondrel::gui {

class TableSource;
class MainWindow;

// "Variáveis a analisar": the columns for the Shapiro-Wilk test. On activation it
// closes the open table and asks for a table file.
class ShapiroWilkColumnsDialog : public QDialog {
  Q_OBJECT
 public:
  ShapiroWilkColumnsDialog(TableSource& table, QWidget* parent = nullptr);
  QListWidget* columnList;
  QPushButton* finishButton;
  QPushButton* cancelButton;
  // Opens the table and lists its columns (what activation does).
  void Activate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableSource& table_;
};

// The three Shapiro-Wilk actions; each writes the start-up report window and shows it.
void ShapiroApplyToSample(ShapiroWilkColumnsDialog& dialog, TableSource& table);
void ShapiroCoefficients();
void ShapiroProbability();

}  // namespace ondrel::gui
