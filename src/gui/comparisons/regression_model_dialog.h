#pragma once

#include <array>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "comparisons/regression_terms.h"
#include "gui/anova/anova_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ondrel::gui {

// "Modelos de Regressão": the terms, 1 to 10 of the 24 functions of the level
// value, of the regression on the levels of one source and option slot.
class RegressionTermsDialog : public AnovaForm {
  Q_OBJECT

 public:
  explicit RegressionTermsDialog(QWidget* parent = nullptr);

  // sourceLabel and optionLabel: the source and the number of its option.
  void SetSlot(const std::string& source, int option);
  // Shows the dialog modally; it closes only through "Ok" with a valid model.
  void Execute();
  // The codes of the checked boxes, ascending.
  std::vector<int> CheckedCodes() const;

  void OnOk();

  int conta = 0;  // boxes checked at the last "Ok"

  QLabel* sourceLabel;
  QLabel* optionLabel;
  QGroupBox* termGroup;
  std::array<QCheckBox*, comparisons::kTermCount> cb{};  // cb[0] is cb1
  QPushButton* okButton;

 protected:
  void OnOpen() override;
  bool MayClose() override;

 private:
  bool okPressed_ = false;
};

// Step 5 of the analysis chain: for every source that is not an error line and
// every option of it holding a regression, shows the dialog and stores the
// terms chosen in the option. Every such option ends with a valid model.
void CollectRegressionOptions(anova::AnovaRequest& request, QWidget* parent = nullptr);

// The dialog CollectRegressionOptions shows: one per run of the program, made on
// first use.
RegressionTermsDialog& RegressionModelDialog(QWidget* parent = nullptr);

}  // namespace ondrel::gui
