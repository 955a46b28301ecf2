#include "gui/anova/anova_forms.h"

#include <QCoreApplication>
#include <memory>

#include "gui/anova/form_anova1.h"
#include "gui/anova/form_modelo.h"
#include "gui/anova/form_op_va.h"
#include "gui/anova/form_opcao.h"
#include "gui/anova/form_sel_transf.h"
#include "gui/anova/form_var_camp.h"
#include "gui/anova/form_var_to_anal.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {
namespace {

std::unique_ptr<AnovaForms>& Instance() {
  static std::unique_ptr<AnovaForms> forms;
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
  Form_modelo = new TForm_modelo(table, parent);
  anova::AnovaStore& store = Form_modelo->Store;
  Form_Var_Camp = new TForm_Var_Camp(store, parent);
  Form_Opcao = new TForm_Opcao(store, *Form_Var_Camp, parent);
  Form_Anova1 = new TForm_Anova1(store, *Form_Opcao, parent);
  Form_VarToAnal = new TForm_VarToAnal(store, table, parent);
  Form_Op_VA = new TForm_Op_VA(store, parent);
  Form_Sel_Transf = new TForm_Sel_Transf(store, *Form_Op_VA, parent);
}

AnovaForms::~AnovaForms() {
  if (!owned_) return;
  // The dialogs that refer to others go first.
  delete Form_Anova1.data();
  delete Form_Opcao.data();
  delete Form_Var_Camp.data();
  delete Form_Sel_Transf.data();
  delete Form_Op_VA.data();
  delete Form_VarToAnal.data();
  delete Form_modelo.data();
}

AnovaForms& AnovaDialogs() {
  if (!Instance()) Instance() = std::make_unique<AnovaForms>(TableWindowSource(), nullptr);
  return *Instance();
}

void CreateAnovaForms(TableSource& table, QWidget* parent) {
  Instance() = std::make_unique<AnovaForms>(table, parent);
}

}  // namespace ondrel::gui
