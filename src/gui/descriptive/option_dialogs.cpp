/*
 * Collects the user's choices for the descriptive statistics: the data source, a typed sample, and
 * the options for percentiles, mean tests, frequency classes, by-variable and record range. The
 * dialogs keep their state in their widgets or in a few members, and the caller reads it after
 * exec() through accessors such as Step, Method, Options and Values. What is typed as text is
 * checked or converted on the way in. Some dialogs reset themselves in showEvent, whereas the
 * typed sample is emptied by an explicit Reset. The last two read the open table afresh at each
 * showing.
 */
#include "gui/descriptive/option_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "descriptive/typed_sample.h"
#include "gui/common/gui_prompter.h"
#include "gui/table/table_source.h"

namespace ondrel::gui {
namespace {

// Returns the pointer it was given with its own type, so a widget can be created, named and stored
// in one expression.
template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// For dialogs whose button has nothing to do but close them. Those that must read a text first
// connect their own button instead. Auto-default is off so that Enter elsewhere in the dialog does
// not press it.
QPushButton* Finish(QDialog* d, const char* name = "Button1") {
  auto* b = Named(new QPushButton(QStringLiteral("Finalizar"), d), name);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
  return b;
}

}  // namespace

// The ready file is preselected at construction only; as the dialog object is reused, a later
// opening shows the previous choice. The caller should look at the radio buttons only after exec()
// returned Accepted.
SampleSourceDialog::SampleSourceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDialogodeanal"));
  setWindowTitle(QStringLiteral("Escolha a forma que vai utilizar"));
  fileRadio = Named(new QRadioButton(QStringLiteral("Arquivo pronto"), this), "Arquivo");
  typedRadio = Named(new QRadioButton(QStringLiteral("Digitar os dados"), this), "Digitar");
  fileRadio->setChecked(true);
  okButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  cancelButton = Named(new QPushButton(QStringLiteral("Cancelar"), this), "CancelBtn");
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(fileRadio);
  l->addWidget(typedRadio);
  auto* row = new QHBoxLayout();
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  l->addLayout(row);
}

// The list rows are the sample itself; no second copy of the numbers is kept. sizeLabel therefore
// has to be refreshed wherever rows are added or removed.
TypedSampleDialog::TypedSampleDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_Est_Desc"));
  setWindowTitle(QStringLiteral("Estatísticas Descritivas"));
  sizeCaptionLabel = Named(new QLabel(QStringLiteral("Tamanho da amostra: "), this), "LableTam_n");
  sizeLabel = Named(new QLabel(QStringLiteral("0"), this), "Label_n");
  entryLabel = Named(new QLabel(QStringLiteral("Digite o próximo elemento amostral: "), this),
                     "Label_digite_i");
  valueEdit = Named(new QLineEdit(this), "Edit_elmtos");
  addButton = Named(new QPushButton(QStringLiteral("Acrescentar"), this), "AddButn");
  removeButton = Named(new QPushButton(QStringLiteral("Remover"), this), "RemoveBtn");
  sampleList = Named(new QListWidget(this), "ListBox_Amost");
  finishButton = Named(new QPushButton(QStringLiteral("Finalizar"), this), "ButtOKEStDesc");
  // Enter belongs to the edit box, not to a default button.
  for (QPushButton* b : {addButton, removeButton, finishButton}) b->setAutoDefault(false);
  connect(addButton, &QPushButton::clicked, this, &TypedSampleDialog::AddValue);
  connect(removeButton, &QPushButton::clicked, this, &TypedSampleDialog::RemoveValue);
  // Enter and the button share the same checks but differ on refusal: the button empties the edit
  // box, while Enter leaves the text there to be corrected.
  connect(valueEdit, &QLineEdit::returnPressed, this, &TypedSampleDialog::AddTypedValue);
  connect(finishButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(sizeCaptionLabel);
  top->addWidget(sizeLabel);
  top->addStretch();
  l->addLayout(top);
  l->addWidget(entryLabel);
  auto* entry = new QHBoxLayout();
  entry->addWidget(valueEdit);
  entry->addWidget(addButton);
  entry->addWidget(removeButton);
  l->addLayout(entry);
  l->addWidget(sampleList, 1);
  l->addWidget(finishButton);
}

// Needed before a new sample, since closing the dialog merely hides it and the old rows would
// still be in the list.
void TypedSampleDialog::Reset() {
  sampleList->clear();
  valueEdit->clear();
  sizeLabel->setText(QStringLiteral("0"));
}

int TypedSampleDialog::n() const {
  return sampleList->count();
}

void TypedSampleDialog::showEvent(QShowEvent* event) {
  // The focus is set after the base handler, so typing can start at once.
  QDialog::showEvent(event);
  valueEdit->setFocus();
}

// Takes the edit box's text into the sample when it parses as a number, otherwise warns with
// refusal and returns false. Both ways end with the focus in the edit box, so values can be
// entered one after another.
bool TypedSampleDialog::Add(const char* refusal, bool clearOnRefusal) {
  const QString text = valueEdit->text();
  if (!ParseTypedNumber(S(text))) {
    CurrentPrompter().Warning(refusal);
    if (clearOnRefusal) valueEdit->clear();
    valueEdit->setFocus();
    return false;
  }
  // Stores the text as typed, without outer spaces, and not the parsed number; Values parses it
  // again. Equal values are kept as separate rows.
  sampleList->addItem(text.trimmed());
  // Making the new row current also selects it, so RemoveValue can take back the latest entry
  // without a click in the list.
  sampleList->setCurrentRow(sampleList->count() - 1);
  valueEdit->clear();
  valueEdit->setFocus();
  sizeLabel->setText(QString::number(n()));
  return true;
}

void TypedSampleDialog::AddValue() {
  Add(descriptive::kTypedNotNumber, true);
}

void TypedSampleDialog::AddTypedValue() {
  Add(descriptive::kTypedNotNumberEnter, false);
}

void TypedSampleDialog::RemoveValue() {
  const int row = sampleList->currentRow();
  // A list can have a current row that is not selected, for instance after the selection was
  // cleared. Nothing is removed then, nor when the list is empty.
  if (row < 0 || sampleList->currentItem() == nullptr || !sampleList->currentItem()->isSelected()) {
    return;
  }
  // takeItem hands the item's ownership to the caller, so it must be deleted here.
  delete sampleList->takeItem(row);
  sizeLabel->setText(QString::number(n()));
  valueEdit->setFocus();
}

// Gives the sample in list order. An empty list yields an empty vector, not an empty optional, so
// callers that need data must test n() themselves.
std::optional<std::vector<Extended>> TypedSampleDialog::Values() const {
  std::vector<Extended> v;
  v.reserve(static_cast<std::size_t>(n()));
  for (int i = 0; i < n(); ++i) {
    const auto x = ParseTypedNumber(S(sampleList->item(i)->text()));
    // One unreadable row discards the whole result; a sample with a value silently left out would
    // give wrong statistics.
    if (!x) return std::nullopt;
    v.push_back(*x);
  }
  return v;
}

PercentileOptionsDialog::PercentileOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPct_opt"));
  setWindowTitle(QStringLiteral("Opções do método de percentis"));
  // Radio buttons exclude one another within the same parent. Steps and methods sit in separate
  // group boxes so that choosing one does not clear the other.
  auto* steps = new QGroupBox(this);
  auto* sl = new QVBoxLayout(steps);
  step5Radio = Named(new QRadioButton(QStringLiteral("De 5 em 5%"), steps), "de5");
  step2Point5Radio = Named(new QRadioButton(QStringLiteral("De 2,5 em 2,5%"), steps), "de25");
  step1Radio = Named(new QRadioButton(QStringLiteral("De 1 em 1%"), steps), "de1");
  step5Radio->setChecked(true);
  for (QRadioButton* r : {step5Radio, step2Point5Radio, step1Radio}) sl->addWidget(r);
  auto* methods = new QGroupBox(this);
  auto* ml = new QVBoxLayout(methods);
  method1Radio = Named(
      new QRadioButton(QStringLiteral("Método 1 - média ponderada X(np)"), methods), "Metodo_1");
  method2Radio = Named(
      new QRadioButton(QStringLiteral("Método 2 - Observação mais próxima de X(np)"), methods),
      "Metodo_2");
  method3Radio = Named(
      new QRadioButton(QStringLiteral("Método 3 - distribuição empírica"), methods), "Metodo_3");
  method4Radio =
      Named(new QRadioButton(QStringLiteral("Método 4 - média ponderada de X((n+1)p)"), methods),
            "Metodo_4");
  method5Radio =
      Named(new QRadioButton(QStringLiteral("Método 5 - distribuição empírica com ponderamento"),
                             methods),
            "Metodo_5");
  method1Radio->setChecked(true);
  for (QRadioButton* r : {method1Radio, method2Radio, method3Radio, method4Radio, method5Radio})
    ml->addWidget(r);
  finishButton = Finish(this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(steps);
  l->addWidget(methods);
  l->addWidget(finishButton);
}

// The 5 % step is the fallback, matching the button checked in the constructor.
descriptive::PercentileStep PercentileOptionsDialog::Step() const {
  if (step2Point5Radio->isChecked()) return descriptive::PercentileStep::kTwoAndHalf;
  if (step1Radio->isChecked()) return descriptive::PercentileStep::kOne;
  return descriptive::PercentileStep::kFive;
}

int PercentileOptionsDialog::Method() const {
  // The array order defines the method numbers: the third button, at index 2, returns 3. A
  // reordering here would change the method that is computed.
  const QRadioButton* m[] = {method1Radio, method2Radio, method3Radio, method4Radio, method5Radio};
  for (int i = 0; i < 5; ++i) {
    if (m[i]->isChecked()) return i + 1;
  }
  return 1;
}

// Two separate kinds of choice: the tests are check boxes and may be combined or all left off,
// while the alternative hypothesis is one of three radio buttons.
MeanTestOptionsDialog::MeanTestOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TTestMu_Mu0"));
  setWindowTitle(QStringLiteral("Teste de hipótese H0: M = m0"));
  auto* tests = new QGroupBox(QStringLiteral("Escolha as opções"), this);
  auto* tl = new QVBoxLayout(tests);
  tTestCheck =
      Named(new QCheckBox(QStringLiteral("Teste t (supondo normalidade)"), tests), "Teste_t");
  wilcoxonCheck = Named(
      new QCheckBox(QStringLiteral("Teste de postos com sinais de Wilcoxon"), tests), "Teste_W");
  signTestCheck =
      Named(new QCheckBox(QStringLiteral("Teste do Sinal (teste binomial)"), tests), "Teste_Sinal");
  for (QCheckBox* c : {tTestCheck, wilcoxonCheck, signTestCheck}) tl->addWidget(c);
  auto* label = new QLabel(QStringLiteral("Teste da hipótese nula"), this);
  auto* moLabel = new QLabel(QStringLiteral("H0: M = m0 (escreva o valor de m0):"), this);
  hypothesisMeanEdit = Named(new QLineEdit(QStringLiteral("0"), this), "MoEd");
  auto* alt = new QGroupBox(QStringLiteral("Hipótese alternativa"), this);
  auto* al = new QVBoxLayout(alt);
  twoSidedRadio = Named(new QRadioButton(QStringLiteral("H1: m <> m0"), alt), "Bilateral");
  greaterRadio = Named(new QRadioButton(QStringLiteral("H1: m  >  m0"), alt), "unimaior");
  lessRadio = Named(new QRadioButton(QStringLiteral("H1: m  < m0"), alt), "unimenor");
  twoSidedRadio->setChecked(true);
  for (QRadioButton* r : {twoSidedRadio, greaterRadio, lessRadio}) al->addWidget(r);
  finishButton = Named(new QPushButton(QStringLiteral("Finalizar"), this), "Button1");
  finishButton->setAutoDefault(false);
  connect(finishButton, &QPushButton::clicked, this, [this] {
    // The text becomes m0 only through this button. Closing the dialog another way leaves the
    // earlier m0 in force, even if the edit box shows something else.
    m0 = descriptive::ReadHypothesisedMean(S(hypothesisMeanEdit->text()));
    accept();
  });
  auto* l = new QVBoxLayout(this);
  l->addWidget(tests);
  l->addWidget(label);
  l->addWidget(moLabel);
  l->addWidget(hypothesisMeanEdit);
  l->addWidget(alt);
  l->addWidget(finishButton);
}

// Check boxes and radio buttons are read as they stand now, whereas m0 is the value stored at the
// last press of the finish button.
descriptive::MeanTestOptions MeanTestOptionsDialog::Options() const {
  descriptive::MeanTestOptions o;
  o.t = tTestCheck->isChecked();
  o.wilcoxon = wilcoxonCheck->isChecked();
  o.sign = signTestCheck->isChecked();
  o.m0 = m0;
  // Two-sided is what remains when neither one-sided button is checked.
  o.alternative = greaterRadio->isChecked() ? descriptive::Alternative::kGreater
                  : lessRadio->isChecked()  ? descriptive::Alternative::kLess
                                            : descriptive::Alternative::kTwoSided;
  return o;
}

FrequencyOptionsDialog::FrequencyOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDist_Freq"));
  setWindowTitle(QStringLiteral("Distibruição freqüências"));
  empiricalRadio = Named(new QRadioButton(QStringLiteral("Método empírico"), this), "MEMP");
  scottRadio =
      Named(new QRadioButton(QStringLiteral("Método de Scott (1979) - Biometrics"), this), "Scott");
  manualRadio =
      Named(new QRadioButton(QStringLiteral("Determinar o número de classes manualmente"), this),
            "K_manual");
  empiricalRadio->setChecked(true);
  auto* plot = new QGroupBox(QStringLiteral("Plotar a normal"), this);
  auto* pl = new QVBoxLayout(plot);
  normalCheck = Named(new QCheckBox(QStringLiteral("Distribuição Normal"), plot), "Normal");
  pl->addWidget(normalCheck);
  finishButton = Finish(this);
  // Uses clicked and not toggled: setChecked from code then does not ask for a number, and
  // clicking the button while it is already chosen asks again.
  connect(manualRadio, &QRadioButton::clicked, this, &FrequencyOptionsDialog::AskClassCount);
  auto* l = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{empiricalRadio, scottRadio, manualRadio, plot,
                                                    finishButton}) {
    l->addWidget(w);
  }
}

void FrequencyOptionsDialog::showEvent(QShowEvent* event) {
  // The class method returns to the empirical one at each opening, so a manual count has to be
  // asked for again. The normal-curve box is left as the user set it.
  empiricalRadio->setChecked(true);
  QDialog::showEvent(event);
}

void FrequencyOptionsDialog::AskClassCount() {
  // The click has already checked the button; this serves direct calls from code.
  manualRadio->setChecked(true);
  const auto text = CurrentPrompter().InputText("Número de classes", "k : número de classes", "");
  // A cancelled prompt and a text that is not accepted as a class count both end as an empty k, so
  // both fall back to the empirical method and leave manualK unchanged.
  const auto k = text ? descriptive::ReadManualClasses(*text) : std::nullopt;
  if (!k) {
    empiricalRadio->setChecked(true);
    return;
  }
  manualK = *k;
}

// When this returns kManual, the number of classes to use is in manualK.
descriptive::ClassMethod FrequencyOptionsDialog::Method() const {
  if (scottRadio->isChecked()) return descriptive::ClassMethod::kScott;
  if (manualRadio->isChecked()) return descriptive::ClassMethod::kManual;
  return descriptive::ClassMethod::kEmpirical;
}

// Holds a reference to the table source, which must therefore outlive the dialog. The combo box
// stays empty until the first showing.
ByVariableDialog::ByVariableDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TEscolhaVar"));
  setWindowTitle(QStringLiteral("Escolha a variável para fazer análise pelos seus níveis"));
  variableCombo = Named(new QComboBox(this), "ByVar");
  finishButton = Finish(this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(variableCombo);
  l->addWidget(finishButton);
}

void ByVariableDialog::showEvent(QShowEvent* event) {
  // Filled again at each showing, because another table may have been opened since. The earlier
  // choice is dropped and the first column selected; without an open table the list stays empty.
  variableCombo->clear();
  if (table_.TableOpen()) {
    const Table& t = table_.CurrentTable();
    // Columns are added in table order with none left out, so the combo box index equals the
    // column index.
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) variableCombo->addItem(Q(t.Name(c)));
  }
  if (variableCombo->count() > 0) variableCombo->setCurrentIndex(0);
  QDialog::showEvent(event);
}

RecordRangeDialog::RecordRangeDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TObsSel"));
  setWindowTitle(QStringLiteral("Selecione as observações inicial e final"));
  firstRecordEdit = Named(new QLineEdit(QStringLiteral("1"), this), "ObsI");
  lastRecordEdit = Named(new QLineEdit(QStringLiteral("1"), this), "ObsF");
  // Built by hand, since the range has to be read before the dialog closes.
  finishButton = Named(new QPushButton(QStringLiteral("Finalizar"), this), "Button1");
  finishButton->setAutoDefault(false);
  connect(finishButton, &QPushButton::clicked, this, &RecordRangeDialog::ReadRange);
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Observação inicial:"), this));
  l->addWidget(firstRecordEdit);
  l->addWidget(new QLabel(QStringLiteral("Observação final:"), this));
  l->addWidget(lastRecordEdit);
  l->addWidget(finishButton);
}

void RecordRangeDialog::showEvent(QShowEvent* event) {
  firstRecordEdit->setText(QStringLiteral("1"));
  // Offers the whole table at each opening: 250 records give 1 to 250. Without a table, or with an
  // empty one, both boxes show 1.
  const std::size_t n = table_.TableOpen() ? table_.CurrentTable().RecordCount() : 0;
  lastRecordEdit->setText(QString::number(n > 0 ? n : 1));
  QDialog::showEvent(event);
}

// Turns the two texts into range and then closes. Leaving the dialog without the button keeps the
// earlier range.
void RecordRangeDialog::ReadRange() {
  // Without an open table the count is taken as 1, in line with the 1 to 1 shown in the boxes; an
  // open table without records passes 0.
  const std::size_t n = table_.TableOpen() ? table_.CurrentTable().RecordCount() : 1;
  range = descriptive::CorrectRecordRange(S(firstRecordEdit->text()), S(lastRecordEdit->text()), n);
  accept();
}

}  // namespace ondrel::gui
