/*
 * Collects the settings made per response and for the whole analysis: transformations, Box-Cox
 * profile, covariate and grouping of experiments. OnOpen rebuilds every list from the shared
 * request and OnFinish writes the widgets back, so edits to these widgets count only after the
 * finish button. Transformations are different: a click on a response claims a slot at once and
 * runs the transformation dialog for it. The status bar hint follows the mouse through the event
 * filter and enterEvent.
 */
#include "gui/anova/transformation_list_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <string>

#include "anova/response_choice.h"
#include "gui/anova/anova_widgets.h"
#include "gui/anova/transformation_dialog.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

const QString kListStatus = QStringLiteral("Clique na variável para escolher a transformação!");
const QString kFormStatus =
    QStringLiteral("Clique em finalizar quando terminar de escolher as opções");

}  // namespace

TransformationListDialog::TransformationListDialog(anova::AnovaDialogState& state,
                                                   TransformationDialog& opVa, QWidget* parent)
    : AnovaForm(parent), state_(state), opVa_(opVa) {
  setObjectName(QStringLiteral("Form_Sel_Transf"));
  setWindowTitle(QStringLiteral("Se desejar, escolha a transformação que lhe convier"));

  optionsLabel = Label(this, "Lb_opcoes", QStringLiteral("Escolha as opções de transformações:"));
  responseList = List(this, "Lb_VA");
  boxCoxCheck =
      new QCheckBox(QStringLiteral("Perfil de Box-Cox (sugere a potência da transformação)"), this);
  boxCoxCheck->setObjectName(QStringLiteral("Ch_boxcox"));
  covariateLabel =
      Label(this, "covariateLabel", QStringLiteral("Covariável (análise de covariância):"));
  covariate = new QComboBox(this);
  covariate->setObjectName(QStringLiteral("covariate"));
  covariateLabel->setBuddy(covariate);
  experimentLabel =
      Label(this, "experimentLabel", QStringLiteral("Experimentos (análise conjunta):"));
  experiment = new QComboBox(this);
  experiment->setObjectName(QStringLiteral("experiment"));
  experimentLabel->setBuddy(experiment);
  withinLabel =
      Label(this, "withinLabel", QStringLiteral("Linhas dentro de cada experimento (blocos):"));
  withinExperiment = List(this, "withinExperiment");
  withinExperiment->setMaximumHeight(80);
  withinLabel->setBuddy(withinExperiment);
  // Index 0 is the "(nenhum)" entry and -1 an empty combo box, so only a real field enables the
  // list of lines.
  connect(experiment, &QComboBox::currentIndexChanged, this, [this](int index) {
    withinLabel->setEnabled(index > 0);
    withinExperiment->setEnabled(index > 0);
  });
  finishButton = Button(this, "Bt_fim", QStringLiteral("Finalizar"));
  statusBar = new QStatusBar(this);
  statusBar->setObjectName(QStringLiteral("Stt_bar_Opcao"));
  statusBar->setSizeGripEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(finishButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(optionsLabel);
  layout->addWidget(responseList, 1);
  layout->addWidget(boxCoxCheck);
  auto* covariateRow = new QHBoxLayout;
  covariateRow->addWidget(covariateLabel);
  covariateRow->addWidget(covariate, 1);
  layout->addLayout(covariateRow);
  auto* experimentRow = new QHBoxLayout;
  experimentRow->addWidget(experimentLabel);
  experimentRow->addWidget(experiment, 1);
  layout->addLayout(experimentRow);
  layout->addWidget(withinLabel);
  layout->addWidget(withinExperiment);
  layout->addLayout(buttons);
  layout->addWidget(statusBar);
  resize(460, 320);

  connect(responseList, &QListWidget::itemClicked, this,
          &TransformationListDialog::OnChooseResponse);
  connect(finishButton, &QPushButton::clicked, this, &TransformationListDialog::OnFinish);
  // The list's own enter and leave events reach this dialog only through a filter.
  responseList->installEventFilter(this);
}

void TransformationListDialog::OnOpen() {
  responseList->clear();
  for (const auto& response : state_.request.responses) responseList->addItem(Q(response.name));
  anova::OpenTransformations(state_.request);
  // Read after OpenTransformations, so the box shows the request as that call leaves it.
  boxCoxCheck->setChecked(state_.request.boxCox);
  // Any field but the responses and the model's factors; the analysis says which
  // are not numeric.
  std::set<std::string> taken;
  // A set, because the same factor name can occur in several lines, for example in a main effect
  // and in its interaction.
  for (const auto& response : state_.request.responses) taken.insert(response.name);
  for (const auto& source : state_.request.sources) {
    for (const auto& name : source.term.AllNames()) taken.insert(name);
  }
  covariate->clear();
  covariate->addItem(QStringLiteral("(nenhuma)"));
  experiment->clear();
  experiment->addItem(QStringLiteral("(nenhum)"));
  // Both combo boxes receive the same fields in the same order, each after its "none" entry, so
  // the first free field has index 1 in both.
  for (const auto& field : state_.fields) {
    if (taken.contains(field)) continue;
    covariate->addItem(Q(field));
    experiment->addItem(Q(field));
  }
  // findText gives -1 for a name that is not offered, for example a former covariate that has
  // since become a response. That case and an empty name both fall back to entry 0.
  const int chosen = covariate->findText(Q(state_.request.covariate));
  covariate->setCurrentIndex(state_.request.covariate.empty() || chosen < 0 ? 0 : chosen);
  const int site = experiment->findText(Q(state_.request.experiment));
  experiment->setCurrentIndex(state_.request.experiment.empty() || site < 0 ? 0 : site);
  withinExperiment->clear();
  // Row r holds line r + 1, and the last line is left out as it is not below SourceCount().
  // OnFinish relies on this offset to turn rows back into line numbers.
  for (int j = 1; j < state_.request.SourceCount(); ++j) {
    // Passing the list to the constructor appends the item and makes the list its owner, so
    // clear() deletes it at the next opening.
    auto* item = new QListWidgetItem(Q(state_.request.Source(j).line), withinExperiment);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const auto& within = state_.request.withinExperiment;
    // Restores the earlier marks by line number: with 2 stored in the request, the item in row 1
    // comes up checked.
    item->setCheckState(std::find(within.begin(), within.end(), j) != within.end() ? Qt::Checked
                                                                                   : Qt::Unchecked);
  }
  // Set by hand because currentIndexChanged is silent when the index stays the same, so the
  // handler alone cannot be relied on for the opening state.
  withinLabel->setEnabled(experiment->currentIndex() > 0);
  withinExperiment->setEnabled(experiment->currentIndex() > 0);
  statusBar->showMessage(kFormStatus);
}

// A click on a response reserves its next slot before the dialog opens. A slot of 0 means none was
// given, and message then holds the text to show.
void TransformationListDialog::OnChooseResponse() {
  const int row = SelectedRow(responseList);
  if (row < 0) return;
  const int v = row + 1;
  std::string message;
  const int t = anova::BeginTransformSlot(state_.request, v, &message);
  if (t == 0) {
    CurrentPrompter().Warning(message);
    return;
  }
  opVa_.Execute(v, t);
}

void TransformationListDialog::OnFinish() {
  state_.request.boxCox = boxCoxCheck->isChecked();
  // Entry 0 is only a caption, so it is stored as an empty name and never as the text "(nenhuma)".
  state_.request.covariate = covariate->currentIndex() > 0 ? S(covariate->currentText()) : "";
  state_.request.experiment = experiment->currentIndex() > 0 ? S(experiment->currentText()) : "";
  // Cleared first so that lines unchecked this time disappear and repeated openings add no
  // duplicates. Checked rows 0 and 2 give the values 1 and 3, in rising order.
  state_.request.withinExperiment.clear();
  for (int row = 0; row < withinExperiment->count(); ++row) {
    if (withinExperiment->item(row)->checkState() == Qt::Checked) {
      state_.request.withinExperiment.push_back(row + 1);
    }
  }
  CloseForm();
}

// Only watches: the hint changes when the pointer enters or leaves the list, and the event then
// goes on to the base class, so the list still receives it.
bool TransformationListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == responseList) {
    if (event->type() == QEvent::Enter) statusBar->showMessage(kListStatus);
    if (event->type() == QEvent::Leave) statusBar->showMessage(kFormStatus);
  }
  return AnovaForm::eventFilter(watched, event);
}

// Covers the pointer arriving in the dialog from outside, which the filter on the list does not
// see.
void TransformationListDialog::enterEvent(QEnterEvent* event) {
  statusBar->showMessage(kFormStatus);
  AnovaForm::enterEvent(event);
}

}  // namespace ondrel::gui
