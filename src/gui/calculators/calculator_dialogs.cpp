/*
 * Lets the user choose a probability distribution, calculate with it and collect the answers as
 * text for a report. DistributionChoiceDialog clears the shared collecting buffer, writes a title
 * into it and opens the chosen calculator modally. Each calculation passes the fields as typed to
 * the calculators library and, on success, shows the result and appends a block to the buffer; the
 * report button hands the buffer over and closes the calculator. The binomial and Poisson forms
 * work with an event and can write a whole table, while the other four switch between probability
 * and quantile through ModeCalculatorDialog.
 */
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

// The third radio is not passed in: when neither of these two is checked, the event is AtMost.
calc::Event EventOf(const QRadioButton* equal, const QRadioButton* greater) {
  if (equal->isChecked()) return calc::Event::Equal;
  if (greater->isChecked()) return calc::Event::Greater;
  return calc::Event::AtMost;
}

// The radios come back through the reference parameters, which the callers bind to their own
// members. P(Y = y) starts checked, so there is an event to read even if the user picks none.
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
  // The bar counts thousandths of cumulative probability. That value can reach 1000 while rows are
  // still being written, so automatic closing and resetting are turned off; the dialog goes away
  // when this object is destroyed.
  explicit TableProgressDialog(QWidget* parent)
      : dialog_(QStringLiteral("Calculando a tabela..."), QStringLiteral("Cancelar"), 0, 1000,
                parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(1000);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
  }
  // A cumulative probability of 0.4567 sets the bar to 456. Because the dialog is modal, setValue
  // also processes events, which is how a click on Cancel is noticed during the calculation. The
  // return value is false once the user has cancelled. The callback holds a pointer to this object
  // and must not outlive it.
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
  // The button is created here but placed by others: LayOutFields for the binomial and Poisson
  // forms, and the ModeCalculatorDialog constructor for the rest.
  reportButton = Button(this, "Bt_Rel", QStringLiteral("Relatório"));
  connect(reportButton, &QPushButton::clicked, this, &CalculatorDialog::HandOverReport);
}

// Asked for at each calculation, so no form keeps its own copy of the separator.
char CalculatorDialog::Separator() const {
  return LocaleDecimalSeparator();
}

// Hands over whatever has been collected since the buffer was last cleared, then closes the form.
// Several calculations made before this click therefore end up in the same report.
void CalculatorDialog::HandOverReport() {
  HandOverCollectedText();
  CloseForm();
}

// Places each pair on its own grid row, label on the left and field on the right, in the order
// given. It installs the dialog's main layout, so it can be called once per form, after the
// widgets exist; Qt does not replace a layout that is already set.
void CalculatorDialog::LayOutFields(const std::vector<std::pair<QLabel*, QWidget*>>& rows,
                                    QGroupBox* events, QPushButton* calculate, QPushButton* table) {
  auto* grid = new QGridLayout;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    grid->addWidget(rows[r].first, static_cast<int>(r), 0);
    grid->addWidget(rows[r].second, static_cast<int>(r), 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(calculate);
  buttons->addWidget(table);
  buttons->addStretch(1);
  buttons->addWidget(reportButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(events);
  layout->addLayout(buttons);
}

// ---------------------------------------------------------------------------

BinomialCalculatorDialog::BinomialCalculatorDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Form_Dist_Bin"));
  setWindowTitle(QStringLiteral("Distribuição binomial"));
  probabilityEdit = Edit(this, "Edt_P");
  trialsEdit = Edit(this, "Edt_n");
  valueEdit = Edit(this, "Edt_y");
  // This call fills the three radio members that Calculate reads later.
  QGroupBox* events = EventGroup(this, QStringLiteral("Selecione o evento"), equalRadio,
                                 greaterRadio, atMostRadio, QStringLiteral("P(Y = y) "));
  calculateButton = Button(this, "Btn_calc", QStringLiteral("Calcular"));
  tableButton = Button(this, "Button1", QStringLiteral("Distribuição de probabilidade"));
  resultEdit = Edit(this, "Edit_resul");
  resultEdit->setReadOnly(true);

  LayOutFields(
      {{Label(this, "Label1", QStringLiteral("Probabilidade de  sucessos (P):")), probabilityEdit},
       {Label(this, "Label2", QStringLiteral("Tamanho da amostra (n): ")), trialsEdit},
       {Label(this, "Label3", QStringLiteral("Número de sucessos (y):")), valueEdit},
       {Label(this, "Label4", QStringLiteral("Resultados")), resultEdit}},
      events, calculateButton, tableButton);

  connect(calculateButton, &QPushButton::clicked, this, &BinomialCalculatorDialog::Calculate);
  connect(tableButton, &QPushButton::clicked, this, &BinomialCalculatorDialog::WriteTable);
}

// The texts go to the library unparsed, together with the decimal separator and the prompter. When
// no answer comes back, the result field keeps its previous text and nothing is added to the
// buffer.
void BinomialCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::BinomialFields f{S(probabilityEdit->text()), S(trialsEdit->text()),
                                 S(valueEdit->text()), EventOf(equalRadio, greaterRadio)};
    if (const auto a = calc::BinomialProbability(f, Separator(), CurrentPrompter())) {
      resultEdit->setText(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

void BinomialCalculatorDialog::WriteTable() {
  RunGuarded(
      [this] {
        // The table does not depend on the radio buttons, so a fixed event fills that field of the
        // structure.
        const calc::BinomialFields f{S(probabilityEdit->text()), S(trialsEdit->text()),
                                     S(valueEdit->text()), calc::Event::Equal};
        // Declared before the library call and in the same scope, so it outlives the callback that
        // points to it. Leaving the lambda removes the progress dialog, whether or not a table was
        // produced.
        TableProgressDialog progress(this);
        if (const auto table =
                calc::BinomialTable(f, Separator(), CurrentPrompter(), progress.Callback())) {
          AppendToCollectingBuffer(*table);
          // The table goes to the buffer and not to the result field, so the focus moves to the
          // button that hands it over.
          reportButton->setFocus();
        }
      },
      true);
}

// ---------------------------------------------------------------------------

PoissonCalculatorDialog::PoissonCalculatorDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Form_Dist_Poi"));
  setWindowTitle(QStringLiteral("Distribuição de Poisson"));
  meanEdit = Edit(this, "Edit_k");
  valueEdit = Edit(this, "Edit_y");
  QGroupBox* events = EventGroup(this, QStringLiteral("Selecione a opção"), equalRadio,
                                 greaterRadio, atMostRadio, QStringLiteral("P(Y = y)"));
  calculateButton = Button(this, "Btn_Calc", QStringLiteral("Calcular"));
  tableButton = Button(this, "Button1", QStringLiteral("Distribuição de probabilidade"));
  resultEdit = Edit(this, "Edt_Res");
  resultEdit->setReadOnly(true);
  reportButton->setText(QStringLiteral(" Relatório"));

  LayOutFields({{Label(this, "Label1", QStringLiteral("Digite a média de Poisson (k):")), meanEdit},
                {Label(this, "Label2", QStringLiteral("Digite o valor de y:")), valueEdit},
                {Label(this, "Label3", QStringLiteral("Resultados:")), resultEdit}},
               events, calculateButton, tableButton);

  connect(calculateButton, &QPushButton::clicked, this, &PoissonCalculatorDialog::Calculate);
  connect(tableButton, &QPushButton::clicked, this, &PoissonCalculatorDialog::WriteTable);
}

// Follows the same course as the binomial calculation: an empty answer changes neither the result
// field nor the buffer.
void PoissonCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::PoissonFields f{S(meanEdit->text()), S(valueEdit->text()),
                                EventOf(equalRadio, greaterRadio)};
    if (const auto a = calc::PoissonProbability(f, Separator(), CurrentPrompter())) {
      resultEdit->setText(Q(a->resultText));
      AppendToCollectingBuffer(a->block);
    }
  });
}

// Works as the binomial table does, with a fixed event in place of the user's choice and a
// progress dialog that lives for the length of the call.
void PoissonCalculatorDialog::WriteTable() {
  RunGuarded(
      [this] {
        const calc::PoissonFields f{S(meanEdit->text()), S(valueEdit->text()), calc::Event::Equal};
        TableProgressDialog progress(this);
        if (const auto table =
                calc::PoissonTable(f, Separator(), CurrentPrompter(), progress.Callback())) {
          AppendToCollectingBuffer(*table);
          reportButton->setFocus();
        }
      },
      true);
}

// ---------------------------------------------------------------------------

ModeCalculatorDialog::ModeCalculatorDialog(QWidget* parent, const QString& probabilityCaption,
                                           const QString& quantileCaption)
    : CalculatorDialog(parent) {
  QGroupBox* modes = Group(this, "RadioGroup1", QStringLiteral("Escolha a opção"));
  probabilityRadio = Radio(modes, "RdBt_C_Prob", probabilityCaption);
  quantileRadio = Radio(modes, "Rd_C_Q", quantileCaption);
  // Checked before the signals are connected, so that ApplyMode does not run while the fields it
  // shows and hides have yet to be set. Finish makes the first call.
  probabilityRadio->setChecked(true);
  auto* ml = new QVBoxLayout(modes);
  ml->addWidget(probabilityRadio);
  ml->addWidget(quantileRadio);
  calculateButton = Button(this, "Bt_calcular", QStringLiteral("Calcular"));
  resultEdit = Edit(this, "Ed_res");
  resultEdit->setReadOnly(true);
  // Left empty here and filled by the derived constructors through AddField. It is put into the
  // main layout now, so rows added later still appear between the mode choice and the result.
  fields_ = new QGridLayout;

  auto* result = new QHBoxLayout;
  result->addWidget(Label(this, "Lb_res", QStringLiteral("Resultados:")));
  result->addWidget(resultEdit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(calculateButton);
  buttons->addStretch(1);
  buttons->addWidget(reportButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modes);
  layout->addLayout(fields_);
  layout->addLayout(result);
  layout->addLayout(buttons);
  resize(560, 300);

  // One switch toggles both radios, one off and one on. Testing for on makes ApplyMode run once
  // per switch, for the newly chosen mode.
  connect(probabilityRadio, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyMode(true);
  });
  connect(quantileRadio, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyMode(true);
  });
  // Resolved when the button is clicked, so the derived form's Calculate runs.
  connect(calculateButton, &QPushButton::clicked, this, [this] { Calculate(); });
}

bool ModeCalculatorDialog::QuantileMode() const {
  return quantileRadio->isChecked();
}

// Adds a labelled field below those already present, so the order of the calls is the order on
// screen. The label's object name is "Lb_" plus the field's, for example "Lb_Ed_xc" for "Ed_xc",
// which is how LabelOf finds it. Field names must therefore be unique within a form.
QLineEdit* ModeCalculatorDialog::AddField(const char* name, const QString& label,
                                          const QString& text) {
  const int row = fields_->rowCount();
  QLineEdit* e = Edit(this, name, text);
  QLabel* l = Label(this, (std::string("Lb_") + name).c_str(), label);
  fields_->addWidget(l, row, 0);
  fields_->addWidget(e, row, 1);
  return e;
}

// The pairing rests on the object name alone: renaming a field after AddField, or passing one that
// was not made by it, yields null, which ApplyMode would dereference.
QLabel* ModeCalculatorDialog::LabelOf(QLineEdit* e) const {
  return findChild<QLabel*>(QStringLiteral("Lb_") + e->objectName());
}

// Has to be the last step of a derived constructor, because ApplyMode uses these fields and their
// labels straight away. The third field is optional and may be null. Nothing is cleared here, so
// the starting texts survive.
void ModeCalculatorDialog::Finish(QLineEdit* critical, QLineEdit* probability,
                                  QLineEdit* hiddenInQuantile) {
  critical_ = critical;
  probability_ = probability;
  hiddenInQuantile_ = hiddenInQuantile;
  ApplyMode(false);
}

// Shows the input that the mode needs and hides its counterpart: the critical value for a
// probability, the probability for a quantile. With clear set, the field that has just appeared is
// emptied, so an old entry is not taken for a new one. The field being hidden keeps its text.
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
  resultEdit->setText(text);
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
  // A mean of 0 and a variance of 1 give the standard normal. With these, a critical value of 1.96
  // has an upper tail of about 0.025. The second field is the variance, so a standard deviation of
  // 2 is entered as 4.
  meanEdit = AddField("Ed_med", QStringLiteral("Média:"), QStringLiteral("0"));
  varianceEdit = AddField("Ed_var", QStringLiteral("Variância:"), QStringLiteral("1"));
  criticalEdit = AddField("Ed_xc", QStringLiteral("Valor de xc (real):"));
  probabilityEdit = AddField("Ed_p", QStringLiteral("Valor de p, tal que P(X > xc)=p :"));
  Finish(criticalEdit, probabilityEdit);
}

// Both the critical value and the probability are sent, including the hidden one; the mode goes
// along to tell which of them is the input.
void NormalCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::NormalFields f{S(meanEdit->text()), S(varianceEdit->text()),
                               S(criticalEdit->text()), S(probabilityEdit->text()), ModeOf(*this)};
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
  // A noncentrality of 0 is the ordinary central t distribution.
  lambda =
      AddField("lambda", QStringLiteral("Parâmetro de não centralidade:"), QStringLiteral("0"));
  degreesEdit = AddField("Ed_GL", QStringLiteral("Graus de liberdade ( v > 0 ):"));
  criticalEdit = AddField("Ed_tc", QStringLiteral("Valor de tc, tal que P( T > tc ) = p:"));
  probabilityEdit = AddField("Ed_pr", QStringLiteral("Valor de p, tal que P( T > tc ) = p:"));
  // No third field is named, so the noncentrality stays visible in both modes.
  Finish(criticalEdit, probabilityEdit);
}

// Reads the noncentrality in both modes. As in the other forms, an empty answer leaves the display
// and the buffer as they were.
void StudentTCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::TFields f{S(lambda->text()), S(degreesEdit->text()), S(criticalEdit->text()),
                          S(probabilityEdit->text()), ModeOf(*this)};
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
  degreesEdit = AddField("Ed_GL", QStringLiteral("Graus de liberdade ( v > 0 ):"));
  criticalEdit = AddField("Ed_x2c", QStringLiteral("Valor de x2c, tal que P( X2 > x2c ) = p:"));
  probabilityEdit = AddField("Ed_pr", QStringLiteral("Valor de p, tal que P( X2 > x2c ) = p:"));
  // Unlike the t form, this one hides the noncentrality while quantiles are calculated.
  Finish(criticalEdit, probabilityEdit, lambda);
}

// The noncentrality text is sent in quantile mode too, although its field is hidden then; the mode
// is passed beside it.
void ChiSquareCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::ChiSquareFields f{S(lambda->text()), S(degreesEdit->text()),
                                  S(criticalEdit->text()), S(probabilityEdit->text()),
                                  ModeOf(*this)};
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
  numeratorDegreesEdit =
      AddField("Ed_v1", QStringLiteral("Graus de liberdade do numerador (V1): "));
  denominatorDegreesEdit =
      AddField("Ed_v2", QStringLiteral("Graus de liberdade do denominador (V2): "));
  // The degrees of freedom take digits only.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  // The pattern shuts out signs and decimal separators but accepts an empty field, so FCalculation
  // can still receive an empty text. Each validator belongs to its own field and is deleted with
  // it.
  numeratorDegreesEdit->setValidator(new QRegularExpressionValidator(digits, numeratorDegreesEdit));
  denominatorDegreesEdit->setValidator(
      new QRegularExpressionValidator(digits, denominatorDegreesEdit));
  criticalEdit = AddField("Ed_fc", QStringLiteral("Valor de fc, tal que P( F > fc ) = p:"));
  probabilityEdit = AddField("Ed_p", QStringLiteral("Valor de (p), tal que P( F > fc ) = p:"));
  reportButton->setText(QStringLiteral("Sair - Relatório"));
  Finish(criticalEdit, probabilityEdit);
}

// The numerator's degrees of freedom come first in the structure. Swapping the two would describe
// a different F distribution.
void FCalculatorDialog::Calculate() {
  RunGuarded([this] {
    const calc::FFields f{S(numeratorDegreesEdit->text()), S(denominatorDegreesEdit->text()),
                          S(criticalEdit->text()), S(probabilityEdit->text()), ModeOf(*this)};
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
  binomialRadio = Radio(g, "Rbt_Bin", QStringLiteral("Distribuição Binomial"));
  poissonRadio = Radio(g, "Rbt_Poi", QStringLiteral("Distribuição de Poisson"));
  normalRadio = Radio(g, "Rbt_Norm", QStringLiteral("Distribuição normal"));
  studentTRadio = Radio(g, "Rbt_t", QStringLiteral("Distribuição de t"));
  chiSquareRadio = Radio(g, "Rbt_X2", QStringLiteral("Distribuição de qui-quadrado"));
  fisherFRadio = Radio(g, "Rbt_F", QStringLiteral("Distribuição de F"));
  // Matches the starting values in OpenChosenCalculator, which fall back to the binomial.
  binomialRadio->setChecked(true);
  auto* gl = new QVBoxLayout(g);
  for (QRadioButton* r :
       {binomialRadio, poissonRadio, normalRadio, studentTRadio, chiSquareRadio, fisherFRadio})
    gl->addWidget(r);
  okButton = Button(this, "BitBtn_OK", QStringLiteral("Ok"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(g);
  layout->addLayout(buttons);

  // The calculators are created once with this dialog as parent, so they are reused at each
  // opening and deleted together with it.
  binomial = new BinomialCalculatorDialog(this);
  poisson = new PoissonCalculatorDialog(this);
  normal = new NormalCalculatorDialog(this);
  studentT = new StudentTCalculatorDialog(this);
  chiSquare = new ChiSquareCalculatorDialog(this);
  fisherF = new FCalculatorDialog(this);

  connect(okButton, &QPushButton::clicked, this, &DistributionChoiceDialog::OpenChosenCalculator);
}

// Picks the distribution and its form as a pair; each branch must set both, or the title in the
// buffer would not match the calculator that opens. The binomial stands when none of the other
// five radios is checked.
void DistributionChoiceDialog::OpenChosenCalculator() {
  calc::Distribution d = calc::Distribution::Binomial;
  CalculatorDialog* calculator = binomial;
  if (poissonRadio->isChecked()) {
    d = calc::Distribution::Poisson;
    calculator = poisson;
  } else if (normalRadio->isChecked()) {
    d = calc::Distribution::Normal;
    calculator = normal;
  } else if (studentTRadio->isChecked()) {
    d = calc::Distribution::StudentT;
    calculator = studentT;
  } else if (chiSquareRadio->isChecked()) {
    d = calc::Distribution::ChiSquare;
    calculator = chiSquare;
  } else if (fisherFRadio->isChecked()) {
    d = calc::Distribution::F;
    calculator = fisherF;
  }
  // Clearing comes first, then the title, then the calculator, so the collected text begins with
  // the title and the blocks follow in the order they were calculated. Text left over from an
  // earlier session is discarded.
  ClearCollectingBuffer();
  AppendToCollectingBuffer(calc::TitleLine(d) + "\r\n");
  // Blocks until the calculator closes, after which this dialog closes as well. To use another
  // distribution the user opens the choice again, which starts a new text.
  calculator->exec();
  CloseForm();
}

}  // namespace ondrel::gui
