/*
 * Lets the user pick a column of the open table, estimates its density and offers to add the
 * result to the report. Analyse reads the column into session_, asks choice_ for kernel and rule,
 * and opens the chart window, which works on the same session_ and may replace the sample, the
 * request and the estimate before it closes. Whatever session_ holds then goes into the report.
 * The column lists of this dialog and of the chart window mirror each other.
 */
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

// Scoped wait cursor; copying is barred because each destructor pops one entry from Qt's cursor
// stack.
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

  openFileButton = new QPushButton(QStringLiteral("Abrir arquivo"), this);
  openFileButton->setObjectName(QStringLiteral("Button2"));
  columnLabel =
      new QLabel(QStringLiteral("Escolha uma variável no arquivo, e tecle em analisar:"), this);
  columnLabel->setObjectName(QStringLiteral("Label1"));
  columnCombo = new QComboBox(this);
  columnCombo->setObjectName(QStringLiteral("VarArq"));
  columnCombo->setMinimumWidth(220);
  typeLabel = new QLabel(QStringLiteral("Variável do tipo:"), this);
  typeLabel->setObjectName(QStringLiteral("Label2"));
  typeValueLabel = new QLabel(this);
  typeValueLabel->setObjectName(QStringLiteral("Label3"));
  analyseButton = new QPushButton(QStringLiteral("Analisar"), this);
  analyseButton->setObjectName(QStringLiteral("Button3"));
  finishButton = new QPushButton(QStringLiteral("Finalizar"), this);
  finishButton->setObjectName(QStringLiteral("Button1"));
  for (QPushButton* b : {openFileButton, analyseButton, finishButton}) b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(openFileButton);
  layout->addWidget(columnLabel);
  layout->addWidget(columnCombo);
  auto* kind = new QHBoxLayout;
  kind->addWidget(typeLabel);
  kind->addWidget(typeValueLabel, 1);
  layout->addLayout(kind);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(analyseButton);
  buttons->addStretch();
  buttons->addWidget(finishButton);
  layout->addLayout(buttons);

  // The choice dialog comes first because the chart window takes a reference to it.
  choice_ = new KernelChoiceDialog(this);
  chartWindow_ = new KernelChartWindow(session_, *choice_, this);
  // A pick in the chart window's list moves this list too, which runs OnColumnChanged. That
  // handler blocks signals on the way back, so the two lists do not call each other in a loop.
  chartWindow_->onFieldChosen = [this](int i) {
    if (i < columnCombo->count()) columnCombo->setCurrentIndex(i);
  };

  connect(openFileButton, &QPushButton::clicked, this, [this] { OpenTableFile(); });
  connect(columnCombo, &QComboBox::currentIndexChanged, this,
          [this](int i) { OnColumnChanged(i); });
  connect(analyseButton, &QPushButton::clicked, this, [this] { Analyse(); });
  connect(finishButton, &QPushButton::clicked, this, [this] { close(); });
}

KernelDensityDialog::~KernelDensityDialog() = default;

void KernelDensityDialog::showEvent(QShowEvent* event) {
  RunTimeRandom().SeedFromClock();
  // A table opened elsewhere (the table window, another procedure) is listed too, so
  // the column list and the record count always belong to the open table.
  if (session_.source->TableOpen()) {
    const Table& t = session_.source->CurrentTable();
    // Compared by count and then name by name up to the first difference, so an unchanged list
    // keeps its selected column.
    bool same = columnCombo->count() == static_cast<int>(t.ColumnCount());
    for (int i = 0; same && i < columnCombo->count(); ++i) {
      same = columnCombo->itemText(i) == Q(t.Name(static_cast<std::size_t>(i)));
    }
    if (!same) ListFields();
  } else {
    columnCombo->clear();
    chartWindow_->SetFields({});
    typeValueLabel->clear();
  }
  QDialog::showEvent(event);
}

// Frees the sample and the estimate while the dialog is hidden; the request is kept.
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
    const QSignalBlocker block(columnCombo);
    columnCombo->clear();
    columnCombo->addItems(names);
  }
  chartWindow_->SetFields(names);
  if (!names.isEmpty()) {
    columnCombo->setCurrentIndex(0);
    // addItems has already selected the first entry while signals were blocked, so
    // setCurrentIndex(0) changes nothing and sends no signal. The type has to be shown by a direct
    // call.
    ShowKind(0);
  }
}

// An index of -1, which the combo box sends when it is cleared, blanks the type text.
void KernelDensityDialog::ShowKind(int index) {
  const Table& t = session_.source->CurrentTable();
  if (!session_.source->TableOpen() || index < 0 ||
      static_cast<std::size_t>(index) >= t.ColumnCount()) {
    typeValueLabel->clear();
    return;
  }
  typeValueLabel->setText(t.IsNumeric(static_cast<std::size_t>(index)) ? QStringLiteral("Numérica")
                                                                       : QStringLiteral("String"));
}

// The lists are emptied and the old table closed before loading, so a load that opens nothing ends
// with no table and no names. Whether it worked is read from TableOpen.
void KernelDensityDialog::OpenTableFile() {
  columnCombo->clear();
  chartWindow_->SetFields({});
  typeValueLabel->clear();
  if (session_.source->TableOpen()) session_.source->CloseTable();
  session_.source->LoadTable();
  if (!session_.source->TableOpen()) return;
  ListFields();
  session_.request.points = kDefaultPoints;
}

void KernelDensityDialog::OnColumnChanged(int index) {
  if (index >= 0 && index < chartWindow_->columnCombo->count()) {
    const QSignalBlocker block(chartWindow_->columnCombo);
    chartWindow_->columnCombo->setCurrentIndex(index);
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
  // The head is written before the column is read, so it is in the report even when ReadSample
  // refuses. Without a report window both this and the later append are skipped.
  if (report != nullptr)
    report->SetReportText(ReaderNotesHead(*session_.source) + std::string(kReportHeader));

  const int column = std::max(0, columnCombo->currentIndex());
  std::string message;
  auto sample =
      ReadSample(session_.source->CurrentTable(), static_cast<std::size_t>(column), message);
  if (!sample) {
    prompter.Warning(message);
    return;
  }
  session_.sample = std::move(*sample);
  // Otherwise a failed estimate for the new column would leave an earlier result here, and the
  // report would pair it with the new data.
  session_.estimate.reset();

  session_.request.rule = BandwidthRule::H2;
  session_.request.kernel = KernelKind::Gaussian;
  choice_->Execute();
  session_.request.kernel = choice_->Kernel();
  session_.request.rule = choice_->Rule();

  // Reestimate keeps the drawn curve when it is refused, so the curve of the previous analysis has
  // to go first.
  chartWindow_->ClearSeries();
  chartWindow_->Reestimate();
  chartWindow_->exec();

  if (prompter.YesNo(kReportQuestion) && report != nullptr) {
    // A million values make a report of a million lines: seconds in the report window.
    const BusyCursor busy;
    Report text;
    const auto& sorted = session_.sample->sorted;
    // No estimate means that no run has succeeded since the reset above. The report then gets the
    // sorted data, copied to Extended for PrintMatrix, followed by the error text.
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
