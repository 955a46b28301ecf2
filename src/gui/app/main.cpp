// ondrel: the desktop program. Creates the main window and every procedure's
// dialogs, shows the main window and runs the event loop until it closes.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "gui/app/application_setup.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/ondrel_application.h"
#include "gui/report/report_recovery.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"

namespace {

// --startup-time: leave as soon as the main window has been shown and painted, and
// print how long that took (the start-up benchmark's probe).
void ReportStartupAndQuit(const ondrel::gui::MainWindow& w, const QElapsedTimer& clock) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, qApp, [&w, &clock, poll] {
    if (w.windowHandle() == nullptr || !w.windowHandle()->isExposed()) return;
    poll->stop();
    // One more turn of the loop: the exposure's paint is processed before we stop.
    QTimer::singleShot(0, qApp, [&clock] {
      // CPU time of the whole process, loading of the libraries included: the figure
      // that does not depend on how busy the machine is.
      timespec cpu{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
      std::printf("shown_ms %.1f cpu_ms %.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
                  static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  });
  poll->start();
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  const bool startupProbe = argc > 1 && std::strcmp(argv[1], "--startup-time") == 0;

  ondrel::gui::OndrelApplication app(argc, argv);
  ondrel::gui::SetUpApplication(app);

  ondrel::gui::MainWindow w;
  ondrel::gui::InstallProcedures(w);
  w.show();
  if (startupProbe) {
    ReportStartupAndQuit(w, clock);
    return app.exec();
  }

  // Unsaved reports are copied aside every few seconds and at every fault, and the
  // copies a crashed run left are offered again now.
  ondrel::gui::ReportRecovery recovery;
  const QList<ondrel::gui::ReportWindow*> recovered = recovery.Restore();
  for (ondrel::gui::ReportWindow* r : recovered) ondrel::gui::BringReportToFront(r);
  if (!recovered.isEmpty()) {
    ondrel::gui::CurrentPrompter().Information(
        recovered.size() == 1
            ? std::string("Um relatório não salvo da sessão anterior foi recuperado.\r"
                          "Salve-o se quiser guardá-lo.")
            : std::to_string(recovered.size()) +
                  " relatórios não salvos da sessão anterior foram recuperados.\r"
                  "Salve-os se quiser guardá-los.");
  }
  recovery.StartTimer(15000);
  ondrel::gui::SetFaultHook([&recovery] { recovery.SaveNow(); });
  const int code = app.exec();
  ondrel::gui::SetFaultHook(nullptr);
  recovery.Finish();
  return code;
}
