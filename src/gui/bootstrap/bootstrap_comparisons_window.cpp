/*
 * Lets the user pick columns and a procedure, checks the input on the window's thread and runs the
 * bootstrap on a worker thread. Analyse packs the request and a table into shared objects, starts
 * the worker and returns; progress and the outcome come back as queued calls, and Finish writes
 * the report. The two sides meet in three members: a joinable worker_ means a run is in progress,
 * cancel_ asks it to stop, and runId_ tells a current outcome from a stale one. Closing, rejecting
 * or destroying the window stops and joins the worker first.
 */
#include "gui/bootstrap/bootstrap_comparisons_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "bootstrap/bootstrap_report.h"
#include "bootstrap/bootstrap_request.h"
#include "gui/app/run_time_random.h"
#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {
namespace {

using namespace ondrel::bootstrap;

// What the worker hands to Finish: the result, or the exception text when the run threw. The type
// is local to these functions, which is why Finish receives it as a shared_ptr<void> and casts it
// back.
struct Outcome {
  BootstrapResult result;
  std::string error;
};

}  // namespace

// Builds the widgets with their starting values. The column lists stay empty here; they are filled
// by ListColumns, after a table is opened or the table window has been shown.
BootstrapComparisonsWindow::BootstrapComparisonsWindow(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("MCPMain"));
  setWindowTitle(QStringLiteral("Comparações múltiplas via bootstrap"));

  auto* bar = new QMenuBar(this);
  QMenu* arquivo = bar->addMenu(QStringLiteral("&Arquivo"));
  arquivo->setObjectName(QStringLiteral("Arquivo1"));
  changeAction = arquivo->addAction(QStringLiteral("&Alterar"));
  changeAction->setObjectName(QStringLiteral("Alterar1"));
  quitAction = arquivo->addAction(QStringLiteral("&Sair"));
  quitAction->setObjectName(QStringLiteral("Sair1"));
  analyseAction = bar->addAction(QStringLiteral("A&nalisar"));
  analyseAction->setObjectName(QStringLiteral("Analisar1"));

  openFileButton = new QPushButton(QStringLiteral("Arquivo"), this);
  openFileButton->setObjectName(QStringLiteral("Abrir_arq"));
  classificationCombo = new QComboBox(this);
  classificationCombo->setObjectName(QStringLiteral("VarClass"));
  responseList = new QListWidget(this);
  responseList->setObjectName(QStringLiteral("Variaveis"));
  responseList->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto edit = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  decimalsEdit = edit("CD", "6");
  samplesEdit = edit("nsimboot", "2000");
  alphaEdit = edit("Ealpha", "0.05");
  controlEdit = edit("Ed_no_co", "1");

  comparisonGroup = new QGroupBox(QStringLiteral("Opções"), this);
  comparisonGroup->setObjectName(QStringLiteral("GroupBox_opcoes"));
  controlRadio = new QRadioButton(QStringLiteral("Comparações com o controle"), comparisonGroup);
  controlRadio->setObjectName(QStringLiteral("mcp_cont"));
  allPairsRadio = new QRadioButton(QStringLiteral("Comparações múltiplas"), comparisonGroup);
  allPairsRadio->setObjectName(QStringLiteral("MCP"));
  controlRadio->setChecked(true);
  auto* opcoesLayout = new QVBoxLayout(comparisonGroup);
  opcoesLayout->addWidget(controlRadio);
  opcoesLayout->addWidget(allPairsRadio);

  allPairsGroup = new QGroupBox(QStringLiteral("Opções das comparações múltiplas"), this);
  allPairsGroup->setObjectName(QStringLiteral("MCP_opt"));
  tukeyRadio = new QRadioButton(QStringLiteral("Tukey"), allPairsGroup);
  tukeyRadio->setObjectName(QStringLiteral("rbtukey"));
  snkRadio = new QRadioButton(QStringLiteral("SNK"), allPairsGroup);
  snkRadio->setObjectName(QStringLiteral("rbduncan"));
  scottKnottRadio = new QRadioButton(QStringLiteral("Scott - knott"), allPairsGroup);
  scottKnottRadio->setObjectName(QStringLiteral("rbsk"));
  tukeyRadio->setChecked(true);
  auto* optLayout = new QVBoxLayout(allPairsGroup);
  optLayout->addWidget(tukeyRadio);
  optLayout->addWidget(snkRadio);
  optLayout->addWidget(scottKnottRadio);

  controlLabel1 = new QLabel(QStringLiteral("Indique o nome/número"), this);
  controlLabel1->setObjectName(QStringLiteral("Label_controle1"));
  controlLabel2 = new QLabel(QStringLiteral("do tratamento controle"), this);
  controlLabel2->setObjectName(QStringLiteral("Label_controle2"));
  controlLabel3 = new QLabel(QStringLiteral("ou testemunha:"), this);
  controlLabel3->setObjectName(QStringLiteral("Label_controle3"));

  analyseButton = new QPushButton(QStringLiteral("Analisar"), this);
  analyseButton->setObjectName(QStringLiteral("Panel1"));
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("ProgressBar"));
  // The progress callback in Analyse scales to this same 0 to 1000 range, so the two must change
  // together.
  progressBar->setRange(0, 1000);
  progressBar->setValue(0);
  progressBar->setTextVisible(false);
  cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelButton->setObjectName(QStringLiteral("Bt_cancelar"));
  cancelButton->setEnabled(false);

  auto* grid = new QGridLayout;
  grid->addWidget(openFileButton, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Classificação:"), this), 1, 0);
  grid->addWidget(classificationCombo, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Variáveis:"), this), 2, 0, Qt::AlignTop);
  grid->addWidget(responseList, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Casas decimais: "), this), 3, 0);
  grid->addWidget(decimalsEdit, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Número de reamostragem de bootstrap:"), this), 4, 0);
  grid->addWidget(samplesEdit, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nível nominal de significância: "), this), 5, 0);
  grid->addWidget(alphaEdit, 5, 1);
  auto* options = new QHBoxLayout;
  options->addWidget(comparisonGroup);
  options->addWidget(allPairsGroup);
  auto* controlBox = new QVBoxLayout;
  controlBox->addWidget(controlLabel1);
  controlBox->addWidget(controlLabel2);
  controlBox->addWidget(controlLabel3);
  controlBox->addWidget(controlEdit);
  options->addLayout(controlBox);
  auto* run = new QHBoxLayout;
  run->addWidget(analyseButton);
  run->addWidget(progressBar, 1);
  run->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addLayout(grid);
  layout->addLayout(options);
  layout->addLayout(run);

  connect(openFileButton, &QPushButton::clicked, this, [this] { OpenTableFile(); });
  // A switch between the two radios fires both connections. The second call changes nothing,
  // because ShowComparisonOptions works from the current state of the radio.
  connect(allPairsRadio, &QRadioButton::toggled, this, [this] { ShowComparisonOptions(); });
  connect(controlRadio, &QRadioButton::toggled, this, [this] { ShowComparisonOptions(); });
  connect(analyseButton, &QPushButton::clicked, this, [this] { Analyse(); });
  connect(analyseAction, &QAction::triggered, this, [this] { Analyse(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { CancelRun(); });
  connect(quitAction, &QAction::triggered, this, [this] { close(); });
  connect(changeAction, &QAction::triggered, this, [this] {
    table_.ShowTableWindow();
    // Column names or their number may have changed in the table window, so the lists are rebuilt.
    // This also puts the selection back on the first column.
    ListColumns();
  });
  // The radio was checked before the signals were connected, so the first visibility has to be set
  // by hand.
  ShowComparisonOptions();
}

// Destroying a joinable std::thread terminates the program, and the worker uses this object, so it
// must be joined before the members go.
BootstrapComparisonsWindow::~BootstrapComparisonsWindow() {
  StopWorker();
}

// Raising runId_ makes a Finish call that is already queued for the old run return at once. The
// join blocks until the worker ends; it cannot deadlock on the queued calls, because the worker
// posts them without waiting for this thread. With no worker, this just resets the controls.
void BootstrapComparisonsWindow::StopWorker() {
  ++runId_;
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  SetRunning(false);
}

// Items are added in column order, so an item's position is its column index in the table. Analyse
// relies on that when it turns positions into column numbers, so the lists must not be sorted or
// filtered.
void BootstrapComparisonsWindow::ListColumns() {
  classificationCombo->clear();
  responseList->clear();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    classificationCombo->addItem(Q(t.Name(c)));
    responseList->addItem(Q(t.Name(c)));
  }
  if (t.ColumnCount() > 0) {
    classificationCombo->setCurrentIndex(0);
    responseList->setCurrentRow(0);
  }
}

// The lists are emptied and the old table closed before the new one is loaded. If no table is open
// afterwards, ListColumns leaves both lists empty.
void BootstrapComparisonsWindow::OpenTableFile() {
  if (Running()) return;
  classificationCombo->clear();
  responseList->clear();
  if (table_.TableOpen()) table_.CloseTable();
  table_.LoadTable();
  ListColumns();
}

void BootstrapComparisonsWindow::ShowComparisonOptions() {
  const bool all = allPairsRadio->isChecked();
  allPairsGroup->setVisible(all);
  controlLabel1->setVisible(!all);
  controlLabel2->setVisible(!all);
  controlLabel3->setVisible(!all);
  controlEdit->setVisible(!all);
}

// Locks the inputs during a run and frees them afterwards. The quit action is left enabled, since
// closing the window stops the run.
void BootstrapComparisonsWindow::SetRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           openFileButton, classificationCombo, responseList, decimalsEdit, samplesEdit, alphaEdit,
           comparisonGroup, allPairsGroup, controlEdit, analyseButton}) {
    w->setEnabled(!running);
  }
  analyseAction->setEnabled(!running);
  changeAction->setEnabled(!running);
  cancelButton->setEnabled(running);
  if (!running) progressBar->setValue(0);
}

// Checks in order: an open table, the decimals, the samples, then the whole request against the
// table. Each failure warns, emits RunFinished(false) and returns before a thread exists. Once the
// worker starts, the signal comes from Finish instead. A call during a run does nothing and emits
// nothing.
void BootstrapComparisonsWindow::Analyse() {
  if (Running()) return;
  ReportWindow* report = StartupReportWindow();
  Prompter& prompter = CurrentPrompter();
  if (!table_.TableOpen()) {
    if (report) report->SetReportText(ReportHeader(table_.FileName()));
    prompter.Warning(kNoTableMessage);
    BringReportToFront(report);
    emit RunFinished(false);
    return;
  }
  auto request = std::make_shared<BootstrapRequest>();
  const auto decimals = ReadDecimals(S(decimalsEdit->text()));
  if (!decimals) {
    prompter.Warning(kDecimalsMessage);
    emit RunFinished(false);
    return;
  }
  request->decimals = *decimals;
  // Alpha is read before the samples because ReadSamples takes it as an argument.
  request->alpha = ReadAlpha(S(alphaEdit->text()));
  std::string error;
  const auto samples = ReadSamples(S(samplesEdit->text()), request->alpha, &error);
  if (!samples) {
    prompter.Warning(error);
    emit RunFinished(false);
    return;
  }
  request->samples = *samples;
  request->fileName = table_.FileName();
  // An empty combo box reports index -1, which would turn into a huge unsigned column number. It
  // is raised to 0 here.
  request->classColumn = static_cast<std::size_t>(std::max(0, classificationCombo->currentIndex()));
  for (int row = 0; row < responseList->count(); ++row) {
    if (responseList->item(row)->isSelected()) {
      request->responseColumns.push_back(static_cast<std::size_t>(row));
    }
  }
  if (allPairsRadio->isChecked()) {
    request->method = scottKnottRadio->isChecked() ? Method::ScottKnott
                      : snkRadio->isChecked()      ? Method::Snk
                                                   : Method::Tukey;
  } else {
    request->method = Method::Control;
    request->controlText = S(controlEdit->text());
  }
  // An empty text means the request is accepted; otherwise the text is the warning to show.
  const std::string refusal = CheckRequest(table_.CurrentTable(), *request);
  if (!refusal.empty()) {
    prompter.Warning(refusal);
    emit RunFinished(false);
    return;
  }
  // The seed is drawn here, on the window's thread and after the checks. The worker therefore does
  // not touch the shared generator, and a refused request does not use up a draw.
  request->seed = fixedSeed_ ? *fixedSeed_ : RunTimeRandom().Engine()();
  // The worker reads this separate Table object, not a reference to the one open in table_.
  auto table = std::make_shared<const Table>(CopyRunColumns(table_.CurrentTable(), *request));

  // An earlier cancel or stop leaves the flag true. It must be lowered before the thread starts,
  // or the new run would see the old request to stop.
  cancel_ = false;
  const int id = ++runId_;
  SetRunning(true);
  const unsigned threads = threads_;
  worker_ = std::thread([this, id, request, table, threads] {
    auto outcome = std::make_shared<Outcome>();
    RunControl control;
    control.threads = threads;
    // The engine gets a pointer into this window, so the window has to outlive the worker. The
    // join in the destructor ensures it.
    control.cancel = &cancel_;
    // Runs off the window's thread, where widgets may not be touched, hence the queued call. With
    // 500 of 2000 done the value is 250; a total of 0 gives 0 and avoids the division.
    control.progress = [this](long done, long total) {
      const int value =
          total > 0
              ? static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total))
              : 0;
      QMetaObject::invokeMethod(
          this, [this, value] { progressBar->setValue(value); }, Qt::QueuedConnection);
    };
    try {
      outcome->result = RunBootstrap(*table, *request, control);
    } catch (const std::exception& e) {
      // An exception leaving the thread function would terminate the program, so its text travels
      // to Finish.
      outcome->error = e.what();
    }
    // Finish joins the worker, which the worker cannot do to itself, so the call is queued to the
    // window's thread. Qt drops it if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, id, outcome, request] { Finish(id, outcome, request); }, Qt::QueuedConnection);
  });
}

void BootstrapComparisonsWindow::Finish(int id, std::shared_ptr<void> outcomePtr,
                                        std::shared_ptr<bootstrap::BootstrapRequest> request) {
  // This must come before the join: for a stale id, worker_ may already belong to a newer run.
  if (id != runId_) return;  // the window was closed or the run stopped meanwhile
  if (worker_.joinable()) worker_.join();
  SetRunning(false);
  const auto& outcome = *std::static_pointer_cast<Outcome>(outcomePtr);
  Prompter& prompter = CurrentPrompter();
  if (!outcome.error.empty()) {
    prompter.Error("Erro inesperado na análise: " + outcome.error);
    emit RunFinished(false);
    return;
  }
  if (outcome.result.cancelled) {
    emit RunFinished(false);
    return;
  }
  ReportWindow* report = StartupReportWindow();
  if (report)
    report->SetReportText(ReaderNotesHead(table_) + WriteBootstrapReport(*request, outcome.result));
  // Individual responses can be refused while the others are reported. Their warnings follow the
  // report text, and the run still counts as reported.
  for (const auto& r : outcome.result.responses) {
    if (!r.refusal.empty()) prompter.Warning(r.refusal);
  }
  BringReportToFront(report);
  emit RunFinished(true);
}

// Raises the flag and returns without waiting. The controls stay locked until the worker's outcome
// reaches Finish, which is where the end of the run is announced. Unlike StopWorker, this leaves
// runId_ alone so that the outcome is still accepted.
void BootstrapComparisonsWindow::CancelRun() {
  cancel_ = true;
}

void BootstrapComparisonsWindow::showEvent(QShowEvent* event) {
  RunTimeRandom().SeedFromClock();
  QDialog::showEvent(event);
}

void BootstrapComparisonsWindow::closeEvent(QCloseEvent* event) {
  StopWorker();
  QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() and not as a close event, so the run is stopped here
// too. If both paths run, the second StopWorker finds nothing to join.
void BootstrapComparisonsWindow::reject() {
  StopWorker();
  QDialog::reject();
}

}  // namespace ondrel::gui
