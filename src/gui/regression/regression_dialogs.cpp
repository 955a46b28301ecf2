/*
 * Fits linear regressions and runs backward, forward or stepwise model selection on the open
 * table, starting from dialogs the user fills in. Both runs begin with the model dialog, which
 * opens the table, collects terms and responses and checks them; an options or a selection dialog
 * follows. The choices are then copied into a request, the run is made under a busy cursor with a
 * cancellable progress bar, and the report is appended to the start-up report window before the
 * table is closed. The model dialog's ok and modelInError flags carry its outcome to the run
 * functions, which go on only when the first is true and the second false.
 */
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

// CustomizeWindowHint switches off the default title bar buttons and leaves just the title, so the
// user is led out through the dialog's own buttons. The constructors call this before showing,
// because changing window flags hides a visible window.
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

  openFileButton = Button(this, "Bt_arq", QStringLiteral("Arquivo"));
  columnList = List(this, "LsB_V_A");
  description = Label(this, "description",
                      QStringLiteral("Escolha as variáveias à esquerda e ajuste aqui (ex. x^2) e "
                                     "dê enter:"));
  termEdit = Edit(this, "Ed_Termo");
  modelLabel = Label(this, "Lab_modelo",
                     QStringLiteral("Construa seu modelo a partir das variáveis ao lado:"));
  termList = List(this, "LB_modelo");
  responseListLabel =
      Label(this, "La_V_A", QStringLiteral("Escolha as variáveis respostas para analisar:"));
  responseList = List(this, "LB_V_A");
  // In this mode each click switches one response on or off without Control, so several can be
  // marked.
  responseList->setSelectionMode(QAbstractItemView::MultiSelection);
  fitButton = Button(this, "Ajustar", QStringLiteral("Ajustar"));
  cancelButton = Button(this, "Cancelar", QStringLiteral("Cancelar"));
  removeButton = Button(this, "Remover", QStringLiteral("Remover"));
  clearButton = Button(this, "Limpar", QStringLiteral("Limpar"));

  auto* grid = new QGridLayout;
  grid->addWidget(openFileButton, 0, 0);
  grid->addWidget(description, 0, 1);
  grid->addWidget(columnList, 1, 0, 4, 1);
  grid->addWidget(termEdit, 1, 1);
  grid->addWidget(modelLabel, 2, 1);
  grid->addWidget(termList, 3, 1);
  auto* edit = new QHBoxLayout;
  edit->addWidget(removeButton);
  edit->addWidget(clearButton);
  edit->addStretch(1);
  grid->addLayout(edit, 4, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  grid->addWidget(responseListLabel, 0, 2);
  grid->addWidget(responseList, 1, 2, 4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fitButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(720, 420);

  connect(openFileButton, &QPushButton::clicked, this, &LinearModelDialog::OpenTableFile);
  connect(columnList, &QListWidget::itemClicked, this, &LinearModelDialog::AppendColumnToTerm);
  connect(termEdit, &QLineEdit::returnPressed, this, &LinearModelDialog::AddTypedTerm);
  connect(removeButton, &QPushButton::clicked, this, &LinearModelDialog::RemoveTerm);
  connect(clearButton, &QPushButton::clicked, this, &LinearModelDialog::ClearModel);
  connect(fitButton, &QPushButton::clicked, this, &LinearModelDialog::FitModel);
  connect(cancelButton, &QPushButton::clicked, this, &LinearModelDialog::Cancel);
}

// Starts from an empty model in the failed state: modelInError stays true until FitModel clears
// it. The column lists are emptied as well and are filled again by OpenTableFile.
void LinearModelDialog::OnOpen() {
  termCount = 0;
  ok = false;
  modelInError = true;
  termList->clear();
  columnList->clear();
  responseList->clear();
  termEdit->clear();
}

void LinearModelDialog::OpenTableFile() {
  table_.CloseTable();
  table_.LoadTable();
  // Both lists are emptied even when no table gets opened. Terms already in the model stay and are
  // checked against the new table's columns in FitModel.
  columnList->clear();
  responseList->clear();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    columnList->addItem(Q(t.Name(c)));
    responseList->addItem(Q(t.Name(c)));
  }
}

void LinearModelDialog::AppendColumnToTerm() {
  const int row = SelectedRow(columnList);
  if (row < 0) return;
  // The name goes at the end of the text, not at the cursor: with "2*" typed, clicking x1 gives
  // "2*x1". Focus returns to the field so that Enter can add the term straight away.
  termEdit->setText(termEdit->text() + columnList->item(row)->text());
  termEdit->setFocus();
}

// An empty field adds nothing. Other text goes in as typed, duplicates included; parsing waits
// until FitModel.
void LinearModelDialog::AddTypedTerm() {
  if (!termEdit->text().isEmpty()) {
    termList->addItem(termEdit->text());
    // termCount has to follow the number of rows in termList, since FitModel judges the model's
    // size by it. AddTypedTerm, RemoveTerm, ClearModel and OnOpen each change both together.
    ++termCount;
    termList->setCurrentRow(termList->count() - 1);
  }
  termEdit->clear();
  termEdit->setFocus();
}

void LinearModelDialog::RemoveTerm() {
  const int row = SelectedRow(termList);
  // Returning before the decrement keeps the count right when no term is selected.
  if (row < 0) return;
  --termCount;
  // takeItem hands the item over to the caller, which then has to delete it.
  delete termList->takeItem(row);
}

void LinearModelDialog::ClearModel() {
  termList->clear();
  termCount = 0;
}

// Terms come out in list order, which is the order in which they were entered.
std::vector<std::string> LinearModelDialog::Terms() const {
  std::vector<std::string> terms;
  for (int i = 0; i < termList->count(); ++i) terms.push_back(S(termList->item(i)->text()));
  return terms;
}

// Names are returned in column order, regardless of the order of selection.
std::vector<std::string> LinearModelDialog::Responses() const {
  std::vector<std::string> names;
  for (int i = 0; i < responseList->count(); ++i) {
    if (responseList->item(i)->isSelected()) names.push_back(S(responseList->item(i)->text()));
  }
  return names;
}

// Closes with ok true once the button's work is done, even if the model cannot be used;
// modelInError then tells the run functions to stop. Only a model that PrepareModel refuses keeps
// the dialog open.
void LinearModelDialog::FitModel() {
  // This first test covers what needs no table: at least one term, at least one response and no
  // more than kMaxTerms terms. PrepareModel is reached only when it passes and a table is open.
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

// Clearing ok is enough to stop either run, whatever modelInError holds.
void LinearModelDialog::Cancel() {
  ok = false;
  CloseForm();
}

LinearOptionsDialog::LinearOptionsDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("TRL3"));
  setWindowTitle(QStringLiteral("Opções"));
  NoFrameButtons(this);
  sectionGroup = Group(this, "GroupBox1", QStringLiteral("Opções"));
  // The boxes have the group as parent, so they are laid out inside its frame rather than directly
  // in the dialog.
  typeICheck = Check(sectionGroup, "SqpI", QStringLiteral("Soma de quadrados tipo I"));
  typeIICheck = Check(sectionGroup, "sqpII", QStringLiteral("Soma de quadrados tipo II"));
  partialR2Check = Check(sectionGroup, "R2par", QStringLiteral("R^2 parciais e semi-parciais"));
  xtxCheck = Check(sectionGroup, "xx", QStringLiteral("X'X"));
  inverseCheck = Check(sectionGroup, "xxi", QStringLiteral("X'X inversa"));
  predictedCheck = Check(sectionGroup, "PR", QStringLiteral("Valores preditos e residuais"));
  standardizedCheck = Check(sectionGroup, "best", QStringLiteral("Coeficientes padronizados"));
  auto* box = new QVBoxLayout(sectionGroup);
  for (QCheckBox* c : {typeICheck, typeIICheck, partialR2Check, xtxCheck, inverseCheck,
                       predictedCheck, standardizedCheck})
    box->addWidget(c);
  continueButton = Button(this, "Continuar", QStringLiteral("Continuar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sectionGroup);
  layout->addWidget(continueButton, 0, Qt::AlignRight);
  connect(continueButton, &QPushButton::clicked, this, [this] { CloseForm(); });
}

// Copies the ticks into a plain value, so the run does not depend on the widgets afterwards.
regression::ReportOptions LinearOptionsDialog::Options() const {
  regression::ReportOptions o;
  o.typeI = typeICheck->isChecked();
  o.typeII = typeIICheck->isChecked();
  o.partialR2 = partialR2Check->isChecked();
  o.xtx = xtxCheck->isChecked();
  o.inverse = inverseCheck->isChecked();
  o.predicted = predictedCheck->isChecked();
  o.standardized = standardizedCheck->isChecked();
  return o;
}

ModelSelectionDialog::ModelSelectionDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("TRL5"));
  setWindowTitle(QStringLiteral("Opção de seleção"));
  NoFrameButtons(this);
  methodGroup = Group(this, "RadioGroup1", QStringLiteral("Opção de seleção de modelo"));
  backwardRadio = Radio(methodGroup, "rd_back", QStringLiteral("Backward"));
  forwardRadio = Radio(methodGroup, "rd_forw", QStringLiteral("Forward"));
  stepwiseRadio = Radio(methodGroup, "Rd_sw", QStringLiteral("Stepwise"));
  auto* radios = new QVBoxLayout(methodGroup);
  radios->addWidget(backwardRadio);
  radios->addWidget(forwardRadio);
  radios->addWidget(stepwiseRadio);
  stayLabel = Label(this, "Lb_alfa_p", QStringLiteral("Nível de significância de permanência:"));
  stayEdit = Edit(this, "Ed_alfa_p", QStringLiteral("0.05"));
  entryLabel = Label(this, "Lb_alfa_e", QStringLiteral("Nível de significância de entrada:"));
  entryEdit = Edit(this, "Ed_alfa_e", QStringLiteral("0.05"));
  okButton = Button(this, "Bt_ok", QStringLiteral("Ok"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(methodGroup);
  layout->addWidget(stayLabel);
  layout->addWidget(stayEdit);
  layout->addWidget(entryLabel);
  layout->addWidget(entryEdit);
  layout->addWidget(okButton, 0, Qt::AlignRight);
  for (QRadioButton* r : {backwardRadio, forwardRadio, stepwiseRadio}) {
    // Switching methods makes two radios emit toggled, one going off and one coming on. Reacting
    // only to the one coming on updates the fields once.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowLevels();
    });
  }
  connect(okButton, &QPushButton::clicked, this, &ModelSelectionDialog::Accept);
}

void ModelSelectionDialog::OnOpen() {
  backwardRadio->setChecked(true);
  // Called directly because setChecked emits nothing when Backward was already checked, and the
  // fields must match the method in that case too.
  ShowLevels();
}

// Backward shows only the level for staying, forward only the level for entering, and stepwise
// shows both. Accept checks the same fields that are visible here.
void ModelSelectionDialog::ShowLevels() {
  const bool stay = !forwardRadio->isChecked();
  const bool entry = !backwardRadio->isChecked();
  stayLabel->setVisible(stay);
  stayEdit->setVisible(stay);
  entryLabel->setVisible(entry);
  entryEdit->setVisible(entry);
}

regression::SelectionMethod ModelSelectionDialog::Method() const {
  if (forwardRadio->isChecked()) return regression::SelectionMethod::kForward;
  if (stepwiseRadio->isChecked()) return regression::SelectionMethod::kStepwise;
  // Backward is also the answer when no radio is checked, so a method is always returned.
  return regression::SelectionMethod::kBackward;
}

void ModelSelectionDialog::Accept() {
  // A level that is not a number between 0 and 1 would decide every step on a
  // guess; it is refused here instead.
  const regression::SelectionMethod method = Method();
  // A hidden field is not judged: with Forward chosen, "abc" left in the field for staying does
  // not block the dialog, while a bad entry level does.
  const bool stayBad = method != regression::SelectionMethod::kForward &&
                       !regression::ParseLevel(S(stayEdit->text()));
  const bool entryBad = method != regression::SelectionMethod::kBackward &&
                        !regression::ParseLevel(S(entryEdit->text()));
  if (stayBad || entryBad) {
    CurrentPrompter().Warning(regression::kLevelMessage);
    return;
  }
  CloseForm();
}

// The dialogs are owned by the given parent; the returned struct only carries pointers to them.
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
  // Each object stands for one entry on Qt's stack of override cursors, so a copy would restore
  // one too many.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Reading a large table takes seconds: a progress bar whose "Cancelar" stops the
// run (no report is written for the response being read).
class ReadingProgress {
 public:
  explicit ReadingProgress(std::size_t records) {
    // Small tables get no dialog at all: 199999 records leave dialog_ null, 200000 create it.
    if (records < kShownFrom) return;
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Lendo os registros..."),
                                                QStringLiteral("Cancelar"), 0, 1000,
                                                QApplication::activeWindow());
    dialog_->setObjectName(QStringLiteral("RegressionProgress"));
    // Callback processes events in the middle of the run. Application modality keeps the user from
    // reaching the menus or the table windows through them while the bar is up.
    dialog_->setWindowModality(Qt::ApplicationModal);
    // Qt holds the bar back for half a second, and a run it expects to finish sooner does not show
    // it.
    dialog_->setMinimumDuration(500);
  }
  // Returns an empty callback when there is no bar. Otherwise the callback captures this, so the
  // ReadingProgress object must outlive the run that uses it.
  regression::Progress Callback() {
    if (!dialog_) return {};
    return [this](std::size_t done, std::size_t total) {
      // Progress is scaled to the bar's 0 to 1000 range, so 50000 of 200000 records gives 250.
      // Working in double avoids overflow in the product, and a total of 0 is raised to 1 to avoid
      // dividing by zero.
      dialog_->setValue(static_cast<int>(1000.0 * static_cast<double>(done) /
                                         static_cast<double>(std::max<std::size_t>(total, 1))));
      // The run occupies the GUI thread, so without this the bar would not repaint and a click on
      // its cancel button would go unnoticed.
      QCoreApplication::processEvents();
      // False asks the run to stop.
      return !dialog_->wasCanceled();
    };
  }

 private:
  static constexpr std::size_t kShownFrom = 200000;
  std::unique_ptr<QProgressDialog> dialog_;
};

// Ends both kinds of run. The report is brought up before the warnings, so the user sees it behind
// them, and the warnings appear even without a report window. The table is closed last because the
// reader notes are taken from it.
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
  // Past this point a table is open and the model has been prepared once without error, since
  // FitModel clears modelInError for good only in that case. The code below relies on it when it
  // reads CurrentTable.
  if (!dialogs.model->ok || dialogs.model->modelInError) return;
  dialogs.options->exec();
  // ShowReport appends, so the old text is removed first, and only after the model was accepted. A
  // cancelled dialog thus leaves the previous report in place.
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
    // Declared after the cursor and so destroyed before it: the bar goes first, then the cursor
    // returns to normal. Both are gone before ShowReport puts up any message.
    ReadingProgress progress(table.CurrentTable().RecordCount());
    // The callback points into progress, so it may be called only inside this block; the request
    // itself lives longer.
    request.progress = progress.Callback();
    table.DisableControls();
    outcome = regression::RunRegression(table.CurrentTable(), request, report);
    table.EnableControls();
  }
  ShowReport(report, outcome.messages, table);
}

// Follows the same course as RunLinearRegression, with the selection dialog in place of the
// options and a method and two levels in the request.
void RunModelSelection(const RegressionDialogs& dialogs, TableSource& table) {
  dialogs.model->exec();
  if (!dialogs.model->ok || dialogs.model->modelInError) return;
  dialogs.selection->exec();
  if (ReportWindow* w = StartupReportWindow()) w->ClearReport();
  regression::SelectionRequest request;
  request.terms = dialogs.model->Terms();
  request.responses = dialogs.model->Responses();
  request.method = dialogs.selection->Method();
  // Both levels are passed as typed, including one hidden for the chosen method, which Accept has
  // not checked. The method tells which of them applies.
  request.stayText = S(dialogs.selection->stayEdit->text());
  request.entryText = S(dialogs.selection->entryEdit->text());
  request.decimalSeparator = LocaleDecimalSeparator();
  Report report;
  regression::SelectionOutcome outcome;
  {
    BusyCursor busy;
    // As in the regression run, this object must stay alive until RunSelection returns, because
    // the request's callback uses it.
    ReadingProgress progress(table.CurrentTable().RecordCount());
    request.progress = progress.Callback();
    table.DisableControls();
    outcome = regression::RunSelection(table.CurrentTable(), request, report);
    table.EnableControls();
  }
  ShowReport(report, outcome.messages, table);
}

}  // namespace ondrel::gui
