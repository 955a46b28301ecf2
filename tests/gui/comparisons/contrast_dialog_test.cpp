// The contrast dialog ContrastDialog driven as the user drives it, alone and inside the
// contrast procedure.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "comparisons/contrasts.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/common/gui_prompter.h"
#include "gui/comparisons/contrast_dialog.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::ContrastDialog;
using test::OnModal;

// A request with three levels, hence room for three coefficients. The labels are padded on the
// left to 16 characters, and the dialog shows them unchanged, so the expected label texts below
// carry the same blanks.
comparisons::ContrastRequest ThreeDoses() {
  comparisons::ContrastRequest r;
  r.sourceName = "dose";
  r.thirdLabel = "Variável altura";
  r.levelLabels = {"               0", "              50", "             100"};
  return r;
}

// Types a coefficient and presses Enter in coefficientEdit.
void Type(ContrastDialog* d, const char* text) {
  // setText replaces whatever an earlier refused entry left behind; the Enter is a real key event,
  // so it takes the same path as the user's key.
  d->coefficientEdit->setText(QString::fromUtf8(text));
  QTest::keyClick(d->coefficientEdit, Qt::Key_Return);
}

// Just the texts, in the order shown. The tests compare the whole list, so an extra message fails
// as well as a missing one.
std::vector<std::string> Shown(const ScriptedPrompter& p) {
  return p.Texts();
}

// The dialog outlives each Ask(), so a test can ask several times and see what carries over from
// one contrast to the next. scope comes first in order to outlast the dialog.
class ContrastDialogTest : public ::testing::Test {
 protected:
  test::ScriptedPrompterScope scope;
  ContrastDialog dialog;
};

TEST_F(ContrastDialogTest, OpeningShowsTheSourceAndTheFirstLevel) {
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Contrastes "));
    EXPECT_EQ(d->sourceLabel->text(), QStringLiteral("dose"));
    EXPECT_EQ(d->thirdLabel->text(), QStringLiteral("Variável altura"));
    EXPECT_EQ(d->levelListLabel->text(), QStringLiteral("Níveis dos tratamentos:"));
    EXPECT_EQ(d->coefficientListLabel->text(), QStringLiteral("Coeficientes:"));
    EXPECT_EQ(d->Numniv, 3);
    EXPECT_EQ(d->levelList->count(), 3);
    EXPECT_EQ(d->levelList->currentRow(), 0);
    EXPECT_EQ(d->levelLabel->text(), QStringLiteral("               0"));
    EXPECT_EQ(d->coefficientList->count(), 0);
    EXPECT_FALSE(d->Ach_erro);
    // Looked up by object name and not through the members, so a renamed button fails here even if
    // its member still works.
    for (const char* name : {"Bt_ac", "Bt_rem", "bt_limp", "Novo_Cont", "Finalizar"}) {
      EXPECT_NE(d->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    }
    d->close();
  });
  // Ask() runs the dialog modally and returns after the handler has closed it; the checks above
  // run during this call.
  dialog.Ask();
}

// Each accepted coefficient moves the dialog to the next level and empties the edit. Blank entries
// do neither, so the list stays in step with the levels.
TEST_F(ContrastDialogTest, TypingFillsTheListAndFollowsTheLevels) {
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    Type(d, "2");
    EXPECT_EQ(d->levelLabel->text(), QStringLiteral("              50"));
    EXPECT_EQ(d->levelList->currentRow(), 1);
    EXPECT_TRUE(d->coefficientEdit->text().isEmpty());
    Type(d, "");    // ignored
    Type(d, " ");   // ignored
    Type(d, "  ");  // ignored
    // Still the second level: the three blank entries before it did not move the selection on.
    Type(d, "-1");
    EXPECT_EQ(d->levelLabel->text(), QStringLiteral("             100"));
    // The third coefficient goes in by the button instead of Enter, to show that both ways add to
    // the same list.
    d->coefficientEdit->setText(QStringLiteral("-1"));
    d->addButton->click();
    // The last level keeps its label; a fourth coefficient is ignored.
    EXPECT_EQ(d->levelLabel->text(), QStringLiteral("             100"));
    Type(d, "7");
    EXPECT_EQ(test::Items(d->coefficientList), (QStringList{"2", "-1", "-1"}));
    // "Alterar" replaces the selected entry by the edit's text.
    d->coefficientList->setCurrentRow(0);
    d->coefficientEdit->setText(QStringLiteral("4"));
    d->changeButton->click();
    EXPECT_EQ(test::Items(d->coefficientList), (QStringList{"4", "-1", "-1"}));
    d->coefficientEdit->setText(QStringLiteral("2"));
    d->changeButton->click();
    // "Limpar" starts over.
    d->clearButton->click();
    EXPECT_EQ(d->coefficientList->count(), 0);
    EXPECT_EQ(d->levelLabel->text(), QStringLiteral("               0"));
    // Two coefficients for three levels are accepted: 1 - 1 = 0, and the answer holds just the two
    // typed entries.
    Type(d, "1");
    Type(d, "-1");
    d->newContrastButton->click();
  });
  // The entries come back as typed text, not as numbers.
  const comparisons::ContrastAnswer a = dialog.Ask();
  EXPECT_EQ(a.entries, (std::vector<std::string>{"1", "-1"}));
  EXPECT_FALSE(a.finish);
  EXPECT_TRUE(scope.prompter.Messages().empty());
  // The list does not survive into the next contrast.
  EXPECT_EQ(dialog.coefficientList->count(), 0);
}

// All the attempts happen in one modal run. A refused contrast leaves both the dialog and its list
// in place, so each attempt clears the list, and the messages are cleared wherever the next
// comparison must see its own alone.
TEST_F(ContrastDialogTest, NewContrastWithErrorsStaysOpenForCorrection) {
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([this](ContrastDialog* d) {
    // 1 + 1 - 1 = 1, not zero. The specific message comes first and the summary second.
    Type(d, "1");
    Type(d, "1");
    Type(d, "-1");
    d->newContrastButton->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Shown(scope.prompter),
              (std::vector<std::string>{"Esse não é um contraste, pois não soma zero!",
                                        "Erros foram encontrados!"}));
    scope.prompter.ClearMessages();
    d->clearButton->click();
    Type(d, "1.0,5");  // not a number (a decimal comma alone would be)
    Type(d, "-1.5");
    d->newContrastButton->click();
    EXPECT_TRUE(d->isVisible());
    // The unreadable first coefficient is named by its position, counted from 1. No message about
    // the sum follows, although the other entry is -1.5.
    EXPECT_EQ(Shown(scope.prompter),
              (std::vector<std::string>{"Erro no coeficiente 1", "Erros foram encontrados!"}));
    scope.prompter.ClearMessages();
    // Fewer than two: the summary message only.
    d->clearButton->click();
    Type(d, "1");
    d->newContrastButton->click();
    EXPECT_EQ(Shown(scope.prompter), (std::vector<std::string>{"Erros foram encontrados!"}));
    scope.prompter.ClearMessages();
    // No negative coefficient: refused (it would divide by zero).
    d->clearButton->click();
    // 0 + 0 = 0 passes the check on the sum, so the missing positive and negative coefficients
    // need a check of their own.
    Type(d, "0");
    Type(d, "0");
    d->newContrastButton->click();
    EXPECT_EQ(Shown(scope.prompter),
              (std::vector<std::string>{
                  "Um contraste precisa de ao menos um coeficiente positivo e um negativo!",
                  "Erros foram encontrados!"}));
    // Without this the two zeros would stay in the list, leaving room for just one more of the
    // three coefficients.
    d->clearButton->click();
    // 1.5 - 1.5 = 0 with one coefficient of each sign: accepted at last, and this click ends
    // Ask().
    Type(d, "1.5");
    Type(d, "-1.5");
    d->newContrastButton->click();
  });
  const comparisons::ContrastAnswer a = dialog.Ask();
  EXPECT_EQ(a.entries, (std::vector<std::string>{"1.5", "-1.5"}));
  EXPECT_FALSE(a.finish);
}

// "Finalizar" hands over a valid contrast and ends the series in the same step. With no valid
// contrast it still ends it, but with a warning and no entries.
TEST_F(ContrastDialogTest, FinalizarEndsWithOrWithoutAContrast) {
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    Type(d, "1");
    // A zero leaves the middle level out of the contrast but is kept in the answer, so that -1
    // stays with the third level.
    Type(d, "0");
    Type(d, "-1");
    d->finishButton->click();
  });
  comparisons::ContrastAnswer a = dialog.Ask();
  EXPECT_EQ(a.entries, (std::vector<std::string>{"1", "0", "-1"}));
  EXPECT_TRUE(a.finish);
  EXPECT_TRUE(scope.prompter.Messages().empty());

  // An empty list: the warning, nothing for this contrast.
  OnModal<ContrastDialog>([](ContrastDialog* d) { d->finishButton->click(); });
  // Asked again without Prepare(): the coefficients of the first contrast are gone, so the list is
  // empty.
  a = dialog.Ask();
  EXPECT_TRUE(a.entries.empty());
  EXPECT_TRUE(a.finish);
  // The error flag can still be read after the dialog has closed, until a later run changes it.
  EXPECT_TRUE(dialog.Ach_erro);
  EXPECT_EQ(Shown(scope.prompter),
            (std::vector<std::string>{
                "Aviso: ERROS foram encontrados!\rNada foi feito para esse contraste!"}));
}

// The close box differs from "Finalizar": the coefficients typed are dropped without a message,
// even if they form a valid contrast.
TEST_F(ContrastDialogTest, CloseBoxEndsWithoutANewContrast) {
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    Type(d, "1");
    Type(d, "-1");
    d->close();  // the window's close box
  });
  const comparisons::ContrastAnswer a = dialog.Ask();
  // 1 and -1 would have been accepted by the buttons; closing discards them.
  EXPECT_TRUE(a.entries.empty());
  EXPECT_TRUE(a.finish);
  EXPECT_TRUE(scope.prompter.Messages().empty());
  // Escape does not close it.
  dialog.Prepare(ThreeDoses());
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    // By default a QDialog is rejected by Escape. Here it must stay open, so the handler still has
    // to press "Finalizar" to let Ask() return.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->finishButton->click();
  });
  dialog.Ask();
}

// Runs the real contrast procedure over three levels: the first dialog asks for a new contrast and
// the second one finishes, so the report must hold two contrasts and the table that sums them up.
TEST_F(ContrastDialogTest, TheProcedureShowsTheDialogForEveryContrast) {
  // The GUI's prompter answers the contrast procedure with the dialog; the
  // dialog's own messages still go to the current (scripted) prompter.
  anova::SourceOption option;
  option.test = anova::kContrasts;
  Report report;
  // Deliberately not the scripted prompter: this is the one that answers the procedure with the
  // dialog.
  gui::MessageBoxPrompter boxes;
  comparisons::SlotContext ctx{.option = option,
                               .j = 1,
                               .k = 1,
                               .code = anova::kContrasts,
                               .sourceLine = "dose",
                               .kRatio = 100,
                               .factorName = "dose",
                               .factorIsText = false,
                               .responseName = "altura",
                               .levels = {},
                               .rh = 4,
                               .errorTerm = {10, 20, 2, 0, 0},
                               .sourceF = 0,
                               .alpha = 0.05L,
                               .report = report,
                               .prompter = boxes,
                               .decimalSeparator = ','};
  // Levels 0, 50 and 100 with 4 observations each and means 10, 12 and 14. The contrast 1, -1 then
  // compares 10 with 12, and 1, 0, -1 compares 10 with 14.
  for (int i = 0; i < 3; ++i) {
    comparisons::SlotLevel l;
    l.value.number = 50.0 * i;
    l.count = 4;
    l.mean = 10 + 2 * i;
    ctx.levels.push_back(l);
  }
  OnModal<ContrastDialog>([](ContrastDialog* d) {
    // The caption is made from the responseName of the context, "altura".
    EXPECT_EQ(d->thirdLabel->text(), QStringLiteral("Variável altura"));
    Type(d, "1");
    Type(d, "-1");
    d->newContrastButton->click();
    // Registering after the click is still in time: the procedure cannot open the next dialog
    // until this handler has returned.
    OnModal<ContrastDialog>([](ContrastDialog* d2) {
      EXPECT_EQ(d2->coefficientList->count(), 0);
      Type(d2, "1");
      Type(d2, "0");
      Type(d2, "-1");
      // Finishing here stops the procedure after the second contrast; another "new contrast" would
      // open a third dialog with no handler waiting for it.
      d2->finishButton->click();
    });
  });
  comparisons::RunContrasts(ctx);
  const std::string& r = report.Text();
  EXPECT_NE(r.find("CONTRASTE NÚMERO 1\r\n"), std::string::npos);
  EXPECT_NE(r.find("CONTRASTE NÚMERO 2\r\n"), std::string::npos);
  EXPECT_NE(r.find("Contraste      2        1  "), std::string::npos);
  EXPECT_NE(r.find("TABELA DE ANÁLISE DE VARIÂNCIA DOS CONTRASTES"), std::string::npos);
}

}  // namespace
}  // namespace ondrel
