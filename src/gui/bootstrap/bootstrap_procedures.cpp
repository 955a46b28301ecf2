// "&Análise" > "Comparações múltiplas (bootstrap)" in the main menu, with the table
// window as the table the bootstrap window reads.
#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/bootstrap/bootstrap_table_source.h"
#include "gui/bootstrap/mcp_main.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/graph_form.h"

namespace ondrel::gui {
namespace {

class TableWindowSource : public BootstrapTableSource {
 public:
  bool TableOpen() const override { return TableWindow().TableOpen(); }
  const Table& Table1() const override { return TableWindow().Table1(); }
  std::string FileName() const override { return S(TableWindow().FCurrentFileName); }
  void LoadTable() override { TableWindow().LoadTable(); }
  void CloseTable() override { TableWindow().CloseTable(); }
  void ShowTableWindow() override { TableWindow().exec(); }
};

}  // namespace

BootstrapTableSource& TableWindowBootstrapSource() {
  static TableWindowSource source;
  return source;
}

void InstallBootstrapProcedures(TOndrel1& w) {
  auto* window = new TMCPMain(TableWindowBootstrapSource(), &w);
  w.SetProcedure(QStringLiteral("Comparaesmltiplas1"), [window] {
    window->exec();
    // The menu closes the data table once the window is done with it.
    BootstrapTableSource& table = TableWindowBootstrapSource();
    if (table.TableOpen()) table.CloseTable();
  });
}

}  // namespace ondrel::gui
