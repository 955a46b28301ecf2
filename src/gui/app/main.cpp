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

#include "core/number_text.h"
#include "gui/app/application_setup.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/app/recent_files_menu.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/ondrel_application.h"
#include "gui/report/report_recovery.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"

namespace {

// The text of --help, also the source of the manual page ondrel(1).
constexpr const char* kHelp =
    "Uso: ondrel [OPÇÃO]... [ARQUIVO]\n"
    "Planejamento e análise estatística de experimentos agrícolas.\n"
    "\n"
    "ARQUIVO, quando dado, é aberto ao iniciar: uma tabela (.fdt, .csv, .tsv, .ods,\n"
    ".xlsx, .xls) na janela da tabela, como \"Abrir\" ou \"Importar\" a abririam, ou um\n"
    "relatório (.rtf, .txt) numa janela de relatório. Os arquivos abertos entram na\n"
    "lista \"Arquivos recentes\" do menu \"Arquivo\".\n"
    "\n"
    "Opções:\n"
    "  -h, --help          mostra esta ajuda e sai\n"
    "  -v, --version       mostra a versão e sai\n"
    "      --startup-time  sai assim que a janela principal aparece, escrevendo na\n"
    "                      saída padrão quanto tempo isso levou (shown_ms, cpu_ms)\n"
    "\n"
    "Aceita também as opções do Qt, como -platform offscreen.\n"
    "O manual do usuário abre pelo menu \"Auxílio\" > \"Conteúdo\". Para executar os\n"
    "procedimentos sem janela, veja ondrel-batch(1).\n";

constexpr int kBadUsage = 2;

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
      // Written without the C library's locale, which Qt has set: the benchmark reads ".".
      const std::string line =
          "shown_ms " + ondrel::FixedText(static_cast<double>(clock.nsecsElapsed()) / 1e6, 1) +
          " cpu_ms " +
          ondrel::FixedText(
              static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6, 1) +
          "\n";
      std::fputs(line.c_str(), stdout);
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
  // Answered before any window system is touched: the manual page is made from
  // these on a build machine that has no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
      std::printf("ondrel %s\n", ONDREL_VERSION);
      return 0;
    }
  }

  ondrel::gui::OndrelApplication app(argc, argv);
  ondrel::gui::SetUpApplication(app);
  QApplication::setApplicationVersion(QStringLiteral(ONDREL_VERSION));
#ifdef ONDREL_APP_ID
  // Wayland and the desktop match the running window to its desktop entry by this.
  QGuiApplication::setDesktopFileName(QStringLiteral(ONDREL_APP_ID));
#endif

  // What is left once Qt has taken its own options (-platform, -style, ...).
  bool startupProbe = false;
  QString file;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QStringLiteral("--startup-time")) {
      startupProbe = true;
    } else if (a.startsWith(QLatin1Char('-')) && a != QStringLiteral("-")) {
      std::fprintf(stderr, "ondrel: opção desconhecida: %s\n(ondrel --help mostra as opções)\n",
                   qPrintable(a));
      return kBadUsage;
    } else if (!file.isEmpty()) {
      std::fprintf(stderr, "ondrel: abre um arquivo por vez\n(ondrel --help mostra o uso)\n");
      return kBadUsage;
    } else {
      file = a;
    }
  }

  ondrel::gui::MainWindow w;
  ondrel::gui::InstallProcedures(w);
  ondrel::gui::InstallRecentFilesMenu(w);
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
  // Once the loop runs, so that the main window is on screen under the table window
  // or the report.
  if (!file.isEmpty()) {
    QTimer::singleShot(0, &w, [&w, file] { ondrel::gui::OpenDocumentAndShow(w, file); });
  }
  recovery.StartTimer(15000);
  ondrel::gui::SetFaultHook([&recovery] { recovery.SaveNow(); });
  const int code = app.exec();
  ondrel::gui::SetFaultHook(nullptr);
  recovery.Finish();
  return code;
}
