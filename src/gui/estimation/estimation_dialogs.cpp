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

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

// Shows the labelled fields a parameter uses, with their labels and initial texts.
void SetUpFields(const std::vector<estimation::FieldSetup>& setup,
                 const std::array<QLabel*, 7>& labels, const std::array<QLineEdit*, 7>& edits) {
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
  Rd_Teclado = Radio(this, "Rd_Teclado", QStringLiteral("Teclado"));
  Rd_Arq = Radio(this, "Rd_Arq", QStringLiteral("Arquivo"));
  Rd_Teclado->setChecked(true);
  QGroupBox* entry =
      RadioGroup(this, "GpB_Entrada", QStringLiteral("Entrada de dados"), {Rd_Teclado, Rd_Arq});
  Rd_Med = Radio(this, "Rd_Med", QStringLiteral("Média"));
  Rd_P = Radio(this, "Rd_P", QStringLiteral("Proporções (p)"));
  Rd_var = Radio(this, "Rd_var", QStringLiteral("Variância"));
  Rd_S = Radio(this, "Rd_S", QStringLiteral("Desvio padrão"));
  Rd_Cv = Radio(this, "Rd_Cv", QStringLiteral("Coeficiente de variação"));
  Rd_difmed = Radio(this, "Rd_difmed", QStringLiteral("Diferença de médias"));
  Rd_Med->setChecked(true);
  GpB_OP_IC = RadioGroup(this, "GpB_OP_IC", QStringLiteral("Parâmetro"),
                         {Rd_Med, Rd_P, Rd_var, Rd_S, Rd_Cv, Rd_difmed});
  Bt_ok = Button(this, "Bt_ok", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entry);
  layout->addWidget(GpB_OP_IC);
  layout->addLayout(ButtonRow({Bt_ok}));
  values = new TypedEstimationDialog(*this, this);

  connect(Rd_Arq, &QRadioButton::toggled, this, [this](bool on) { GpB_OP_IC->setVisible(!on); });
  connect(Bt_ok, &QPushButton::clicked, this, &EstimationEntryDialog::Continue);
}

Parameter EstimationEntryDialog::Parameter() const {
  if (Rd_P->isChecked()) return Parameter::Proportion;
  if (Rd_var->isChecked()) return Parameter::Variance;
  if (Rd_S->isChecked()) return Parameter::StandardDeviation;
  if (Rd_Cv->isChecked()) return Parameter::CoefficientOfVariation;
  if (Rd_difmed->isChecked()) return Parameter::MeanDifference;
  return Parameter::Mean;
}

void EstimationEntryDialog::SetParameter(estimation::Parameter p) {
  switch (p) {
    case Parameter::Mean:
      Rd_Med->setChecked(true);
      break;
    case Parameter::Proportion:
      Rd_P->setChecked(true);
      break;
    case Parameter::Variance:
      Rd_var->setChecked(true);
      break;
    case Parameter::StandardDeviation:
      Rd_S->setChecked(true);
      break;
    case Parameter::CoefficientOfVariation:
      Rd_Cv->setChecked(true);
      break;
    case Parameter::MeanDifference:
      Rd_difmed->setChecked(true);
      break;
  }
}

void EstimationEntryDialog::Continue() {
  if (!Rd_Arq->isChecked()) values->exec();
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
  for (int i = 0; i < 7; ++i) {
    par[i] = Label(this, labelNames[i], {});
    Ed_par[i] = Edit(this, editNames[i]);
    par[i]->hide();
    Ed_par[i]->hide();
    grid->addWidget(par[i], i, 0);
    grid->addWidget(Ed_par[i], i, 1);
  }
  Bt_Cal_rel = Button(this, "Bt_Cal_rel", QStringLiteral("Calcular"));
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Relatório"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({Bt_Cal_rel, Bt_Ok}));
  resize(420, 300);
  connect(Bt_Cal_rel, &QPushButton::clicked, this, &TypedEstimationDialog::CalculateAndCollect);
  connect(Bt_Ok, &QPushButton::clicked, this, &TypedEstimationDialog::HandOverReport);
}

// Runs when the dialog opens (not when it regains the focus from a message box,
// which would wipe what was collected).
void TypedEstimationDialog::FormActivate() {
  ClearCollectingBuffer();
  const Parameter p = entry_.Parameter();
  SetUpFields(estimation::EstimationFieldSetup(p), par, Ed_par);
  AppendToCollectingBuffer(estimation::EstimationTitle(p) + "\r\n");
}

void TypedEstimationDialog::hideEvent(QHideEvent* event) {
  AnovaForm::hideEvent(event);
  SetUpFields({}, par, Ed_par);  // every row hidden
}

void TypedEstimationDialog::CalculateAndCollect() {
  RunGuarded([this] {
    estimation::ValueFields fields;
    for (int i = 0; i < 7; ++i) fields[i] = S(Ed_par[i]->text());
    Report out;
    if (estimation::RunEstimation(entry_.Parameter(), fields, out, CurrentPrompter())) {
      AppendToCollectingBuffer(out.Text());
    }
  });
}

void TypedEstimationDialog::HandOverReport() {
  HandOverCollectedText();
  CloseForm();
}

// ---------------------------------------------------------------------------

EstimationColumnsDialog::EstimationColumnsDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Est_Desc1"));
  setWindowTitle(QStringLiteral("Estatísitcas descritivas"));
  LstBox_var_name = List(this, "LstBox_var_name");
  LstBox_var_name->setSelectionMode(QAbstractItemView::MultiSelection);
  Lbl_n_t = Label(this, "Lbl_n_t", {});
  Btn_ok1 = Button(this, "Btn_ok1", QStringLiteral("Ok"));
  auto* n = new QHBoxLayout;
  n->addWidget(Label(this, "Label2", QStringLiteral("Tamanho da amostra: ")));
  n->addWidget(Lbl_n_t);
  n->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, "Label1", QStringLiteral("Selecione  as variáveis a serem analisadas: ")));
  layout->addWidget(LstBox_var_name, 1);
  layout->addLayout(n);
  layout->addLayout(ButtonRow({Btn_ok1}));
  connect(Btn_ok1, &QPushButton::clicked, this, [this] { CloseForm(); });
}

ClassificationColumnDialog::ClassificationColumnDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Sel_VarClass"));
  setWindowTitle(QStringLiteral("Estimação de diferenças de médias"));
  LstBox_var_name = List(this, "LstBox_var_name");
  Bt_Fim = Button(this, "Bt_Fim", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, "Label1", QStringLiteral("Selecione  a variável classificatória (2 níveis): ")));
  layout->addWidget(LstBox_var_name, 1);
  layout->addLayout(ButtonRow({Bt_Fim}));
  connect(Bt_Fim, &QPushButton::clicked, this, [this] { CloseForm(); });
}

// ---------------------------------------------------------------------------

TableEstimationDialog::TableEstimationDialog(EstimationEntryDialog& entry, TableSource& table,
                                             QWidget* parent)
    : AnovaForm(parent), entry_(entry), table_(table) {
  setObjectName(QStringLiteral("Form_Est_Par4"));
  setWindowTitle(QStringLiteral("Estimação de parâmetros"));
  Rd_MCVSa3 =
      Radio(this, "Rd_MCVSa3",
            QStringLiteral("Médias, variâncias, desvio padrão, coeficiente de variação, etc."));
  Rd_difmed = Radio(this, "Rd_difmed", QStringLiteral("Diferênça de 2 médias populacionais"));
  Rd_MCVSa3->setChecked(true);
  QGroupBox* options =
      RadioGroup(this, "RadioGroup1", QStringLiteral("Escolha a opção"), {Rd_MCVSa3, Rd_difmed});
  Ed_Alpha = Edit(this, "Ed_Alpha", QStringLiteral("0.05"));
  Btn_Ok = Button(this, "Btn_Ok", QStringLiteral("Ok"));
  auto* alpha = new QHBoxLayout;
  alpha->addWidget(Label(this, "Label1", QStringLiteral("Nível de significância:")));
  alpha->addWidget(Ed_Alpha);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options);
  layout->addLayout(alpha);
  layout->addLayout(ButtonRow({Btn_Ok}));
  columns = new EstimationColumnsDialog(this);
  classification = new ClassificationColumnDialog(this);
  connect(Btn_Ok, &QPushButton::clicked, this, &TableEstimationDialog::Estimate);
}

bool TableEstimationDialog::OpenTable() {
  if (table_.TableOpen()) table_.CloseTable();
  table_.LoadTable();
  return table_.TableOpen();
}

void TableEstimationDialog::FillColumns(QListWidget* list) const {
  list->clear();
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) list->addItem(Q(t.Name(c)));
}

void TableEstimationDialog::Estimate() {
  if (Rd_difmed->isChecked()) {
    DifferenceOfMeans();
  } else {
    SeveralParameters();
  }
  CloseForm();
}

void TableEstimationDialog::SeveralParameters() {
  if (!OpenTable()) return;
  FillColumns(columns->LstBox_var_name);
  columns->Lbl_n_t->setText(QString::number(table_.CurrentTable().RecordCount()));
  columns->exec();
  const std::string alpha = S(Ed_Alpha->text());
  QListWidget* list = columns->LstBox_var_name;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->item(row)->isSelected()) continue;
    RunGuarded(
        [&] {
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
  const Table& t = table_.CurrentTable();
  FillColumns(classification->LstBox_var_name);
  classification->exec();
  const int selected = SelectedRow(classification->LstBox_var_name);
  const std::size_t k = selected < 0 ? 0 : static_cast<std::size_t>(selected);
  if (t.ColumnCount() == 0) return;
  AppendToCollectingBuffer(estimation::ClassificationLine(t.Name(k)) + "\r\n");
  FillColumns(columns->LstBox_var_name);
  columns->Lbl_n_t->setText(QString::number(t.RecordCount()));
  columns->exec();
  const std::string alpha = S(Ed_Alpha->text());
  QListWidget* list = columns->LstBox_var_name;
  for (int row = 0; row < list->count(); ++row) {
    if (!list->item(row)->isSelected()) continue;
    RunGuarded(
        [&] {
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
  entry_.SetParameter(Parameter::MeanDifference);
}

// ---------------------------------------------------------------------------

HypothesisTestDialog::HypothesisTestDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Teste_Hipo1"));
  setWindowTitle(QStringLiteral("Decisão estatística"));
  Rd_Med = Radio(this, "Rd_Med", QStringLiteral("Média"));
  Rd_P = Radio(this, "Rd_P", QStringLiteral("Proporções (p)"));
  Rd_var = Radio(this, "Rd_var", QStringLiteral("Variância"));
  Rd_difmed = Radio(this, "Rd_difmed", QStringLiteral("Diferença de médias"));
  Rd_Med->setChecked(true);
  QGroupBox* g = RadioGroup(this, "RadioGroup1", QStringLiteral("Parâmetro"),
                            {Rd_Med, Rd_P, Rd_var, Rd_difmed});
  Bt_Sair_H = Button(this, "Bt_Sair_H", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(g);
  layout->addLayout(ButtonRow({Bt_Sair_H}));
  values = new HypothesisTestValuesDialog(*this, this);
  connect(Bt_Sair_H, &QPushButton::clicked, this, &HypothesisTestDialog::Continue);
}

Parameter HypothesisTestDialog::Parameter() const {
  if (Rd_P->isChecked()) return Parameter::Proportion;
  if (Rd_var->isChecked()) return Parameter::Variance;
  if (Rd_difmed->isChecked()) return Parameter::MeanDifference;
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
    No[i] = Label(this, ("No" + std::to_string(i + 1)).c_str(), {});
    P[i] = Edit(this, ("P" + std::to_string(i + 1)).c_str());
    No[i]->hide();
    P[i]->hide();
    grid->addWidget(No[i], i, 0);
    grid->addWidget(P[i], i, 1);
  }
  Lb_Hip = Label(this, "Lb_Hip", QStringLiteral("Ho: Parâmetro igual a: "));
  Ed_Hip = Edit(this, "Ed_Hip");
  grid->addWidget(Lb_Hip, 7, 0);
  grid->addWidget(Ed_Hip, 7, 1);
  Bt_Cal_rel = Button(this, "Bt_Cal_rel", QStringLiteral("Calcular"));
  Bt_OK = Button(this, "Bt_OK", QStringLiteral("Relatório"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow({Bt_Cal_rel, Bt_OK}));
  resize(440, 320);
  connect(Bt_Cal_rel, &QPushButton::clicked, this,
          &HypothesisTestValuesDialog::CalculateAndCollect);
  connect(Bt_OK, &QPushButton::clicked, this, &HypothesisTestValuesDialog::HandOverReport);
}

void HypothesisTestValuesDialog::FormActivate() {
  ClearCollectingBuffer();
  const Parameter p = parameter_.Parameter();
  Lb_Hip->setText(Q(estimation::HypothesisLabel(p)));
  SetUpFields(estimation::TestFieldSetup(p), No, P);
  AppendToCollectingBuffer(estimation::TestTitle(p) + "\r\n");
}

void HypothesisTestValuesDialog::hideEvent(QHideEvent* event) {
  AnovaForm::hideEvent(event);
  SetUpFields({}, No, P);  // every row hidden
}

void HypothesisTestValuesDialog::CalculateAndCollect() {
  RunGuarded([this] {
    estimation::TestFields fields;
    for (int i = 0; i < 7; ++i) fields.values[i] = S(P[i]->text());
    fields.h0 = S(Ed_Hip->text());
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
