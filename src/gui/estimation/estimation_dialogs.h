#pragma once

// The dialogs of estimation (from typed statistics and from a table) and of the
// hypothesis tests. Made once and reused; typed values persist between uses
// unless a dialog's opening resets them.
#include <array>

#include "estimation/estimation_types.h"
#include "gui/anova/anova_form.h"

class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class TableSource;
class TypedEstimationDialog;

// Entry dialog: keyboard or file entry, and the parameter.
class EstimationEntryDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit EstimationEntryDialog(QWidget* parent = nullptr);

  estimation::Parameter Parameter() const;
  void SetParameter(estimation::Parameter p);

  QRadioButton* keyboardRadio;
  QRadioButton* fileRadio;
  QGroupBox* parameterGroup;
  QRadioButton* meanRadio;
  QRadioButton* proportionRadio;
  QRadioButton* varianceRadio;
  QRadioButton* standardDeviationRadio;
  QRadioButton* variationCoefficientRadio;
  QRadioButton* meanDifferenceRadio;
  QPushButton* okButton;
  TypedEstimationDialog* values;

  void Continue();
};

// The values dialog of estimation from typed statistics.
class TypedEstimationDialog : public AnovaForm {
  Q_OBJECT

 public:
  TypedEstimationDialog(EstimationEntryDialog& entry, QWidget* parent = nullptr);

  std::array<QLabel*, 7> par;
  std::array<QLineEdit*, 7> Ed_par;  // Ed_par1, Ed_par2, Ed_Par3, Ed_par4 .. Ed_par7
  QPushButton* calculateButton;
  QPushButton* reportButton;

  void CalculateAndCollect();
  void HandOverReport();

 protected:
  void OnOpen() override;
  void hideEvent(QHideEvent* event) override;

 private:
  EstimationEntryDialog& entry_;
};

class EstimationColumnsDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit EstimationColumnsDialog(QWidget* parent = nullptr);
  QListWidget* columnList;
  QLabel* countLabel;
  QPushButton* okButton;
};

class ClassificationColumnDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ClassificationColumnDialog(QWidget* parent = nullptr);
  QListWidget* columnList;
  QPushButton* okButton;
};

// Estimation from a table: the main parameters of columns, or the difference of
// two population means.
class TableEstimationDialog : public AnovaForm {
  Q_OBJECT

 public:
  TableEstimationDialog(EstimationEntryDialog& entry, TableSource& table,
                        QWidget* parent = nullptr);

  QRadioButton* summaryRadio;
  QRadioButton* meanDifferenceRadio;
  QLineEdit* alphaEdit;
  QPushButton* okButton;
  EstimationColumnsDialog* columns;
  ClassificationColumnDialog* classification;

  void Estimate();

 private:
  bool OpenTable();
  void FillColumns(QListWidget* list) const;
  void SeveralParameters();
  void DifferenceOfMeans();

  EstimationEntryDialog& entry_;
  TableSource& table_;
};

class HypothesisTestValuesDialog;

// Parameter dialog of the hypothesis tests.
class HypothesisTestDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit HypothesisTestDialog(QWidget* parent = nullptr);

  estimation::Parameter Parameter() const;

  QRadioButton* meanRadio;
  QRadioButton* proportionRadio;
  QRadioButton* varianceRadio;
  QRadioButton* meanDifferenceRadio;
  QPushButton* okButton;
  HypothesisTestValuesDialog* values;

  void Continue();
};

class HypothesisTestValuesDialog : public AnovaForm {
  Q_OBJECT

 public:
  HypothesisTestValuesDialog(HypothesisTestDialog& parameter, QWidget* parent = nullptr);

  std::array<QLabel*, 7> No;
  std::array<QLineEdit*, 7> P;
  QLabel* hypothesisLabel;
  QLineEdit* hypothesisEdit;
  QPushButton* calculateButton;
  QPushButton* reportButton;

  void CalculateAndCollect();
  void HandOverReport();

 protected:
  void OnOpen() override;
  void hideEvent(QHideEvent* event) override;

 private:
  HypothesisTestDialog& parameter_;
};

}  // namespace ondrel::gui
