#include "gui/report/report_windows.h"

#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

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

std::vector<QPointer<ReportWindow>>& Registry() {
  static std::vector<QPointer<ReportWindow>> all;
  return all;
}

// A fresh start-up window in place of one the user now keeps. It takes over the
// kept window's name, so the "Relatório" entry and the tests find it as before.
ReportWindow* ReplaceKeptStartupWindow(ReportWindow* kept) {
  auto* fresh = new ReportWindow(nullptr);
  fresh->setObjectName(kept->objectName());
  fresh->SetReportFontSize(kept->editor->document()->defaultFont().pointSize());
  kept->setObjectName(kept->objectName() + QStringLiteral("Guardado"));
  Startup() = fresh;
  return fresh;
}

}  // namespace

ReportWindow* StartupReportWindow() {
  ReportWindow* w = Startup();
  if (w != nullptr && w->KeptByUser()) w = ReplaceKeptStartupWindow(w);
  return w;
}
ReportWindow* StartupReportWindowToShow() {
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

QList<ReportWindow*> AllReportWindows() {
  QList<ReportWindow*> out;
  for (const QPointer<ReportWindow>& w : Registry()) {
    if (w != nullptr) out.push_back(w);
  }
  return out;
}

void RegisterReportWindow(ReportWindow* w) {
  auto& all = Registry();
  std::erase_if(all, [](const QPointer<ReportWindow>& p) { return p.isNull(); });
  all.emplace_back(w);
}

void DeleteAllReportWindows() {
  const QList<ReportWindow*> all = AllReportWindows();
  for (ReportWindow* w : all) {
    // Those with a parent go with it.
    if (w->parent() == nullptr) delete w;
  }
}

void BringReportToFront(ReportWindow* w) {
  if (w == nullptr) return;
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace ondrel::gui
