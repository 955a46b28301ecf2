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

struct Outcome {
  BootstrapResult result;
  std::string error;
};

}  // namespace

BootstrapComparisonsWindow::BootstrapComparisonsWindow(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("MCPMain"));
  setWindowTitle(QStringLiteral("Comparações múltiplas via bootstrap"));

  auto* bar = new QMenuBar(this);
  QMenu* arquivo = bar->addMenu(QStringLiteral("&Arquivo"));
  arquivo->setObjectName(QStringLiteral("Arquivo1"));
  Alterar1 = arquivo->addAction(QStringLiteral("&Alterar"));
  Alterar1->setObjectName(QStringLiteral("Alterar1"));
  Sair1 = arquivo->addAction(QStringLiteral("&Sair"));
  Sair1->setObjectName(QStringLiteral("Sair1"));
  Analisar1 = bar->addAction(QStringLiteral("A&nalisar"));
  Analisar1->setObjectName(QStringLiteral("Analisar1"));

  Abrir_arq = new QPushButton(QStringLiteral("Arquivo"), this);
  Abrir_arq->setObjectName(QStringLiteral("Abrir_arq"));
  VarClass = new QComboBox(this);
  VarClass->setObjectName(QStringLiteral("VarClass"));
  Variaveis = new QListWidget(this);
  Variaveis->setObjectName(QStringLiteral("Variaveis"));
  Variaveis->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto edit = [this](const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  CD = edit("CD", "6");
  nsimboot = edit("nsimboot", "2000");
  Ealpha = edit("Ealpha", "0.05");
  Ed_no_co = edit("Ed_no_co", "1");

  Opcoes = new QGroupBox(QStringLiteral("Opções"), this);
  Opcoes->setObjectName(QStringLiteral("GroupBox_opcoes"));
  mcp_cont = new QRadioButton(QStringLiteral("Comparações com o controle"), Opcoes);
  mcp_cont->setObjectName(QStringLiteral("mcp_cont"));
  MCP = new QRadioButton(QStringLiteral("Comparações múltiplas"), Opcoes);
  MCP->setObjectName(QStringLiteral("MCP"));
  mcp_cont->setChecked(true);
  auto* opcoesLayout = new QVBoxLayout(Opcoes);
  opcoesLayout->addWidget(mcp_cont);
  opcoesLayout->addWidget(MCP);

  MCP_opt = new QGroupBox(QStringLiteral("Opções das comparações múltiplas"), this);
  MCP_opt->setObjectName(QStringLiteral("MCP_opt"));
  rbtukey = new QRadioButton(QStringLiteral("Tukey"), MCP_opt);
  rbtukey->setObjectName(QStringLiteral("rbtukey"));
  rbduncan = new QRadioButton(QStringLiteral("SNK"), MCP_opt);
  rbduncan->setObjectName(QStringLiteral("rbduncan"));
  rbsk = new QRadioButton(QStringLiteral("Scott - knott"), MCP_opt);
  rbsk->setObjectName(QStringLiteral("rbsk"));
  rbtukey->setChecked(true);
  auto* optLayout = new QVBoxLayout(MCP_opt);
  optLayout->addWidget(rbtukey);
  optLayout->addWidget(rbduncan);
  optLayout->addWidget(rbsk);

  Label_controle1 = new QLabel(QStringLiteral("Indique o nome/número"), this);
  Label_controle1->setObjectName(QStringLiteral("Label_controle1"));
  Label_controle2 = new QLabel(QStringLiteral("do tratamento controle"), this);
  Label_controle2->setObjectName(QStringLiteral("Label_controle2"));
  Label_controle3 = new QLabel(QStringLiteral("ou testemunha:"), this);
  Label_controle3->setObjectName(QStringLiteral("Label_controle3"));

  Panel1 = new QPushButton(QStringLiteral("Analisar"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 1000);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  Bt_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  Bt_cancelar->setEnabled(false);

  auto* grid = new QGridLayout;
  grid->addWidget(Abrir_arq, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Classificação:"), this), 1, 0);
  grid->addWidget(VarClass, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Variáveis:"), this), 2, 0, Qt::AlignTop);
  grid->addWidget(Variaveis, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Casas decimais: "), this), 3, 0);
  grid->addWidget(CD, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Número de reamostragem de bootstrap:"), this), 4, 0);
  grid->addWidget(nsimboot, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nível nominal de significância: "), this), 5, 0);
  grid->addWidget(Ealpha, 5, 1);
  auto* options = new QHBoxLayout;
  options->addWidget(Opcoes);
  options->addWidget(MCP_opt);
  auto* controlBox = new QVBoxLayout;
  controlBox->addWidget(Label_controle1);
  controlBox->addWidget(Label_controle2);
  controlBox->addWidget(Label_controle3);
  controlBox->addWidget(Ed_no_co);
  options->addLayout(controlBox);
  auto* run = new QHBoxLayout;
  run->addWidget(Panel1);
  run->addWidget(ProgressBar, 1);
  run->addWidget(Bt_cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addLayout(grid);
  layout->addLayout(options);
  layout->addLayout(run);

  connect(Abrir_arq, &QPushButton::clicked, this, [this] { OpenTableFile(); });
  connect(MCP, &QRadioButton::toggled, this, [this] { ShowComparisonOptions(); });
  connect(mcp_cont, &QRadioButton::toggled, this, [this] { ShowComparisonOptions(); });
  connect(Panel1, &QPushButton::clicked, this, [this] { Analyse(); });
  connect(Analisar1, &QAction::triggered, this, [this] { Analyse(); });
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { CancelRun(); });
  connect(Sair1, &QAction::triggered, this, [this] { close(); });
  connect(Alterar1, &QAction::triggered, this, [this] {
    table_.ShowTableWindow();
    ListColumns();
  });
  ShowComparisonOptions();
}

BootstrapComparisonsWindow::~BootstrapComparisonsWindow() {
  StopWorker();
}

void BootstrapComparisonsWindow::StopWorker() {
  ++runId_;
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  SetRunning(false);
}

void BootstrapComparisonsWindow::ListColumns() {
  VarClass->clear();
  Variaveis->clear();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    VarClass->addItem(Q(t.Name(c)));
    Variaveis->addItem(Q(t.Name(c)));
  }
  if (t.ColumnCount() > 0) {
    VarClass->setCurrentIndex(0);
    Variaveis->setCurrentRow(0);
  }
}

void BootstrapComparisonsWindow::OpenTableFile() {
  if (Running()) return;
  VarClass->clear();
  Variaveis->clear();
  if (table_.TableOpen()) table_.CloseTable();
  table_.LoadTable();
  ListColumns();
}

void BootstrapComparisonsWindow::ShowComparisonOptions() {
  const bool all = MCP->isChecked();
  MCP_opt->setVisible(all);
  Label_controle1->setVisible(!all);
  Label_controle2->setVisible(!all);
  Label_controle3->setVisible(!all);
  Ed_no_co->setVisible(!all);
}

void BootstrapComparisonsWindow::SetRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{Abrir_arq, VarClass, Variaveis, CD, nsimboot,
                                                    Ealpha, Opcoes, MCP_opt, Ed_no_co, Panel1}) {
    w->setEnabled(!running);
  }
  Analisar1->setEnabled(!running);
  Alterar1->setEnabled(!running);
  Bt_cancelar->setEnabled(running);
  if (!running) ProgressBar->setValue(0);
}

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
  const auto decimals = ReadDecimals(S(CD->text()));
  if (!decimals) {
    prompter.Warning(kDecimalsMessage);
    emit RunFinished(false);
    return;
  }
  request->decimals = *decimals;
  request->alpha = ReadAlpha(S(Ealpha->text()));
  std::string error;
  const auto samples = ReadSamples(S(nsimboot->text()), request->alpha, &error);
  if (!samples) {
    prompter.Warning(error);
    emit RunFinished(false);
    return;
  }
  request->samples = *samples;
  request->fileName = table_.FileName();
  request->classColumn = static_cast<std::size_t>(std::max(0, VarClass->currentIndex()));
  for (int row = 0; row < Variaveis->count(); ++row) {
    if (Variaveis->item(row)->isSelected()) {
      request->responseColumns.push_back(static_cast<std::size_t>(row));
    }
  }
  if (MCP->isChecked()) {
    request->method = rbsk->isChecked()       ? Method::ScottKnott
                      : rbduncan->isChecked() ? Method::Snk
                                              : Method::Tukey;
  } else {
    request->method = Method::Control;
    request->controlText = S(Ed_no_co->text());
  }
  const std::string refusal = CheckRequest(table_.CurrentTable(), *request);
  if (!refusal.empty()) {
    prompter.Warning(refusal);
    emit RunFinished(false);
    return;
  }
  request->seed = fixedSeed_ ? *fixedSeed_ : RunTimeRandom().Engine()();
  auto table = std::make_shared<const Table>(CopyRunColumns(table_.CurrentTable(), *request));

  cancel_ = false;
  const int id = ++runId_;
  SetRunning(true);
  const unsigned threads = threads_;
  worker_ = std::thread([this, id, request, table, threads] {
    auto outcome = std::make_shared<Outcome>();
    RunControl control;
    control.threads = threads;
    control.cancel = &cancel_;
    control.progress = [this](long done, long total) {
      const int value =
          total > 0
              ? static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total))
              : 0;
      QMetaObject::invokeMethod(
          this, [this, value] { ProgressBar->setValue(value); }, Qt::QueuedConnection);
    };
    try {
      outcome->result = RunBootstrap(*table, *request, control);
    } catch (const std::exception& e) {
      outcome->error = e.what();
    }
    QMetaObject::invokeMethod(
        this, [this, id, outcome, request] { Finish(id, outcome, request); }, Qt::QueuedConnection);
  });
}

void BootstrapComparisonsWindow::Finish(int id, std::shared_ptr<void> outcomePtr,
                                        std::shared_ptr<bootstrap::BootstrapRequest> request) {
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
  for (const auto& r : outcome.result.responses) {
    if (!r.refusal.empty()) prompter.Warning(r.refusal);
  }
  BringReportToFront(report);
  emit RunFinished(true);
}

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

void BootstrapComparisonsWindow::reject() {
  StopWorker();
  QDialog::reject();
}

}  // namespace ondrel::gui
