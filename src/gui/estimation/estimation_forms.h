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

class AnovaTableSource;
class TForm_est_par2;

// Entry dialog: keyboard or file entry, and the parameter.
class TForm_Est_Par1 : public AnovaForm {
  Q_OBJECT

 public:
  explicit TForm_Est_Par1(QWidget* parent = nullptr);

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
  TForm_est_par2* Form_est_par2;

  void Bt_okClick();
};

// The values dialog of estimation from typed statistics.
class TForm_est_par2 : public AnovaForm {
  Q_OBJECT

 public:
  TForm_est_par2(TForm_Est_Par1& entry, QWidget* parent = nullptr);

  std::array<QLabel*, 7> par;
  std::array<QLineEdit*, 7> Ed_par;  // Ed_par1, Ed_par2, Ed_Par3, Ed_par4 .. Ed_par7
  QPushButton* Bt_Cal_rel;
  QPushButton* Bt_Ok;

  void Bt_Cal_relClick();
  void Bt_OkClick();

 protected:
  void FormActivate() override;
  void hideEvent(QHideEvent* event) override;

 private:
  TForm_Est_Par1& entry_;
};

class TForm_Est_Desc1 : public AnovaForm {
  Q_OBJECT

 public:
  explicit TForm_Est_Desc1(QWidget* parent = nullptr);
  QListWidget* LstBox_var_name;
  QLabel* Lbl_n_t;
  QPushButton* Btn_ok1;
};

class TForm_Sel_VarClass : public AnovaForm {
  Q_OBJECT

 public:
  explicit TForm_Sel_VarClass(QWidget* parent = nullptr);
  QListWidget* LstBox_var_name;
  QPushButton* Bt_Fim;
};

// Estimation from a table: the main parameters of columns, or the difference of
// two population means.
class TForm_Est_Par4 : public AnovaForm {
  Q_OBJECT

 public:
  TForm_Est_Par4(TForm_Est_Par1& entry, AnovaTableSource& table, QWidget* parent = nullptr);

  QRadioButton* Rd_MCVSa3;
  QRadioButton* Rd_difmed;
  QLineEdit* Ed_Alpha;
  QPushButton* Btn_Ok;
  TForm_Est_Desc1* Form_Est_Desc1;
  TForm_Sel_VarClass* Form_Sel_VarClass;

  void Btn_OkClick();

 private:
  bool OpenTable();
  void FillColumns(QListWidget* list) const;
  void SeveralParameters();
  void DifferenceOfMeans();

  TForm_Est_Par1& entry_;
  AnovaTableSource& table_;
};

class TForm_Teste_Hipo2;

// Parameter dialog of the hypothesis tests.
class TForm_Teste_Hipo1 : public AnovaForm {
  Q_OBJECT

 public:
  explicit TForm_Teste_Hipo1(QWidget* parent = nullptr);

  estimation::Parameter Parameter() const;

  QRadioButton* Rd_Med;
  QRadioButton* Rd_P;
  QRadioButton* Rd_var;
  QRadioButton* Rd_difmed;
  QPushButton* Bt_Sair_H;
  TForm_Teste_Hipo2* Form_Teste_Hipo2;

  void Bt_Sair_HClick();
};

class TForm_Teste_Hipo2 : public AnovaForm {
  Q_OBJECT

 public:
  TForm_Teste_Hipo2(TForm_Teste_Hipo1& parameter, QWidget* parent = nullptr);

  std::array<QLabel*, 7> No;
  std::array<QLineEdit*, 7> P;
  QLabel* Lb_Hip;
  QLineEdit* Ed_Hip;
  QPushButton* Bt_Cal_rel;
  QPushButton* Bt_OK;

  void Bt_Cal_relClick();
  void Bt_OKClick();

 protected:
  void FormActivate() override;
  void hideEvent(QHideEvent* event) override;

 private:
  TForm_Teste_Hipo1& parameter_;
};

}  // namespace ondrel::gui
