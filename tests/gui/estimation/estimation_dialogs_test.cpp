// "&Análise" > "E&stimação" and "&Testes de hipóteses": the entry and values
// dialogs, estimation from a table, the tests, and the hand-over of the collected
// text to the current report window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "gui/anova/anova_gui_support.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/estimation/estimation_dialogs.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using namespace gui;
using test::OnModal;

// Installs the procedures in a main window, so that w.Estimation() and w.HypothesisTests() open
// the dialogs as the menu does. The tests queue handlers that fill the dialogs in, then read the
// text which the report button has sent to the current report window.
class Estimation : public ::testing::Test {
 protected:
  void SetUp() override { gui::InstallEstimationProcedures(w); }
  std::string Current() { return w.CurrentReport()->ReportText(); }

  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
};

TEST_F(Estimation, TypedStatisticsReachTheReport) {
  OnModal<EstimationEntryDialog>([](EstimationEntryDialog* e) {
    e->varianceRadio->setChecked(true);
    // Queued from inside the outer handler and before its OK, because that click opens the values
    // dialog and returns only after it has closed.
    OnModal<TypedEstimationDialog>([](TypedEstimationDialog* v) {
      EXPECT_EQ(v->par[0]->text(), "Variância amostral");
      // The variance case uses three fields, the third being the significance, which starts at
      // 0.05. The fourth stays hidden.
      EXPECT_EQ(v->Ed_par[2]->text(), "0.05");
      EXPECT_TRUE(v->Ed_par[2]->isVisible());
      EXPECT_FALSE(v->Ed_par[3]->isVisible());
      v->Ed_par[0]->setText("-4");  // refused with a message
      v->Ed_par[1]->setText("10");
      v->calculateButton->click();
      // Only the first field is typed again; the 10 and the 0.05 stay from the refused attempt.
      v->Ed_par[0]->setText("4");
      v->calculateButton->click();
      // A second calculation in the same dialog. Both results must be in the report, so each one
      // is added to the collected text and does not replace the last.
      v->Ed_par[0]->setText("9");
      v->calculateButton->click();
      v->reportButton->click();
    });
    e->okButton->click();
  });
  w.Estimation();
  // The list holds just one message, from the -4; the two valid calculations add none.
  EXPECT_EQ(scope.prompter.Texts(),
            std::vector<std::string>{"Valor inválido para a estatística amostral"});
  EXPECT_TRUE(w.CurrentReport()->isVisible());
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  const std::string text = Current();
  EXPECT_EQ(text.find("Estimação de variâncias\r\n"), 0u) << text;
  EXPECT_NE(text.find("Variância amostral:                  4.000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Variância amostral:                  9.000000\r\n"), std::string::npos);
}

TEST_F(Estimation, TestsOfADifferenceOfMeans) {
  OnModal<HypothesisTestDialog>([](HypothesisTestDialog* h) {
    h->meanDifferenceRadio->setChecked(true);
    OnModal<HypothesisTestValuesDialog>([](HypothesisTestValuesDialog* v) {
      EXPECT_EQ(v->hypothesisLabel->text(), "Ho: Diferença de médias igual a: ");
      EXPECT_EQ(v->No[6]->text(), "Nível de significância");
      EXPECT_EQ(v->P[6]->text(), "0.05");
      // The order is mean and size of the first sample, mean and size of the second, then the two
      // variances: means 10 and 8, sizes 4 and 4, variances 2 and 2.
      const char* values[] = {"10", "4", "8", "4", "2", "2"};
      // Stops before P[6], which keeps its significance of 0.05.
      for (int i = 0; i < 6; ++i) v->P[i]->setText(values[i]);
      // The difference under the hypothesis is 0, so the whole 10 - 8 = 2 goes into the numerator
      // of t.
      v->hypothesisEdit->setText("0");
      v->calculateButton->click();
      v->reportButton->click();
    });
    h->okButton->click();
  });
  w.HypothesisTests();
  EXPECT_TRUE(scope.prompter.Messages().empty());
  const std::string text = Current();
  EXPECT_EQ(text.find("Hipóteses sobre diferenças de médias\r\n"), 0u) << text;
  // (10 - 8) / sqrt((1/4 + 1/4) * 2) = 2 (by hand).
  EXPECT_NE(text.find("t calculado: tc =                     2.000000\r\n"), std::string::npos);
}

// The groups alternate, so a correct split has to pick records by their label: taking the first
// three and the last three would give other means. The column order is fixed too, as the test
// selects grupo as 0 and y as 1.
Table Sample() {
  Table t;
  const std::size_t g = t.AddTextColumn("grupo");
  const std::size_t y = t.AddNumericColumn("y");
  const char* groups[] = {"A", "B", "A", "B", "A", "B"};
  const double values[] = {1, 2, 3, 4, 5, 9};
  for (int i = 0; i < 6; ++i) {
    const std::size_t r = t.AppendRecord();
    t.SetText(g, r, groups[i]);
    t.SetNumber(y, r, values[i]);
  }
  return t;
}

// Uses the table dialog directly, first for one column as a whole and then for y split by grupo,
// with a new report window for each run.
TEST_F(Estimation, FromATable) {
  test::FakeTableSource table;
  table.toLoad = Sample();
  EstimationEntryDialog entry;
  TableEstimationDialog file(entry, table);
  // The text goes to the current report, so a window is opened before the dialog runs.
  w.OpenNumberedReport(true);

  // The main parameters of y.
  OnModal<EstimationColumnsDialog>([](EstimationColumnsDialog* d) {
    // The text column is listed along with the numeric one, so y has to be picked by its place, 1.
    EXPECT_EQ(test::Items(d->columnList), QStringList({"grupo", "y"}));
    EXPECT_EQ(d->countLabel->text(), "6");
    d->columnList->item(1)->setSelected(true);
    d->okButton->click();
  });
  OnModal<TableEstimationDialog>([](TableEstimationDialog* f) { f->okButton->click(); });
  // Opens the table dialog, whose OK leads to the column dialog. Both handlers are already queued,
  // since exec() returns only at the end.
  file.exec();
  std::string text = Current();
  EXPECT_EQ(text.find("Variável  y\r\n    Estimação dos principais parâmetros \r\n"), 0u) << text;
  // Mean 4 and variance 8 of 1, 2, 3, 4, 5, 9 (by hand).
  EXPECT_NE(text.find("Média amostral:                      4.000000\r\n"), std::string::npos);
  // The squared deviations from 4 are 9, 4, 1, 0, 1 and 25. Their sum of 40 is divided by n - 1 =
  // 5, which gives 8; dividing by 6 would give 6.67.
  EXPECT_NE(text.find("Variância amostral:                  8.000000\r\n"), std::string::npos);

  // The two populations of grupo.
  w.OpenNumberedReport(true);
  // The choice is made in the table dialog, and the last checks find it set in the entry dialog as
  // well.
  file.meanDifferenceRadio->setChecked(true);
  OnModal<ClassificationColumnDialog>([](ClassificationColumnDialog* s) {
    test::ClickRow(s->columnList, 0);
    OnModal<EstimationColumnsDialog>([](EstimationColumnsDialog* d) {
      // Clearing first leaves y as the only selected column, whatever was selected when the dialog
      // opened.
      d->columnList->clearSelection();
      d->columnList->item(1)->setSelected(true);
      d->okButton->click();
    });
    s->okButton->click();
  });
  OnModal<TableEstimationDialog>([](TableEstimationDialog* f) { f->okButton->click(); });
  file.exec();
  text = Current();
  EXPECT_EQ(text.find("População 1 :A\r\nPopulação 2 :B\r\nVariável classificatória grupo\r\n"
                      "Variável  y\r\n"),
            0u)
      << text;
  // A: 1, 3, 5 (mean 3, variance 4); B: 2, 4, 9 (mean 5, variance 13), by hand.
  EXPECT_NE(text.find("  1          3.000000         4.000000                   3\r\n"),
            std::string::npos);
  // For B the deviations from 5 are -3, -1 and 4, and (9 + 1 + 16) / 2 = 13. The last number is
  // the count of records in the group.
  EXPECT_NE(text.find("  2          5.000000        13.000000                   3\r\n"),
            std::string::npos);
  EXPECT_TRUE(entry.meanDifferenceRadio->isChecked());
  EXPECT_TRUE(scope.prompter.Messages().empty());
}

}  // namespace
}  // namespace ondrel
