// The linear regression and model selection dialogs driven as a user does: open the
// table, type the terms, choose the response and the options, read the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/anova/anova_gui_support.h"
#include "gui/app/main_window.h"
#include "gui/regression/regression_dialogs.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::LinearModelDialog;
using gui::LinearOptionsDialog;
using gui::ModelSelectionDialog;
using test::OnModal;

// x = 1..4, y = 3, 4, 6, 8 (worked by hand in tests/regression/report_test.cpp:
// SSM = 14.45, SSE = 0.3, Fc = 96.3333, P = 0.0102).
Table SmallTable() {
  // The order of the columns matters: the tests pick x as row 0 and y as row 1 in the dialog's
  // lists.
  Table t;
  const std::size_t x = t.AddNumericColumn("x");
  const std::size_t y = t.AddNumericColumn("y");
  t.AddTextColumn("nome");
  const double ys[] = {3, 4, 6, 8};
  for (int i = 0; i < 4; ++i) {
    const std::size_t r = t.AppendRecord();
    t.SetNumber(x, r, i + 1);
    t.SetNumber(y, r, ys[i]);
  }
  return t;
}

// Keeps one set of dialogs over one main window, so a test can run a procedure twice and see what
// the dialogs remember. The procedures block while a modal dialog is up; each test therefore
// queues its answers with OnModal first and calls the procedure afterwards.
class RegressionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    table.toLoad = SmallTable();
    dialogs = gui::CreateRegressionDialogs(table, &w);
  }
  // Opens the table, types each term by clicking column names or typing, Enter after
  // each, chooses the response by its row, and presses `finish`.
  void Model(std::vector<QString> terms, int responseRow, bool ajustar = true) {
    // The values are captured by copy because the handler runs after Model has returned, when its
    // parameters are gone. With `ajustar` false the dialog is cancelled instead of fitted.
    OnModal<LinearModelDialog>([terms, responseRow, ajustar](LinearModelDialog* m) {
      m->openFileButton->click();
      for (const QString& t : terms) {
        if (t == "x") {
          // Row 0 holds x in SmallTable, so only that term can be entered by a click.
          test::ClickRow(m->columnList, 0);  // a click on the column name types it
        } else {
          m->termEdit->setText(t);
        }
        QTest::keyClick(m->termEdit, Qt::Key_Return);
      }
      // A negative row leaves the response unchosen.
      if (responseRow >= 0) m->responseList->item(responseRow)->setSelected(true);
      (ajustar ? m->fitButton : m->cancelButton)->click();
    });
  }

  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  test::FakeTableSource table;
  gui::RegressionDialogs dialogs;
};

TEST_F(RegressionDialogs, FitWritesTheReportIntoTheStartupWindow) {
  w.StartupReport()->SetReportText("de antes");
  // Row 1 is y. Both handlers are waiting before the run starts, each for its own type of dialog.
  Model({"x"}, 1);
  OnModal<LinearOptionsDialog>([](LinearOptionsDialog* o) {
    EXPECT_FALSE(o->typeICheck->isChecked());
    o->typeICheck->setChecked(true);
    o->continueButton->click();
  });
  gui::RunLinearRegression(dialogs, table);

  EXPECT_EQ(dialogs.model->termCount, 1);
  const std::string text = w.StartupReport()->ReportText();
  // The run replaces the text that was in the report; it does not append to it.
  EXPECT_EQ(text.find("de antes"), std::string::npos);
  EXPECT_NE(text.find("Variável analisada: y"), std::string::npos) << text;
  EXPECT_NE(text.find("b(  1): x"), std::string::npos);
  // F is 14.45 / (0.3 / 2) = 96.3333, with 1 and 2 degrees of freedom for four records.
  EXPECT_NE(
      text.find("Modelo                  1       14.450000000       14.45000000    96.3333 0.0102"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Análise de variância seqüencial (Tipo I)"), std::string::npos);
  EXPECT_TRUE(w.StartupReport()->isVisible());
  EXPECT_FALSE(table.open) << "the table is closed after the run";
  EXPECT_EQ(table.disables, 1);
  EXPECT_EQ(table.enables, 1);
  // A null override cursor shows that no busy cursor was left behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(scope.prompter.Messages().empty());

  // The options are kept for the next run; the model dialog starts empty again.
  Model({"x", "x^2"}, 1);
  OnModal<LinearOptionsDialog>([](LinearOptionsDialog* o) {
    EXPECT_TRUE(o->typeICheck->isChecked());
    o->continueButton->click();
  });
  gui::RunLinearRegression(dialogs, table);
  // Two terms and not three: the x of the first run was not carried over. The table, closed by
  // that run, was opened again by the button inside Model.
  EXPECT_EQ(dialogs.model->termCount, 2);
  EXPECT_NE(w.StartupReport()->ReportText().find("b(  2): x^2"), std::string::npos);
}

TEST_F(RegressionDialogs, ABadTermIsRefusedOnceAndTheModelStays) {
  // Both wrong terms enter the list without complaint, as terms are checked only when the fit is
  // asked for. The first press reports x+ alone and stops there; once that term is removed, cab
  // moves to row 0 and the second press reports it. No handler waits for the options dialog, since
  // a cancelled model does not reach it.
  OnModal<LinearModelDialog>([this](LinearModelDialog* m) {
    m->openFileButton->click();
    m->termEdit->setText("x+");
    QTest::keyClick(m->termEdit, Qt::Key_Return);
    m->termEdit->setText("cab");
    QTest::keyClick(m->termEdit, Qt::Key_Return);
    m->responseList->item(1)->setSelected(true);
    m->fitButton->click();
    EXPECT_TRUE(m->isVisible()) << "the model stays for the user to mend";
    EXPECT_EQ(scope.prompter.Texts(), (std::vector<std::string>{"Erro de sintaxe\rTermo: x+"}));
    m->termList->setCurrentRow(0);
    m->removeButton->click();
    m->termList->setCurrentRow(0);
    m->fitButton->click();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(scope.prompter.WasShown("Variável não encontrada na tabela: cab\rTermo: cab"));
    m->cancelButton->click();
  });
  gui::RunLinearRegression(dialogs, table);
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  // Nothing was run, so the table's controls were not touched.
  EXPECT_EQ(table.disables, 0);
}

TEST_F(RegressionDialogs, NoTableOpenIsWarnedAndNothingIsFitted) {
  table.toLoad = Table();
  // The handler neither opens a table nor presses Cancel. Unlike a bad term, this error must close
  // the dialog by itself, or the call below would not return.
  OnModal<LinearModelDialog>([](LinearModelDialog* m) {
    m->termEdit->setText("x");
    QTest::keyClick(m->termEdit, Qt::Key_Return);
    m->fitButton->click();
  });
  gui::RunLinearRegression(dialogs, table);
  EXPECT_TRUE(scope.prompter.WasShown("Arquivo não foi ativado!"));
  EXPECT_TRUE(dialogs.model->modelInError);
  EXPECT_EQ(table.disables, 0);
}

TEST_F(RegressionDialogs, SelectionDialogShowsTheLevelsOfItsMethod) {
  Model({"x", "x^2"}, 1);
  // Backward shows the level to stay, forward the level to enter, and stepwise both. Going from
  // one method to the next checks that a field is hidden again as well as shown.
  OnModal<ModelSelectionDialog>([this](ModelSelectionDialog* s) {
    EXPECT_EQ(s->windowTitle(), QString("Opção de seleção"));
    EXPECT_TRUE(s->backwardRadio->isChecked());
    EXPECT_TRUE(s->stayEdit->isVisible());
    EXPECT_FALSE(s->entryEdit->isVisible());
    s->forwardRadio->click();
    EXPECT_FALSE(s->stayEdit->isVisible());
    EXPECT_TRUE(s->entryEdit->isVisible());
    s->stepwiseRadio->click();
    EXPECT_TRUE(s->stayEdit->isVisible());
    EXPECT_TRUE(s->entryEdit->isVisible());
    // Back to forward, so that the entry level is the only one in use when it is refused.
    s->forwardRadio->click();
    s->entryEdit->setText("cinco");
    s->okButton->click();
    // A level that is not a number keeps the dialog open, and the same dialog then accepts the
    // corrected value, written with a comma.
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(scope.prompter.WasShown(regression::kLevelMessage));
    s->entryEdit->setText("0,05");
    s->okButton->click();
  });
  gui::RunModelSelection(dialogs, table);
  const std::string text = w.StartupReport()->ReportText();
  // x^2 enters first: by hand SSM = 43.5^2/129 = 14.669 and SSE = 0.081 on 2 degrees
  // of freedom, F = 360, against F = 96.3 for x alone.
  EXPECT_EQ(text.rfind("Forward selection procedure - Passo 0\r\n\r\nPasso 0\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("Variável x^2 deve entrar no modelo a \r\n0,05 de significância! "),
            std::string::npos)
      << text;
  EXPECT_FALSE(table.open);
}

}  // namespace
}  // namespace ondrel
