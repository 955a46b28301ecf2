/*
 * Lets the user estimate population parameters or test hypotheses, either from statistics typed
 * into a dialog or, for estimation, from the columns of a loaded table. A first dialog picks the
 * parameter and opens a values dialog, which reads that choice back through a reference when it
 * opens and again at each calculation. Results gather as text in a shared collecting buffer:
 * opening a values dialog clears it and writes a title, each successful calculation appends to it,
 * and the report button hands the text over. The table path has no such reset of its own; it
 * appends and hands over once per selected column. The dialogs outlive a single use, so callers
 * read radios, lists and edits after exec() has returned.
 */
#include "gui/estimation/estimation_dialogs.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/report.h"
#include "estimation/hypothesis_tests.h"
#include "estimation/summary_estimation.h"
#include "estimation/table_estimation.h"
#include "gui/anova/anova_widgets.h"
#include "gui/calculators/collecting_buffer.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {

using namespace anova_widgets;
using estimation::Parameter;

namespace {

// Moves the radios out of the dialog and into the group box. Qt makes radio buttons exclusive
// among siblings of one parent, so the move lets each group keep its own checked button.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& caption,
                      std::initializer_list<QRadioButton*> radios) {
  QGroupBox* g = Group(parent, name, caption);
  auto* l = new QVBoxLayout(g);
  for (QRadioButton* r : radios) {
    r->setParent(g);
    l->addWidget(r);
  }
  return g;
}

// The returned row has no parent yet; the caller must add it to a layout, which then takes
// ownership. The leading stretch pushes the buttons to the right.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

// Shows the labelled fields a parameter uses, with their labels and initial texts.
void SetUpFields(const std::vector<estimation::FieldSetup>& setup,
                 const std::array<QLabel*, 7>& labels, const std::array<QLineEdit*, 7>& edits) {
  // Rows are matched to the setup by position: with three entries, rows 0 to 2 are shown and
  // filled and rows 3 to 6 are hidden. An empty setup hides all seven. Hiding leaves the text of
  // an edit as it was, and entries past the seventh have no row.
  for (std::size_t i = 0; i < 7; ++i) {
    const bool shown = i < setup.size();
    labels[i]->setVisible(shown);
    edits[i]->setVisible(shown);
    if (shown) {
      labels[i]->setText(Q(setup[i].label));
      edits[i]->setText(Q(setup[i].initial));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------

EstimationEntryDialog::EstimationEntryDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Est_Par1"));
  setWindowTitle(QStringLiteral("Estimação de parâmetros"));
  keyboardRadio = Radio(this, "Rd_Teclado", QStringLiteral("Teclado"));
  fileRadio = Radio(this, "Rd_Arq", QStringLiteral("Arquivo"));
  keyboardRadio->setChecked(true);
  // Grouped before the parameter radios are made, so that checking meanRadio below cannot uncheck
  // keyboardRadio as a sibling.
  QGroupBox* entry = RadioGroup(this, "GpB_Entrada", QStringLiteral("Entrada de dados"),
                                {keyboardRadio, fileRadio});
  meanRadio = Radio(this, "Rd_Med", QStringLiteral("Média"));
  proportionRadio = Radio(this, "Rd_P", QStringLiteral("Proporções (p)"));
  varianceRadio = Radio(this, "Rd_var", QStringLiteral("Variância"));
  standardDeviationRadio = Radio(this, "Rd_S", QStringLiteral("Desvio padrão"));
  variationCoefficientRadio = Radio(this, "Rd_Cv", QStringLiteral("Coeficiente de variação"));
  meanDifferenceRadio = Radio(this, "Rd_difmed", QStringLiteral("Diferença de médias"));
  meanRadio->setChecked(true);
  parameterGroup = RadioGroup(this, "GpB_OP_IC", QStringLiteral("Parâmetro"),
                              {meanRadio, proportionRadio, varianceRadio, standardDeviationRadio,
                               variationCoefficientRadio, meanDifferenceRadio});
  okButton = Button(this, "Bt_ok", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entry);
  layout->addWidget(parameterGroup);
  layout->addLayout(ButtonRow({okButton}));
  // The values dialog gets a reference to this one and asks it for the parameter later, so it must
  // not outlive it; being its child ensures that.
  values = new TypedEstimationDialog(*this, this);

  // The parameter choice concerns typed statistics only, so it disappears while file entry is
  // checked and comes back with the keyboard choice.
  connect(fileRadio, &QRadioButton::toggled, this,
          [this](bool on) { parameterGroup->setVisible(!on); });
  connect(okButton, &QPushButton::clicked, this, &EstimationEntryDialog::Continue);
}

// Tests the radios one by one and falls back to the mean, so a value comes back even if no button
// is checked.
Parameter EstimationEntryDialog::Parameter() const {
  if (proportionRadio->isChecked()) return Parameter::Proportion;
  if (varianceRadio->isChecked()) return Parameter::Variance;
  if (standardDeviationRadio->isChecked()) return Parameter::StandardDeviation;
  if (variationCoefficientRadio->isChecked()) return Parameter::CoefficientOfVariation;
  if (meanDifferenceRadio->isChecked()) return Parameter::MeanDifference;
  return Parameter::Mean;
}

// Checks a single radio and relies on the exclusivity within the group to clear the previous one.
// The argument type is written with its namespace because, inside the class, the plain name finds
// the member function Parameter().
void EstimationEntryDialog::SetParameter(estimation::Parameter p) {
  switch (p) {
    case Parameter::Mean:
      meanRadio->setChecked(true);
      break;
    case Parameter::Proportion:
      proportionRadio->setChecked(true);
      break;
    case Parameter::Variance:
      varianceRadio->setChecked(true);
      break;
    case Parameter::StandardDeviation:
      standardDeviationRadio->setChecked(true);
      break;
    case Parameter::CoefficientOfVariation:
      variationCoefficientRadio->setChecked(true);
      break;
    case Parameter::MeanDifference:
      meanDifferenceRadio->setChecked(true);
      break;
  }
}

// With keyboard entry, exec() blocks until the values dialog closes, and only then does this form
// close. With file entry it just closes, leaving fileRadio checked for the caller to read and open
// the table dialog.
void EstimationEntryDialog::Continue() {
  if (!fileRadio->isChecked()) values->exec();
  CloseForm();
}

// ---------------------------------------------------------------------------

TypedEstimationDialog::TypedEstimationDialog(EstimationEntryDialog& entry, QWidget* parent)
    : AnovaForm(parent), entry_(entry) {
  setObjectName(QStringLiteral("Form_est_par2"));
  setWindowTitle(QStringLiteral("Estimação"));
  static const char* const labelNames[] = {"par1", "par2", "par3", "par4", "par5", "par6", "par7"};
  static const char* const editNames[] = {"Ed_par1", "Ed_par2", "Ed_Par3", "Ed_par4",
                                          "Ed_par5", "Ed_par6", "Ed_par7"};
  auto* grid = new QGridLayout;
  // Row i of the grid, par[i], Ed_par[i] and later fields[i] all share one index, so the order
  // here must match the order of the field setup. The rows start hidden because the parameter is
  // not known until the dialog opens.
  for (int i = 0; i < 7; ++i) {
    par[i] = Label(this, labelNames[i], {});
    Ed_par[i] = Edit(this, editNames[i]);
    par[i]->hide();
    Ed_par[i]->hide();
    grid->addWidget(par[i], i, 0);
    grid->addWidget(Ed_par[i], i, 1);
  }
  calculateButton = Button(this, "Bt_Cal_rel", QStringLiteral("Calcular"));
  reportButton = Button(this, "Bt_Ok", QStringLiteral("Relatório"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({calculateButton, reportButton}));
  resize(420, 300);
  connect(calculateButton, &QPushButton::clicked, this,
          &TypedEstimationDialog::CalculateAndCollect);
  connect(reportButton, &QPushButton::clicked, this, &TypedEstimationDialog::HandOverReport);
}

// Runs when the dialog opens (not when it regains the focus from a message box,
// which would wipe what was collected).
void TypedEstimationDialog::OnOpen() {
  // Cleared before the title is appended, so text collected earlier and never handed over does not
  // end up in this report.
  ClearCollectingBuffer();
  const Parameter p = entry_.Parameter();
  // Puts the initial texts back into the rows this parameter uses, replacing what was typed there
  // during the previous use.
  SetUpFields(estimation::EstimationFieldSetup(p), par, Ed_par);
  AppendToCollectingBuffer(estimation::EstimationTitle(p) + "\r\n");
}

void TypedEstimationDialog::hideEvent(QHideEvent* event) {
  AnovaForm::hideEvent(event);
  SetUpFields({}, par, Ed_par);  // every row hidden
}

void TypedEstimationDialog::CalculateAndCollect() {
  // The result is written to a local report first and reaches the collecting buffer only when
  // RunEstimation returns true, so a rejected input adds nothing. Repeated calculations pile up
  // under the one title written at opening. All seven edits are read, hidden ones included.
  RunGuarded([this] {
    estimation::ValueFields fields;
    for (int i = 0; i < 7; ++i) fields[i] = S(Ed_par[i]->text());
    Report out;
    if (estimation::RunEstimation(entry_.Parameter(), fields, out, CurrentPrompter())) {
      AppendToCollectingBuffer(out.Text());
    }
  });
}

// The only place where this dialog passes its collected text on; closing it another way leaves the
// text in the buffer, to be cleared at the next opening.
void TypedEstimationDialog::HandOverReport() {
  HandOverCollectedText();
  CloseForm();
}

// ---------------------------------------------------------------------------

EstimationColumnsDialog::EstimationColumnsDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Est_Desc1"));
  setWindowTitle(QStringLiteral("Estatísitcas descritivas"));
  columnList = List(this, "LstBox_var_name");
  // Each click toggles one row, so several columns can be picked without a modifier key.
  columnList->setSelectionMode(QAbstractItemView::MultiSelection);
  countLabel = Label(this, "Lbl_n_t", {});
  okButton = Button(this, "Btn_ok1", QStringLiteral("Ok"));
  auto* n = new QHBoxLayout;
  n->addWidget(Label(this, "Label2", QStringLiteral("Tamanho da amostra: ")));
  n->addWidget(countLabel);
  n->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, "Label1", QStringLiteral("Selecione  as variáveis a serem analisadas: ")));
  layout->addWidget(columnList, 1);
  layout->addLayout(n);
  layout->addLayout(ButtonRow({okButton}));
  // Ok only closes the form. The selection stays in the list, where TableEstimationDialog reads it
  // after exec() returns.
  connect(okButton, &QPushButton::clicked, this, [this] { CloseForm(); });
}

ClassificationColumnDialog::ClassificationColumnDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Sel_VarClass"));
  setWindowTitle(QStringLiteral("Estimação de diferenças de médias"));
  columnList = List(this, "LstBox_var_name");
  okButton = Button(this, "Bt_Fim", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, "Label1", QStringLiteral("Selecione  a variável classificatória (2 níveis): ")));
  layout->addWidget(columnList, 1);
  layout->addLayout(ButtonRow({okButton}));
  connect(okButton, &QPushButton::clicked, this, [this] { CloseForm(); });
}

// ---------------------------------------------------------------------------

TableEstimationDialog::TableEstimationDialog(EstimationEntryDialog& entry, TableSource& table,
                                             QWidget* parent)
    : AnovaForm(parent), entry_(entry), table_(table) {
  setObjectName(QStringLiteral("Form_Est_Par4"));
  setWindowTitle(QStringLiteral("Estimação de parâmetros"));
  summaryRadio =
      Radio(this, "Rd_MCVSa3",
            QStringLiteral("Médias, variâncias, desvio padrão, coeficiente de variação, etc."));
  meanDifferenceRadio =
      Radio(this, "Rd_difmed", QStringLiteral("Diferênça de 2 médias populacionais"));
  summaryRadio->setChecked(true);
  QGroupBox* options = RadioGroup(this, "RadioGroup1", QStringLiteral("Escolha a opção"),
                                  {summaryRadio, meanDifferenceRadio});
  alphaEdit = Edit(this, "Ed_Alpha", QStringLiteral("0.05"));
  okButton = Button(this, "Btn_Ok", QStringLiteral("Ok"));
  auto* alpha = new QHBoxLayout;
  alpha->addWidget(Label(this, "Label1", QStringLiteral("Nível de significância:")));
  alpha->addWidget(alphaEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options);
  layout->addLayout(alpha);
  layout->addLayout(ButtonRow({okButton}));
  // Both column dialogs are made once as children and shown again in later runs; FillColumns
  // rebuilds their lists each time.
  columns = new EstimationColumnsDialog(this);
  classification = new ClassificationColumnDialog(this);
  connect(okButton, &QPushButton::clicked, this, &TableEstimationDialog::Estimate);
}

// Closes a table that is already open, so every estimation starts from a newly loaded one. The
// result is the state after loading: if no table is open then, the callers stop without showing a
// column dialog.
bool TableEstimationDialog::OpenTable() {
  if (table_.TableOpen()) table_.CloseTable();
  table_.LoadTable();
  return table_.TableOpen();
}

// Adds one item per column in table order, so a list row is also the column index; the estimation
// loops depend on this when they cast row to a column number. Sorting or filtering the list would
// break it. Clearing first also drops the selection of the previous run.
void TableEstimationDialog::FillColumns(QListWidget* list) const {
  list->clear();
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) list->addItem(Q(t.Name(c)));
}

// The form closes in either case, also when the chosen path returned early because no table was
// opened.
void TableEstimationDialog::Estimate() {
  if (meanDifferenceRadio->isChecked()) {
    DifferenceOfMeans();
  } else {
    SeveralParameters();
  }
  CloseForm();
}

// Estimates each selected column by itself. The order of the results follows the table, not the
// order of the clicks: with rows 2 and 0 selected, column 0 is handled first, and there are two
// hand-overs.
void TableEstimationDialog::SeveralParameters() {
  if (!OpenTable()) return;
  FillColumns(columns->columnList);
  columns->countLabel->setText(QString::number(table_.CurrentTable().RecordCount()));
  columns->exec();
  const std::string alpha = S(alphaEdit->text());
  QListWidget* list = columns->columnList;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->item(row)->isSelected()) continue;
    RunGuarded(
        [&] {
          // A fresh report for each column keeps the text of one column out of the next.
          Report buffer;
          estimation::EstimateColumn(table_.CurrentTable(), static_cast<std::size_t>(row), alpha,
                                     buffer, CurrentPrompter());
          AppendToCollectingBuffer(buffer.Text());
        },
        true);
    HandOverCollectedText();
  }
}

void TableEstimationDialog::DifferenceOfMeans() {
  if (!OpenTable()) return;
  // Taken only after OpenTable, which may have closed the table that was current before.
  const Table& t = table_.CurrentTable();
  FillColumns(classification->columnList);
  classification->exec();
  const int selected = SelectedRow(classification->columnList);
  // With nothing selected, SelectedRow gives a negative number and the first column, index 0,
  // becomes the classification variable.
  const std::size_t k = selected < 0 ? 0 : static_cast<std::size_t>(selected);
  // Must come before t.Name(k): in a table without columns even k = 0 is out of range.
  if (t.ColumnCount() == 0) return;
  // Appended once, ahead of the loop, so it precedes the results of the first analysed column and
  // is not repeated for the others.
  AppendToCollectingBuffer(estimation::ClassificationLine(t.Name(k)) + "\r\n");
  FillColumns(columns->columnList);
  columns->countLabel->setText(QString::number(t.RecordCount()));
  columns->exec();
  const std::string alpha = S(alphaEdit->text());
  QListWidget* list = columns->columnList;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->item(row)->isSelected()) continue;
    RunGuarded(
        [&] {
          // Two outputs per column: current goes straight to the current report, while buffer goes
          // through the collecting buffer and follows with the hand-over below.
          Report current;
          Report buffer;
          estimation::EstimateTwoPopulations(t, k, static_cast<std::size_t>(row), alpha,
                                             LocaleDecimalSeparator(), current, buffer,
                                             CurrentPrompter());
          AppendToCurrentReport(current.Text());
          AppendToCollectingBuffer(buffer.Text());
        },
        true);
    HandOverCollectedText();
  }
  // Leaves the entry dialog set to the difference of means, so its parameter group shows that
  // choice the next time it is used. The early returns above skip this.
  entry_.SetParameter(Parameter::MeanDifference);
}

// ---------------------------------------------------------------------------

HypothesisTestDialog::HypothesisTestDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Teste_Hipo1"));
  setWindowTitle(QStringLiteral("Decisão estatística"));
  meanRadio = Radio(this, "Rd_Med", QStringLiteral("Média"));
  proportionRadio = Radio(this, "Rd_P", QStringLiteral("Proporções (p)"));
  varianceRadio = Radio(this, "Rd_var", QStringLiteral("Variância"));
  meanDifferenceRadio = Radio(this, "Rd_difmed", QStringLiteral("Diferença de médias"));
  meanRadio->setChecked(true);
  QGroupBox* g = RadioGroup(this, "RadioGroup1", QStringLiteral("Parâmetro"),
                            {meanRadio, proportionRadio, varianceRadio, meanDifferenceRadio});
  okButton = Button(this, "Bt_Sair_H", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(g);
  layout->addLayout(ButtonRow({okButton}));
  // As in the estimation entry dialog, the child keeps a reference and reads the chosen parameter
  // when it opens.
  values = new HypothesisTestValuesDialog(*this, this);
  connect(okButton, &QPushButton::clicked, this, &HypothesisTestDialog::Continue);
}

// Only four parameters can be tested here; the mean is the fallback when none of the other three
// is checked.
Parameter HypothesisTestDialog::Parameter() const {
  if (proportionRadio->isChecked()) return Parameter::Proportion;
  if (varianceRadio->isChecked()) return Parameter::Variance;
  if (meanDifferenceRadio->isChecked()) return Parameter::MeanDifference;
  return Parameter::Mean;
}

void HypothesisTestDialog::Continue() {
  values->exec();
  CloseForm();
}

HypothesisTestValuesDialog::HypothesisTestValuesDialog(HypothesisTestDialog& parameter,
                                                       QWidget* parent)
    : AnovaForm(parent), parameter_(parameter) {
  setObjectName(QStringLiteral("Form_Teste_Hipo2"));
  setWindowTitle(QStringLiteral("Testes de hipóteses"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    // The names count from 1 while the arrays count from 0, so index 0 is "No1" and "P1". The
    // string behind c_str() is a temporary that lives only until the call ends.
    No[i] = Label(this, ("No" + std::to_string(i + 1)).c_str(), {});
    P[i] = Edit(this, ("P" + std::to_string(i + 1)).c_str());
    No[i]->hide();
    P[i]->hide();
    grid->addWidget(No[i], i, 0);
    grid->addWidget(P[i], i, 1);
  }
  hypothesisLabel = Label(this, "Lb_Hip", QStringLiteral("Ho: Parâmetro igual a: "));
  // The hypothesis row sits below the seven parameter rows and is not part of SetUpFields. It
  // therefore stays visible for every parameter, and opening the dialog renews its label but keeps
  // the typed value.
  hypothesisEdit = Edit(this, "Ed_Hip");
  grid->addWidget(hypothesisLabel, 7, 0);
  grid->addWidget(hypothesisEdit, 7, 1);
  calculateButton = Button(this, "Bt_Cal_rel", QStringLiteral("Calcular"));
  reportButton = Button(this, "Bt_OK", QStringLiteral("Relatório"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({calculateButton, reportButton}));
  resize(440, 320);
  connect(calculateButton, &QPushButton::clicked, this,
          &HypothesisTestValuesDialog::CalculateAndCollect);
  connect(reportButton, &QPushButton::clicked, this, &HypothesisTestValuesDialog::HandOverReport);
}

// The buffer is cleared before the title goes in; the label and the field rows are then those of
// the parameter chosen in the parent dialog.
void HypothesisTestValuesDialog::OnOpen() {
  ClearCollectingBuffer();
  const Parameter p = parameter_.Parameter();
  hypothesisLabel->setText(Q(estimation::HypothesisLabel(p)));
  SetUpFields(estimation::TestFieldSetup(p), No, P);
  AppendToCollectingBuffer(estimation::TestTitle(p) + "\r\n");
}

void HypothesisTestValuesDialog::hideEvent(QHideEvent* event) {
  AnovaForm::hideEvent(event);
  SetUpFields({}, No, P);  // every row hidden
}

void HypothesisTestValuesDialog::CalculateAndCollect() {
  // The hypothesised value travels apart from the seven positional fields, as h0. As with
  // estimation, only a test that returns true adds its text to the buffer.
  RunGuarded([this] {
    estimation::TestFields fields;
    for (int i = 0; i < 7; ++i) fields.values[i] = S(P[i]->text());
    fields.h0 = S(hypothesisEdit->text());
    Report out;
    if (estimation::RunTest(parameter_.Parameter(), fields, out, CurrentPrompter())) {
      AppendToCollectingBuffer(out.Text());
    }
  });
}

void HypothesisTestValuesDialog::HandOverReport() {
  HandOverCollectedText();
  CloseForm();
}

}  // namespace ondrel::gui
