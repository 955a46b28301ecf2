/*
 * Gathers the choices for a descriptive analysis, runs it on the open table and puts the result in
 * a new report window. OpenTableFile fills the column list in table order, so a row number in the
 * list is also a column index. BuildRequest turns the widgets and the option dialogs into one
 * request, and Analyse passes it to the engine with a callback that shows charts while the
 * analysis is running. The option dialogs are children of this one and keep their settings between
 * runs, so they are read when the analysis starts and not when they close.
 */
#include "gui/descriptive/descriptive_procedure_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/locale_separator.h"
#include "gui/common/gui_prompter.h"
#include "gui/descriptive/histogram_window.h"
#include "gui/descriptive/option_dialogs.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {
namespace {

// Returns the widget it was given, so that it can be created, named and stored in one expression.
// T is normally deduced, but naming it explicitly also converts to a base class, as the two radio
// buttons need.
template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Restores the cursor and the table grid however the analysis ends.
class BusyScope {
 public:
  // Holds a reference to the table, which must outlive the scope. Each call made here is paired
  // with one in the destructor, so the cursor stack and the grid are also restored when the engine
  // throws.
  explicit BusyScope(TableSource& t) : table_(t) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    table_.DisableControls();
  }
  ~BusyScope() {
    table_.EnableControls();
    QApplication::restoreOverrideCursor();
  }
  // A copy would enable the controls and pop the cursor a second time.
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TableSource& table_;
};

// A radio button that also reacts to a double click on itself when already checked.
class ClickRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  // May be left empty, in which case a double click has only the usual effect.
  std::function<void()> onActivate;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QRadioButton::mouseDoubleClickEvent(e);
    if (onActivate) onActivate();
  }
};

}  // namespace

// Runs the chart window modally and returns true only when it ends as accepted. Another way of
// closing it returns false, which Analyse takes as a wish to see no more charts.
bool ShowProcedureChart(const descriptive::ChartData& chart, QWidget* parent) {
  HistogramWindow w(HistogramWindow::Kind::Procedure, parent);
  // Without the normal curve an empty point list is passed, so the histogram has no second series.
  w.SetData(descriptive::HistogramPoints(chart.table),
            chart.normalCurve ? descriptive::NormalCurvePoints(chart.table, chart.mean, chart.sd)
                              : std::vector<descriptive::ChartPoint>{},
            Q(chart.title));
  // The analysis shows its busy cursor; the chart is the user's to handle.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // The arrow is pushed on top of the wait cursor, and restoring pops only the arrow. The analysis
  // therefore has its busy cursor again as soon as the chart closes.
  const bool viaSair = w.exec() == QDialog::Accepted;
  QApplication::restoreOverrideCursor();
  return viaSair;
}

DescriptiveProcedureDialog::DescriptiveProcedureDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TProcDesc"));
  setWindowTitle(QStringLiteral("Estatísticas descritivas"));
  percentileOptions = new PercentileOptionsDialog(this);
  meanTestOptions = new MeanTestOptionsDialog(this);
  frequencyOptions = new FrequencyOptionsDialog(this);
  byVariable = new ByVariableDialog(table, this);
  recordRange = new RecordRangeDialog(table, this);
  // Analyse reaches the chart window only through this member. Replacing it changes how charts are
  // shown, and emptying it runs the analysis with none.
  showChart = [this](const descriptive::ChartData& c) { return ShowProcedureChart(c, this); };

  openFileButton = Named(new QPushButton(QStringLiteral("Abrir arquivo"), this), "AbrArq");
  auto* listLabel =
      new QLabel(QStringLiteral("Utilize o CTRL ou Shift para selecionar as variáveis"), this);
  columnList = Named(new QListWidget(this), "LstVarArq");
  columnList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  alphaLabel = Named(new QLabel(QStringLiteral("Alpha:"), this), "AlphaC");
  alphaEdit = Named(new QLineEdit(QStringLiteral("0.05"), this), "EdAlpha");
  decimalsLabel =
      Named(new QLabel(QStringLiteral("Número de casas decimais do resultado:"), this), "Label2");
  decimalsEdit = Named(new QLineEdit(QStringLiteral("12"), this), "Edit1");
  auto* options = new QGroupBox(QStringLiteral("Opções"), this);
  auto* ol = new QVBoxLayout(options);
  histogramCheck = Named(
      new QCheckBox(QStringLiteral("Histograma e polígono de freqüências"), options), "HistPolig");
  normalityCheck =
      Named(new QCheckBox(QStringLiteral("Teste de normalidade"), options), "TesteNormal");
  percentilesCheck = Named(new QCheckBox(QStringLiteral("Percentis"), options), "Percentis");
  meanTestCheck =
      Named(new QCheckBox(QStringLiteral("Teste de hipótese para média"), options), "TesteMuHo");
  frequencyCheck =
      Named(new QCheckBox(QStringLiteral("Distribuição de frequências"), options), "DistFreq");
  for (QCheckBox* c :
       {histogramCheck, normalityCheck, percentilesCheck, meanTestCheck, frequencyCheck})
    ol->addWidget(c);
  auto* choice = new QGroupBox(QStringLiteral("Escolha a opção apropriada (não necessário)"), this);
  auto* cl = new QVBoxLayout(choice);
  auto* by =
      new ClickRadio(QStringLiteral("Marque aqui para escolher variável (por variável)"), choice);
  // The member has the base type, while the local pointer keeps ClickRadio so that onActivate can
  // be set further down.
  byVariableRadio = Named<QRadioButton>(by, "ByVariavel");
  auto* obs = new ClickRadio(QStringLiteral("Observações selecionadas"), choice);
  recordRangeRadio = Named<QRadioButton>(obs, "ObsSelecionadas");
  cl->addWidget(byVariableRadio);
  cl->addWidget(recordRangeRadio);
  analyseButton = Named(new QPushButton(QStringLiteral("Analisar"), this), "Analisar");
  // Push buttons in a QDialog are auto-default, so Enter in the alpha or decimals field would
  // otherwise press one of these.
  for (QPushButton* b : {openFileButton, analyseButton}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(openFileButton, 0, 0);
  grid->addWidget(listLabel, 1, 0);
  // The list spans five rows, from row 2 on, so it runs alongside the option boxes and the button.
  grid->addWidget(columnList, 2, 0, 5, 1);
  grid->addWidget(alphaLabel, 0, 1);
  grid->addWidget(alphaEdit, 0, 2);
  grid->addWidget(decimalsLabel, 1, 1);
  grid->addWidget(decimalsEdit, 1, 2);
  grid->addWidget(options, 2, 1, 1, 2);
  grid->addWidget(choice, 3, 1, 1, 2);
  grid->addWidget(analyseButton, 4, 1, 1, 2);

  connect(openFileButton, &QPushButton::clicked, this, &DescriptiveProcedureDialog::OpenTableFile);
  connect(analyseButton, &QPushButton::clicked, this, &DescriptiveProcedureDialog::Analyse);
  // clicked is sent for the user's own clicks and not for setChecked, so ticking a box from code
  // opens no dialog. Unticking opens none either.
  connect(percentilesCheck, &QCheckBox::clicked, this, [this](bool on) {
    if (on) percentileOptions->exec();
  });
  connect(meanTestCheck, &QCheckBox::clicked, this, [this](bool on) {
    if (on) meanTestOptions->exec();
  });
  // The frequency options serve both ticks: shown when the first of them is ticked.
  connect(frequencyCheck, &QCheckBox::clicked, this, [this](bool on) {
    // With the histogram already ticked the shared options have been offered, so this tick does
    // not ask again.
    if (on && !histogramCheck->isChecked()) frequencyOptions->exec();
  });
  connect(histogramCheck, &QCheckBox::clicked, this, [this](bool on) {
    if (on && !frequencyCheck->isChecked()) frequencyOptions->exec();
  });
  const auto chooseVar = [this] { byVariable->exec(); };
  const auto chooseObs = [this] { recordRange->exec(); };
  connect(byVariableRadio, &QRadioButton::clicked, this, chooseVar);
  connect(recordRangeRadio, &QRadioButton::clicked, this, chooseObs);
  by->onActivate = chooseVar;
  // A double click opens the same dialog as a click, so the choice can be revised on a button that
  // is already checked.
  obs->onActivate = chooseObs;
}

void DescriptiveProcedureDialog::showEvent(QShowEvent* event) {
  // Report numbering starts again with each showing, so the first report after it is number 1.
  reportCount = 0;
  QDialog::showEvent(event);
}

// Empties the startup report and the column list before the old table is closed, so no names of a
// closed table stay on offer. If no table is open after LoadTable, the list remains empty and
// Analyse has no columns to work on.
void DescriptiveProcedureDialog::OpenTableFile() {
  if (ReportWindow* s = StartupReportWindow()) s->ClearReport();
  columnList->clear();
  table_.CloseTable();
  table_.LoadTable();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  // Columns are added in table order with none skipped, because BuildRequest uses the row number
  // as the column index.
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) columnList->addItem(Q(t.Name(c)));
}

// Takes a snapshot of the widgets, so the run works from fixed values. The settings of the option
// dialogs are copied whether or not their box is ticked; the flags carry the ticks.
descriptive::DescriptiveRequest DescriptiveProcedureDialog::BuildRequest() {
  descriptive::DescriptiveRequest q;
  q.decimals = descriptive::ReadDecimals(S(decimalsEdit->text()));
  q.alpha = descriptive::ReadAlpha(S(alphaEdit->text()));
  for (int i = 0; i < columnList->count(); ++i) {
    // Selecting rows 0 and 2 gives columns 0 and 2, in table order whatever the order of the
    // clicks.
    if (columnList->item(i)->isSelected()) q.columns.push_back(static_cast<std::size_t>(i));
  }
  q.histogram = histogramCheck->isChecked();
  q.normality = normalityCheck->isChecked();
  q.percentiles = percentilesCheck->isChecked();
  q.meanTests = meanTestCheck->isChecked();
  q.frequencies = frequencyCheck->isChecked();
  q.percentileStep = percentileOptions->Step();
  q.percentileMethod = percentileOptions->Method();
  q.classMethod = frequencyOptions->Method();
  q.manualClasses = frequencyOptions->manualK;
  q.normalCurve = frequencyOptions->normalCheck->isChecked();
  q.meanOptions = meanTestOptions->Options();
  q.decimalSeparator = DefaultDecimalSeparator();
  if (byVariableRadio->isChecked()) {
    // A combo box with nothing chosen has index -1, which must not be cast to size_t. byColumn
    // then stays unset, and Analyse does not run the engine.
    if (byVariable->variableCombo->currentIndex() >= 0) {
      q.byColumn = static_cast<std::size_t>(byVariable->variableCombo->currentIndex());
    }
  } else if (recordRangeRadio->isChecked()) {
    q.firstRecord = recordRange->range.first;
    q.lastRecord = recordRange->range.last;
  }
  return q;
}

void DescriptiveProcedureDialog::Analyse() {
  const descriptive::DescriptiveRequest q = BuildRequest();
  ReportWindow* startup = StartupReportWindow();
  if (startup) startup->ClearReport();
  std::string text;
  // Without an open table, a selected column or, in by-variable mode, a chosen variable, the
  // engine is not run and the text stays empty. The report window is still made and counted.
  if (table_.TableOpen() && !q.columns.empty() &&
      !(byVariableRadio->isChecked() && !q.byColumn.has_value())) {
    // Lives only in this block, so the cursor and the grid are back to normal before the report
    // window appears.
    BusyScope busy(table_);
    bool charts = static_cast<bool>(showChart);
    text =
        ReaderNotesHead(table_) +
        descriptive::RunDescriptive(table_.CurrentTable(), q, [&](const descriptive::ChartData& c) {
          // Once a chart returns false, charts stays false for the rest of the run. If the second
          // of three is refused, the third is not shown, yet the callback still returns true for
          // it.
          if (charts) charts = showChart(c);
          return true;
        });
  }
  // Incremented before use, so the first report has 1 in both its object name and its title.
  ++reportCount;
  // A window of its own, not kept above the main window; it lives until the run
  // ends (or, in a dialog without a main window, until it is closed).
  auto* report = new ReportWindow(nullptr);
  report->setAttribute(Qt::WA_DeleteOnClose, parentWidget() == nullptr);
  report->setObjectName(QStringLiteral("FormNotaRichDesc%1").arg(reportCount));
  report->setWindowTitle(QStringLiteral("Relatórios em RTF") + QString::number(reportCount));
  report->SetReportText(text);
  if (startup) startup->ClearReport();
  lastReport = report;
  BringReportToFront(report);
}

}  // namespace ondrel::gui
