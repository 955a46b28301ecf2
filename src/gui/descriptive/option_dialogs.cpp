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

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QPushButton* Finish(QDialog* d, const char* name = "Button1") {
  auto* b = Named(new QPushButton(QStringLiteral("Finalizar"), d), name);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, d, &QDialog::accept);
  return b;
}

}  // namespace

SampleSourceDialog::SampleSourceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDialogodeanal"));
  setWindowTitle(QStringLiteral("Escolha a forma que vai utilizar"));
  Arquivo = Named(new QRadioButton(QStringLiteral("Arquivo pronto"), this), "Arquivo");
  Digitar = Named(new QRadioButton(QStringLiteral("Digitar os dados"), this), "Digitar");
  Arquivo->setChecked(true);
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancelar"), this), "CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(Arquivo);
  l->addWidget(Digitar);
  auto* row = new QHBoxLayout();
  row->addWidget(OKBtn);
  row->addWidget(CancelBtn);
  l->addLayout(row);
}

TypedSampleDialog::TypedSampleDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm_Est_Desc"));
  setWindowTitle(QStringLiteral("Estatísticas Descritivas"));
  LableTam_n = Named(new QLabel(QStringLiteral("Tamanho da amostra: "), this), "LableTam_n");
  Label_n = Named(new QLabel(QStringLiteral("0"), this), "Label_n");
  Label_digite_i = Named(new QLabel(QStringLiteral("Digite o próximo elemento amostral: "), this),
                         "Label_digite_i");
  Edit_elmtos = Named(new QLineEdit(this), "Edit_elmtos");
  AddButn = Named(new QPushButton(QStringLiteral("Acrescentar"), this), "AddButn");
  RemoveBtn = Named(new QPushButton(QStringLiteral("Remover"), this), "RemoveBtn");
  ListBox_Amost = Named(new QListWidget(this), "ListBox_Amost");
  ButtOKEStDesc = Named(new QPushButton(QStringLiteral("Finalizar"), this), "ButtOKEStDesc");
  // Enter belongs to the edit box, not to a default button.
  for (QPushButton* b : {AddButn, RemoveBtn, ButtOKEStDesc}) b->setAutoDefault(false);
  connect(AddButn, &QPushButton::clicked, this, &TypedSampleDialog::AddValue);
  connect(RemoveBtn, &QPushButton::clicked, this, &TypedSampleDialog::RemoveValue);
  connect(Edit_elmtos, &QLineEdit::returnPressed, this, &TypedSampleDialog::AddTypedValue);
  connect(ButtOKEStDesc, &QPushButton::clicked, this, &QDialog::accept);
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(LableTam_n);
  top->addWidget(Label_n);
  top->addStretch();
  l->addLayout(top);
  l->addWidget(Label_digite_i);
  auto* entry = new QHBoxLayout();
  entry->addWidget(Edit_elmtos);
  entry->addWidget(AddButn);
  entry->addWidget(RemoveBtn);
  l->addLayout(entry);
  l->addWidget(ListBox_Amost, 1);
  l->addWidget(ButtOKEStDesc);
}

void TypedSampleDialog::Reset() {
  ListBox_Amost->clear();
  Edit_elmtos->clear();
  Label_n->setText(QStringLiteral("0"));
}

int TypedSampleDialog::n() const {
  return ListBox_Amost->count();
}

void TypedSampleDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_elmtos->setFocus();
}

bool TypedSampleDialog::Add(const char* refusal, bool clearOnRefusal) {
  const QString text = Edit_elmtos->text();
  if (!ParseTypedNumber(S(text))) {
    CurrentPrompter().Warning(refusal);
    if (clearOnRefusal) Edit_elmtos->clear();
    Edit_elmtos->setFocus();
    return false;
  }
  ListBox_Amost->addItem(text.trimmed());
  ListBox_Amost->setCurrentRow(ListBox_Amost->count() - 1);
  Edit_elmtos->clear();
  Edit_elmtos->setFocus();
  Label_n->setText(QString::number(n()));
  return true;
}

void TypedSampleDialog::AddValue() {
  Add(descriptive::kTypedNotNumber, true);
}

void TypedSampleDialog::AddTypedValue() {
  Add(descriptive::kTypedNotNumberEnter, false);
}

void TypedSampleDialog::RemoveValue() {
  const int row = ListBox_Amost->currentRow();
  if (row < 0 || ListBox_Amost->currentItem() == nullptr ||
      !ListBox_Amost->currentItem()->isSelected()) {
    return;
  }
  delete ListBox_Amost->takeItem(row);
  Label_n->setText(QString::number(n()));
  Edit_elmtos->setFocus();
}

std::optional<std::vector<Extended>> TypedSampleDialog::Values() const {
  std::vector<Extended> v;
  v.reserve(static_cast<std::size_t>(n()));
  for (int i = 0; i < n(); ++i) {
    const auto x = ParseTypedNumber(S(ListBox_Amost->item(i)->text()));
    if (!x) return std::nullopt;
    v.push_back(*x);
  }
  return v;
}

PercentileOptionsDialog::PercentileOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPct_opt"));
  setWindowTitle(QStringLiteral("Opções do método de percentis"));
  auto* steps = new QGroupBox(this);
  auto* sl = new QVBoxLayout(steps);
  de5 = Named(new QRadioButton(QStringLiteral("De 5 em 5%"), steps), "de5");
  de25 = Named(new QRadioButton(QStringLiteral("De 2,5 em 2,5%"), steps), "de25");
  de1 = Named(new QRadioButton(QStringLiteral("De 1 em 1%"), steps), "de1");
  de5->setChecked(true);
  for (QRadioButton* r : {de5, de25, de1}) sl->addWidget(r);
  auto* methods = new QGroupBox(this);
  auto* ml = new QVBoxLayout(methods);
  Metodo_1 = Named(new QRadioButton(QStringLiteral("Método 1 - média ponderada X(np)"), methods),
                   "Metodo_1");
  Metodo_2 = Named(
      new QRadioButton(QStringLiteral("Método 2 - Observação mais próxima de X(np)"), methods),
      "Metodo_2");
  Metodo_3 = Named(new QRadioButton(QStringLiteral("Método 3 - distribuição empírica"), methods),
                   "Metodo_3");
  Metodo_4 =
      Named(new QRadioButton(QStringLiteral("Método 4 - média ponderada de X((n+1)p)"), methods),
            "Metodo_4");
  Metodo_5 =
      Named(new QRadioButton(QStringLiteral("Método 5 - distribuição empírica com ponderamento"),
                             methods),
            "Metodo_5");
  Metodo_1->setChecked(true);
  for (QRadioButton* r : {Metodo_1, Metodo_2, Metodo_3, Metodo_4, Metodo_5}) ml->addWidget(r);
  Button1 = Finish(this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(steps);
  l->addWidget(methods);
  l->addWidget(Button1);
}

descriptive::PercentileStep PercentileOptionsDialog::Step() const {
  if (de25->isChecked()) return descriptive::PercentileStep::kTwoAndHalf;
  if (de1->isChecked()) return descriptive::PercentileStep::kOne;
  return descriptive::PercentileStep::kFive;
}

int PercentileOptionsDialog::Method() const {
  const QRadioButton* m[] = {Metodo_1, Metodo_2, Metodo_3, Metodo_4, Metodo_5};
  for (int i = 0; i < 5; ++i) {
    if (m[i]->isChecked()) return i + 1;
  }
  return 1;
}

MeanTestOptionsDialog::MeanTestOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TTestMu_Mu0"));
  setWindowTitle(QStringLiteral("Teste de hipótese H0: M = m0"));
  auto* tests = new QGroupBox(QStringLiteral("Escolha as opções"), this);
  auto* tl = new QVBoxLayout(tests);
  Teste_t = Named(new QCheckBox(QStringLiteral("Teste t (supondo normalidade)"), tests), "Teste_t");
  Teste_W = Named(new QCheckBox(QStringLiteral("Teste de postos com sinais de Wilcoxon"), tests),
                  "Teste_W");
  Teste_Sinal =
      Named(new QCheckBox(QStringLiteral("Teste do Sinal (teste binomial)"), tests), "Teste_Sinal");
  for (QCheckBox* c : {Teste_t, Teste_W, Teste_Sinal}) tl->addWidget(c);
  auto* label = new QLabel(QStringLiteral("Teste da hipótese nula"), this);
  auto* moLabel = new QLabel(QStringLiteral("H0: M = m0 (escreva o valor de m0):"), this);
  MoEd = Named(new QLineEdit(QStringLiteral("0"), this), "MoEd");
  auto* alt = new QGroupBox(QStringLiteral("Hipótese alternativa"), this);
  auto* al = new QVBoxLayout(alt);
  Bilateral = Named(new QRadioButton(QStringLiteral("H1: m <> m0"), alt), "Bilateral");
  unimaior = Named(new QRadioButton(QStringLiteral("H1: m  >  m0"), alt), "unimaior");
  unimenor = Named(new QRadioButton(QStringLiteral("H1: m  < m0"), alt), "unimenor");
  Bilateral->setChecked(true);
  for (QRadioButton* r : {Bilateral, unimaior, unimenor}) al->addWidget(r);
  Button1 = Named(new QPushButton(QStringLiteral("Finalizar"), this), "Button1");
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] {
    m0 = descriptive::ReadHypothesisedMean(S(MoEd->text()));
    accept();
  });
  auto* l = new QVBoxLayout(this);
  l->addWidget(tests);
  l->addWidget(label);
  l->addWidget(moLabel);
  l->addWidget(MoEd);
  l->addWidget(alt);
  l->addWidget(Button1);
}

descriptive::MeanTestOptions MeanTestOptionsDialog::Options() const {
  descriptive::MeanTestOptions o;
  o.t = Teste_t->isChecked();
  o.wilcoxon = Teste_W->isChecked();
  o.sign = Teste_Sinal->isChecked();
  o.m0 = m0;
  o.alternative = unimaior->isChecked()   ? descriptive::Alternative::kGreater
                  : unimenor->isChecked() ? descriptive::Alternative::kLess
                                          : descriptive::Alternative::kTwoSided;
  return o;
}

FrequencyOptionsDialog::FrequencyOptionsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDist_Freq"));
  setWindowTitle(QStringLiteral("Distibruição freqüências"));
  MEMP = Named(new QRadioButton(QStringLiteral("Método empírico"), this), "MEMP");
  Scott =
      Named(new QRadioButton(QStringLiteral("Método de Scott (1979) - Biometrics"), this), "Scott");
  K_manual =
      Named(new QRadioButton(QStringLiteral("Determinar o número de classes manualmente"), this),
            "K_manual");
  MEMP->setChecked(true);
  auto* plot = new QGroupBox(QStringLiteral("Plotar a normal"), this);
  auto* pl = new QVBoxLayout(plot);
  Normal = Named(new QCheckBox(QStringLiteral("Distribuição Normal"), plot), "Normal");
  pl->addWidget(Normal);
  Button1 = Finish(this);
  connect(K_manual, &QRadioButton::clicked, this, &FrequencyOptionsDialog::AskClassCount);
  auto* l = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{MEMP, Scott, K_manual, plot, Button1}) {
    l->addWidget(w);
  }
}

void FrequencyOptionsDialog::showEvent(QShowEvent* event) {
  MEMP->setChecked(true);
  QDialog::showEvent(event);
}

void FrequencyOptionsDialog::AskClassCount() {
  K_manual->setChecked(true);
  const auto text = CurrentPrompter().InputText("Número de classes", "k : número de classes", "");
  const auto k = text ? descriptive::ReadManualClasses(*text) : std::nullopt;
  if (!k) {
    MEMP->setChecked(true);
    return;
  }
  manualK = *k;
}

descriptive::ClassMethod FrequencyOptionsDialog::Method() const {
  if (Scott->isChecked()) return descriptive::ClassMethod::kScott;
  if (K_manual->isChecked()) return descriptive::ClassMethod::kManual;
  return descriptive::ClassMethod::kEmpirical;
}

ByVariableDialog::ByVariableDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TEscolhaVar"));
  setWindowTitle(QStringLiteral("Escolha a variável para fazer análise pelos seus níveis"));
  ByVar = Named(new QComboBox(this), "ByVar");
  Button1 = Finish(this);
  auto* l = new QVBoxLayout(this);
  l->addWidget(ByVar);
  l->addWidget(Button1);
}

void ByVariableDialog::showEvent(QShowEvent* event) {
  ByVar->clear();
  if (table_.TableOpen()) {
    const Table& t = table_.CurrentTable();
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) ByVar->addItem(Q(t.Name(c)));
  }
  if (ByVar->count() > 0) ByVar->setCurrentIndex(0);
  QDialog::showEvent(event);
}

RecordRangeDialog::RecordRangeDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TObsSel"));
  setWindowTitle(QStringLiteral("Selecione as observações inicial e final"));
  ObsI = Named(new QLineEdit(QStringLiteral("1"), this), "ObsI");
  ObsF = Named(new QLineEdit(QStringLiteral("1"), this), "ObsF");
  Button1 = Named(new QPushButton(QStringLiteral("Finalizar"), this), "Button1");
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &RecordRangeDialog::ReadRange);
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Observação inicial:"), this));
  l->addWidget(ObsI);
  l->addWidget(new QLabel(QStringLiteral("Observação final:"), this));
  l->addWidget(ObsF);
  l->addWidget(Button1);
}

void RecordRangeDialog::showEvent(QShowEvent* event) {
  ObsI->setText(QStringLiteral("1"));
  const std::size_t n = table_.TableOpen() ? table_.CurrentTable().RecordCount() : 0;
  ObsF->setText(QString::number(n > 0 ? n : 1));
  QDialog::showEvent(event);
}

void RecordRangeDialog::ReadRange() {
  const std::size_t n = table_.TableOpen() ? table_.CurrentTable().RecordCount() : 1;
  range = descriptive::CorrectRecordRange(S(ObsI->text()), S(ObsF->text()), n);
  accept();
}

}  // namespace ondrel::gui
