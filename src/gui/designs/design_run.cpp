#include "gui/designs/design_run.h"

#include <QApplication>
#include <QFileInfo>

#include "designs/design_request.h"
#include "designs/field_book.h"
#include "designs/plan_file.h"
#include "gui/app/run_time_random.h"
#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_window.h"
#include "table/table_io.h"

namespace ondrel::gui {
namespace {

std::function<std::uint64_t()>& SeedScript() {
  static std::function<std::uint64_t()> script;
  return script;
}

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

std::uint64_t NextDesignSeed() {
  if (SeedScript()) return SeedScript()();
  return designs::DrawSeed(RunTimeRandom());
}

void SetDesignSeedScript(std::function<std::uint64_t()> script) {
  SeedScript() = std::move(script);
}

bool SaveAndReportPlan(QWidget* parent,
                       const std::function<designs::DesignPlan(std::uint64_t)>& draw,
                       const char* structurePrefix, bool blockDesign) {
  Prompter& prompter = CurrentPrompter();
  TableWindow& tables = TableWindow::Instance();
  if (tables.TableOpen()) tables.CloseTable();

  FileDialog& save = SharedDialogs().saveDialog;
  save.FileName.clear();
  if (!save.Execute(parent)) {
    prompter.Warning(designs::msg::kCancelled);
    if (blockDesign) prompter.Warning(designs::msg::kCancelledOrFailed);
    return false;
  }
  std::string path = S(save.FileName);
  if (FileExtensionLower(path).empty()) path += ".fdt";

  std::string failure;
  {
    const BusyCursor busy;
    const designs::DesignPlan plan = draw(NextDesignSeed());
    try {
      designs::SavePlanFile(path, plan);
    } catch (const TableFileError& e) {
      failure = structurePrefix + std::string(e.what());
    }
    if (failure.empty()) {
      // The plan stays the open table until the chain that drew it closes it.
      tables.OpenTable(designs::PlanTable(plan));
      tables.currentFileName = Q(path);
      // The field book would pass through the start-up report window only to be
      // moved to the numbered one the chain opened; a large plan's book (two lines
      // per plot) goes straight there instead of being laid out twice.
      ReportWindow* target = CurrentReportWindow();
      if (target == nullptr) target = StartupReportWindow();
      if (target != nullptr) target->AppendReport(designs::FieldBook(plan, path));
    }
  }
  if (!failure.empty()) {
    prompter.Error(failure);
    if (blockDesign) prompter.Warning(designs::msg::kCancelledOrFailed);
    return false;
  }
  return true;
}

}  // namespace ondrel::gui
