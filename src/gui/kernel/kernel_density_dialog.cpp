#include "gui/kernel/kernel_density_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/report.h"
#include "gui/app/run_time_random.h"
#include "gui/common/gui_prompter.h"
#include "gui/kernel/kernel_chart_window.h"
#include "gui/kernel/kernel_choice_dialog.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"
#include "kernel/kernel_messages.h"
#include "kernel/kernel_report.h"

namespace ondrel::gui {

using namespace ondrel::kernel;

namespace {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

KernelDensityDialog::KernelDensityDialog(TableSource& source, QWidget* parent) : QDialog(parent) {
  session_.source = &source;
  setObjectName(QStringLiteral("TKern_form1"));
  setWindowTitle(QStringLiteral("Kernel estimator"));

  Button2 = new QPushButton(QStringLiteral("Abrir arquivo"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Label1 =
      new QLabel(QStringLiteral("Escolha uma variável no arquivo, e tecle em analisar:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  VarArq = new QComboBox(this);
  VarArq->setObjectName(QStringLiteral("VarArq"));
  VarArq->setMinimumWidth(220);
  Label2 = new QLabel(QStringLiteral("Variável do tipo:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Button3 = new QPushButton(QStringLiteral("Analisar"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button1 = new QPushButton(QStringLiteral("Finalizar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  for (QPushButton* b : {Button2, Button3, Button1}) b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Button2);
  layout->addWidget(Label1);
  layout->addWidget(VarArq);
  auto* kind = new QHBoxLayout;
  kind->addWidget(Label2);
  kind->addWidget(Label3, 1);
  layout->addLayout(kind);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addStretch();
  buttons->addWidget(Button1);
  layout->addLayout(buttons);

  choice_ = new KernelChoiceDialog(this);
  chartWindow_ = new KernelChartWindow(session_, *choice_, this);
  chartWindow_->onFieldChosen = [this](int i) {
    if (i < VarArq->count()) VarArq->setCurrentIndex(i);
  };

  connect(Button2, &QPushButton::clicked, this, [this] { OpenTableFile(); });
  connect(VarArq, &QComboBox::currentIndexChanged, this, [this](int i) { OnColumnChanged(i); });
  connect(Button3, &QPushButton::clicked, this, [this] { Analyse(); });
  connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

KernelDensityDialog::~KernelDensityDialog() = default;

void KernelDensityDialog::showEvent(QShowEvent* event) {
  RunTimeRandom().SeedFromClock();
  // A table opened elsewhere (the table window, another procedure) is listed too, so
  // the column list and the record count always belong to the open table.
  if (session_.source->TableOpen()) {
    const Table& t = session_.source->CurrentTable();
    bool same = VarArq->count() == static_cast<int>(t.ColumnCount());
    for (int i = 0; same && i < VarArq->count(); ++i) {
      same = VarArq->itemText(i) == Q(t.Name(static_cast<std::size_t>(i)));
    }
    if (!same) ListFields();
  } else {
    VarArq->clear();
    chartWindow_->SetFields({});
    Label3->clear();
  }
  QDialog::showEvent(event);
}

void KernelDensityDialog::hideEvent(QHideEvent* event) {
  session_.sample.reset();
  session_.estimate.reset();
  QDialog::hideEvent(event);
}

void KernelDensityDialog::ListFields() {
  QStringList names;
  const Table& t = session_.source->CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) names << Q(t.Name(c));
  {
    const QSignalBlocker block(VarArq);
    VarArq->clear();
    VarArq->addItems(names);
  }
  chartWindow_->SetFields(names);
  if (!names.isEmpty()) {
    VarArq->setCurrentIndex(0);
    ShowKind(0);
  }
}

void KernelDensityDialog::ShowKind(int index) {
  const Table& t = session_.source->CurrentTable();
  if (!session_.source->TableOpen() || index < 0 ||
      static_cast<std::size_t>(index) >= t.ColumnCount()) {
    Label3->clear();
    return;
  }
  Label3->setText(t.IsNumeric(static_cast<std::size_t>(index)) ? QStringLiteral("Numérica")
                                                               : QStringLiteral("String"));
}

void KernelDensityDialog::OpenTableFile() {
  VarArq->clear();
  chartWindow_->SetFields({});
  Label3->clear();
  if (session_.source->TableOpen()) session_.source->CloseTable();
  session_.source->LoadTable();
  if (!session_.source->TableOpen()) return;
  ListFields();
  session_.request.points = kDefaultPoints;
}

void KernelDensityDialog::OnColumnChanged(int index) {
  if (index >= 0 && index < chartWindow_->Variaveis->count()) {
    const QSignalBlocker block(chartWindow_->Variaveis);
    chartWindow_->Variaveis->setCurrentIndex(index);
  }
  ShowKind(index);
}

void KernelDensityDialog::Analyse() {
  Prompter& prompter = CurrentPrompter();
  if (!session_.source->TableOpen() || session_.source->CurrentTable().ColumnCount() == 0) {
    prompter.Warning(kNoTableMessage);
    return;
  }
  ReportWindow* report = StartupReportWindow();
  if (report != nullptr)
    report->SetReportText(ReaderNotesHead(*session_.source) + std::string(kReportHeader));

  const int column = std::max(0, VarArq->currentIndex());
  std::string message;
  auto sample =
      ReadSample(session_.source->CurrentTable(), static_cast<std::size_t>(column), message);
  if (!sample) {
    prompter.Warning(message);
    return;
  }
  session_.sample = std::move(*sample);
  session_.estimate.reset();

  session_.request.rule = BandwidthRule::H2;
  session_.request.kernel = KernelKind::Gaussian;
  choice_->Execute();
  session_.request.kernel = choice_->Kernel();
  session_.request.rule = choice_->Rule();

  chartWindow_->ClearSeries();
  chartWindow_->Reestimate();
  chartWindow_->exec();

  if (prompter.YesNo(kReportQuestion) && report != nullptr) {
    // A million values make a report of a million lines: seconds in the report window.
    const BusyCursor busy;
    Report text;
    const auto& sorted = session_.sample->sorted;
    if (session_.estimate) {
      WriteKernelReport(text, sorted, *session_.estimate);
    } else {
      const std::vector<Extended> data(sorted.begin(), sorted.end());
      const std::span<const Extended> columns[] = {data};
      PrintMatrix(text, "Dados originais", columns, 12);
      PrintMatrixError(text, "Density kernel estimator");
    }
    report->AppendReport(text.Text());
    BringReportToFront(report);
  }
  session_.sample.reset();
  session_.estimate.reset();
}

}  // namespace ondrel::gui
