#include "designs/plan_file.h"

#include "table/csv_export.h"
#include "table/fdt_file.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel::designs {

void SavePlanFile(const std::string& path, const DesignPlan& plan) {
  const std::string ext = FileExtensionLower(path);
  const Table table = PlanTable(plan);
  if (ext == ".csv" || ext == ".ods" || ext == ".xlsx") {
    SaveTableFile(path, table);
    return;
  }
  if (ext == ".txt") {
    try {
      ExportCsv(table, path, SheetLocale{});
    } catch (const SpreadsheetError& e) {
      throw TableFileError(e.what());
    }
    return;
  }
  // The design's model lines go with the table, for the analysis of variance.
  SaveFdtFile(path, table, FdtExtras{plan.modelLines});
}

}  // namespace ondrel::designs
