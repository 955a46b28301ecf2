#include "gui/regression/regression_dialogs.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"
#include "regression/regression_run.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

void NoFrameButtons(QWidget* w) {
  w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

}  // namespace

LinearModelDialog::LinearModelDialog(TableSource& table, QWidget* parent)
    : AnovaForm(parent), table_(table) {
  setObjectName(QStringLiteral("TRL1"));
  setWindowTitle(QStringLiteral("Modelo"));
  NoFrameButtons(this);

  Bt_arq = Button(this, "Bt_arq", QStringLiteral("Arquivo"));
  LsB_V_A = List(this, "LsB_V_A");
  description = Label(this, "description",
                      QStringLiteral("Escolha as variáveias à esquerda e ajuste aqui (ex. x^2) e "
                                     "dê enter:"));
  Ed_Termo = Edit(this, "Ed_Termo");
  Lab_modelo = Label(this, "Lab_modelo",
                     QStringLiteral("Construa seu modelo a partir das variáveis ao lado:"));
  LB_modelo = List(this, "LB_modelo");
  La_V_A = Label(this, "La_V_A", QStringLiteral("Escolha as variáveis respostas para analisar:"));
  LB_V_A = List(this, "LB_V_A");
  LB_V_A->setSelectionMode(QAbstractItemView::MultiSelection);
  Ajustar = Button(this, "Ajustar", QStringLiteral("Ajustar"));
  Cancelar = Button(this, "Cancelar", QStringLiteral("Cancelar"));
  Remover = Button(this, "Remover", QStringLiteral("Remover"));
  Limpar = Button(this, "Limpar", QStringLiteral("Limpar"));

  auto* grid = new QGridLayout;
  grid->addWidget(Bt_arq, 0, 0);
  grid->addWidget(description, 0, 1);
  grid->addWidget(LsB_V_A, 1, 0, 4, 1);
  grid->addWidget(Ed_Termo, 1, 1);
  grid->addWidget(Lab_modelo, 2, 1);
  grid->addWidget(LB_modelo, 3, 1);
  auto* edit = new QHBoxLayout;
  edit->addWidget(Remover);
  edit->addWidget(Limpar);
  edit->addStretch(1);
  grid->addLayout(edit, 4, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  grid->addWidget(La_V_A, 0, 2);
  grid->addWidget(LB_V_A, 1, 2, 4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Ajustar);
  buttons->addWidget(Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(720, 420);

  connect(Bt_arq, &QPushButton::clicked, this, &LinearModelDialog::OpenTableFile);
  connect(LsB_V_A, &QListWidget::itemClicked, this, &LinearModelDialog::AppendColumnToTerm);
  connect(Ed_Termo, &QLineEdit::returnPressed, this, &LinearModelDialog::AddTypedTerm);
  connect(Remover, &QPushButton::clicked, this, &LinearModelDialog::RemoveTerm);
  connect(Limpar, &QPushButton::clicked, this, &LinearModelDialog::ClearModel);
  connect(Ajustar, &QPushButton::clicked, this, &LinearModelDialog::FitModel);
  connect(Cancelar, &QPushButton::clicked, this, &LinearModelDialog::Cancel);
}

void LinearModelDialog::FormActivate() {
  termCount = 0;
  ok = false;
  modelInError = true;
  LB_modelo->clear();
  LsB_V_A->clear();
  LB_V_A->clear();
  Ed_Termo->clear();
}

void LinearModelDialog::OpenTableFile() {
  table_.CloseTable();
  table_.LoadTable();
  LsB_V_A->clear();
  LB_V_A->clear();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    LsB_V_A->addItem(Q(t.Name(c)));
    LB_V_A->addItem(Q(t.Name(c)));
  }
}

void LinearModelDialog::AppendColumnToTerm() {
  const int row = SelectedRow(LsB_V_A);
  if (row < 0) return;
  Ed_Termo->setText(Ed_Termo->text() + LsB_V_A->item(row)->text());
  Ed_Termo->setFocus();
}

void LinearModelDialog::AddTypedTerm() {
  if (!Ed_Termo->text().isEmpty()) {
    LB_modelo->addItem(Ed_Termo->text());
    ++termCount;
    LB_modelo->setCurrentRow(LB_modelo->count() - 1);
  }
  Ed_Termo->clear();
  Ed_Termo->setFocus();
}

void LinearModelDialog::RemoveTerm() {
  const int row = SelectedRow(LB_modelo);
  if (row < 0) return;
  --termCount;
  delete LB_modelo->takeItem(row);
}

void LinearModelDialog::ClearModel() {
  LB_modelo->clear();
  termCount = 0;
}

std::vector<std::string> LinearModelDialog::Terms() const {
  std::vector<std::string> terms;
  for (int i = 0; i < LB_modelo->count(); ++i) terms.push_back(S(LB_modelo->item(i)->text()));
  return terms;
}

std::vector<std::string> LinearModelDialog::Responses() const {
  std::vector<std::string> names;
  for (int i = 0; i < LB_V_A->count(); ++i) {
    if (LB_V_A->item(i)->isSelected()) names.push_back(S(LB_V_A->item(i)->text()));
  }
  return names;
}

void LinearModelDialog::FitModel() {
  modelInError =
      termCount < 1 || Responses().empty() || termCount > static_cast<int>(regression::kMaxTerms);
  if (!table_.TableOpen()) {
    modelInError = true;
    CurrentPrompter().Warning(regression::kNoTableMessage);
  } else if (!modelInError) {
    // A term that does not parse, names no column or uses a text column is refused
    // here, once, and the dialog stays open with the model for the user to mend.
    const auto prepared = regression::PrepareModel(table_.CurrentTable(), Terms(), Responses());
    if (!prepared.ok) {
      CurrentPrompter().Warning(prepared.message);
      return;
    }
  }
  ok = true;
  CloseForm();
}

void LinearModelDialog::Cancel() {
  ok = false;
  CloseForm();
}

LinearOptionsDialog::LinearOptionsDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("TRL3"));
  setWindowTitle(QStringLiteral("Opções"));
  NoFrameButtons(this);
  GroupBox1 = Group(this, "GroupBox1", QStringLiteral("Opções"));
  SqpI = Check(GroupBox1, "SqpI", QStringLiteral("Soma de quadrados tipo I"));
  sqpII = Check(GroupBox1, "sqpII", QStringLiteral("Soma de quadrados tipo II"));
  R2par = Check(GroupBox1, "R2par", QStringLiteral("R^2 parciais e semi-parciais"));
  xx = Check(GroupBox1, "xx", QStringLiteral("X'X"));
  xxi = Check(GroupBox1, "xxi", QStringLiteral("X'X inversa"));
  PR = Check(GroupBox1, "PR", QStringLiteral("Valores preditos e residuais"));
  best = Check(GroupBox1, "best", QStringLiteral("Coeficientes padronizados"));
  auto* box = new QVBoxLayout(GroupBox1);
  for (QCheckBox* c : {SqpI, sqpII, R2par, xx, xxi, PR, best}) box->addWidget(c);
  Continuar = Button(this, "Continuar", QStringLiteral("Continuar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(Continuar, 0, Qt::AlignRight);
  connect(Continuar, &QPushButton::clicked, this, [this] { CloseForm(); });
}

regression::ReportOptions LinearOptionsDialog::Options() const {
  regression::ReportOptions o;
  o.typeI = SqpI->isChecked();
  o.typeII = sqpII->isChecked();
  o.partialR2 = R2par->isChecked();
  o.xtx = xx->isChecked();
  o.inverse = xxi->isChecked();
  o.predicted = PR->isChecked();
  o.standardized = best->isChecked();
  return o;
}

ModelSelectionDialog::ModelSelectionDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("TRL5"));
  setWindowTitle(QStringLiteral("Opção de seleção"));
  NoFrameButtons(this);
  RadioGroup1 = Group(this, "RadioGroup1", QStringLiteral("Opção de seleção de modelo"));
  rd_back = Radio(RadioGroup1, "rd_back", QStringLiteral("Backward"));
  rd_forw = Radio(RadioGroup1, "rd_forw", QStringLiteral("Forward"));
  Rd_sw = Radio(RadioGroup1, "Rd_sw", QStringLiteral("Stepwise"));
  auto* radios = new QVBoxLayout(RadioGroup1);
  radios->addWidget(rd_back);
  radios->addWidget(rd_forw);
  radios->addWidget(Rd_sw);
  Lb_alfa_p = Label(this, "Lb_alfa_p", QStringLiteral("Nível de significância de permanência:"));
  Ed_alfa_p = Edit(this, "Ed_alfa_p", QStringLiteral("0.05"));
  Lb_alfa_e = Label(this, "Lb_alfa_e", QStringLiteral("Nível de significância de entrada:"));
  Ed_alfa_e = Edit(this, "Ed_alfa_e", QStringLiteral("0.05"));
  Bt_ok = Button(this, "Bt_ok", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addWidget(Lb_alfa_p);
  layout->addWidget(Ed_alfa_p);
  layout->addWidget(Lb_alfa_e);
  layout->addWidget(Ed_alfa_e);
  layout->addWidget(Bt_ok, 0, Qt::AlignRight);
  for (QRadioButton* r : {rd_back, rd_forw, Rd_sw}) {
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowLevels();
    });
  }
  connect(Bt_ok, &QPushButton::clicked, this, &ModelSelectionDialog::Accept);
}

void ModelSelectionDialog::FormActivate() {
  rd_back->setChecked(true);
  ShowLevels();
}

void ModelSelectionDialog::ShowLevels() {
  const bool stay = !rd_forw->isChecked();
  const bool entry = !rd_back->isChecked();
  Lb_alfa_p->setVisible(stay);
  Ed_alfa_p->setVisible(stay);
  Lb_alfa_e->setVisible(entry);
  Ed_alfa_e->setVisible(entry);
}

regression::SelectionMethod ModelSelectionDialog::Method() const {
  if (rd_forw->isChecked()) return regression::SelectionMethod::kForward;
  if (Rd_sw->isChecked()) return regression::SelectionMethod::kStepwise;
  return regression::SelectionMethod::kBackward;
}

void ModelSelectionDialog::Accept() {
  // A level that is not a number between 0 and 1 would decide every step on a
  // guess; it is refused here instead.
  const regression::SelectionMethod method = Method();
  const bool stayBad = method != regression::SelectionMethod::kForward &&
                       !regression::ParseLevel(S(Ed_alfa_p->text()));
  const bool entryBad = method != regression::SelectionMethod::kBackward &&
                        !regression::ParseLevel(S(Ed_alfa_e->text()));
  if (stayBad || entryBad) {
    CurrentPrompter().Warning(regression::kLevelMessage);
    return;
  }
  CloseForm();
}

RegressionDialogs CreateRegressionDialogs(TableSource& table, QWidget* parent) {
  RegressionDialogs d;
  d.model = new LinearModelDialog(table, parent);
  d.options = new LinearOptionsDialog(parent);
  d.selection = new ModelSelectionDialog(parent);
  return d;
}

namespace {

// The busy cursor for the run, restored however it ends.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Reading a large table takes seconds: a progress bar whose "Cancelar" stops the
// run (no report is written for the response being read).
class ReadingProgress {
 public:
  explicit ReadingProgress(std::size_t records) {
    if (records < kShownFrom) return;
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Lendo os registros..."),
                                                QStringLiteral("Cancelar"), 0, 1000,
                                                QApplication::activeWindow());
    dialog_->setObjectName(QStringLiteral("RegressionProgress"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(500);
  }
  regression::Progress Callback() {
    if (!dialog_) return {};
    return [this](std::size_t done, std::size_t total) {
      dialog_->setValue(static_cast<int>(1000.0 * static_cast<double>(done) /
                                         static_cast<double>(std::max<std::size_t>(total, 1))));
      QCoreApplication::processEvents();
      return !dialog_->wasCanceled();
    };
  }

 private:
  static constexpr std::size_t kShownFrom = 200000;
  std::unique_ptr<QProgressDialog> dialog_;
};

void ShowReport(const Report& report, const std::vector<std::string>& messages,
                TableSource& table) {
  ReportWindow* window = StartupReportWindow();
  if (window != nullptr) {
    window->AppendReport(ReaderNotesHead(table) + report.Text());
    BringReportToFront(window);
  }
  for (const std::string& m : messages) CurrentPrompter().Warning(m);
  table.CloseTable();
}

}  // namespace

void RunLinearRegression(const RegressionDialogs& dialogs, TableSource& table) {
  dialogs.model->exec();
  if (!dialogs.model->ok || dialogs.model->modelInError) return;
  dialogs.options->exec();
  if (ReportWindow* w = StartupReportWindow()) w->ClearReport();
  regression::RegressionRequest request;
  request.terms = dialogs.model->Terms();
  request.responses = dialogs.model->Responses();
  request.options = dialogs.options->Options();
  request.decimalSeparator = LocaleDecimalSeparator();
  Report report;
  regression::RegressionOutcome outcome;
  {
    BusyCursor busy;
    ReadingProgress progress(table.CurrentTable().RecordCount());
    request.progress = progress.Callback();
    table.DisableControls();
    outcome = regression::RunRegression(table.CurrentTable(), request, report);
    table.EnableControls();
  }
  ShowReport(report, outcome.messages, table);
}

void RunModelSelection(const RegressionDialogs& dialogs, TableSource& table) {
  dialogs.model->exec();
  if (!dialogs.model->ok || dialogs.model->modelInError) return;
  dialogs.selection->exec();
  if (ReportWindow* w = StartupReportWindow()) w->ClearReport();
  regression::SelectionRequest request;
  request.terms = dialogs.model->Terms();
  request.responses = dialogs.model->Responses();
  request.method = dialogs.selection->Method();
  request.stayText = S(dialogs.selection->Ed_alfa_p->text());
  request.entryText = S(dialogs.selection->Ed_alfa_e->text());
  request.decimalSeparator = LocaleDecimalSeparator();
  Report report;
  regression::SelectionOutcome outcome;
  {
    BusyCursor busy;
    ReadingProgress progress(table.CurrentTable().RecordCount());
    request.progress = progress.Callback();
    table.DisableControls();
    outcome = regression::RunSelection(table.CurrentTable(), request, report);
    table.EnableControls();
  }
  ShowReport(report, outcome.messages, table);
}

}  // namespace ondrel::gui
