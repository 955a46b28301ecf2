#include "gui/report/report_windows.h"

#include <QPointer>

#include "gui/report/form_nota_rich.h"

namespace ondrel::gui {
namespace {

// GUI singletons: the shell's two report references. QPointer, so a destroyed
// window reads as null instead of dangling.
QPointer<TFormNotaRich>& Startup() {
  static QPointer<TFormNotaRich> w;
  return w;
}

QPointer<TFormNotaRich>& Current() {
  static QPointer<TFormNotaRich> w;
  return w;
}

}  // namespace

TFormNotaRich* StartupReportWindow() {
  return Startup();
}
TFormNotaRich* CurrentReportWindow() {
  return Current();
}
void SetStartupReportWindow(TFormNotaRich* w) {
  Startup() = w;
}
void SetCurrentReportWindow(TFormNotaRich* w) {
  Current() = w;
}

TFormNotaRich* HandStartupTextToCurrentReport() {
  TFormNotaRich* from = StartupReportWindow();
  TFormNotaRich* to = CurrentReportWindow();
  if (from == nullptr || to == nullptr) return nullptr;
  if (from != to) {
    to->AppendReport(from->ReportText());
    from->ClearReport();
  }
  return to;
}

}  // namespace ondrel::gui
