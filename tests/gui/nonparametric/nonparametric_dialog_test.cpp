// The nonparametric dialog driven as the user drives it, offscreen: columns listed
// from the opened table, both tests written into the start-up report window, and the
// refusals shown as messages that leave the report alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/nonparametric/nonparametric_dialog.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/table_source.h"
#include "nonparametric/friedman.h"
#include "nonparametric/nonparametric_messages.h"

namespace ondrel {
namespace {

// A table source held in memory. A test fills toLoad, and LoadTable copies it into the open table,
// so the dialog's open button needs no file. The two counters let a test check that the table's
// controls are enabled again after a run disables them.
class FakeSource : public gui::TableSource {
 public:
  bool TableOpen() const override { return open; }
  // After CloseTable the records stay in `table`, but callers are handed the empty one.
  const Table& CurrentTable() const override { return open ? table : empty; }
  std::string FileName() const override { return "ensaio.csv"; }
  void LoadTable() override {
    table = toLoad;
    // Loading a table without columns leaves the source closed.
    open = toLoad.ColumnCount() > 0;
  }
  void CloseTable() override { open = false; }
  void DisableControls() override { ++disabled; }
  void EnableControls() override { ++enabled; }
  void ShowTableWindow() override {}

  Table toLoad, table, empty;
  bool open = false;
  int disabled = 0, enabled = 0;
};

// bloco, trat, y: the Friedman case worked by hand in the engine's tests (Fr/C = 3.8),
// whose nine records, taken without the blocks, give Kruskal-Wallis H/C = 3.92 (the
// four 1s rank 2.5, the four 2s 6.5, the 3 9: sums A 11.5, B 11.5, C 22).
Table Trial() {
  Table t;
  t.AddTextColumn("bloco");
  t.AddTextColumn("trat");
  t.AddNumericColumn("y");
  const char* blocks[] = {"b1", "b1", "b1", "b2", "b2", "b2", "b3", "b3", "b3"};
  const char* trts[] = {"A", "B", "C", "A", "B", "C", "C", "B", "A"};
  // The third block runs C, B, A, so its values 2, 1, 2 belong to A = 2, B = 1, C = 2: treatments
  // must be matched by name, not by position. The ranks within blocks then sum to A 5, B 4.5, C
  // 8.5, giving Fr = 3.1667 over C = 5/6.
  const double y[] = {1, 2, 3, 1, 1, 2, 2, 1, 2};
  for (std::size_t r = 0; r < 9; ++r) {
    t.AppendRecord();
    t.SetText(0, r, blocks[r]);
    t.SetText(1, r, trts[r]);
    t.SetNumber(2, r, y[r]);
  }
  return t;
}

// The constructor body runs once all members are built, so the report exists when it is registered
// as the start-up window. The destructor withdraws it before the members go, so that no pointer to
// a destroyed window is left for the next test. `source` must stay declared before `dialog`, which
// is built from it.
struct NonparametricWindow : ::testing::Test {
  NonparametricWindow() { gui::SetStartupReportWindow(&report); }
  ~NonparametricWindow() override { gui::SetStartupReportWindow(nullptr); }

  void Open(Table t) {
    source.toLoad = std::move(t);
    dialog.openFileButton->click();
  }
  // Runs the analysis by the button and returns the flag carried by RunFinished. The signal must
  // come exactly once and before click() returns, as no event loop is run here; a refused run
  // emits it too, with false.
  bool Analyse() {
    QSignalSpy spy(&dialog, &gui::NonparametricDialog::RunFinished);
    dialog.analyseButton->click();
    EXPECT_EQ(spy.size(), 1);
    return !spy.isEmpty() && spy.takeFirst().at(0).toBool();
  }
  // A name that is not listed gives index -1, which leaves the box with nothing chosen.
  void Choose(QComboBox* box, const char* column) {
    box->setCurrentIndex(box->findText(QString::fromUtf8(column)));
  }

  test::ScriptedPrompterScope prompts;
  gui::ReportWindow report;
  FakeSource source;
  gui::NonparametricDialog dialog{source};
};

TEST_F(NonparametricWindow, ControlsAndDefaults) {
  EXPECT_EQ(dialog.windowTitle(), QString("Testes não paramétricos"));
  EXPECT_EQ(dialog.alphaEdit->text(), "0.05");
  EXPECT_FALSE(dialog.blocksCheck->isChecked());
  EXPECT_FALSE(dialog.blockCombo->isEnabled());
  dialog.blocksCheck->setChecked(true);
  EXPECT_TRUE(dialog.blockCombo->isEnabled());
  for (const char* name : {"Abrir_arq", "VarClass", "VarResp", "Ch_blocos", "VarBloco", "Ealpha",
                           "Bt_analisar", "Bt_sair"}) {
    test::Child<QWidget>(&dialog, name);
  }
}

TEST_F(NonparametricWindow, KruskalWallisThenFriedmanIntoTheReport) {
  Open(Trial());
  // All three columns are offered as classification, the numeric one included.
  ASSERT_EQ(dialog.classificationCombo->count(), 3);
  Choose(dialog.classificationCombo, "trat");
  Choose(dialog.responseCombo, "y");
  ASSERT_TRUE(Analyse()) << (prompts.prompter.Texts().empty() ? "" : prompts.prompter.Texts()[0]);
  const std::string kw = report.ReportText();
  EXPECT_NE(kw.find("TESTE DE KRUSKAL-WALLIS"), std::string::npos) << kw;
  EXPECT_NE(kw.find("ensaio.csv"), std::string::npos);
  // H = 12/90 (132.25/3 + 132.25/3 + 484/3) - 30 = 3.266667 over C = 1 - 120/720.
  EXPECT_NE(kw.find("H corrigido para empates (H/C)      :         3.920000"), std::string::npos)
      << kw;
  EXPECT_EQ(source.disabled, 1);
  EXPECT_EQ(source.enabled, 1);

  // The second run uses the same dialog and the same open table; only the blocks and the level
  // change.
  dialog.blocksCheck->setChecked(true);
  Choose(dialog.blockCombo, "bloco");
  dialog.alphaEdit->setText("0,10");  // a comma is a decimal point too
  ASSERT_TRUE(Analyse());
  const std::string fr = report.ReportText();
  EXPECT_NE(fr.find("TESTE DE FRIEDMAN"), std::string::npos) << fr;
  EXPECT_NE(fr.find("Fr corrigida para empates (Fr/C)    :         3.800000"), std::string::npos)
      << fr;
  // The level is looked for on either side of its decimal separator, so 0.1 and 0,1 both pass. The
  // 4 agrees with (3 blocks - 1)(3 treatments - 1).
  EXPECT_NE(fr.find("NMS: 0"), std::string::npos);
  EXPECT_NE(fr.find("1  GL: 4"), std::string::npos) << fr;
  EXPECT_TRUE(prompts.prompter.Messages().empty());
}

TEST_F(NonparametricWindow, RefusalsAreMessagesAndLeaveTheReport) {
  report.SetReportText("anterior\r\n");
  EXPECT_FALSE(Analyse());  // no table yet
  Open(Trial());
  Choose(dialog.classificationCombo, "trat");
  Choose(dialog.responseCombo, "y");
  dialog.alphaEdit->setText("1.5");
  EXPECT_FALSE(Analyse());
  // The level is made valid again so that the next refusal can only come from the response.
  dialog.alphaEdit->setText("0.05");
  Choose(dialog.responseCombo, "bloco");
  EXPECT_FALSE(Analyse());
  // An incomplete block: the last record taken away.
  Table incomplete = Trial();
  // Record 8 is b3 with A. The record stays and only its y becomes null, which is enough to leave
  // that treatment without a value in the block.
  incomplete.SetNull(2, 8);
  Open(incomplete);
  Choose(dialog.classificationCombo, "trat");
  Choose(dialog.responseCombo, "y");
  dialog.blocksCheck->setChecked(true);
  Choose(dialog.blockCombo, "bloco");
  EXPECT_FALSE(Analyse());
  const std::vector<std::string> shown = prompts.prompter.Texts();
  // One message for each refused run, in the order of the runs. The count is asserted first
  // because the lines below index the list.
  ASSERT_EQ(shown.size(), 4U);
  EXPECT_EQ(shown[0], nonparametric::kNoTableMessage);
  EXPECT_EQ(shown[1], nonparametric::kAlphaMessage);
  EXPECT_EQ(shown[2], nonparametric::kTextResponseMessage);
  EXPECT_EQ(shown[3], nonparametric::MissingTreatmentMessage("b3", "A"));
  EXPECT_EQ(report.ReportText(), "anterior\r\n");
}

TEST(NonparametricMenu, TheMenuEntryShowsTheDialogBesideTheOthers) {
  test::ScriptedPrompterScope prompts;
  gui::MainWindow w;
  gui::InstallNonparametricProcedures(w);
  w.show();
  QAction* entry = w.Action(QStringLiteral("Testesnoparamtricos1"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QString("Testes &não paramétricos"));
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  auto* dialog = w.findChild<gui::NonparametricDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  // The dialog must not block the main window or the other dialogs.
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  // A second choice of the entry brings back the same dialog and does not build another.
  entry->trigger();
  EXPECT_EQ(w.findChildren<gui::NonparametricDialog*>().size(), 1);
  dialog->close();
}

}  // namespace
}  // namespace ondrel
