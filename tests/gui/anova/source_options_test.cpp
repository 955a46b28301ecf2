// The per-source options: SourceListDialog, SourceOptionDialog (with the K of Waller-Duncan)
// and ComplexVarianceDialog, driven as the user drives them, modal loops included.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "anova/model_dialog_logic.h"
#include "gui/anova/anova_forms.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/anova/complex_variance_dialog.h"
#include "gui/anova/model_dialog.h"
#include "gui/anova/source_list_dialog.h"
#include "gui/anova/source_option_dialog.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::ComplexVarianceDialog;
using gui::SourceOptionDialog;
using test::Child;
using test::OnModal;

// Members are built top to bottom and destroyed in reverse. The scripted prompter is therefore in
// place before the forms exist and outlives them, and the table is there when `forms{table}` takes
// it. Each test gets its own set, so slots, alpha and the letter style do not carry over from one
// test to the next.
class SourceOptions : public ::testing::Test {
 protected:
  // A closed model over the table's fields, as "Fim" leaves it.
  void Model(const std::vector<std::string>& lines, const std::vector<std::string>& fields) {
    // Source numbers in the tests follow the order of `lines`, counted from 1. Closing the model
    // leaves one more source of the error kind behind the typed ones, so the three lines of {"A",
    // "B", "A*B"} give four sources.
    anova::OpenModelDialog(State());
    State().fields = fields;
    for (const auto& l : lines) anova::AddModelLine(State(), l);
    anova::CloseModel(State());
    anova1()->show();
  }

  // Returns the model dialog's own state by reference. What a test writes here, such as fields or
  // kRatio, is what the dialogs read, and what they store can be checked without closing anything.
  anova::AnovaDialogState& State() { return forms.modelDialog->State; }
  gui::SourceListDialog* anova1() { return forms.sourceList; }
  gui::SourceOptionDialog* opcao() { return forms.sourceOption; }
  std::vector<std::string> ShownTexts() const { return scope.prompter.Texts(); }
  // Clicks line j (1-based) and runs `inOpcao` on the option dialog that opens.
  void Slot(int j, std::function<void(SourceOptionDialog*)> inOpcao) {
    // The callback is armed before the click because the click runs the modal loop and returns
    // once the dialog is gone. Every `inOpcao` must therefore end by leaving the dialog through Ok
    // or close. Rows count from 0 and lines from 1, hence j - 1.
    OnModal<SourceOptionDialog>(std::move(inOpcao));
    test::ClickRow(anova1()->sourceList, j - 1);
  }
  // Line j, a test code's radio button, then "Ok".
  void ChooseTest(int j, const char* radio) {
    // Ok may ask further questions before it returns, as RB_op8 does for K, so their answers have
    // to be pushed on the prompter before calling ChooseTest.
    Slot(j, [radio](SourceOptionDialog* d) {
      Child<QRadioButton>(d, radio)->setChecked(true);
      d->okButton->click();
    });
  }

  test::ScriptedPrompterScope scope;
  test::FakeTableSource table;
  gui::AnovaForms forms{table};
};

TEST_F(SourceOptions, OpeningListsTheSourcesAndKindsAndResetsTheCounts) {
  anova::OpenModelDialog(State());
  State().fields = {"A", "B", "C", "bloco", "y"};
  // One line for each form a source can take: a plain name, a typed error line ("erro="), a
  // product with * and a nesting in parentheses.
  for (const char* l : {"A", "bloco", "erro=bloco*A", "B", "A*B", "C(A)"}) {
    anova::AddModelLine(State(), l);
  }
  anova::CloseModel(State());
  // Three slots are planted after the model is closed, so the count of 0 checked below can come
  // only from showing the source list.
  State().request.Source(1).options.resize(3);  // as if left from an earlier opening
  anova1()->show();
  EXPECT_EQ(anova1()->windowTitle(), QString("Opções do quadro da análise de variância"));
  EXPECT_EQ(anova1()->messageLabel->text(),
            QString("Dê um clique na FV para escolher os testes a serem realizados (máximo de 7 "
                    "por FV):"));
  EXPECT_EQ(test::Items(anova1()->sourceList),
            QStringList({"A", "bloco", "erro=bloco*A", "B", "A*B", "C(A)"}));
  using anova::SourceKind;
  const SourceKind kinds[] = {SourceKind::kFactor, SourceKind::kFactor, SourceKind::kFactor,
                              SourceKind::kError,  SourceKind::kFactor, SourceKind::kInteraction,
                              SourceKind::kNested, SourceKind::kError};
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(State().request.Source(j).kind, kinds[j]) << j;
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 0);
  EXPECT_FALSE(anova1()->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(SourceOptions, SevenSlotsFillThenTheLimitMessage) {
  Model({"trat"}, {"trat", "y"});
  // The radios are listed in the order of their numbers, so slot k must end up holding test code
  // k. None of the seven asks a question of its own, which is why the prompter must still be empty
  // after the loop.
  const char* radios[] = {"RB_op1", "RB_op2", "RB_op3", "RB_op4", "RB_op5", "RB_op6", "RB_op7"};
  for (const char* r : radios) ChooseTest(1, r);
  EXPECT_TRUE(scope.prompter.Messages().empty());
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 7);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(State().request.Option(1, k).test, k) << k;

  // No callback is armed for this eighth click: the refusal has to come before any option dialog
  // is opened, since nothing here would close one.
  test::ClickRow(anova1()->sourceList, 0);  // no option dialog opens now
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Limite de opções para essa FV foi ultrapassado!"});
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 7);
}

TEST_F(SourceOptions, ErrorLinesTakeNoTest) {
  Model({"trat", "erro=bloco"}, {"trat", "bloco", "y"});
  test::ClickRow(anova1()->sourceList, 1);
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Essa fonte de variação é erro e não se pode fazer teste!"});
  EXPECT_EQ(static_cast<int>(State().request.Source(2).options.size()), 0);
}

TEST_F(SourceOptions, SignificanceLevelAndChoicesAreKeptBetweenOpenings) {
  Model({"trat"}, {"trat", "y"});
  // The first opening checks the captions and the starting values (0.05, no test), then leaves
  // 0.01 and SNK behind for the second opening to find.
  Slot(1, [](SourceOptionDialog* d) {
    EXPECT_EQ(d->windowTitle(), QString("Escolha a opção da fonte de variação selecionada"));
    EXPECT_EQ(d->sourceLabel->text(), QString("FV: trat"));
    // The captions are compared to the letter, including the trailing space of "Regressão ".
    // Doubling the ampersand keeps Qt from reading it as a shortcut mark.
    const std::pair<const char*, const char*> captions[] = {
        {"RB_op0", "Nenhum teste"},  {"RB_op1", "Teste Tukey"},
        {"RB_op2", "Teste SNK"},     {"RB_op3", "Teste de t de Bonferroni"},
        {"RB_op4", "Teste t (LSD)"}, {"RB_op5", "Scott && Knott"},  // shown as "Scott & Knott"
        {"RB_op8", "Waller Duncan"}, {"RB_op6", "Contrastes"},
        {"RB_op7", "Regressão "}};
    for (const auto& [name, caption] : captions) {
      EXPECT_EQ(Child<QRadioButton>(d, name)->text(), QString(caption)) << name;
    }
    EXPECT_EQ(d->testGroup->title(), QString("Teste escolhido"));
    EXPECT_EQ(d->alphaLabel->text(), QString("Nível de significância:"));
    EXPECT_TRUE(d->splitFactorList->isHidden());
    EXPECT_TRUE(d->splitLabel->isHidden());
    EXPECT_EQ(d->alphaEdit->text(), QString("0.05"));
    EXPECT_TRUE(d->noTestRadio->isChecked());
    d->alphaEdit->setText("0.01");
    d->snkRadio->setChecked(true);
    d->okButton->click();
  });
  // The same line is clicked again, so this opening fills slot 2. It starts from the values typed
  // last, not from the defaults.
  Slot(1, [](SourceOptionDialog* d) {
    EXPECT_EQ(d->alphaEdit->text(), QString("0.01"));
    EXPECT_TRUE(d->snkRadio->isChecked());
    d->alphaEdit->setText("1%");  // not a number: corrected, and the field shows it
    d->okButton->click();
    // The dialog object belongs to the forms and is still there after Ok has closed it, so the
    // corrected text can be read here.
    EXPECT_EQ(d->alphaEdit->text(), QString("0.05"));
  });
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"nível de significância errado!\rCorrigido para alpha:=0.05"});
  // The comparison is exact and in long double. Where long double is wider than double, an alpha
  // that had passed through a double would not equal 0.01L.
  EXPECT_EQ(State().request.Option(1, 1).alpha, 0.01L);
  EXPECT_EQ(State().request.Option(1, 2).alpha, 0.05L);
  EXPECT_EQ(State().request.Option(1, 1).test, anova::kSnk);
  // The second opening never touched the radios, so SNK in slot 2 shows that the kept choice is
  // also stored and not merely displayed.
  EXPECT_EQ(State().request.Option(1, 2).test, anova::kSnk);
}

TEST_F(SourceOptions, DuncanScheffeDunnettTheControlAndTheAssumptions) {
  Model({"trat"}, {"trat", "y"});
  Slot(1, [](SourceOptionDialog* d) {
    const std::pair<const char*, const char*> captions[] = {
        {"RB_op9", "Teste de Duncan"},
        {"RB_op10", "Teste de Scheffé"},
        {"RB_op11", "Teste de Dunnett (controle)"}};
    for (const auto& [name, caption] : captions) {
      EXPECT_EQ(Child<QRadioButton>(d, name)->text(), QString(caption)) << name;
    }
    EXPECT_EQ(d->controlLabel->text(), QString("Nível controle (Dunnett):"));
    // The control is typed only for Dunnett.
    EXPECT_FALSE(d->controlEdit->isEnabled());
    d->dunnettRadio->setChecked(true);
    EXPECT_TRUE(d->controlEdit->isEnabled());
    // The blanks around the name are typed on purpose: the stored control is "Testemunha", trimmed
    // at both ends.
    d->controlEdit->setText(" Testemunha ");
    d->assumptionsCheck->setChecked(true);
    d->okButton->click();
  });
  Slot(1, [](SourceOptionDialog* d) {
    d->duncanRadio->setChecked(true);
    d->okButton->click();
  });
  EXPECT_EQ(State().request.Option(1, 1).test, anova::kDunnett);
  EXPECT_EQ(State().request.Option(1, 1).control, "Testemunha");
  EXPECT_EQ(State().request.Option(1, 2).test, anova::kDuncan);
  // Checked twice (the box keeps its state between openings): the line is asked once.
  EXPECT_EQ(State().request.assumptionLines, std::vector<int>{1});
}

// One choice of letters (and of adjusted means) for the analysis: the dialog shows the one held and
// stores the one chosen, whichever source it was opened for.
TEST_F(SourceOptions, LetterStyleIsTheAnalysisOwn) {
  Model({"trat", "bloco"}, {"trat", "bloco", "y"});
  // Index 0 is the style a fresh analysis starts with. Index 1 is stored as kHighestFirst and
  // index 2 as kLowestFirst, so the order of the combo box entries must stay in step with the
  // enum.
  Slot(1, [](SourceOptionDialog* d) {
    EXPECT_EQ(d->letterStyle->currentIndex(), 0);
    EXPECT_EQ(d->letterStyle->itemText(1), QString("a, b, c... (a para a maior média)"));
    d->tukeyRadio->setChecked(true);
    d->letterStyle->setCurrentIndex(1);
    EXPECT_FALSE(d->adjustedMeans->isChecked());
    d->adjustedMeans->setChecked(true);
    d->okButton->click();
  });
  EXPECT_EQ(State().request.letters, anova::LetterStyle::kHighestFirst);
  EXPECT_TRUE(State().request.adjustedMeans);
  Slot(2, [](SourceOptionDialog* d) {
    EXPECT_EQ(d->letterStyle->currentIndex(), 1);
    EXPECT_TRUE(d->adjustedMeans->isChecked());
    d->letterStyle->setCurrentIndex(2);
    d->okButton->click();
  });
  EXPECT_EQ(State().request.letters, anova::LetterStyle::kLowestFirst);
}

TEST_F(SourceOptions, WallerDuncanAsksKUntilItIsAboveOne) {
  Model({"trat"}, {"trat", "y"});
  // A known K to begin with: the 500 checked below must come from the accepted answer.
  State().request.kRatio = 100;
  // Refused twice (1 is not above 1; a word is no number), then accepted.
  scope.prompter.Push("1");
  scope.prompter.Push("muito");
  scope.prompter.Push("500");
  ChooseTest(1, "RB_op8");
  // Three questions and two refusals, in turn: each unusable answer brings its message and then
  // the same question again, until 500 is taken.
  EXPECT_EQ(ShownTexts(),
            (std::vector<std::string>{"Entre com K: |(K: 50: 10%, 100: 5% e 500:1%, > 1):",
                                      "O valor deve ser um número maior que 1.",
                                      "Entre com K: |(K: 50: 10%, 100: 5% e 500:1%, > 1):",
                                      "O valor deve ser um número maior que 1.",
                                      "Entre com K: |(K: 50: 10%, 100: 5% e 500:1%, > 1):"}));
  EXPECT_EQ(State().request.kRatio, 500);
  EXPECT_EQ(State().request.Option(1, 1).test, anova::kWallerDuncan);

  // Cancel keeps the K there is; the slot is stored all the same.
  scope.prompter.ClearMessages();
  scope.prompter.Push("cancel");
  ChooseTest(1, "RB_op8");
  EXPECT_EQ(scope.prompter.Messages().size(), 1u);
  EXPECT_EQ(State().request.kRatio, 500);
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 2);
  EXPECT_EQ(State().request.Option(1, 2).test, anova::kWallerDuncan);
}

TEST_F(SourceOptions, InteractionSlotsNeedTheFactorToSplit) {
  Model({"A", "B", "A*B"}, {"A", "B", "y"});
  // `this` is captured because the callback looks at the state while the dialog is still open.
  Slot(3, [this](SourceOptionDialog* d) {
    EXPECT_FALSE(d->splitFactorList->isHidden());
    EXPECT_EQ(d->splitLabel->text(), QString("Escolha a variável a ser desdobrada: "));
    EXPECT_EQ(test::Items(d->splitFactorList), QStringList({"A", "B"}));
    d->tukeyRadio->setChecked(true);
    d->okButton->click();  // no factor chosen: refused, the dialog stays
    EXPECT_TRUE(d->isVisible());
    // The slot's test is still 0 although Tukey is checked: a refused Ok stores nothing.
    EXPECT_EQ(State().request.Option(3, 1).test, 0);
    test::ClickRow(d->splitFactorList, 1);
    d->okButton->click();
  });
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Você não escolheu nenhuma variável na listagem "
                                     "apresentada!\rEscolha uma para ser dedobrada em relação a "
                                     "todos os níveis das demais"});
  EXPECT_EQ(static_cast<int>(State().request.Source(3).options.size()), 1);
  EXPECT_EQ(State().request.Option(3, 1).test, anova::kTukey);
  // The split factor is the row counted from 1: row 1 of {"A", "B"} is B, stored as 2.
  EXPECT_EQ(State().request.Option(3, 1).splitFactor, 2);
  EXPECT_FALSE(State().request.Option(3, 1).complexVariance.has_value());
}

TEST_F(SourceOptions, NoComplexVarianceQuestionWithoutErrorLines) {
  Model({"A", "B", "C(A*B)"}, {"A", "B", "C", "y"});
  // For a nested source the list starts with the nested factor and goes on with those in
  // parentheses, so "C(A*B)" gives C, A, B and row 0 is stored as 1.
  Slot(3, [](SourceOptionDialog* d) {
    EXPECT_EQ(test::Items(d->splitFactorList), QStringList({"C", "A", "B"}));
    test::ClickRow(d->splitFactorList, 0);
    d->okButton->click();
  });
  // No "erro=" line was typed, so the yes-or-no question about complex variance is skipped and the
  // slot's value stays empty.
  EXPECT_TRUE(scope.prompter.Messages().empty());
  EXPECT_FALSE(State().request.Option(3, 1).complexVariance.has_value());
  EXPECT_EQ(State().request.Option(3, 1).splitFactor, 1);
}

TEST_F(SourceOptions, ComplexVarianceEntriesAreValidatedAgainstTheErrorLines) {
  Model({"A", "bloco", "erro=bloco*A", "B", "A*B"}, {"A", "B", "bloco", "y"});
  // Two errors from one typed line: "erro=bloco*A" and the error source that closes the model.
  // Orders 1 and 2 are thus the valid ones in the entries below.
  ASSERT_EQ(State().ErrorLineCount(), 2);
  // One click on the list sets off the whole chain: the question, this dialog and then the option
  // dialog. Its callback is therefore armed before the click further down.
  OnModal<ComplexVarianceDialog>([](ComplexVarianceDialog* v) {
    EXPECT_EQ(v->windowTitle(), QString("Variâncias complexas"));
    EXPECT_EQ(v->errorCountLabel->text(), QString("Número de erros da TABELA de ANAVA é: 2"));
    EXPECT_EQ(v->formulaLabel->text(), QString("VC = [QMEa + b*QMEb] / k"));
    struct Entry {
      const char *qma, *qmb, *b, *k;
    };
    // Equal orders; an order above the number of error lines; an order below 1
    // (it names no error line); an unreadable b; k = 0 (a division by zero).
    const Entry refused[] = {{"2", "2", "3", "4"},
                             {"3", "1", "3", "4"},
                             {"0", "2", "3", "4"},
                             {"1", "2", "três", "4"},
                             {"1", "2", "3", "0"}};
    // Each refused Ok adds one message and leaves the dialog open with its fields editable, so all
    // the entries can be tried in a single opening.
    for (const Entry& e : refused) {
      v->firstErrorEdit->setText(e.qma);
      v->secondErrorEdit->setText(e.qmb);
      v->bEdit->setText(e.b);
      v->kEdit->setText(e.k);
      v->okButton->click();
      EXPECT_TRUE(v->isVisible()) << e.qma << " " << e.qmb << " " << e.b << " " << e.k;
    }
    v->firstErrorEdit->setText("1");
    v->secondErrorEdit->setText("2");
    // 2.5 tells the rounding rules apart: halves to even give 2, while rounding halves up would
    // give 3.
    v->bEdit->setText("2.5");  // whole numbers, halves to even: 2
    v->kEdit->setText("4");
    // Armed inside this callback, just before the Ok that leads to the option dialog. The variance
    // is settled first and the split factor afterwards.
    OnModal<SourceOptionDialog>([](SourceOptionDialog* d) {
      test::ClickRow(d->splitFactorList, 0);
      d->okButton->click();
    });
    v->okButton->click();
  });
  scope.prompter.Push("yes");
  test::ClickRow(anova1()->sourceList, 4);
  std::vector<std::string> expected{"Voce vai usar variância complexa?"};
  // One message for each row of `refused`; a row added there needs this count raised as well.
  for (int i = 0; i < 5; ++i) expected.push_back("Favor alterar valores pois esses possuem erros");
  EXPECT_EQ(ShownTexts(), expected);
  ASSERT_TRUE(State().request.Option(5, 1).complexVariance.has_value());
  const anova::ComplexVariance& vc = *State().request.Option(5, 1).complexVariance;
  EXPECT_EQ(vc.errorA, 1);
  EXPECT_EQ(vc.errorB, 2);
  EXPECT_EQ(vc.b, 2);
  EXPECT_EQ(vc.k, 4);
  EXPECT_EQ(static_cast<int>(State().request.Source(5).options.size()), 1);

  // No to the question: the slot's complex variance is not active.
  scope.prompter.Push("no");
  // The same source and a second slot: the answer belongs to the slot, so slot 1 keeps its
  // variance while slot 2 has none.
  Slot(5, [](SourceOptionDialog* d) {
    test::ClickRow(d->splitFactorList, 1);
    d->okButton->click();
  });
  EXPECT_FALSE(State().request.Option(5, 2).complexVariance.has_value());
  EXPECT_EQ(static_cast<int>(State().request.Source(5).options.size()), 2);
}

TEST_F(SourceOptions, TheCloseBoxGivesTheSlotBack) {
  Model({"A", "bloco", "erro=bloco*A", "B", "A*B"}, {"A", "B", "bloco", "y"});
  ChooseTest(1, "RB_op1");
  ASSERT_EQ(static_cast<int>(State().request.Source(1).options.size()), 1);

  // SourceOptionDialog closed by its close box: the slot is not counted, and the next
  // click fills slot 2 again.
  Slot(1, [](SourceOptionDialog* d) {
    // Bonferroni is checked and then abandoned. Slot 2 must later hold the LSD choice, which shows
    // that nothing of this one was kept.
    d->bonferroniRadio->setChecked(true);
    d->close();
  });
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 1);
  ChooseTest(1, "RB_op4");
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 2);
  EXPECT_EQ(State().request.Option(1, 2).test, anova::kLsd);

  // ComplexVarianceDialog closed by its close box: the slot is given back and the option
  // dialog does not open for it.
  bool opcaoOpened = false;
  // No callback is armed for the option dialog, because closing the variance dialog must end the
  // chain before it opens.
  OnModal<ComplexVarianceDialog>([](ComplexVarianceDialog* v) { v->close(); });
  scope.prompter.Push("yes");
  test::ClickRow(anova1()->sourceList, 4);
  opcaoOpened = opcao()->isVisible();
  EXPECT_FALSE(opcaoOpened);
  EXPECT_EQ(static_cast<int>(State().request.Source(5).options.size()), 0);
  EXPECT_FALSE(State().request.Option(5, 1).complexVariance.has_value());
}

TEST_F(SourceOptions, AModelNameThatIsNoVariableIsToldAndStopsTheAnalysis) {
  // "Bx" is not among the fields although "B" is, so a name has to match a field in full.
  Model({"A", "A*Bx"}, {"A", "B", "y"});
  Slot(2, [](SourceOptionDialog* d) {
    test::ClickRow(d->splitFactorList, 0);
    d->okButton->click();
  });
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Fontes de variação com digitação errada, \rou faltando * ou "
                                     "parenteses!"});
  // The message alone is not enough: the flag records in the state that this analysis must not go
  // on.
  EXPECT_TRUE(State().abandoned);
}

TEST_F(SourceOptions, OkLeavesTheDialogWithItsSlots) {
  Model({"trat"}, {"trat", "y"});
  ChooseTest(1, "RB_op5");
  // Ok hides the list and keeps the slots. They are cleared when the list is next shown, as the
  // first test checks.
  anova1()->okButton->click();
  EXPECT_FALSE(anova1()->isVisible());
  EXPECT_EQ(static_cast<int>(State().request.Source(1).options.size()), 1);
  EXPECT_EQ(State().request.Option(1, 1).test, anova::kScottKnott);
}

}  // namespace
}  // namespace ondrel
