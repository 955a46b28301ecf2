// The responses (ResponseDialog) and their transformations (TransformationListDialog,
// TransformationDialog).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "anova/model_dialog_logic.h"
#include "gui/anova/anova_forms.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/anova/model_dialog.h"
#include "gui/anova/response_dialog.h"
#include "gui/anova/transformation_dialog.h"
#include "gui/anova/transformation_list_dialog.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::TransformationDialog;
using test::Child;
using test::Items;
using test::OnModal;

// Takes a closed model through the two steps after it: choosing the response variables, then
// giving each one its transformations. The dialogs belong to one AnovaForms and work on the State
// held by its model dialog, where request.responses carries the chosen names and their
// transformation codes. Clicking a response in the transformation list opens a modal dialog that
// blocks the click, so the action meant for it has to be queued with OnModal beforehand. Tests of
// the second step put responses into State directly instead of picking them.
class Responses : public ::testing::Test {
 protected:
  // Builds the model with the logic functions, without showing the model dialog. The order is
  // open, add, close. The lines use trat, bloco, A and B as factors, which leaves PH, PH2 and peso
  // free as numeric responses.
  void SetUp() override {
    table.table = test::ColumnsTable({"bloco", "trat", "A", "PH", "PH2", "peso"}, {"obs"});
    table.open = true;
    anova::OpenModelDialog(State());
    for (const char* l : {"trat", "erro=bloco*trat", "B(A)"}) anova::AddModelLine(State(), l);
    anova::CloseModel(State());
  }

  anova::AnovaDialogState& State() { return forms.modelDialog->State; }
  // Names in the order they were chosen, so comparisons also check that order.
  std::vector<std::string> ResponseNames() {
    std::vector<std::string> names;
    for (const auto& r : State().request.responses) names.push_back(r.name);
    return names;
  }
  gui::ResponseDialog* vars() { return forms.responses; }
  gui::TransformationListDialog* transf() { return forms.transformationList; }
  std::vector<std::string> ShownTexts() const { return scope.prompter.Texts(); }
  // Clicks field `name` of the open table in the response dialog.
  void Pick(const QString& name) {
    // indexOf gives -1 for a name not in the list, which the assertion catches. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    const int row = Items(vars()->fieldList).indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    test::ClickRow(vars()->fieldList, row);
  }
  // Clicks response v and checks `radio` in the transformation dialog.
  void Transform(int v, const char* radio) {
    // Queued before the click below, because that click does not return until the modal dialog
    // closes. The timer fires inside the modal loop and finishes the dialog from there.
    OnModal<TransformationDialog>([radio](TransformationDialog* d) {
      Child<QRadioButton>(d, radio)->setChecked(true);
      d->finishButton->click();
    });
    // v counts responses from 1 while list rows count from 0, so response 1 is row 0.
    test::ClickRow(transf()->responseList, v - 1);
  }

  // The table is declared before the forms because they are built from it, and it outlives them on
  // destruction. SetUp fills it only after the forms exist.
  test::ScriptedPrompterScope scope;
  test::FakeTableSource table;
  gui::AnovaForms forms{table};
};

TEST_F(Responses, ChoiceRulesForResponseVariables) {
  vars()->show();
  EXPECT_EQ(vars()->windowTitle(), QString("Variáveis a serem analisadas"));
  // The text column "obs" is listed as well; it is refused when picked, not hidden.
  EXPECT_EQ(Items(vars()->fieldList),
            QStringList({"bloco", "trat", "A", "PH", "PH2", "peso", "obs"}));
  EXPECT_EQ(vars()->countLabel->text(), QString("N. variáveis: 0"));

  struct Case {
    const char* field;
    const char* message;  // empty: chosen
  };
  // The cases run in order on one open dialog, and each builds on the choices before it: "PH" is
  // refused only because "PH2" was taken just above, and the second "peso" because of the first.
  const Case cases[] = {
      {"bloco", "Esta variável já foi usada como fonte de variação"},  // inside erro=bloco*trat
      {"A", "Esta variável já foi usada como fonte de variação"},      // outer factor of B(A)
      {"obs", "Esta variável não é numérica, e \rnão pode ser analisada!"},
      {"PH2", ""},
      {"PH", "Esta variável já foi selecionada"},  // "PH" occurs inside "PH2"
      {"peso", ""},
      {"peso", "Esta variável já foi selecionada"},
  };
  for (const Case& c : cases) {
    scope.prompter.ClearMessages();
    Pick(c.field);
    // An accepted field must show no message at all, hence the clearing before each pick.
    if (*c.message == '\0') {
      EXPECT_TRUE(scope.prompter.Messages().empty()) << c.field;
    } else {
      EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.message}) << c.field;
    }
  }
  EXPECT_EQ(Items(vars()->responseList), QStringList({"PH2", "peso"}));
  EXPECT_EQ(ResponseNames(), (std::vector<std::string>{"PH2", "peso"}));
  EXPECT_EQ(static_cast<int>(State().request.responses.size()), 2);
  EXPECT_EQ(vars()->countLabel->text(), QString("N. variáveis: 2"));

  // The button removes the selected response, so row 0, "PH2", is clicked first. List, State and
  // count label must all follow.
  test::ClickRow(vars()->responseList, 0);
  vars()->removeButton->click();
  EXPECT_EQ(Items(vars()->responseList), QStringList({"peso"}));
  EXPECT_EQ(vars()->countLabel->text(), QString("N. variáveis: 1"));
  // With PH2 gone, PH can be chosen.
  Pick("PH");
  EXPECT_EQ(ResponseNames(), (std::vector<std::string>{"peso", "PH"}));

  // The refusal of the second "peso" is still recorded and would make the check for silence fail.
  scope.prompter.ClearMessages();
  vars()->finishButton->click();
  EXPECT_TRUE(scope.prompter.Messages().empty());
  EXPECT_FALSE(vars()->isVisible());
  EXPECT_TRUE(vars()->press_fim);
  EXPECT_FALSE(State().abandoned);
}

TEST_F(Responses, FinishingWithoutAResponseAsksAndAbandons) {
  const char* question = "Nenhuma variável foi selecionada! Vai finalizar assim mesmo?";
  struct Case {
    bool byButton;
    const char* answer;
  };
  for (const Case c :
       {Case{true, "no"}, Case{true, "yes"}, Case{false, "no"}, Case{false, "yes"}}) {
    // A yes in the previous round leaves abandoned set and status at 10. Both are put back by hand
    // so that each case shows its own effect.
    State().abandoned = false;
    State().status = 0;
    vars()->show();
    EXPECT_FALSE(vars()->press_fim);
    scope.prompter.ClearMessages();
    scope.prompter.Push(c.answer);
    // The finish button and the close box must ask the same question and leave the same state for
    // the same answer.
    if (c.byButton) {
      vars()->finishButton->click();
    } else {
      vars()->close();
    }
    const bool yes = std::string(c.answer) == "yes";
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{question});
    EXPECT_EQ(vars()->isVisible(), !yes);
    EXPECT_EQ(State().abandoned, yes);
    // Status 10 goes together with abandoning; after a No it stays at the 0 set above.
    EXPECT_EQ(State().status, yes ? 10 : 0);
    // After a No the dialog is still up, and the next show() would not count as an opening. Hiding
    // it asks nothing.
    vars()->hide();
  }
}

TEST_F(Responses, OpeningAgainStartsFromNoResponse) {
  vars()->show();
  Pick("peso");
  vars()->finishButton->click();
  // Showing the dialog again discards "peso" from both the list and State, and clears press_fim,
  // which the finish button had set.
  vars()->show();
  EXPECT_EQ(vars()->responseList->count(), 0);
  EXPECT_EQ(static_cast<int>(State().request.responses.size()), 0);
  EXPECT_FALSE(vars()->press_fim);
  // With responses chosen the close box closes without a question.
  Pick("PH");
  scope.prompter.ClearMessages();
  vars()->close();
  EXPECT_FALSE(vars()->isVisible());
  EXPECT_TRUE(scope.prompter.Messages().empty());
}

TEST_F(Responses, FiveTransformationsThenTheLimit) {
  // The four codes on "peso" would leave room for only one more; the checks after show() prove
  // that opening the list clears them while keeping the names.
  State().request.responses = {{"peso", {1, 1, 1, 1}},
                               {"PH", {}}};  // left from an earlier analysis
  transf()->show();
  EXPECT_EQ(transf()->windowTitle(),
            QString("Se desejar, escolha a transformação que lhe convier"));
  EXPECT_EQ(Items(transf()->responseList), QStringList({"peso", "PH"}));
  EXPECT_EQ(static_cast<int>(State().request.responses[1 - 1].transformations.size()), 0);

  OnModal<TransformationDialog>([](TransformationDialog* d) {
    EXPECT_EQ(d->windowTitle(), QString("Opções de transformação"));
    EXPECT_EQ(d->responseLabel->text(), QString("peso"));
    EXPECT_EQ(d->transformationGroup->title(), QString("Transformação:"));
    const std::pair<const char*, const char*> captions[] = {{"Rd_original", "Nenhuma"},
                                                            {"Rd_sqrt", "X^0.5"},
                                                            {"rd_sqrt05", "( X + 0.5 )^0.5"},
                                                            {"rd_sqrt1", "( X + 1 )^0.5"},
                                                            {"rd_log", "Log( X)"},
                                                            {"rd_ln", "Ln (X)"},
                                                            {"rd_asen", "ArcSen(X^0.5)"},
                                                            {"rd_asen100", "ArcSen((X/100)^0.5)"}};
    for (const auto& [name, caption] : captions) {
      EXPECT_EQ(Child<QRadioButton>(d, name)->text(), QString(caption)) << name;
    }
    // Holds for the first opening only; later openings keep the last choice checked.
    EXPECT_TRUE(d->originalRadio->isChecked());
    d->lnRadio->setChecked(true);
    d->finishButton->click();
  });
  // Returns once the queued action has finished the modal dialog, so the next Transform starts
  // with none open.
  test::ClickRow(transf()->responseList, 0);
  Transform(1, "Rd_sqrt");
  Transform(1, "rd_log");
  Transform(1, "rd_log");  // the same one twice is analysed twice
  Transform(1, "rd_sqrt1");
  EXPECT_TRUE(scope.prompter.Messages().empty());
  // No action is queued, since no dialog may come: a waiting one would report a failure after its
  // five seconds.
  test::ClickRow(transf()->responseList, 0);  // a sixth: no dialog, the limit message
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Limite de opções para essa FV foi ultrapassado!"});
  // Codes stand in the order of choice and follow the radio buttons counted from 0 for "Nenhuma":
  // Ln is 5, X^0.5 is 1, Log is 4 twice, ( X + 1 )^0.5 is 3.
  EXPECT_EQ(State().request.responses[0].transformations,
            (std::vector<std::uint8_t>{5, 1, 4, 4, 3}));
  // The limit counts per response: "PH" still has none after "peso" is full.
  EXPECT_EQ(static_cast<int>(State().request.responses[2 - 1].transformations.size()), 0);

  transf()->finishButton->click();
  EXPECT_FALSE(transf()->isVisible());
}

TEST_F(Responses, NoneAndTheCloseBoxGiveTheTransformationSlotBack) {
  State().request.responses = {{"peso", {}}};
  transf()->show();
  Transform(1, "rd_sqrt05");
  Transform(1, "Rd_original");  // "Nenhuma": the slot is given back
  // Two passes through the dialog leave one entry, code 2 from "rd_sqrt05"; "Nenhuma" is not
  // stored as a code of its own.
  EXPECT_EQ(static_cast<int>(State().request.responses[1 - 1].transformations.size()), 1);
  EXPECT_EQ(State().request.responses[0].transformations[0], 2);

  // The close box discards the choice even though a transformation is checked, so the size stays
  // 1.
  OnModal<TransformationDialog>([](TransformationDialog* d) {
    d->log10Radio->setChecked(true);
    d->close();
  });
  test::ClickRow(transf()->responseList, 0);
  EXPECT_EQ(static_cast<int>(State().request.responses[1 - 1].transformations.size()), 1);
  // The radio buttons keep the last choice.
  OnModal<TransformationDialog>([](TransformationDialog* d) {
    EXPECT_TRUE(d->log10Radio->isChecked());
    d->finishButton->click();
  });
  // Finishing without touching the radio buttons stores code 4, the Log choice that the close box
  // had thrown away before.
  test::ClickRow(transf()->responseList, 0);
  EXPECT_EQ(static_cast<int>(State().request.responses[1 - 1].transformations.size()), 2);
  EXPECT_EQ(State().request.responses[0].transformations[1], 4);
}

TEST_F(Responses, ADialogAskingDuringTheBusyAnalysisShowsThePointer) {
  // Override cursors form a stack. The wait cursor pushed here plays the busy analysis, and the
  // dialog is expected to lay an arrow on top of it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  State().request.responses = {{"peso", {}}};
  transf()->show();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  // Finishing must take off exactly the arrow, which brings the wait cursor back.
  transf()->finishButton->click();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  // Null after a single restore shows that the dialog left no cursor of its own on the stack.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Without a busy cursor nothing is pushed.
  transf()->show();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Responses, StatusBarTellsWhatToDo) {
  State().request.responses = {{"peso", {}}};
  transf()->show();
  QEvent enter(QEvent::Enter);
  // The event goes straight to the list, which must pass the hint on to the status bar; the Leave
  // event below swaps it for the advice on finishing.
  QApplication::sendEvent(transf()->responseList, &enter);
  EXPECT_EQ(transf()->statusBar->currentMessage(),
            QString("Clique na variável para escolher a transformação!"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(transf()->responseList, &leave);
  EXPECT_EQ(transf()->statusBar->currentMessage(),
            QString("Clique em finalizar quando terminar de escolher as opções"));
}

}  // namespace
}  // namespace ondrel
