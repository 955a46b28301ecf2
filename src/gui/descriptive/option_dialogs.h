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
  QRadioButton* Arquivo;
  QRadioButton* Digitar;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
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

  QLabel* LableTam_n;
  QLabel* Label_n;
  QLabel* Label_digite_i;
  QLineEdit* Edit_elmtos;
  QPushButton* AddButn;
  QPushButton* RemoveBtn;
  QListWidget* ListBox_Amost;
  QPushButton* ButtOKEStDesc;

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
  QRadioButton* de5;
  QRadioButton* de25;
  QRadioButton* de1;
  QRadioButton* Metodo_1;
  QRadioButton* Metodo_2;
  QRadioButton* Metodo_3;
  QRadioButton* Metodo_4;
  QRadioButton* Metodo_5;
  QPushButton* Button1;
};

// "Teste de hipótese H0: M = m0".
class MeanTestOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MeanTestOptionsDialog(QWidget* parent = nullptr);
  // m0 as read by "Finalizar" (a text that is not a number gives 0).
  Extended m0 = 0;
  descriptive::MeanTestOptions Options() const;
  QCheckBox* Teste_t;
  QCheckBox* Teste_W;
  QCheckBox* Teste_Sinal;
  QLineEdit* MoEd;
  QRadioButton* Bilateral;
  QRadioButton* unimaior;
  QRadioButton* unimenor;
  QPushButton* Button1;
};

// "Distibruição freqüências".
class FrequencyOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FrequencyOptionsDialog(QWidget* parent = nullptr);
  descriptive::ClassMethod Method() const;
  Extended manualK = 0;
  void AskClassCount();
  QRadioButton* MEMP;
  QRadioButton* Scott;
  QRadioButton* K_manual;
  QCheckBox* Normal;
  QPushButton* Button1;

 protected:
  void showEvent(QShowEvent* event) override;
};

// "Escolha a variável para fazer análise pelos seus níveis".
class ByVariableDialog : public QDialog {
  Q_OBJECT
 public:
  ByVariableDialog(TableSource& table, QWidget* parent = nullptr);
  QComboBox* ByVar;
  QPushButton* Button1;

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
  QLineEdit* ObsI;
  QLineEdit* ObsF;
  QPushButton* Button1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableSource& table_;
};

}  // namespace ondrel::gui
