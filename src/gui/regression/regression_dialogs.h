#pragma once

#include <string>
#include <vector>

#include "gui/anova/anova_form.h"
#include "regression/regression_request.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class TableSource;

// "Modelo" (TRL1): the table, the model terms typed as expressions over its columns,
// and the responses. Shared by the linear regression and the model selection (its
// terms are then the candidates). Starts empty every time it opens.
class LinearModelDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit LinearModelDialog(TableSource& table, QWidget* parent = nullptr);

  // The terms as typed, and the chosen responses in column order.
  std::vector<std::string> Terms() const;
  std::vector<std::string> Responses() const;

  void OpenTableFile();
  void AppendColumnToTerm();
  void AddTypedTerm();
  void RemoveTerm();
  void ClearModel();
  void FitModel();
  void Cancel();

  int termCount = 0;
  bool modelInError = true;  // the model is in error: nothing is fitted
  bool ok = false;           // closed through "Ajustar"

  QPushButton* Bt_arq;
  QListWidget* LsB_V_A;
  QLabel* description;
  QLineEdit* Ed_Termo;
  QLabel* Lab_modelo;
  QListWidget* LB_modelo;
  QLabel* La_V_A;
  QListWidget* LB_V_A;
  QPushButton* Ajustar;
  QPushButton* Cancelar;
  QPushButton* Remover;
  QPushButton* Limpar;

 protected:
  void FormActivate() override;

 private:
  TableSource& table_;
};

// "Opções" (TRL3): the optional sections of the report, kept between runs.
class LinearOptionsDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit LinearOptionsDialog(QWidget* parent = nullptr);

  regression::ReportOptions Options() const;

  QGroupBox* GroupBox1;
  QCheckBox* SqpI;
  QCheckBox* sqpII;
  QCheckBox* R2par;
  QCheckBox* xx;
  QCheckBox* xxi;
  QCheckBox* PR;
  QCheckBox* best;
  QPushButton* Continuar;
};

// "Opção de seleção" (TRL5): the procedure and its significance levels.
class ModelSelectionDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ModelSelectionDialog(QWidget* parent = nullptr);

  regression::SelectionMethod Method() const;
  void Accept();
  void ShowLevels();

  QGroupBox* RadioGroup1;
  QRadioButton* rd_back;
  QRadioButton* rd_forw;
  QRadioButton* Rd_sw;
  QLabel* Lb_alfa_p;
  QLineEdit* Ed_alfa_p;
  QLabel* Lb_alfa_e;
  QLineEdit* Ed_alfa_e;
  QPushButton* Bt_ok;

 protected:
  void FormActivate() override;
};

// The dialogs of the two menu entries, made once by InstallRegressionProcedures.
struct RegressionDialogs {
  LinearModelDialog* model = nullptr;
  LinearOptionsDialog* options = nullptr;
  ModelSelectionDialog* selection = nullptr;
};
RegressionDialogs CreateRegressionDialogs(TableSource& table, QWidget* parent);

// The two menu procedures: the dialogs, then the fit or the selection of every
// response into the start-up report window, which is shown; the table is closed.
void RunLinearRegression(const RegressionDialogs& dialogs, TableSource& table);
void RunModelSelection(const RegressionDialogs& dialogs, TableSource& table);

}  // namespace ondrel::gui
