#include "gui/calculators/calculator_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "calculators/calculators.h"
#include "gui/anova/anova_widgets.h"
#include "gui/calculators/collecting_buffer.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;
namespace calc = ondrel::calculators;

namespace {

calc::Event EventOf(const QRadioButton* equal, const QRadioButton* greater) {
  if (equal->isChecked()) return calc::Event::Equal;
  if (greater->isChecked()) return calc::Event::Greater;
  return calc::Event::AtMost;
}

QGroupBox* EventGroup(QWidget* parent, const QString& caption, QRadioButton*& equal,
                      QRadioButton*& greater, QRadioButton*& atMost, const QString& equalText) {
  QGroupBox* g = Group(parent, "RadioGroup1", caption);
  equal = Radio(g, "Rbt_PI", equalText);
  greater = Radio(g, "Rbt_PM", QStringLiteral("P(Y > y)"));
  atMost = Radio(g, "Rbt_PMI", QStringLiteral("P(Y <= y)"));
  equal->setChecked(true);
  auto* l = new QVBoxLayout(g);
  l->addWidget(equal);
  l->addWidget(greater);
  l->addWidget(atMost);
  return g;
}

// A long table shows its progress (the cumulative probability reached) after a
// second and can be cancelled.
class TableProgressDialog {
 public:
  explicit TableProgressDialog(QWidget* parent)
      : dialog_(QStringLiteral("Calculando a tabela..."), QStringLiteral("Cancelar"), 0, 1000,
                parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(1000);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
  }
  calc::TableProgress Callback() {
    return [this](Extended cumulative) {
      dialog_.setValue(static_cast<int>(cumulative * 1000));
      return !dialog_.wasCanceled();
    };
  }

 private:
  QProgressDialog dialog_;
};

}  // namespace

// ---------------------------------------------------------------------------

CalculatorDialog::CalculatorDialog(QWidget* parent) : AnovaForm(parent) {
  Bt_Rel = Button(this, "Bt_Rel", QStringLiteral("Relatório"));
  connect(Bt_Rel, &QPushButton::clicked, this, &CalculatorDialog::HandOverReport);
}

char CalculatorDialog::Separator() const {
  return LocaleDecimalSeparator();
}

void CalculatorDialog::HandOverReport() {
  HandOverCollectedText();
  CloseForm();
}

void CalculatorDialog::LayOutFields(const std::vector<std::pair<QLabel*, QWidget*>>& rows,
                                    QGroupBox* events, QPushButton* calculate,
                                    QPushButton* table) {
  auto* grid = new QGridLayout;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    grid->addWidget(rows[r].first, static_cast<int>(r), 0);
    grid->addWidget(rows[r].second, static_cast<int>(r), 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(calculate);
  buttons->addWidget(table);
  buttons->addStretch(1);
  buttons->addWidget(Bt_Rel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(events);
  layout->addLayout(buttons);
}

// ---------------------------------------------------------------------------

BinomialCalculatorDialog::BinomialCalculatorDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Form_Dist_Bin"));
  setWindowTitle(QStringLiteral("Distribuição binomial"));
  Edt_P = Edit(this, "Edt_P");
  Edt_n = Edit(this, "Edt_n");
  Edt_y = Edit(this, "Edt_y");
  QGroupBox* events = EventGroup(this, QStringLiteral("Selecione o evento"), Rbt_PI, Rbt_PM,
                                 Rbt_PMI, QStringLiteral("P(Y = y) "));
  Btn_calc = Button(this, "Btn_calc", QStringLiteral("Calcular"));
  Button1 = Button(this, "Button1", QStringLiteral("Distribuição de probabilidade"));
  Edit_resul = Edit(this, "Edit_resul");
  Edit_resul->setReadOnly(true);

  LayOutFields({{Label(this, "Label1", QStringLiteral("Probabilidade de  sucessos (P):")), Edt_P},
                {Label(this, "Label2", QStringLiteral("Tamanho da amostra (n): ")), Edt_n},
                {Label(this, "Label3", QStringLiteral("Número de sucessos (y):")), Edt_y},
                {Label(this, "Label4", QStringLiteral("Resultados")), Edit_resul}},
               events, Btn_calc, Button1);

  connect(Btn_calc, &QPushButton::clicked, this, &BinomialCalculatorDialog::Calculate);
  connect(Button1, &QPushButton::clicked, this, &BinomialCalculatorDialog::WriteTable);
}

void BinomialCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::BinomialFields f{S(Edt_P->text()), S(Edt_n->text()), S(Edt_y->text()),
                                 EventOf(Rbt_PI, Rbt_PM)};
    if (const auto a = calc::BinomialProbability(f, Separator(), CurrentPrompter())) {
      Edit_resul->setText(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

void BinomialCalculatorDialog::WriteTable() {
  RunGuarded(
      [this] {
        const calc::BinomialFields f{S(Edt_P->text()), S(Edt_n->text()), S(Edt_y->text()),
                                     calc::Event::Equal};
        TableProgressDialog progress(this);
        if (const auto table =
                calc::BinomialTable(f, Separator(), CurrentPrompter(), progress.Callback())) {
          AppendToCollectingBuffer(*table);
          Bt_Rel->setFocus();
        }
      },
      true);
}

// ---------------------------------------------------------------------------

PoissonCalculatorDialog::PoissonCalculatorDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Form_Dist_Poi"));
  setWindowTitle(QStringLiteral("Distribuição de Poisson"));
  Edit_k = Edit(this, "Edit_k");
  Edit_y = Edit(this, "Edit_y");
  QGroupBox* events = EventGroup(this, QStringLiteral("Selecione a opção"), Rbt_PI, Rbt_PM, Rbt_PMI,
                                 QStringLiteral("P(Y = y)"));
  Btn_Calc = Button(this, "Btn_Calc", QStringLiteral("Calcular"));
  Button1 = Button(this, "Button1", QStringLiteral("Distribuição de probabilidade"));
  Edt_Res = Edit(this, "Edt_Res");
  Edt_Res->setReadOnly(true);
  Bt_Rel->setText(QStringLiteral(" Relatório"));

  LayOutFields({{Label(this, "Label1", QStringLiteral("Digite a média de Poisson (k):")), Edit_k},
                {Label(this, "Label2", QStringLiteral("Digite o valor de y:")), Edit_y},
                {Label(this, "Label3", QStringLiteral("Resultados:")), Edt_Res}},
               events, Btn_Calc, Button1);

  connect(Btn_Calc, &QPushButton::clicked, this, &PoissonCalculatorDialog::Calculate);
  connect(Button1, &QPushButton::clicked, this, &PoissonCalculatorDialog::WriteTable);
}

void PoissonCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::PoissonFields f{S(Edit_k->text()), S(Edit_y->text()), EventOf(Rbt_PI, Rbt_PM)};
    if (const auto a = calc::PoissonProbability(f, Separator(), CurrentPrompter())) {
      Edt_Res->setText(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

void PoissonCalculatorDialog::WriteTable() {
  RunGuarded(
      [this] {
        const calc::PoissonFields f{S(Edit_k->text()), S(Edit_y->text()), calc::Event::Equal};
        TableProgressDialog progress(this);
        if (const auto table =
                calc::PoissonTable(f, Separator(), CurrentPrompter(), progress.Callback())) {
          AppendToCollectingBuffer(*table);
          Bt_Rel->setFocus();
        }
      },
      true);
}

// ---------------------------------------------------------------------------

ModeCalculatorDialog::ModeCalculatorDialog(QWidget* parent, const QString& probabilityCaption,
                                           const QString& quantileCaption)
    : CalculatorDialog(parent) {
  QGroupBox* modes = Group(this, "RadioGroup1", QStringLiteral("Escolha a opção"));
  RdBt_C_Prob = Radio(modes, "RdBt_C_Prob", probabilityCaption);
  Rd_C_Q = Radio(modes, "Rd_C_Q", quantileCaption);
  RdBt_C_Prob->setChecked(true);
  auto* ml = new QVBoxLayout(modes);
  ml->addWidget(RdBt_C_Prob);
  ml->addWidget(Rd_C_Q);
  Bt_calcular = Button(this, "Bt_calcular", QStringLiteral("Calcular"));
  Ed_res = Edit(this, "Ed_res");
  Ed_res->setReadOnly(true);
  fields_ = new QGridLayout;

  auto* result = new QHBoxLayout;
  result->addWidget(Label(this, "Lb_res", QStringLiteral("Resultados:")));
  result->addWidget(Ed_res, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Bt_calcular);
  buttons->addStretch(1);
  buttons->addWidget(Bt_Rel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modes);
  layout->addLayout(fields_);
  layout->addLayout(result);
  layout->addLayout(buttons);
  resize(560, 300);

  connect(RdBt_C_Prob, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyMode(true);
  });
  connect(Rd_C_Q, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyMode(true);
  });
  connect(Bt_calcular, &QPushButton::clicked, this, [this] { Calculate(); });
}

bool ModeCalculatorDialog::QuantileMode() const {
  return Rd_C_Q->isChecked();
}

QLineEdit* ModeCalculatorDialog::AddField(const char* name, const QString& label,
                                          const QString& text) {
  const int row = fields_->rowCount();
  QLineEdit* e = Edit(this, name, text);
  QLabel* l = Label(this, (std::string("Lb_") + name).c_str(), label);
  fields_->addWidget(l, row, 0);
  fields_->addWidget(e, row, 1);
  return e;
}

QLabel* ModeCalculatorDialog::LabelOf(QLineEdit* e) const {
  return findChild<QLabel*>(QStringLiteral("Lb_") + e->objectName());
}

void ModeCalculatorDialog::Finish(QLineEdit* critical, QLineEdit* probability,
                                  QLineEdit* hiddenInQuantile) {
  critical_ = critical;
  probability_ = probability;
  hiddenInQuantile_ = hiddenInQuantile;
  ApplyMode(false);
}

void ModeCalculatorDialog::ApplyMode(bool clear) {
  const bool quantile = QuantileMode();
  critical_->setVisible(!quantile);
  LabelOf(critical_)->setVisible(!quantile);
  probability_->setVisible(quantile);
  LabelOf(probability_)->setVisible(quantile);
  if (hiddenInQuantile_ != nullptr) {
    hiddenInQuantile_->setVisible(!quantile);
    LabelOf(hiddenInQuantile_)->setVisible(!quantile);
  }
  if (clear) (quantile ? probability_ : critical_)->clear();
}

void ModeCalculatorDialog::ShowResult(const QString& text) {
  Ed_res->setText(text);
}

namespace {
calc::Mode ModeOf(const ModeCalculatorDialog& f) {
  return f.QuantileMode() ? calc::Mode::Quantile : calc::Mode::Probability;
}
}  // namespace

// ---------------------------------------------------------------------------

NormalCalculatorDialog::NormalCalculatorDialog(QWidget* parent)
    : ModeCalculatorDialog(parent,
                           QStringLiteral("Cálculo da probabilidade (p), dado xc => P(X > xc) = p"),
                           QStringLiteral("Cálculo dos quantis (xc), dado p => P(X > xc) = p")) {
  setObjectName(QStringLiteral("Form_Calc_Prob4"));
  setWindowTitle(QStringLiteral("Distribuição normal"));
  Ed_med = AddField("Ed_med", QStringLiteral("Média:"), QStringLiteral("0"));
  Ed_var = AddField("Ed_var", QStringLiteral("Variância:"), QStringLiteral("1"));
  Ed_xc = AddField("Ed_xc", QStringLiteral("Valor de xc (real):"));
  Ed_p = AddField("Ed_p", QStringLiteral("Valor de p, tal que P(X > xc)=p :"));
  Finish(Ed_xc, Ed_p);
}

void NormalCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::NormalFields f{S(Ed_med->text()), S(Ed_var->text()), S(Ed_xc->text()),
                               S(Ed_p->text()), ModeOf(*this)};
    if (const auto a = calc::NormalCalculation(f, Separator(), CurrentPrompter())) {
      ShowResult(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

StudentTCalculatorDialog::StudentTCalculatorDialog(QWidget* parent)
    : ModeCalculatorDialog(
          parent, QStringLiteral("Cálculo da probabilidade (p), dado tc => P( T > tc ) = p"),
          QStringLiteral("Cálculo dos quantis (tc), dado p => P( T > tc ) = p")) {
  setObjectName(QStringLiteral("Form_Calc_t"));
  setWindowTitle(QStringLiteral("Distribuição de t"));
  lambda =
      AddField("lambda", QStringLiteral("Parâmetro de não centralidade:"), QStringLiteral("0"));
  Ed_GL = AddField("Ed_GL", QStringLiteral("Graus de liberdade ( v > 0 ):"));
  Ed_tc = AddField("Ed_tc", QStringLiteral("Valor de tc, tal que P( T > tc ) = p:"));
  Ed_pr = AddField("Ed_pr", QStringLiteral("Valor de p, tal que P( T > tc ) = p:"));
  Finish(Ed_tc, Ed_pr);
}

void StudentTCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::TFields f{S(lambda->text()), S(Ed_GL->text()), S(Ed_tc->text()), S(Ed_pr->text()),
                          ModeOf(*this)};
    if (const auto a = calc::TCalculation(f, Separator(), CurrentPrompter())) {
      ShowResult(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

ChiSquareCalculatorDialog::ChiSquareCalculatorDialog(QWidget* parent)
    : ModeCalculatorDialog(
          parent, QStringLiteral("Cálculo da probabilidade (p), dado x2c => P( X2 > X2c ) = p"),
          QStringLiteral("Cálculo dos quantis (x2c), dado p => P( X2 > x2c ) = p")) {
  setObjectName(QStringLiteral("Form_Calc_Qui"));
  setWindowTitle(QStringLiteral("Distribuição de qui-quadrado"));
  lambda =
      AddField("lambda", QStringLiteral("Parâmetro de não centralidade:"), QStringLiteral("0"));
  Ed_GL = AddField("Ed_GL", QStringLiteral("Graus de liberdade ( v > 0 ):"));
  Ed_x2c = AddField("Ed_x2c", QStringLiteral("Valor de x2c, tal que P( X2 > x2c ) = p:"));
  Ed_pr = AddField("Ed_pr", QStringLiteral("Valor de p, tal que P( X2 > x2c ) = p:"));
  Finish(Ed_x2c, Ed_pr, lambda);
}

void ChiSquareCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::ChiSquareFields f{S(lambda->text()), S(Ed_GL->text()), S(Ed_x2c->text()),
                                  S(Ed_pr->text()), ModeOf(*this)};
    if (const auto a = calc::ChiSquareCalculation(f, Separator(), CurrentPrompter())) {
      ShowResult(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

FCalculatorDialog::FCalculatorDialog(QWidget* parent)
    : ModeCalculatorDialog(
          parent, QStringLiteral("Cálculo da probabilidade (p), dado fc => P( F > fc ) = p"),
          QStringLiteral("Cálculo dos quantis (fc), dado p => P( F > fc ) = p")) {
  setObjectName(QStringLiteral("Form_Calc_F"));
  setWindowTitle(QStringLiteral("Distribuição F"));
  Ed_v1 = AddField("Ed_v1", QStringLiteral("Graus de liberdade do numerador (V1): "));
  Ed_v2 = AddField("Ed_v2", QStringLiteral("Graus de liberdade do denominador (V2): "));
  // The degrees of freedom take digits only.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  Ed_v1->setValidator(new QRegularExpressionValidator(digits, Ed_v1));
  Ed_v2->setValidator(new QRegularExpressionValidator(digits, Ed_v2));
  Ed_fc = AddField("Ed_fc", QStringLiteral("Valor de fc, tal que P( F > fc ) = p:"));
  Ed_p = AddField("Ed_p", QStringLiteral("Valor de (p), tal que P( F > fc ) = p:"));
  Bt_Rel->setText(QStringLiteral("Sair - Relatório"));
  Finish(Ed_fc, Ed_p);
}

void FCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::FFields f{S(Ed_v1->text()), S(Ed_v2->text()), S(Ed_fc->text()), S(Ed_p->text()),
                          ModeOf(*this)};
    if (const auto a = calc::FCalculation(f, Separator(), CurrentPrompter())) {
      ShowResult(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

// ---------------------------------------------------------------------------

DistributionChoiceDialog::DistributionChoiceDialog(QWidget* parent) : AnovaForm(parent) {
  setObjectName(QStringLiteral("Form_Calc_Prb"));
  setWindowTitle(QStringLiteral("Cálculo de Probabilidades"));
  QGroupBox* g =
      Group(this, "RadioGroup1", QStringLiteral("Selecione a distribuição de probabilidade"));
  Rbt_Bin = Radio(g, "Rbt_Bin", QStringLiteral("Distribuição Binomial"));
  Rbt_Poi = Radio(g, "Rbt_Poi", QStringLiteral("Distribuição de Poisson"));
  Rbt_Norm = Radio(g, "Rbt_Norm", QStringLiteral("Distribuição normal"));
  Rbt_t = Radio(g, "Rbt_t", QStringLiteral("Distribuição de t"));
  Rbt_X2 = Radio(g, "Rbt_X2", QStringLiteral("Distribuição de qui-quadrado"));
  Rbt_F = Radio(g, "Rbt_F", QStringLiteral("Distribuição de F"));
  Rbt_Bin->setChecked(true);
  auto* gl = new QVBoxLayout(g);
  for (QRadioButton* r : {Rbt_Bin, Rbt_Poi, Rbt_Norm, Rbt_t, Rbt_X2, Rbt_F}) gl->addWidget(r);
  BitBtn_OK = Button(this, "BitBtn_OK", QStringLiteral("Ok"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn_OK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(g);
  layout->addLayout(buttons);

  binomial = new BinomialCalculatorDialog(this);
  poisson = new PoissonCalculatorDialog(this);
  normal = new NormalCalculatorDialog(this);
  studentT = new StudentTCalculatorDialog(this);
  chiSquare = new ChiSquareCalculatorDialog(this);
  fisherF = new FCalculatorDialog(this);

  connect(BitBtn_OK, &QPushButton::clicked, this, &DistributionChoiceDialog::OpenChosenCalculator);
}

void DistributionChoiceDialog::OpenChosenCalculator() {
  calc::Distribution d = calc::Distribution::Binomial;
  CalculatorDialog* calculator = binomial;
  if (Rbt_Poi->isChecked()) {
    d = calc::Distribution::Poisson;
    calculator = poisson;
  } else if (Rbt_Norm->isChecked()) {
    d = calc::Distribution::Normal;
    calculator = normal;
  } else if (Rbt_t->isChecked()) {
    d = calc::Distribution::StudentT;
    calculator = studentT;
  } else if (Rbt_X2->isChecked()) {
    d = calc::Distribution::ChiSquare;
    calculator = chiSquare;
  } else if (Rbt_F->isChecked()) {
    d = calc::Distribution::F;
    calculator = fisherF;
  }
  ClearCollectingBuffer();
  AppendToCollectingBuffer(calc::TitleLine(d) + "\r\n");
  calculator->exec();
  CloseForm();
}

}  // namespace ondrel::gui
