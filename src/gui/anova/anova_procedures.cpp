// "&Análise" > "&Anava" in the main menu, and the table window as the table the
// analysis reads.
#include "gui/anova/anova_chain.h"
#include "gui/anova/anova_forms.h"
#include "gui/anova/anova_table_source.h"
#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/graph_form.h"

namespace ondrel::gui {
namespace {

class TableWindowTable : public AnovaTableSource {
 public:
  bool TableOpen() const override { return TableWindow().TableOpen(); }
  const Table& Table1() const override { return TableWindow().Table1(); }
  std::string FileName() const override { return S(TableWindow().FCurrentFileName); }
  void LoadTable() override { TableWindow().LoadTable(); }
  void CloseTable() override { TableWindow().CloseTable(); }
  void DisableControls() override { TableWindow().DisableControls(); }
  void EnableControls() override { TableWindow().EnableControls(); }
};

}  // namespace

AnovaTableSource& TableWindowSource() {
  static TableWindowTable source;
  return source;
}

void InstallAnovaProcedures(TOndrel1& w) {
  CreateAnovaForms(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Anava1"), [&w] { RunAnovaChain(w, AnovaDialogs()); });
}

}  // namespace ondrel::gui
