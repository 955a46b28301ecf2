// "&Análise" > "&Cálculo de probabilidade": the selector, the calculators, the
// collecting buffer and its hand-over to the current report window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/anova/anova_gui_support.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/calculators/calculator_dialogs.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::DistributionChoiceDialog;
using test::OnModal;

// Eighty dashes, the rule the tests expect right under the title of a report.
const std::string kDashes(80, '-');

// Fixture with a full main window and a scripted prompter. scope is declared before w, so it is
// built first and destroyed last, and the messages of the window's whole life go to the script and
// not to real message boxes.
class Calculators : public ::testing::Test {
 protected:
  void SetUp() override {
    // The procedures are installed first; the selector is then looked up as a child of w. A null
    // result fails SetUp, and gtest then skips the test body, so the tests can use selector
    // unchecked.
    gui::InstallCalculatorProcedures(w);
    selector = w.findChild<DistributionChoiceDialog*>();
    ASSERT_NE(selector, nullptr);
  }
  // Asks w for the current report on each call, so that after a second run it reads the report of
  // that run.
  std::string Current() { return w.CurrentReport()->ReportText(); }

  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  DistributionChoiceDialog* selector = nullptr;
};

// Follows a run from end to end: selector, normal calculator, one accepted and one refused
// calculation, then the report button. The results must leave the startup report empty and stand
// at the very start of the current one.
TEST_F(Calculators, NormalCalculationsCollectAndReachTheReport) {
  // Text left from before the run. It must show up neither in the startup report nor in the text
  // handed over.
  w.StartupReport()->SetReportText("de antes");
  // The handler is registered before ProbabilityCalculators(), because that call does not return
  // until the dialogs are closed.
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->normalRadio->setChecked(true);
    // Registered from inside the selector's handler and before its Ok, since Ok leads on to the
    // calculator.
    OnModal<gui::NormalCalculatorDialog>([](gui::NormalCalculatorDialog* n) {
      EXPECT_EQ(n->meanEdit->text(), "0");
      EXPECT_EQ(n->varianceEdit->text(), "1");
      EXPECT_TRUE(n->criticalEdit->isVisible());
      EXPECT_FALSE(n->probabilityEdit->isVisible());
      n->criticalEdit->setText("0");
      n->calculateButton->click();
      // Phi(0) = 1/2 (by hand); the locale of the tests has "." as separator.
      EXPECT_TRUE(n->resultEdit->text() == "0.50000000000000" ||
                  n->resultEdit->text() == "0,50000000000000");
      n->quantileRadio->setChecked(true);
      EXPECT_FALSE(n->criticalEdit->isVisible());
      EXPECT_TRUE(n->probabilityEdit->isVisible());
      n->probabilityEdit->setText("2");  // refused: no block
      n->calculateButton->click();
      n->reportButton->click();
    });
    s->okButton->click();
  });
  w.ProbabilityCalculators();

  EXPECT_FALSE(selector->isVisible());
  // Comparing the whole list also proves that the first calculation, with x = 0, gave no message.
  EXPECT_EQ(scope.prompter.Texts(), std::vector<std::string>{"Valor inválido de p!"});
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  EXPECT_TRUE(w.CurrentReport()->isVisible());
  const std::string text = Current();
  // A find result of 0 means that the report starts with the title, with nothing in front of it.
  EXPECT_EQ(text.find("Cálculo de probabilidade para a Normal\r\n" + kDashes + "\r\nMédia:     0"),
            0u)
      << text;
  EXPECT_EQ(text.find("de antes"), std::string::npos);
  EXPECT_EQ(text.find("P ( X >= "), text.rfind("P ( X >= "));  // one block only
}

// Leaving by the close box skips the hand-over: the current report stays empty and hidden, and
// what was collected remains in the startup report.
TEST_F(Calculators, ClosingWithoutTheReportButtonKeepsTheReportEmpty) {
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->chiSquareRadio->setChecked(true);
    OnModal<gui::ChiSquareCalculatorDialog>([](gui::ChiSquareCalculatorDialog* q) {
      EXPECT_TRUE(q->lambda->isVisible());
      q->quantileRadio->setChecked(true);
      EXPECT_FALSE(q->lambda->isVisible());  // central distribution only
      // The box is hidden by now, but its text still counts: 5 degrees of freedom and p = 0.05 are
      // acceptable, so the -1 is what brings the message.
      q->lambda->setText("-1");
      q->degreesEdit->setText("5");
      q->probabilityEdit->setText("0.05");
      q->calculateButton->click();
      q->close();
    });
    s->okButton->click();
  });
  w.ProbabilityCalculators();
  EXPECT_EQ(scope.prompter.Texts(),
            std::vector<std::string>{
                "Valor inválido de Graus de Liberdade (v) ou do parâmetro de não-centralidade!"});
  EXPECT_TRUE(Current().empty());
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  // The title is written without any calculation having succeeded; the refused one adds nothing
  // after it.
  EXPECT_EQ(w.StartupReport()->ReportText(), "Cálculo de probabilidade para qui-quadrado\r\n");
}

TEST_F(Calculators, BinomialTableAndTheReportButtonWithNothingDone) {
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->binomialRadio->setChecked(true);
    OnModal<gui::BinomialCalculatorDialog>([](gui::BinomialCalculatorDialog* b) {
      b->probabilityEdit->setText("0.5");
      // With n = 3 and y = 4 the single probability is refused, while the table depends on n and p
      // alone.
      b->trialsEdit->setText("3");
      b->valueEdit->setText("4");
      b->calculateButton->click();  // n < y: refused
      b->tableButton->click();      // the table needs no y
      b->reportButton->click();
    });
    s->okButton->click();
  });
  w.ProbabilityCalculators();
  EXPECT_EQ(scope.prompter.Texts(), std::vector<std::string>{"n deve ser maior que y!"});
  const std::string text = Current();
  // The sample size follows the title and the dashes directly, so the refused calculation left no
  // trace before the table.
  EXPECT_EQ(text.find("Cálculo de probabilidade para a Binomial\r\n" + kDashes +
                      "\r\nTamanho da amostra (n) :                       3\r\n"),
            0u)
      << text;
  EXPECT_NE(text.find("      y             P(Y = y)          P(Y <= y)\r\n"), std::string::npos);

  // A second run whose calculator hands over at once: just the title.
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->poissonRadio->setChecked(true);
    OnModal<gui::PoissonCalculatorDialog>(
        [](gui::PoissonCalculatorDialog* p) { p->reportButton->click(); });
    s->okButton->click();
  });
  w.ProbabilityCalculators();
  // No dashes here: with no result there is the bare title. The binomial table is absent too, so
  // the second run did not append to the first report.
  EXPECT_EQ(Current(), "Cálculo de probabilidade para a Poisson\r\n");
  EXPECT_EQ(w.ReportCount(), 2);
}

}  // namespace
}  // namespace ondrel
