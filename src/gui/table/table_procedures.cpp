#include "gui/app/ondrel_main_window.h"
#include "gui/app/procedures.h"
#include "gui/table/graph_form.h"

namespace ondrel::gui {

void InstallTableProcedures(TOndrel1& w) {
  CreateTableWindow(&w);
  w.SetProcedure(QStringLiteral("Manipular1"), [] { TableWindow().exec(); });
}

}  // namespace ondrel::gui
