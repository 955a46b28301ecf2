#pragma once

#include <utility>
#include <vector>

// The probability calculators: the selector and the six calculators. Each is made
// once and reused, so what the user typed stays from one use to the next.
#include "gui/anova/anova_form.h"

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

// What every calculator shares: the report button, which hands the collected text
// over to the current report window and closes the calculator.
class CalculatorDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit CalculatorDialog(QWidget* parent = nullptr);

  QPushButton* reportButton = nullptr;

 protected:
  char Separator() const;
  void HandOverReport();
  // The layout of the binomial and Poisson calculators: a labelled field a row, the
  // event choice, then the two action buttons, and "Relatório" at the right.
  void LayOutFields(const std::vector<std::pair<QLabel*, QWidget*>>& rows, QGroupBox* events,
                    QPushButton* calculate, QPushButton* table);
};

class BinomialCalculatorDialog : public CalculatorDialog {
  Q_OBJECT

 public:
  explicit BinomialCalculatorDialog(QWidget* parent = nullptr);

  QLineEdit* probabilityEdit;
  QLineEdit* trialsEdit;
  QLineEdit* valueEdit;
  QRadioButton* equalRadio;
  QRadioButton* greaterRadio;
  QRadioButton* atMostRadio;
  QPushButton* calculateButton;
  QPushButton* tableButton;
  QLineEdit* resultEdit;

  void Calculate();
  void WriteTable();
};

class PoissonCalculatorDialog : public CalculatorDialog {
  Q_OBJECT

 public:
  explicit PoissonCalculatorDialog(QWidget* parent = nullptr);

  QLineEdit* meanEdit;
  QLineEdit* valueEdit;
  QRadioButton* equalRadio;
  QRadioButton* greaterRadio;
  QRadioButton* atMostRadio;
  QPushButton* calculateButton;
  QPushButton* tableButton;
  QLineEdit* resultEdit;

  void Calculate();
  void WriteTable();
};

// The four calculators with a probability mode and a quantile mode.
class ModeCalculatorDialog : public CalculatorDialog {
  Q_OBJECT

 public:
  ModeCalculatorDialog(QWidget* parent, const QString& probabilityCaption,
                       const QString& quantileCaption);

  QRadioButton* probabilityRadio;
  QRadioButton* quantileRadio;
  QPushButton* calculateButton;
  QLineEdit* resultEdit;

  bool QuantileMode() const;
  virtual void Calculate() = 0;

 protected:
  // A labelled field in the fields' column.
  QLineEdit* AddField(const char* name, const QString& label, const QString& text = {});
  // Lays the dialog out once the fields exist; the mode then shows its fields.
  void Finish(QLineEdit* critical, QLineEdit* probability, QLineEdit* hiddenInQuantile = nullptr);
  void ShowResult(const QString& text);

 private:
  void ApplyMode(bool clear);
  QLabel* LabelOf(QLineEdit* e) const;

  QGridLayout* fields_;
  QLineEdit* critical_ = nullptr;
  QLineEdit* probability_ = nullptr;
  QLineEdit* hiddenInQuantile_ = nullptr;
};

class NormalCalculatorDialog : public ModeCalculatorDialog {
  Q_OBJECT

 public:
  explicit NormalCalculatorDialog(QWidget* parent = nullptr);
  QLineEdit* meanEdit;
  QLineEdit* varianceEdit;
  QLineEdit* criticalEdit;
  QLineEdit* probabilityEdit;
  void Calculate() override;
};

class StudentTCalculatorDialog : public ModeCalculatorDialog {
  Q_OBJECT

 public:
  explicit StudentTCalculatorDialog(QWidget* parent = nullptr);
  QLineEdit* lambda;
  QLineEdit* degreesEdit;
  QLineEdit* criticalEdit;
  QLineEdit* probabilityEdit;
  void Calculate() override;
};

class ChiSquareCalculatorDialog : public ModeCalculatorDialog {
  Q_OBJECT

 public:
  explicit ChiSquareCalculatorDialog(QWidget* parent = nullptr);
  QLineEdit* lambda;
  QLineEdit* degreesEdit;
  QLineEdit* criticalEdit;
  QLineEdit* probabilityEdit;
  void Calculate() override;
};

class FCalculatorDialog : public ModeCalculatorDialog {
  Q_OBJECT

 public:
  explicit FCalculatorDialog(QWidget* parent = nullptr);
  QLineEdit* numeratorDegreesEdit;
  QLineEdit* denominatorDegreesEdit;
  QLineEdit* criticalEdit;
  QLineEdit* probabilityEdit;
  void Calculate() override;
};

// The selector: "Ok" clears the collecting buffer, writes the chosen
// distribution's title and shows its calculator; the selector then closes.
class DistributionChoiceDialog : public AnovaForm {
  Q_OBJECT

 public:
  DistributionChoiceDialog(QWidget* parent = nullptr);

  QRadioButton* binomialRadio;
  QRadioButton* poissonRadio;
  QRadioButton* normalRadio;
  QRadioButton* studentTRadio;
  QRadioButton* chiSquareRadio;
  QRadioButton* fisherFRadio;
  QPushButton* okButton;

  BinomialCalculatorDialog* binomial;
  PoissonCalculatorDialog* poisson;
  NormalCalculatorDialog* normal;
  StudentTCalculatorDialog* studentT;
  ChiSquareCalculatorDialog* chiSquare;
  FCalculatorDialog* fisherF;

  void OpenChosenCalculator();
};

}  // namespace ondrel::gui
