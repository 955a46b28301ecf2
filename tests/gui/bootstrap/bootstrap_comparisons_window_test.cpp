/*
 * Drives the bootstrap comparisons window through its own controls and checks the report it
 * writes, the messages it shows and the state it leaves behind. The fixture gives the window an
 * in-memory table source and registers a real report window as the place for results. A test
 * normally opens a table, selects the response, sets the options and then runs; the run's end
 * arrives as a signal, after which the report text can be read. A fixed seed makes that text
 * repeatable. The last test reaches the same window through the main menu instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <random>

#include "bootstrap/bootstrap_request.h"
#include "gui/bootstrap/bootstrap_comparisons_window.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/table_source.h"

namespace ondrel {
namespace {

// Stands in for the table window without showing anything. A test fills toLoad, and LoadTable
// copies it into table when the window asks for one. The file name is the same whether or not a
// table is open.
class FakeSource : public gui::TableSource {
 public:
  bool TableOpen() const override { return open; }
  // Returns a reference, so the closed state needs a member of its own, empty, to refer to.
  const Table& CurrentTable() const override { return open ? table : empty; }
  std::string FileName() const override { return "exemplo.csv"; }
  void LoadTable() override {
    table = toLoad;
    // A toLoad without columns leaves the source closed, as if nothing had been chosen.
    open = toLoad.ColumnCount() > 0;
  }
  void CloseTable() override { open = false; }
  void DisableControls() override {}
  void EnableControls() override {}
  void ShowTableWindow() override {}

  Table toLoad, table, empty;
  bool open = false;
};

// Means A 30, B 70, C 10, D 50, each with deviations -4 -2 0 2 4 -4 -2 0 2 4: the
// split tree {C, A} | {D, B}, then C | A and D | B, with L0 = 60, 20, 20 (worked by
// hand in the engine's report test).
Table Separated() {
  Table t;
  t.AddTextColumn("trat");
  t.AddNumericColumn("y");
  // The deviations add up to zero, so each treatment mean is exact: A gets 26, 28, 30, 32, 34
  // twice, with mean 30. Four treatments of ten values make 40 records.
  const double e[] = {-4, -2, 0, 2, 4, -4, -2, 0, 2, 4};
  std::size_t r = 0;
  for (const auto& [name, mean] :
       std::vector<std::pair<const char*, double>>{{"A", 30}, {"B", 70}, {"C", 10}, {"D", 50}}) {
    for (const double d : e) {
      t.AppendRecord();
      t.SetText(0, r, name);
      // r moves on in the last write of the record; the text above must still use the old value.
      t.SetNumber(1, r++, mean + d);
    }
  }
  return t;
}

// Many records, so that a run with many samples takes long enough to cancel.
Table Large() {
  // The treatments are numbers here: r % 10 gives 0 to 9, each with 2000 of the 20000 records. The
  // generator's seed is fixed, so the table is the same in every run.
  Table t;
  t.AddNumericColumn("trat");
  t.AddNumericColumn("y");
  std::mt19937_64 gen(3);
  std::normal_distribution<double> noise(0, 1);
  for (std::size_t r = 0; r < 20000; ++r) {
    t.AppendRecord();
    t.SetNumber(0, r, static_cast<double>(r % 10));
    t.SetNumber(1, r, noise(gen));
  }
  return t;
}

// Members are built in the order they are declared and destroyed in reverse, so the window, which
// is given source by reference, comes after it and goes first.
struct BootstrapWindow : ::testing::Test {
  BootstrapWindow() {
    gui::SetStartupReportWindow(&report);
    // The seed is printed in the report, where the Scott-Knott test looks for the 7.
    window.SetFixedSeed(7);
  }
  // Unregisters the report before the member is destroyed, so that no pointer to a dead window
  // stays behind for the next test.
  ~BootstrapWindow() override { gui::SetStartupReportWindow(nullptr); }

  // The table has to be in toLoad before the click, because the window fetches it through the
  // source during the click.
  void Open(Table t) {
    source.toLoad = std::move(t);
    window.openFileButton->click();
  }
  // Clicks "Analisar" and waits for the run to end; returns whether it reported.
  bool Analyse(int timeoutMs = 60000) {
    // The spy is set up before the click because a refused run can end inside it. Waiting then
    // would look for a second signal and use up the whole timeout, so an already recorded signal
    // is taken at once. A timeout also returns false.
    QSignalSpy spy(&window, &gui::BootstrapComparisonsWindow::RunFinished);
    window.analyseButton->click();
    if (spy.isEmpty() && !spy.wait(timeoutMs)) return false;
    return spy.takeFirst().at(0).toBool();
  }

  test::ScriptedPrompterScope prompts;
  gui::ReportWindow report;
  FakeSource source;
  gui::BootstrapComparisonsWindow window{source};
};

// The window is never shown here, so isVisible would be false for all its controls; isHidden tells
// whether a control was hidden explicitly.
TEST_F(BootstrapWindow, ControlsAndDefaults) {
  EXPECT_EQ(window.windowTitle(), QString("Comparações múltiplas via bootstrap"));
  EXPECT_EQ(window.decimalsEdit->text(), "6");
  EXPECT_EQ(window.samplesEdit->text(), "2000");
  EXPECT_EQ(window.alphaEdit->text(), "0.05");
  EXPECT_TRUE(window.controlRadio->isChecked());
  EXPECT_TRUE(window.tukeyRadio->isChecked());
  EXPECT_EQ(window.scottKnottRadio->text(), QString("Scott - knott"));
  // The procedure options follow the radio buttons.
  EXPECT_TRUE(window.allPairsGroup->isHidden());
  EXPECT_FALSE(window.controlEdit->isHidden());
  window.allPairsRadio->setChecked(true);
  EXPECT_FALSE(window.allPairsGroup->isHidden());
  EXPECT_TRUE(window.controlEdit->isHidden());
  EXPECT_TRUE(window.controlLabel1->isHidden());
  // These object names are looked up as they stand, so renaming a control breaks this test.
  for (const char* name : {"Abrir_arq", "VarClass", "Variaveis", "CD", "nsimboot", "Ealpha",
                           "mcp_cont", "MCP", "MCP_opt", "rbtukey", "rbduncan", "rbsk", "Ed_no_co",
                           "Panel1", "Analisar1", "Alterar1", "Sair1"}) {
    EXPECT_NE(window.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  }
}

TEST_F(BootstrapWindow, ScottKnottRunWritesTheReportAndShowsIt) {
  Open(Separated());
  // Both columns are offered for classification, the text one and the numeric one.
  ASSERT_EQ(window.classificationCombo->count(), 2);
  EXPECT_EQ(window.classificationCombo->currentText(), "trat");
  // Clears any selection made on opening, so that item 1, the column "y", is the sole response.
  window.responseList->clearSelection();
  window.responseList->item(1)->setSelected(true);
  window.allPairsRadio->setChecked(true);
  window.scottKnottRadio->setChecked(true);
  window.samplesEdit->setText("200");
  report.SetReportText("anterior\r\n");
  ASSERT_TRUE(Analyse());
  const std::string text = report.ReportText();
  EXPECT_EQ(text.rfind("Procedimentos de comparações múltiplas via bootstrap\r\n", 0), 0u);
  EXPECT_EQ(text.find("anterior"), std::string::npos);  // replaced, not appended
  EXPECT_NE(text.find("Semente do gerador aleatório: 7\r\n"), std::string::npos);
  // The first split, with L0 = 60 as worked out for Separated. Spacing and decimals are part of
  // the match, so a change in the column layout shows up here.
  EXPECT_NE(text.find("         1     1     2     3     4           60.000000            0.000000"),
            std::string::npos);
  // B has the highest mean, so it is listed fourth, in the group a4.
  EXPECT_NE(text.find("         4 B                                        70.000000 a4"),
            std::string::npos);
  EXPECT_TRUE(report.isVisible());
  EXPECT_FALSE(window.cancelButton->isEnabled());
  EXPECT_TRUE(window.analyseButton->isEnabled());
  report.hide();
  EXPECT_EQ(report.windowModality(), Qt::NonModal);
}

// The sequence that left the whole program refusing clicks: a run whose report
// was shown modally and then went out of sight. Now nothing modal is left behind:
// the report can be minimised, the window run again and closed, the report closed.
TEST_F(BootstrapWindow, AfterARunNothingIsLeftBlockingTheProgram) {
  window.show();
  Open(Separated());
  window.responseList->item(1)->setSelected(true);
  window.allPairsRadio->setChecked(true);
  window.samplesEdit->setText("200");
  ASSERT_TRUE(Analyse());
  EXPECT_TRUE(report.isVisible());
  EXPECT_EQ(report.windowModality(), Qt::NonModal);
  // Qt tracks modal windows and modal widgets through separate calls, so both are checked.
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  report.showMinimized();
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  // The second run starts while the report is minimised, so it has to restore the report as well
  // as rewrite it.
  ASSERT_TRUE(Analyse());
  EXPECT_FALSE(report.isMinimized());  // the new report is in view
  EXPECT_TRUE(report.isVisible());

  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(report.isVisible());
  // Closing the report asks a question, and its answer has to be queued before the close.
  prompts.prompter.Push("no");
  report.close();
  EXPECT_FALSE(report.isVisible());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

// Accents are data: a treatment named with them is printed with them.
TEST_F(BootstrapWindow, AccentedTreatmentNamesKeepTheirAccents) {
  // The names are changed before Open, which hands the table over. A record renamed from "A" no
  // longer equals "B", so the second test leaves it alone.
  Table t = Separated();
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    if (t.Text(0, r) == "A") t.SetText(0, r, "Catuaí");
    if (t.Text(0, r) == "B") t.SetText(0, r, "Mundo Novo ção");
  }
  Open(std::move(t));
  window.responseList->item(1)->setSelected(true);
  window.allPairsRadio->setChecked(true);
  window.samplesEdit->setText("200");
  ASSERT_TRUE(Analyse());
  const std::string text = report.ReportText();
  EXPECT_NE(text.find("Catuaí"), std::string::npos) << text;
  EXPECT_NE(text.find("Mundo Novo ção"), std::string::npos) << text;
  // Finding the accented name does not rule out an unaccented copy elsewhere in the report, so
  // that is checked separately.
  EXPECT_EQ(text.find("Catuai "), std::string::npos);
}

// The comparison with a control is the default choice, so naming the control "C" is enough. How
// the samples are shared among threads must not change a single character of the report.
TEST_F(BootstrapWindow, SameSeedSameReportWithOneOrTwoThreads) {
  Open(Separated());
  window.responseList->item(1)->setSelected(true);
  window.samplesEdit->setText("300");
  window.controlEdit->setText("C");
  window.SetThreads(1);
  ASSERT_TRUE(Analyse());
  // Kept as a copy, because the second run replaces the text in the report.
  const std::string one = report.ReportText();
  window.SetThreads(2);
  ASSERT_TRUE(Analyse());
  EXPECT_EQ(report.ReportText(), one);
}

TEST_F(BootstrapWindow, CancelledRunWritesNothing) {
  Open(Large());
  window.responseList->item(1)->setSelected(true);
  window.allPairsRadio->setChecked(true);
  window.samplesEdit->setText("1000000");
  report.SetReportText("anterior\r\n");
  // Analyse would wait until the end, so the click and the wait are done separately here to check
  // the controls and cancel in between.
  QSignalSpy spy(&window, &gui::BootstrapComparisonsWindow::RunFinished);
  window.analyseButton->click();
  // The click returns while the run goes on, so the running state can be seen here. It relies on
  // the run being long: a million samples over 20000 records.
  EXPECT_TRUE(window.Running());
  EXPECT_TRUE(window.cancelButton->isEnabled());
  EXPECT_FALSE(window.analyseButton->isEnabled());
  window.cancelButton->click();
  // Cancelling only asks the run to stop. Its end is reported through the event loop, which runs
  // inside wait.
  ASSERT_TRUE(spy.wait(60000));
  EXPECT_FALSE(spy.takeFirst().at(0).toBool());
  EXPECT_EQ(report.ReportText(), "anterior\r\n");
  EXPECT_FALSE(window.Running());
  EXPECT_TRUE(window.analyseButton->isEnabled());
}

// A table is open and a response selected, so the entry under test is the sole reason for refusal.
// The first two rows name a valid control, A, and the last has a valid sample count with a control
// outside A to D.
TEST_F(BootstrapWindow, RefusalsAreShownAndNothingRuns) {
  Open(Separated());
  window.responseList->item(1)->setSelected(true);
  report.SetReportText("anterior\r\n");
  struct Case {
    const char* samples;
    const char* control;
    std::string message;
  };
  const Case cases[] = {
      {"abc", "A",
       "Número de reamostragens de bootstrap inválido: \"abc\". Digite um número "
       "inteiro positivo."},
      {"0", "A", "O número de reamostragens de bootstrap deve ser pelo menos 1."},
      {"2000", "E",
       "O tratamento controle \"E\" não corresponde a nenhum tratamento.\rTratamentos: A, B, C, D"},
  };
  for (const Case& c : cases) {
    prompts.prompter.ClearMessages();
    window.samplesEdit->setText(c.samples);
    window.controlEdit->setText(c.control);
    EXPECT_FALSE(Analyse());
    // Compares the whole list, so a second message would fail as well as a different wording.
    EXPECT_EQ(prompts.prompter.Texts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(window.Running());
  }
  // Checked once after all three cases: none of them may have touched the earlier text.
  EXPECT_EQ(report.ReportText(), "anterior\r\n");
}

// Open is never called, so the source stays closed. The header with the source's file name is
// still written, although the run counts as not reported.
TEST_F(BootstrapWindow, WithoutATableTheReportHoldsTheHeaderAndTheMessage) {
  EXPECT_FALSE(Analyse());
  EXPECT_EQ(prompts.prompter.Texts(), std::vector<std::string>{bootstrap::kNoTableMessage});
  EXPECT_EQ(
      report.ReportText(),
      "Procedimentos de comparações múltiplas via bootstrap\r\nBrovik - Versão 1.0\r\n\r\n\r\n"
      " Arquivo:  \r\nexemplo.csv\r\n\r\n");
  report.hide();
}

}  // namespace
}  // namespace ondrel

#include "gui/app/main_window.h"
#include "gui/app/procedures.h"

namespace ondrel {
namespace {

// The menu shows the window beside the others, not modally: the report it writes
// can be read, saved and closed while it stays open, and the main menu answers.
TEST(BootstrapMenu, TheMenuEntryShowsTheWindowBesideTheOthers) {
  // Declared before the main window so that it outlives it.
  test::ScriptedPrompterScope prompts;
  gui::MainWindow w;
  gui::InstallBootstrapProcedures(w);
  w.show();
  // The entry is looked up and enabled only after the procedures are installed.
  QAction* entry = w.Action(QStringLiteral("Comparaesmltiplas1"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();  // returns at once: no event loop of its own
  auto* window = w.findChild<gui::BootstrapComparisonsWindow*>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), QString("Comparações múltiplas via bootstrap"));
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  // The main menu still works while it is open.
  w.Action(QStringLiteral("Relatrio1"))->trigger();
  EXPECT_TRUE(w.StartupReport()->isVisible());
  // Chosen again, it comes back to the front (from minimised too) instead of a second copy.
  window->showMinimized();
  entry->trigger();
  EXPECT_FALSE(window->isMinimized());
  // The count is taken after the second trigger, so a copy made by choosing the entry again would
  // be found.
  EXPECT_EQ(w.findChildren<gui::BootstrapComparisonsWindow*>().size(), 1);
  window->close();
  EXPECT_FALSE(window->isVisible());
  w.StartupReport()->hide();
}

}  // namespace
}  // namespace ondrel
