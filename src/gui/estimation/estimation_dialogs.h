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

  QRadioButton* Rd_Teclado;
  QRadioButton* Rd_Arq;
  QGroupBox* GpB_OP_IC;
  QRadioButton* Rd_Med;
  QRadioButton* Rd_P;
  QRadioButton* Rd_var;
  QRadioButton* Rd_S;
  QRadioButton* Rd_Cv;
  QRadioButton* Rd_difmed;
  QPushButton* Bt_ok;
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
  QPushButton* Bt_Cal_rel;
  QPushButton* Bt_Ok;

  void CalculateAndCollect();
  void HandOverReport();

 protected:
  void FormActivate() override;
  void hideEvent(QHideEvent* event) override;

 private:
  EstimationEntryDialog& entry_;
};

class EstimationColumnsDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit EstimationColumnsDialog(QWidget* parent = nullptr);
  QListWidget* LstBox_var_name;
  QLabel* Lbl_n_t;
  QPushButton* Btn_ok1;
};

class ClassificationColumnDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ClassificationColumnDialog(QWidget* parent = nullptr);
  QListWidget* LstBox_var_name;
  QPushButton* Bt_Fim;
};

// Estimation from a table: the main parameters of columns, or the difference of
// two population means.
class TableEstimationDialog : public AnovaForm {
  Q_OBJECT

 public:
  TableEstimationDialog(EstimationEntryDialog& entry, TableSource& table,
                        QWidget* parent = nullptr);

  QRadioButton* Rd_MCVSa3;
  QRadioButton* Rd_difmed;
  QLineEdit* Ed_Alpha;
  QPushButton* Btn_Ok;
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

  QRadioButton* Rd_Med;
  QRadioButton* Rd_P;
  QRadioButton* Rd_var;
  QRadioButton* Rd_difmed;
  QPushButton* Bt_Sair_H;
  HypothesisTestValuesDialog* values;

  void Continue();
};

class HypothesisTestValuesDialog : public AnovaForm {
  Q_OBJECT

 public:
  HypothesisTestValuesDialog(HypothesisTestDialog& parameter, QWidget* parent = nullptr);

  std::array<QLabel*, 7> No;
  std::array<QLineEdit*, 7> P;
  QLabel* Lb_Hip;
  QLineEdit* Ed_Hip;
  QPushButton* Bt_Cal_rel;
  QPushButton* Bt_OK;

  void CalculateAndCollect();
  void HandOverReport();

 protected:
  void FormActivate() override;
  void hideEvent(QHideEvent* event) override;

 private:
  HypothesisTestDialog& parameter_;
};

}  // namespace ondrel::gui
