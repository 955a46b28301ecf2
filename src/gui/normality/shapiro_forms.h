#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace ondrel::gui {

class AnovaTableSource;
class TOndrel1;

// "Variáveis a analisar": the columns for the Shapiro-Wilk test. On activation it
// closes the open table and asks for a table file.
class TSW01 : public QDialog {
  Q_OBJECT
 public:
  TSW01(AnovaTableSource& table, QWidget* parent = nullptr);
  QListWidget* SW_LB;
  QPushButton* Finalizar;
  QPushButton* Cancelar;
  // Opens the table and lists its columns (what activation does).
  void Activate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AnovaTableSource& table_;
};

// The three Shapiro-Wilk actions; each writes the start-up report window and shows it.
void ShapiroApplyToSample(TSW01& form, AnovaTableSource& table);
void ShapiroCoefficients();
void ShapiroProbability();

}  // namespace ondrel::gui
