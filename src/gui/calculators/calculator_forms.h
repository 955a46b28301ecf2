#pragma once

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
class CalculatorForm : public AnovaForm {
  Q_OBJECT

 public:
  explicit CalculatorForm(QWidget* parent = nullptr);

  QPushButton* Bt_Rel = nullptr;

 protected:
  char Separator() const;
  void Bt_RelClick();
};

class TForm_Dist_Bin : public CalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Dist_Bin(QWidget* parent = nullptr);

  QLineEdit* Edt_P;
  QLineEdit* Edt_n;
  QLineEdit* Edt_y;
  QRadioButton* Rbt_PI;
  QRadioButton* Rbt_PM;
  QRadioButton* Rbt_PMI;
  QPushButton* Btn_calc;
  QPushButton* Button1;
  QLineEdit* Edit_resul;

  void Btn_calcClick();
  void Button1Click();
};

class TForm_Dist_Poi : public CalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Dist_Poi(QWidget* parent = nullptr);

  QLineEdit* Edit_k;
  QLineEdit* Edit_y;
  QRadioButton* Rbt_PI;
  QRadioButton* Rbt_PM;
  QRadioButton* Rbt_PMI;
  QPushButton* Btn_Calc;
  QPushButton* Button1;
  QLineEdit* Edt_Res;

  void Btn_CalcClick();
  void Button1Click();
};

// The four calculators with a probability mode and a quantile mode.
class ModeCalculatorForm : public CalculatorForm {
  Q_OBJECT

 public:
  ModeCalculatorForm(QWidget* parent, const QString& probabilityCaption,
                     const QString& quantileCaption);

  QRadioButton* RdBt_C_Prob;
  QRadioButton* Rd_C_Q;
  QPushButton* Bt_calcular;
  QLineEdit* Ed_res;

  bool QuantileMode() const;
  virtual void Bt_calcularClick() = 0;

 protected:
  // A labelled field in the fields' column.
  QLineEdit* AddField(const char* name, const QString& label, const QString& text = {});
  // Lays the form out once the fields exist; the mode then shows its fields.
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

class TForm_Calc_Prob4 : public ModeCalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Calc_Prob4(QWidget* parent = nullptr);
  QLineEdit* Ed_med;
  QLineEdit* Ed_var;
  QLineEdit* Ed_xc;
  QLineEdit* Ed_p;
  void Bt_calcularClick() override;
};

class TForm_Calc_t : public ModeCalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Calc_t(QWidget* parent = nullptr);
  QLineEdit* lambda;
  QLineEdit* Ed_GL;
  QLineEdit* Ed_tc;
  QLineEdit* Ed_pr;
  void Bt_calcularClick() override;
};

class TForm_Calc_Qui : public ModeCalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Calc_Qui(QWidget* parent = nullptr);
  QLineEdit* lambda;
  QLineEdit* Ed_GL;
  QLineEdit* Ed_x2c;
  QLineEdit* Ed_pr;
  void Bt_calcularClick() override;
};

class TForm_Calc_F : public ModeCalculatorForm {
  Q_OBJECT

 public:
  explicit TForm_Calc_F(QWidget* parent = nullptr);
  QLineEdit* Ed_v1;
  QLineEdit* Ed_v2;
  QLineEdit* Ed_fc;
  QLineEdit* Ed_p;
  void Bt_calcularClick() override;
};

// The selector: "Ok" clears the collecting buffer, writes the chosen
// distribution's title and shows its calculator; the selector then closes.
class TForm_Calc_Prb : public AnovaForm {
  Q_OBJECT

 public:
  TForm_Calc_Prb(QWidget* parent = nullptr);

  QRadioButton* Rbt_Bin;
  QRadioButton* Rbt_Poi;
  QRadioButton* Rbt_Norm;
  QRadioButton* Rbt_t;
  QRadioButton* Rbt_X2;
  QRadioButton* Rbt_F;
  QPushButton* BitBtn_OK;

  TForm_Dist_Bin* Form_Dist_Bin;
  TForm_Dist_Poi* Form_Dist_Poi;
  TForm_Calc_Prob4* Form_Calc_Prob4;
  TForm_Calc_t* Form_Calc_t;
  TForm_Calc_Qui* Form_Calc_Qui;
  TForm_Calc_F* Form_Calc_F;

  void BitBtn_OKClick();
};

}  // namespace ondrel::gui
