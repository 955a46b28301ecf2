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

  QPushButton* openFileButton;
  QListWidget* columnList;
  QLabel* description;
  QLineEdit* termEdit;
  QLabel* modelLabel;
  QListWidget* termList;
  QLabel* responseListLabel;
  QListWidget* responseList;
  QPushButton* fitButton;
  QPushButton* cancelButton;
  QPushButton* removeButton;
  QPushButton* clearButton;

 protected:
  void OnOpen() override;

 private:
  TableSource& table_;
};

// "Opções" (TRL3): the optional sections of the report, kept between runs.
class LinearOptionsDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit LinearOptionsDialog(QWidget* parent = nullptr);

  regression::ReportOptions Options() const;

  QGroupBox* sectionGroup;
  QCheckBox* typeICheck;
  QCheckBox* typeIICheck;
  QCheckBox* partialR2Check;
  QCheckBox* xtxCheck;
  QCheckBox* inverseCheck;
  QCheckBox* predictedCheck;
  QCheckBox* standardizedCheck;
  QPushButton* continueButton;
};

// "Opção de seleção" (TRL5): the procedure and its significance levels.
class ModelSelectionDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit ModelSelectionDialog(QWidget* parent = nullptr);

  regression::SelectionMethod Method() const;
  void Accept();
  void ShowLevels();

  QGroupBox* methodGroup;
  QRadioButton* backwardRadio;
  QRadioButton* forwardRadio;
  QRadioButton* stepwiseRadio;
  QLabel* stayLabel;
  QLineEdit* stayEdit;
  QLabel* entryLabel;
  QLineEdit* entryEdit;
  QPushButton* okButton;

 protected:
  void OnOpen() override;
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
