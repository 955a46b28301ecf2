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

const std::string kDashes(80, '-');

class Calculators : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::InstallCalculatorProcedures(w);
    selector = w.findChild<DistributionChoiceDialog*>();
    ASSERT_NE(selector, nullptr);
  }
  std::string Current() { return w.CurrentReport()->ReportText(); }

  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  DistributionChoiceDialog* selector = nullptr;
};

TEST_F(Calculators, NormalCalculationsCollectAndReachTheReport) {
  w.StartupReport()->SetReportText("de antes");
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->Rbt_Norm->setChecked(true);
    OnModal<gui::NormalCalculatorDialog>([](gui::NormalCalculatorDialog* n) {
      EXPECT_EQ(n->Ed_med->text(), "0");
      EXPECT_EQ(n->Ed_var->text(), "1");
      EXPECT_TRUE(n->Ed_xc->isVisible());
      EXPECT_FALSE(n->Ed_p->isVisible());
      n->Ed_xc->setText("0");
      n->Bt_calcular->click();
      // Phi(0) = 1/2 (by hand); the locale of the tests has "." as separator.
      EXPECT_TRUE(n->Ed_res->text() == "0.50000000000000" ||
                  n->Ed_res->text() == "0,50000000000000");
      n->Rd_C_Q->setChecked(true);
      EXPECT_FALSE(n->Ed_xc->isVisible());
      EXPECT_TRUE(n->Ed_p->isVisible());
      n->Ed_p->setText("2");  // refused: no block
      n->Bt_calcular->click();
      n->Bt_Rel->click();
    });
    s->BitBtn_OK->click();
  });
  w.ProbabilityCalculators();

  EXPECT_FALSE(selector->isVisible());
  EXPECT_EQ(scope.prompter.Texts(), std::vector<std::string>{"Valor inválido de p!"});
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  EXPECT_TRUE(w.CurrentReport()->isVisible());
  const std::string text = Current();
  EXPECT_EQ(text.find("Cálculo de probabilidade para a Normal\r\n" + kDashes + "\r\nMédia:     0"),
            0u)
      << text;
  EXPECT_EQ(text.find("de antes"), std::string::npos);
  EXPECT_EQ(text.find("P ( X >= "), text.rfind("P ( X >= "));  // one block only
}

TEST_F(Calculators, ClosingWithoutTheReportButtonKeepsTheReportEmpty) {
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->Rbt_X2->setChecked(true);
    OnModal<gui::ChiSquareCalculatorDialog>([](gui::ChiSquareCalculatorDialog* q) {
      EXPECT_TRUE(q->lambda->isVisible());
      q->Rd_C_Q->setChecked(true);
      EXPECT_FALSE(q->lambda->isVisible());  // central distribution only
      q->lambda->setText("-1");
      q->Ed_GL->setText("5");
      q->Ed_pr->setText("0.05");
      q->Bt_calcular->click();
      q->close();
    });
    s->BitBtn_OK->click();
  });
  w.ProbabilityCalculators();
  EXPECT_EQ(scope.prompter.Texts(),
            std::vector<std::string>{
                "Valor inválido de Graus de Liberdade (v) ou do parâmetro de não-centralidade!"});
  EXPECT_TRUE(Current().empty());
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_EQ(w.StartupReport()->ReportText(), "Cálculo de probabilidade para qui-quadrado\r\n");
}

TEST_F(Calculators, BinomialTableAndTheReportButtonWithNothingDone) {
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->Rbt_Bin->setChecked(true);
    OnModal<gui::BinomialCalculatorDialog>([](gui::BinomialCalculatorDialog* b) {
      b->Edt_P->setText("0.5");
      b->Edt_n->setText("3");
      b->Edt_y->setText("4");
      b->Btn_calc->click();  // n < y: refused
      b->Button1->click();   // the table needs no y
      b->Bt_Rel->click();
    });
    s->BitBtn_OK->click();
  });
  w.ProbabilityCalculators();
  EXPECT_EQ(scope.prompter.Texts(), std::vector<std::string>{"n deve ser maior que y!"});
  const std::string text = Current();
  EXPECT_EQ(text.find("Cálculo de probabilidade para a Binomial\r\n" + kDashes +
                      "\r\nTamanho da amostra (n) :                       3\r\n"),
            0u)
      << text;
  EXPECT_NE(text.find("      y             P(Y = y)          P(Y <= y)\r\n"), std::string::npos);

  // A second run whose calculator hands over at once: just the title.
  OnModal<DistributionChoiceDialog>([](DistributionChoiceDialog* s) {
    s->Rbt_Poi->setChecked(true);
    OnModal<gui::PoissonCalculatorDialog>(
        [](gui::PoissonCalculatorDialog* p) { p->Bt_Rel->click(); });
    s->BitBtn_OK->click();
  });
  w.ProbabilityCalculators();
  EXPECT_EQ(Current(), "Cálculo de probabilidade para a Poisson\r\n");
  EXPECT_EQ(w.ReportCount(), 2);
}

}  // namespace
}  // namespace ondrel
