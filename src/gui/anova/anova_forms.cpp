/*
 * Builds the analysis-of-variance dialogs around one shared state and keeps the set in a single
 * program-wide slot. AnovaDialogs fills the slot on first use, while CreateAnovaForms replaces
 * whatever it holds, so a reference obtained before such a call must be fetched again. Either the
 * parent widget or the set itself deletes the dialogs.
 */
#include "gui/anova/anova_forms.h"

#include <QCoreApplication>
#include <memory>

#include "gui/anova/complex_variance_dialog.h"
#include "gui/anova/model_dialog.h"
#include "gui/anova/response_dialog.h"
#include "gui/anova/source_list_dialog.h"
#include "gui/anova/source_option_dialog.h"
#include "gui/anova/transformation_dialog.h"
#include "gui/anova/transformation_list_dialog.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {
namespace {

std::unique_ptr<AnovaForms>& Instance() {
  static std::unique_ptr<AnovaForms> forms;
  // Initialising this static registers the cleanup once, on the first call, however often the slot
  // is asked for later.
  static const bool cleanup = [] {
    // Dialogs without an owner must go while Qt is still up.
    qAddPostRoutine([] { Instance().reset(); });
    return true;
  }();
  (void)cleanup;
  return forms;
}

}  // namespace

AnovaForms::AnovaForms(TableSource& table, QWidget* parent)
    : table_(table), owned_(parent == nullptr) {
  // The model dialog first: it holds the state every other dialog edits.
  modelDialog = new ModelDialog(table, parent);
  anova::AnovaDialogState& state = modelDialog->State;
  // The constructors take references to dialogs made earlier: complexVariance must exist before
  // sourceOption, and sourceOption before sourceList.
  complexVariance = new ComplexVarianceDialog(state, parent);
  sourceOption = new SourceOptionDialog(state, *complexVariance, parent);
  sourceList = new SourceListDialog(state, *sourceOption, parent);
  responses = new ResponseDialog(state, table, parent);
  transformation = new TransformationDialog(state, parent);
  transformationList = new TransformationListDialog(state, *transformation, parent);
}

AnovaForms::~AnovaForms() {
  // With a parent widget, Qt's object tree deletes the dialogs, so they are left alone here.
  if (!owned_) return;
  // The dialogs that refer to others go first.
  delete sourceList.data();
  delete sourceOption.data();
  delete complexVariance.data();
  delete transformationList.data();
  delete transformation.data();
  delete responses.data();
  delete modelDialog.data();
}

AnovaForms& AnovaDialogs() {
  if (!Instance()) Instance() = std::make_unique<AnovaForms>(TableWindowSource(), nullptr);
  return *Instance();
}

void CreateAnovaForms(TableSource& table, QWidget* parent) {
  Instance() = std::make_unique<AnovaForms>(table, parent);
}

}  // namespace ondrel::gui
