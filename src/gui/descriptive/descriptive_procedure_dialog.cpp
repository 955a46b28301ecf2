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

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// Restores the cursor and the table grid however the analysis ends.
class BusyScope {
 public:
  explicit BusyScope(TableSource& t) : table_(t) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    table_.DisableControls();
  }
  ~BusyScope() {
    table_.EnableControls();
    QApplication::restoreOverrideCursor();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  TableSource& table_;
};

// A radio button that also reacts to a double click on itself when already checked.
class ClickRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
  std::function<void()> onActivate;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QRadioButton::mouseDoubleClickEvent(e);
    if (onActivate) onActivate();
  }
};

}  // namespace

bool ShowProcedureChart(const descriptive::ChartData& chart, QWidget* parent) {
  HistogramWindow w(HistogramWindow::Kind::Procedure, parent);
  w.SetData(descriptive::HistogramPoints(chart.table),
            chart.normalCurve ? descriptive::NormalCurvePoints(chart.table, chart.mean, chart.sd)
                              : std::vector<descriptive::ChartPoint>{},
            Q(chart.title));
  // The analysis shows its busy cursor; the chart is the user's to handle.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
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
  showChart = [this](const descriptive::ChartData& c) { return ShowProcedureChart(c, this); };

  AbrArq = Named(new QPushButton(QStringLiteral("Abrir arquivo"), this), "AbrArq");
  auto* listLabel =
      new QLabel(QStringLiteral("Utilize o CTRL ou Shift para selecionar as variáveis"), this);
  LstVarArq = Named(new QListWidget(this), "LstVarArq");
  LstVarArq->setSelectionMode(QAbstractItemView::ExtendedSelection);
  AlphaC = Named(new QLabel(QStringLiteral("Alpha:"), this), "AlphaC");
  EdAlpha = Named(new QLineEdit(QStringLiteral("0.05"), this), "EdAlpha");
  Label2 =
      Named(new QLabel(QStringLiteral("Número de casas decimais do resultado:"), this), "Label2");
  Edit1 = Named(new QLineEdit(QStringLiteral("12"), this), "Edit1");
  auto* options = new QGroupBox(QStringLiteral("Opções"), this);
  auto* ol = new QVBoxLayout(options);
  HistPolig = Named(new QCheckBox(QStringLiteral("Histograma e polígono de freqüências"), options),
                    "HistPolig");
  TesteNormal =
      Named(new QCheckBox(QStringLiteral("Teste de normalidade"), options), "TesteNormal");
  Percentis = Named(new QCheckBox(QStringLiteral("Percentis"), options), "Percentis");
  TesteMuHo =
      Named(new QCheckBox(QStringLiteral("Teste de hipótese para média"), options), "TesteMuHo");
  DistFreq =
      Named(new QCheckBox(QStringLiteral("Distribuição de frequências"), options), "DistFreq");
  for (QCheckBox* c : {HistPolig, TesteNormal, Percentis, TesteMuHo, DistFreq}) ol->addWidget(c);
  auto* choice = new QGroupBox(QStringLiteral("Escolha a opção apropriada (não necessário)"), this);
  auto* cl = new QVBoxLayout(choice);
  auto* by =
      new ClickRadio(QStringLiteral("Marque aqui para escolher variável (por variável)"), choice);
  ByVariavel = Named<QRadioButton>(by, "ByVariavel");
  auto* obs = new ClickRadio(QStringLiteral("Observações selecionadas"), choice);
  ObsSelecionadas = Named<QRadioButton>(obs, "ObsSelecionadas");
  cl->addWidget(ByVariavel);
  cl->addWidget(ObsSelecionadas);
  Analisar = Named(new QPushButton(QStringLiteral("Analisar"), this), "Analisar");
  for (QPushButton* b : {AbrArq, Analisar}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(AbrArq, 0, 0);
  grid->addWidget(listLabel, 1, 0);
  grid->addWidget(LstVarArq, 2, 0, 5, 1);
  grid->addWidget(AlphaC, 0, 1);
  grid->addWidget(EdAlpha, 0, 2);
  grid->addWidget(Label2, 1, 1);
  grid->addWidget(Edit1, 1, 2);
  grid->addWidget(options, 2, 1, 1, 2);
  grid->addWidget(choice, 3, 1, 1, 2);
  grid->addWidget(Analisar, 4, 1, 1, 2);

  connect(AbrArq, &QPushButton::clicked, this, &DescriptiveProcedureDialog::OpenTableFile);
  connect(Analisar, &QPushButton::clicked, this, &DescriptiveProcedureDialog::Analyse);
  connect(Percentis, &QCheckBox::clicked, this, [this](bool on) {
    if (on) percentileOptions->exec();
  });
  connect(TesteMuHo, &QCheckBox::clicked, this, [this](bool on) {
    if (on) meanTestOptions->exec();
  });
  // The frequency options serve both ticks: shown when the first of them is ticked.
  connect(DistFreq, &QCheckBox::clicked, this, [this](bool on) {
    if (on && !HistPolig->isChecked()) frequencyOptions->exec();
  });
  connect(HistPolig, &QCheckBox::clicked, this, [this](bool on) {
    if (on && !DistFreq->isChecked()) frequencyOptions->exec();
  });
  const auto chooseVar = [this] { byVariable->exec(); };
  const auto chooseObs = [this] { recordRange->exec(); };
  connect(ByVariavel, &QRadioButton::clicked, this, chooseVar);
  connect(ObsSelecionadas, &QRadioButton::clicked, this, chooseObs);
  by->onActivate = chooseVar;
  obs->onActivate = chooseObs;
}

void DescriptiveProcedureDialog::showEvent(QShowEvent* event) {
  reportCount = 0;
  QDialog::showEvent(event);
}

void DescriptiveProcedureDialog::OpenTableFile() {
  if (ReportWindow* s = StartupReportWindow()) s->ClearReport();
  LstVarArq->clear();
  table_.CloseTable();
  table_.LoadTable();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) LstVarArq->addItem(Q(t.Name(c)));
}

descriptive::DescriptiveRequest DescriptiveProcedureDialog::BuildRequest() {
  descriptive::DescriptiveRequest q;
  q.decimals = descriptive::ReadDecimals(S(Edit1->text()));
  q.alpha = descriptive::ReadAlpha(S(EdAlpha->text()));
  for (int i = 0; i < LstVarArq->count(); ++i) {
    if (LstVarArq->item(i)->isSelected()) q.columns.push_back(static_cast<std::size_t>(i));
  }
  q.histogram = HistPolig->isChecked();
  q.normality = TesteNormal->isChecked();
  q.percentiles = Percentis->isChecked();
  q.meanTests = TesteMuHo->isChecked();
  q.frequencies = DistFreq->isChecked();
  q.percentileStep = percentileOptions->Step();
  q.percentileMethod = percentileOptions->Method();
  q.classMethod = frequencyOptions->Method();
  q.manualClasses = frequencyOptions->manualK;
  q.normalCurve = frequencyOptions->Normal->isChecked();
  q.meanOptions = meanTestOptions->Options();
  q.decimalSeparator = DefaultDecimalSeparator();
  if (ByVariavel->isChecked()) {
    if (byVariable->ByVar->currentIndex() >= 0) {
      q.byColumn = static_cast<std::size_t>(byVariable->ByVar->currentIndex());
    }
  } else if (ObsSelecionadas->isChecked()) {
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
  if (table_.TableOpen() && !q.columns.empty() &&
      !(ByVariavel->isChecked() && !q.byColumn.has_value())) {
    BusyScope busy(table_);
    bool charts = static_cast<bool>(showChart);
    text =
        ReaderNotesHead(table_) +
        descriptive::RunDescriptive(table_.CurrentTable(), q, [&](const descriptive::ChartData& c) {
          if (charts) charts = showChart(c);
          return true;
        });
  }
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
