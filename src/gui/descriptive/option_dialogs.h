#pragma once

#include <QDialog>

#include "descriptive/descriptive_request.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class TableSource;

// "Escolha a forma que vai utilizar": a ready table or a typed sample.
class SampleSourceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SampleSourceDialog(QWidget* parent = nullptr);
  QRadioButton* fileRadio;
  QRadioButton* typedRadio;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

// "Estatísticas Descritivas": the sample typed value by value.
class TypedSampleDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TypedSampleDialog(QWidget* parent = nullptr);
  // What the main-menu handler does before showing it: n = 0, list and edit empty.
  void Reset();
  int n() const;
  // The values of the list, read at 80 bits; nullopt when an entry is not a number.
  std::optional<std::vector<Extended>> Values() const;

  void AddValue();
  void AddTypedValue();
  void RemoveValue();

  QLabel* sizeCaptionLabel;
  QLabel* sizeLabel;
  QLabel* entryLabel;
  QLineEdit* valueEdit;
  QPushButton* addButton;
  QPushButton* removeButton;
  QListWidget* sampleList;
  QPushButton* finishButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Add(const char* refusal, bool clearOnRefusal);
};

// "Opções do método de percentis".
class PercentileOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PercentileOptionsDialog(QWidget* parent = nullptr);
  descriptive::PercentileStep Step() const;
  int Method() const;
  QRadioButton* step5Radio;
  QRadioButton* step2Point5Radio;
  QRadioButton* step1Radio;
  QRadioButton* method1Radio;
  QRadioButton* method2Radio;
  QRadioButton* method3Radio;
  QRadioButton* method4Radio;
  QRadioButton* method5Radio;
  QPushButton* finishButton;
};

// "Teste de hipótese H0: M = m0".
class MeanTestOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MeanTestOptionsDialog(QWidget* parent = nullptr);
  // m0 as read by "Finalizar" (a text that is not a number gives 0).
  Extended m0 = 0;
  descriptive::MeanTestOptions Options() const;
  QCheckBox* tTestCheck;
  QCheckBox* wilcoxonCheck;
  QCheckBox* signTestCheck;
  QLineEdit* hypothesisMeanEdit;
  QRadioButton* twoSidedRadio;
  QRadioButton* greaterRadio;
  QRadioButton* lessRadio;
  QPushButton* finishButton;
};

// "Distibruição freqüências".
class FrequencyOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FrequencyOptionsDialog(QWidget* parent = nullptr);
  descriptive::ClassMethod Method() const;
  Extended manualK = 0;
  void AskClassCount();
  QRadioButton* empiricalRadio;
  QRadioButton* scottRadio;
  QRadioButton* manualRadio;
  QCheckBox* normalCheck;
  QPushButton* finishButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

// "Escolha a variável para fazer análise pelos seus níveis".
class ByVariableDialog : public QDialog {
  Q_OBJECT
 public:
  ByVariableDialog(TableSource& table, QWidget* parent = nullptr);
  QComboBox* variableCombo;
  QPushButton* finishButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableSource& table_;
};

// "Selecione as observações inicial e final".
class RecordRangeDialog : public QDialog {
  Q_OBJECT
 public:
  RecordRangeDialog(TableSource& table, QWidget* parent = nullptr);
  void ReadRange();
  descriptive::RecordRange range;
  QLineEdit* firstRecordEdit;
  QLineEdit* lastRecordEdit;
  QPushButton* finishButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableSource& table_;
};

}  // namespace ondrel::gui
