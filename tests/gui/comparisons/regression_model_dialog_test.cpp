// The regression-model dialog RegressionTermsDialog and the collection of the models of
// every regression slot before the analysis.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "anova/model_dialog_logic.h"
#include "anova/source_options.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/comparisons/regression_model_dialog.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::RegressionTermsDialog;
using test::Child;
using test::OnModal;

// Codes count from 1 and the array cb from 0, so code 11 ticks cb[10]. Boxes are only ticked here,
// never cleared, so calls add up.
void Check(RegressionTermsDialog* d, std::initializer_list<int> codes) {
  for (const int c : codes) d->cb[static_cast<std::size_t>(c - 1)]->setChecked(true);
}

// The number in a box's object name is the code of its term. These captions tie the two together:
// a box moved to another number would put a different term in the model.
TEST(RegressionModelDialog, CaptionsAndNames) {
  RegressionTermsDialog d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Modelos de Regressão"));
  EXPECT_EQ(Child<QGroupBox>(&d, "GroupBox1")->title(), QStringLiteral("Monte seu modelo"));
  EXPECT_EQ(Child<QCheckBox>(&d, "cb1")->text(), QStringLiteral("X"));
  EXPECT_EQ(Child<QCheckBox>(&d, "cb7")->text(), QStringLiteral("SQRT(X)"));
  EXPECT_EQ(Child<QCheckBox>(&d, "cb14")->text(), QStringLiteral("Tg (X)"));
  EXPECT_EQ(Child<QCheckBox>(&d, "cb17")->text(), QStringLiteral("Exp [ - (X^2) / 2 ]"));
  EXPECT_EQ(Child<QCheckBox>(&d, "cb24")->text(), QStringLiteral("Exp (X) * SenH (X)"));
  EXPECT_EQ(Child<QPushButton>(&d, "Bt_ok")->text(), QStringLiteral("Ok"));
}

// Tries both sides of the accepted range of 1 to 10 terms in one modal run, then ends it at the
// upper limit.
TEST(RegressionModelDialog, OkRefusesNoTermAndElevenTerms) {
  test::ScriptedPrompterScope scope;
  RegressionTermsDialog d;
  d.SetSlot("dose", 2);
  OnModal<RegressionTermsDialog>([&scope](RegressionTermsDialog* w) {
    EXPECT_EQ(w->sourceLabel->text(), QStringLiteral("dose"));
    EXPECT_EQ(w->optionLabel->text(), QStringLiteral("2"));
    w->okButton->click();  // nothing checked
    EXPECT_TRUE(w->isVisible());
    Check(w, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    w->okButton->click();
    EXPECT_TRUE(w->isVisible());
    // conta holds the count taken at the last Ok, here 11; after the next one it is 10.
    EXPECT_EQ(w->conta, 11);
    ASSERT_EQ(scope.prompter.Messages().size(), 2u);
    for (const auto& m : scope.prompter.Messages()) {
      EXPECT_EQ(m.text, "Modelo com mais de 10 parâmetros, ou sem parâmetro!");
    }
    // cb[10] is code 11; without it codes 1 to 10 remain, exactly the largest model allowed.
    w->cb[10]->setChecked(false);
    w->okButton->click();
  });
  d.Execute();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.conta, 10);
  EXPECT_EQ(d.CheckedCodes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The dialog cannot be left without a model: closing is refused with a hint, and Execute() returns
// only after a valid Ok.
TEST(RegressionModelDialog, CloseBoxKeepsItOpenUntilAValidOk) {
  test::ScriptedPrompterScope scope;
  RegressionTermsDialog d;
  OnModal<RegressionTermsDialog>([&scope](RegressionTermsDialog* w) {
    w->close();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(scope.prompter.Messages().size(), 1u);
    EXPECT_EQ(scope.prompter.Messages()[0].text,
              "Escolha de 1 a 10 termos do modelo e pressione \"Ok\".");
    // A single term, the smallest model allowed.
    Check(w, {11});
    w->okButton->click();
  });
  d.Execute();
  EXPECT_EQ(d.CheckedCodes(), (std::vector<int>{11}));
  // Opening again unchecks every box.
  OnModal<RegressionTermsDialog>([](RegressionTermsDialog* w) {
    EXPECT_TRUE(w->CheckedCodes().empty());
    Check(w, {1});
    w->okButton->click();
  });
  d.Execute();
}

// Only the slots holding a regression open the dialog, in the order of the sources, and the terms
// ticked are stored in the option they were asked for.
TEST(RegressionModelDialog, CollectionAsksForEveryRegressionSlot) {
  test::ScriptedPrompterScope scope;
  anova::AnovaRequest request;
  // Sources count from 1, so "dose" is 3 and "cultivar*dose" is 4.
  request.sources = anova::SourcesOfLines({"bloco", "cultivar", "dose", "cultivar*dose"});
  // Fills a slot by the three steps in their order: begin, open, store. A slot number above 0
  // means there was room, and an empty text from StoreSlot means no error.
  auto add = [&request](int j, anova::TestCode code, int split) {
    const anova::SlotStart s = anova::BeginSlot(request, j);
    ASSERT_GT(s.slot, 0);
    anova::OpenSlot(request, j, s.slot);
    ASSERT_TRUE(anova::StoreSlot(request, j, s.slot, code, 0.05L, split).empty());
  };
  // Tukey takes the first option of dose, which is why the regression after it is shown and stored
  // as option 2.
  add(3, anova::kTukey, 0);
  add(3, anova::kRegression, 0);  // dose, option 2
  add(4, anova::kRegression, 2);  // cultivar*dose, dose within cultivar, option 1
  std::vector<std::pair<QString, QString>> asked;
  // Kept in a variable so that the first handler can register it for the second dialog.
  std::function<void(RegressionTermsDialog*)> second = [&asked](RegressionTermsDialog* w) {
    asked.emplace_back(w->sourceLabel->text(), w->optionLabel->text());
    Check(w, {3, 1});
    w->okButton->click();
  };
  OnModal<RegressionTermsDialog>([&asked, second](RegressionTermsDialog* w) {
    asked.emplace_back(w->sourceLabel->text(), w->optionLabel->text());
    // X² checked before X: stored as X, X².
    Check(w, {2});
    Check(w, {1});
    // Must come before the Ok: once this dialog closes, the collection goes on to the next slot
    // and opens its dialog.
    OnModal<RegressionTermsDialog>(second);
    w->okButton->click();
  });
  gui::CollectRegressionOptions(request);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<QString, QString>{"dose", "2"}));
  EXPECT_EQ(asked[1], (std::pair<QString, QString>{"cultivar*dose", "1"}));
  EXPECT_EQ(request.Option(3, 2).regressionTerms, (std::vector<int>{1, 2}));
  EXPECT_TRUE(request.Option(3, 1).regressionTerms.empty());  // the Tukey option asks nothing
  // Ticked as 3, 1 but stored as 1, 3: the order is that of the codes, not of the clicks.
  EXPECT_EQ(request.Option(4, 1).regressionTerms, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace ondrel
