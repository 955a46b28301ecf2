// "&Análise" > "&Planos experimentais": the dialogs in their order, their checks,
// the saved plan and the field book in the numbered report window.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <set>

#include <QAction>
#include "designs/block_plan.h"
#include "designs/field_book.h"
#include "designs/plan_file.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/anova/model_dialog.h"

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/designs/design_dialogs.h"
#include "gui/designs/design_run.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_window.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

using gui::BlockDesignDialog;
using gui::DesignChoiceDialog;
using gui::FactorLevelsDialog;
using gui::LatticeDesignDialog;
using test::OnModal;

// Runs the design dialogs as gui::RunDesignChain opens them. A test first queues one handler for
// each dialog it expects, then starts the chain, and checks the messages, the saved table and the
// report once the call has returned. The seed and the file dialog's answer are set through free
// functions rather than held by the fixture, so TearDown has to undo both.
class DesignChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A fixed seed makes the draw repeatable. The first test depends on it: it draws the same plan
    // again with DrawBlockPlan(request, 42) and compares the texts.
    gui::SetDesignSeedScript([] { return std::uint64_t{42}; });
  }
  void TearDown() override {
    // An empty function takes a script out, so that neither the seed nor a path in this test's
    // temporary folder reaches the next test.
    gui::SetDesignSeedScript({});
    gui::SetFileDialogScript({});
  }
  // The save dialog answers `path`, or cancels when it is empty.
  void SaveAs(const QString& path) {
    // The lambda copies `path`, because it is called long after SaveAs has returned, when the
    // chain gets to its save step.
    gui::SetFileDialogScript(
        [path](const gui::FileDialog&) -> std::optional<gui::FileDialogAnswer> {
          if (path.isEmpty()) return std::nullopt;
          return gui::FileDialogAnswer{path, 0};
        });
  }
  // Queues the answer to the first dialog; nothing opens here. It must come before RunDesignChain,
  // since the test gets no turn of its own while the modal dialogs are running.
  void Choose(const char* radio) {
    OnModal<DesignChoiceDialog>([radio](DesignChoiceDialog* p) {
      test::Child<QRadioButton>(p, radio)->setChecked(true);
      p->okButton->click();
    });
  }
  std::string CurrentText() { return w.CurrentReport()->ReportText(); }

  // The order of these members matters: they are destroyed from the last to the first, so `forms`,
  // which is given the address of `w`, goes before the window, and the window goes before the
  // prompter scope and the folder.
  QTemporaryDir dir;
  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  gui::DesignDialogs forms{&w};
};

// Follows one split plot from the typed counts to the file and the report: 3 blocks x 2 doses x 3
// cultivars = 18 plots.
TEST_F(DesignChain, SplitPlotInBlocksFromTheDialogsToTheReport) {
  // The name has no extension on purpose: the table is read back below from the same name with
  // ".fdt" added.
  const QString base = dir.filePath(QStringLiteral("plano"));
  SaveAs(base);
  Choose("Rd_Dbc");
  OnModal<BlockDesignDialog>([](BlockDesignDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Delineamento em Blocos Casualizado - DBC"));
    EXPECT_EQ(d->replicatesEdit->text(), QStringLiteral("2"));
    d->replicatesEdit->setText(QStringLiteral("3"));
    // The count of plot factors keeps its starting value of one, so the next dialog asks for two
    // factors in all: one of the plot, then one of the subplot.
    d->subplotFactorsEdit->setText(QStringLiteral("1"));
    d->firstPlotEdit->setText(QStringLiteral("101"));
    d->okButton->click();
  });
  auto& prompter = scope.prompter;
  // A single dialog serves all the factors. OK on a factor that is not the last stores it and
  // moves on in the same window; OK on the last one ends the dialog if the checks pass.
  OnModal<FactorLevelsDialog>([&prompter](FactorLevelsDialog* v) {
    EXPECT_EQ(v->factorLabel->text(), QStringLiteral("Fator 1 da parcela"));
    v->nameEdit->setText(QStringLiteral("dose"));
    v->levelCountEdit->setText(QStringLiteral("2"));
    v->okButton->click();
    EXPECT_EQ(v->factorLabel->text(), QStringLiteral("Fator 1 da subparcela"));
    EXPECT_TRUE(v->nameEdit->text().isEmpty());
    // Back to the confirmed first factor: its values come back.
    v->previousButton->click();
    EXPECT_EQ(v->nameEdit->text(), QStringLiteral("dose"));
    v->nextButton->click();
    // Differs from the first factor's "dose" only in case and is still refused as a repeated name.
    // Names end up in capitals in the table, where both would read DOSE.
    v->nameEdit->setText(QStringLiteral("Dose"));
    v->levelCountEdit->setText(QStringLiteral("3"));
    v->okButton->click();
    EXPECT_TRUE(prompter.WasShown("Nomes repetidos dos fatores"));
    EXPECT_TRUE(v->isVisible());
    // Only the name is typed again. The 3 levels entered before the refusal stay in the field, and
    // the count of 18 records below relies on them.
    v->nameEdit->setText(QStringLiteral("cultivar"));
    v->okButton->click();  // Yes to "Esta tudo certo ...", then the plan
  });
  gui::RunDesignChain(w, forms);

  EXPECT_TRUE(prompter.WasShown("Esta tudo certo com as definições dos fatores?"));
  const std::string path = (base + QStringLiteral(".fdt")).toStdString();
  const Table t = LoadTableFile(path);
  ASSERT_EQ(t.RecordCount(), 18u);
  // Four columns: the plot number, the block, and one for each of the two factors.
  ASSERT_EQ(t.ColumnCount(), 4u);
  EXPECT_EQ(t.Name(1), "Blocos");
  EXPECT_EQ(t.Name(2), "DOSE");
  EXPECT_EQ(t.Name(3), "CULTIVAR");
  std::set<std::vector<double>> combos;
  for (std::size_t r = 0; r < 18; ++r) {
    // Plots are numbered in file order from the typed first plot: record 0 is plot 101 and record
    // 17 is plot 118.
    EXPECT_EQ(t.Number(0, r), 101.0 + static_cast<double>(r));
    // The integer division groups the records by sixes, the 2 x 3 plots of a block: records 0 to 5
    // give block 1, 6 to 11 block 2 and 12 to 17 block 3.
    EXPECT_EQ(t.Number(1, r), static_cast<double>(r / 6 + 1));
    // r - r % 3 is the first record of the whole plot that holds r. Record 7 gives 7 - 1 = 6, so
    // records 6, 7 and 8 must share one dose.
    EXPECT_EQ(t.Number(2, r), t.Number(2, r - r % 3));  // whole plots of 3 subplots
    combos.insert({t.Number(1, r), t.Number(2, r), t.Number(3, r)});
  }
  // A set drops duplicates, so 18 entries from 18 records mean that no block holds the same dose
  // and cultivar twice.
  EXPECT_EQ(combos.size(), 18u);

  // The same request and seed through the engine give the report's very text.
  designs::BlockDesignRequest request;
  request.replications = 3;
  // The names are in capitals here because the dialogs pass them on that way; with "dose" as
  // typed, the two texts would differ.
  request.plotFactors = {{"DOSE", 2}};
  request.subplotFactors = {{"CULTIVAR", 3}};
  request.firstPlot = 101;
  EXPECT_EQ(CurrentText(), designs::FieldBook(designs::DrawBlockPlan(request, 42), path));
  EXPECT_NE(CurrentText().find("Semente do sorteio: 42\r\n"), std::string::npos);
  EXPECT_TRUE(w.CurrentReport()->isVisible());
  // The field book goes to the numbered window only, and the saved plan is not opened in the table
  // window, as the last check shows.
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  EXPECT_FALSE(gui::TableWindow::Instance().TableOpen());
}

// No save answer and no handler for the factor dialog are set up, because the chain has to end at
// the cancelled count dialog.
TEST_F(DesignChain, CountChecksKeepTheDialogOpenAndCancelGivesUp) {
  Choose("Rd_DIC");
  auto& prompter = scope.prompter;
  OnModal<BlockDesignDialog>([&prompter](BlockDesignDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Delineamento Inteiramente Casualizado - DIC"));
    // 5 + 3 = 8 factors, one above the limit. Each count is below 7 by itself, so it is the sum
    // that is checked.
    d->plotFactorsEdit->setText(QStringLiteral("5"));
    d->subplotFactorsEdit->setText(QStringLiteral("3"));
    d->okButton->click();
    // Comparing the whole list also shows that the refusal gives one message and no more.
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Número total de fatores deve estar entre 1 e 7"});
    EXPECT_TRUE(d->isVisible());
    // The counts are made valid again before the cancel, so giving up can only come from the
    // cancel button and not from the failed check.
    d->plotFactorsEdit->setText(QStringLiteral("1"));
    d->subplotFactorsEdit->setText(QStringLiteral("0"));
    d->cancelButton->click();
  });
  gui::RunDesignChain(w, forms);
  EXPECT_TRUE(forms.blockDesign->abandoned);
  EXPECT_FALSE(w.CurrentReport()->isVisible());
}

// Each refusal leaves the dialog open with its fields as typed, so one handler can go through two
// refused layouts and then an accepted one.
TEST_F(DesignChain, LatticeRefusesLargeBlocksAndUnbalancedPlansThenDraws) {
  const QString path = dir.filePath(QStringLiteral("latice.csv"));
  SaveAs(path);
  Choose("Rd_Lat");
  auto& prompter = scope.prompter;
  OnModal<LatticeDesignDialog>([&prompter](LatticeDesignDialog* l) {
    // s = 2 blocks of k = 3 plots: k is greater than s, which the first check refuses.
    l->blockCountEdit->setText(QStringLiteral("2"));
    l->blockSizeEdit->setText(QStringLiteral("3"));
    l->okButton->click();
    EXPECT_TRUE(l->isVisible());
    // rfind with position 0 can match only at the start and gives 0 when the text begins that way.
    // The rest of the message is left open.
    EXPECT_EQ(prompter.Texts().back().rfind("Erro: k não pode ser maior que s", 0), 0u);
    // Emptying the list makes the next back() belong to the next refusal, and lets the last check
    // show that the accepted plan raised no message.
    prompter.ClearMessages();
    // Five replications of a 3 x 3 lattice would put some pair twice in a block.
    l->replicatesEdit->setText(QStringLiteral("5"));
    l->blockCountEdit->setText(QStringLiteral("3"));
    l->blockSizeEdit->setText(QStringLiteral("3"));
    l->okButton->click();
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(prompter.Texts().back().rfind("Erro: um látice 3x3 admite no máximo 4", 0), 0u);
    prompter.ClearMessages();
    // 4 is the most a 3 x 3 lattice takes. A treatment has 8 others to meet and shares its block
    // with 2 of them in each replication, so 4 replications use up all 8 pairs.
    l->replicatesEdit->setText(QStringLiteral("4"));
    l->okButton->click();
  });
  gui::RunDesignChain(w, forms);
  EXPECT_TRUE(scope.prompter.Texts().empty());
  const Table t = LoadTableFile(path.toStdString());
  // 3 x 3 = 9 treatments in 4 replications give 36 plots.
  ASSERT_EQ(t.RecordCount(), 36u);
  EXPECT_EQ(t.Name(3), "Tratamentos");
  EXPECT_NE(CurrentText().find("Parcela Repetição Blocos Tratamento"), std::string::npos);
  EXPECT_TRUE(w.CurrentReport()->isVisible());
}

// The empty path makes the file dialog answer as cancelled. The user gets two messages, one about
// the cancel and one about the table that was not made.
TEST_F(DesignChain, CancelledSaveCreatesNothing) {
  SaveAs(QString());
  Choose("Rd_Dbc");
  OnModal<BlockDesignDialog>([](BlockDesignDialog* d) { d->okButton->click(); });
  OnModal<FactorLevelsDialog>([](FactorLevelsDialog* v) {
    v->nameEdit->setText(QStringLiteral("trat"));
    v->levelCountEdit->setText(QStringLiteral("4"));
    v->okButton->click();
  });
  gui::RunDesignChain(w, forms);
  EXPECT_TRUE(scope.prompter.WasShown("Operação cancelada pelo usuário"));
  EXPECT_TRUE(scope.prompter.WasShown("Operação cancelada ou erro na criação da tabela"));
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The path lies in folders that do not exist: filePath only joins the names and creates nothing.
// The save therefore fails after the user has chosen a file.
TEST_F(DesignChain, AFailedSaveIsReportedAndNothingIsShown) {
  SaveAs(dir.filePath(QStringLiteral("no/such/folder/plano.fdt")));
  Choose("Rd_DIC");
  OnModal<BlockDesignDialog>([](BlockDesignDialog* d) { d->okButton->click(); });
  OnModal<FactorLevelsDialog>([](FactorLevelsDialog* v) {
    v->nameEdit->setText(QStringLiteral("trat"));
    v->levelCountEdit->setText(QStringLiteral("2"));
    v->okButton->click();
  });
  gui::RunDesignChain(w, forms);
  const auto texts = scope.prompter.Texts();
  // Guards the index below: with fewer than two messages, size() - 2 would wrap round to a huge
  // unsigned number.
  ASSERT_GE(texts.size(), 2u);
  // Counted from the end, because questions asked earlier in the chain are in the list too. Only
  // the start is compared, as the cause of the error follows it.
  EXPECT_EQ(texts[texts.size() - 2].rfind("Erro ao criar estrutura: ", 0), 0u);
  EXPECT_EQ(texts.back(), "Operação cancelada ou erro na criação da tabela");
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_FALSE(gui::TableWindow::Instance().TableOpen());
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// A plan file of a split plot in blocks, as "Planos experimentais" saves it.
std::string SavedSplitPlot(const QTemporaryDir& dir) {
  designs::BlockDesignRequest request;
  request.replications = 3;
  request.plotFactors = {{"A", 2}};
  request.subplotFactors = {{"B", 3}};
  const std::string path = dir.filePath(QStringLiteral("plano.fdt")).toStdString();
  // Saved as .fdt because the model lines come from the plan file; the last test of this group
  // shows that a CSV copy offers none.
  designs::SavePlanFile(path, designs::DrawBlockPlan(request, 5));
  return path;
}

// Opening a saved plan in the model dialog fills the empty list with the lines of the plan's own
// model.
TEST(DesignModelPrefill, AnavaOffersThePlansModelLines) {
  QTemporaryDir dir;
  test::ScriptedPrompterScope scope;
  test::FakeTableSource table;
  table.fileName = SavedSplitPlot(dir);
  table.toLoad = LoadTableFile(table.fileName);
  gui::ModelDialog modelo(table);
  modelo.show();
  modelo.openFileButton->click();
  // The usual split plot in blocks, by hand: A tested against the blocks x A error.
  EXPECT_EQ(test::Items(modelo.modelLineList),
            (QStringList{"Blocos", "A", "erro=Blocos*A", "B", "A*B"}));
  EXPECT_EQ(modelo.State.lines.size(), 5u);
  // Only one of the five lines is an "erro=" line, so the count takes in one more error that has
  // no line of its own.
  EXPECT_EQ(modelo.State.ErrorLineCount(), 2);
  modelo.hide();
}

TEST(DesignModelPrefill, TypedLinesAndOtherTablesAreLeftAlone) {
  QTemporaryDir dir;
  test::ScriptedPrompterScope scope;
  test::FakeTableSource table;
  table.fileName = SavedSplitPlot(dir);
  table.toLoad = LoadTableFile(table.fileName);
  gui::ModelDialog modelo(table);
  modelo.show();
  // A line is typed before the file is opened, and the opening must neither replace it nor add to
  // it.
  modelo.sourceLineEdit->setText(QStringLiteral("A"));
  modelo.addButton->click();
  modelo.openFileButton->click();
  EXPECT_EQ(test::Items(modelo.modelLineList), QStringList{"A"});
  // A CSV copy of the plan has no model lines to offer.
  const std::string csv = dir.filePath(QStringLiteral("plano.csv")).toStdString();
  SaveTableFile(csv, table.toLoad);
  table.fileName = csv;
  // The typed line has to go first. It alone would keep the plan's lines away, and the empty list
  // would then say nothing about the CSV file.
  modelo.clearButton->click();
  modelo.openFileButton->click();
  EXPECT_TRUE(test::Items(modelo.modelLineList).isEmpty());
  modelo.hide();
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// Goes through the real menu action instead of RunDesignChain. The seed is not fixed here, so the
// test checks the record count and the file name but not the drawn order.
TEST(DesignMenu, TheMenuEntryDrawsAPlan) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("menu.fdt"));
  gui::SetFileDialogScript([path](const gui::FileDialog&) {
    return std::optional(gui::FileDialogAnswer{path, 0});
  });
  test::ScriptedPrompterScope scope;
  {
    gui::MainWindow w;
    // Must come before the trigger: it ties the procedures to the window's actions, and the next
    // line checks that the entry is enabled.
    gui::InstallProcedures(w);
    ASSERT_TRUE(w.Action(QStringLiteral("Planosexperimentais1"))->isEnabled());
    OnModal<DesignChoiceDialog>([](DesignChoiceDialog* p) { p->okButton->click(); });
    OnModal<BlockDesignDialog>([](BlockDesignDialog* d) { d->okButton->click(); });
    OnModal<FactorLevelsDialog>([](FactorLevelsDialog* v) {
      v->nameEdit->setText(QStringLiteral("trat"));
      v->levelCountEdit->setText(QStringLiteral("3"));
      v->okButton->click();
    });
    // Runs the whole chain before it returns, so the file and the report can be checked right
    // after it.
    w.Action(QStringLiteral("Planosexperimentais1"))->trigger();
    // 3 levels of one factor in the 2 replications the dialog starts with give 6 plots.
    EXPECT_EQ(LoadTableFile(path.toStdString()).RecordCount(), 6u);
    ASSERT_NE(w.CurrentReport(), nullptr);
    EXPECT_TRUE(w.CurrentReport()->isVisible());
    EXPECT_NE(w.CurrentReport()->ReportText().find("Arquivo: " + path.toStdString() + "\r\n"),
              std::string::npos);
    EXPECT_FALSE(gui::TableWindow::Instance().TableOpen());
  }
  gui::SetFileDialogScript({});
}

}  // namespace
}  // namespace ondrel
