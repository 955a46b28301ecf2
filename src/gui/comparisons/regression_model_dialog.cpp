/*
 * Asks for the terms of each regression in an analysis request and stores them in the option
 * concerned. CollectRegressionOptions walks the sources and their options, names the slot in the
 * shared dialog, runs it and reads the checked boxes back. The boxes keep their state after the
 * dialog closes, which is why CheckedCodes can be called after Execute; OnOpen unchecks them. OnOk
 * sets okPressed_ only for an accepted number of terms, and MayClose refuses while that flag is
 * false.
 */
#include "gui/comparisons/regression_model_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "anova/model_language.h"
#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

// Ours: the close box no longer leaves the slot with no model or an old one.
constexpr const char* kChooseModelMessage =
    "Escolha de 1 a 10 termos do modelo e pressione \"Ok\".";

}  // namespace

RegressionTermsDialog::RegressionTermsDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Reg_OP_Fv"));
  setWindowTitle(QStringLiteral("Modelos de Regressão"));
  sourceLabel = Label(this, "Lb1", {});
  optionLabel = Label(this, "Lb2", {});
  termGroup = Group(this, "GroupBox1", QStringLiteral("Monte seu modelo"));
  auto* grid = new QGridLayout(termGroup);
  constexpr int kRows = 8;
  for (int code = 1; code <= comparisons::kTermCount; ++code) {
    auto* box = new QCheckBox(Q(std::string(comparisons::TermCaption(code))), termGroup);
    box->setObjectName(QStringLiteral("cb%1").arg(code));
    cb[static_cast<std::size_t>(code - 1)] = box;
    // Fills the grid column by column, eight rows each: code 8 lands in row 7 of column 0, and
    // code 9 in row 0 of column 1.
    grid->addWidget(box, (code - 1) % kRows, (code - 1) / kRows);
  }
  okButton = Button(this, "Bt_ok", QStringLiteral("Ok"));

  auto* labels = new QHBoxLayout;
  labels->addWidget(sourceLabel);
  labels->addStretch(1);
  labels->addWidget(optionLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(labels);
  layout->addWidget(termGroup);
  layout->addWidget(okButton, 0, Qt::AlignRight);

  connect(okButton, &QPushButton::clicked, this, &RegressionTermsDialog::OnOk);
}

void RegressionTermsDialog::SetSlot(const std::string& source, int option) {
  sourceLabel->setText(Q(source));
  optionLabel->setText(QString::number(option));
}

void RegressionTermsDialog::Execute() {
  exec();
}

std::vector<int> RegressionTermsDialog::CheckedCodes() const {
  std::vector<int> codes;
  for (int code = 1; code <= comparisons::kTermCount; ++code) {
    if (cb[static_cast<std::size_t>(code - 1)]->isChecked()) codes.push_back(code);
  }
  return codes;
}

void RegressionTermsDialog::OnOpen() {
  for (QCheckBox* box : cb) box->setChecked(false);
  // The flag must go back to false here, or the "Ok" of an earlier slot would let this one close
  // without a choice.
  okPressed_ = false;
}

void RegressionTermsDialog::OnOk() {
  conta = static_cast<int>(CheckedCodes().size());
  // Both limits matter: no box checked gives no model, and more than kMaxRegressionTerms is
  // refused. The boxes stay as they are, so the user only adjusts them.
  if (conta > anova::kMaxRegressionTerms || conta == 0) {
    CurrentPrompter().Warning(comparisons::kRegressionModelSizeMessage);
    return;
  }
  // Set before CloseForm, since MayClose turns down a close while it is false.
  okPressed_ = true;
  CloseForm();
}

bool RegressionTermsDialog::MayClose() {
  if (okPressed_) return true;
  CurrentPrompter().Information(kChooseModelMessage);
  return false;
}

// The parent counts only when the dialog is created; later calls get the existing one whatever
// they pass. A dialog with a parent is deleted with it, QPointer turns null and the next call
// builds another. Without a parent, aboutToQuit deletes it.
RegressionTermsDialog& RegressionModelDialog(QWidget* parent) {
  static QPointer<RegressionTermsDialog> dialog;
  if (dialog.isNull()) {
    dialog = new RegressionTermsDialog(parent);
    if (parent == nullptr) {
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
  }
  return *dialog;
}

void CollectRegressionOptions(anova::AnovaRequest& request, QWidget* parent) {
  RegressionTermsDialog& dialog = RegressionModelDialog(parent);
  for (int j = 1; j < request.SourceCount(); ++j) {
    anova::ModelSource& source = request.Source(j);
    if (source.IsError()) continue;
    for (std::size_t k = 0; k < source.options.size(); ++k) {
      if (source.options[k].test != anova::kRegression) continue;
      // Options are numbered from 1 for the user, so index 0 is shown as 1.
      dialog.SetSlot(source.line, static_cast<int>(k) + 1);
      dialog.Execute();
      // Must come before the next Execute, whose opening clears the boxes.
      comparisons::StoreRegressionModel(source.options[k], dialog.CheckedCodes());
    }
  }
}

}  // namespace ondrel::gui
