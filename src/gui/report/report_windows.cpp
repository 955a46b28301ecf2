#include "gui/report/report_windows.h"

#include <QPointer>

#include "gui/report/report_window.h"

namespace ondrel::gui {
namespace {

// GUI singletons: the shell's two report references. QPointer, so a destroyed
// window reads as null instead of dangling.
QPointer<ReportWindow>& Startup() {
  static QPointer<ReportWindow> w;
  return w;
}

QPointer<ReportWindow>& Current() {
  static QPointer<ReportWindow> w;
  return w;
}

}  // namespace

ReportWindow* StartupReportWindow() {
  return Startup();
}
ReportWindow* CurrentReportWindow() {
  return Current();
}
void SetStartupReportWindow(ReportWindow* w) {
  Startup() = w;
}
void SetCurrentReportWindow(ReportWindow* w) {
  Current() = w;
}

ReportWindow* HandStartupTextToCurrentReport() {
  ReportWindow* from = StartupReportWindow();
  ReportWindow* to = CurrentReportWindow();
  if (from == nullptr || to == nullptr) return nullptr;
  if (from != to) {
    to->AppendReport(from->ReportText());
    from->ClearReport();
  }
  return to;
}

}  // namespace ondrel::gui
