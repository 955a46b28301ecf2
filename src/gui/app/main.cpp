// ondrel: the desktop program. Creates the main window and every procedure's
// dialogs, shows the main window and runs the event loop until it closes.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "gui/app/application_setup.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"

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

  QApplication app(argc, argv);
  ondrel::gui::SetUpApplication(app);

  ondrel::gui::MainWindow w;
  ondrel::gui::InstallProcedures(w);
  w.show();
  if (startupProbe) ReportStartupAndQuit(w, clock);
  return app.exec();
}
