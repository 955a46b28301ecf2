/*
 * Drives the main window through its menu actions, with questions answered by a scripted prompter
 * and opened addresses recorded instead of launched. Procedures are attached to menu entries and
 * write either to the start-up report, which is reused until the user changes it, or to numbered
 * reports, the latest of which is the current one. The tests follow text and windows through that
 * scheme, including faults, minimised windows and closing the program. Answers and modal callbacks
 * must be set before the action that needs them. The closing tests need no main window: they cover
 * the version text, the About box and Qt's Portuguese texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTranslator>
#include <memory>
#include <stdexcept>

#include "gui/app/about_dialog.h"
#include "gui/app/desktop_open.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/app/qt_translations.h"
#include "gui/app/start_panel.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/support/gui_test_support.h"

namespace ondrel::gui {
namespace {

// Each test has a main window of its own. The opener is a program-wide hook that captures this
// fixture, so it must be removed before the fixture goes away.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the window is built, and answers true as if the address had been opened.
    // Tests check `opened` in place of a browser.
    SetDesktopOpener([this](const QUrl& u) {
      opened.push_back(u);
      return true;
    });
    w = std::make_unique<MainWindow>();
  }
  void TearDown() override {
    // The window goes first, while the opener and the prompter are still in place for anything its
    // destruction may call.
    w.reset();
    SetDesktopOpener(nullptr);
  }
  // Finds actions by object name. The names are fixed identifiers, spelled as in the table of the
  // first test, and do not follow changes to the captions.
  QAction* Act(const char* name) const { return test::Child<QAction>(w.get(), name); }

  test::ScriptedPrompterScope scope;
  std::vector<QUrl> opened;
  std::unique_ptr<MainWindow> w;
};

TEST_F(MainWindowTest, HasEveryMenuEntryWithItsCaptionAndPlace) {
  struct Entry {
    const char* menu;  // caption of the menu holding it; "" for the menu bar
    const char* name;
    const char* caption;
    bool enabledAlone;  // works before any analysis subsystem attaches its procedure
  };
  // Captions are compared with their & marks, so moving a shortcut letter counts as a change. The
  // last field expects true for the entries that work without an attached procedure: leaving the
  // program, the report, the manual and the About box.
  const Entry entries[] = {
      {"Arq&uivo", "Manipular1", "&Manipular", false},
      {"Arq&uivo", "Sair1", "&Sair", true},
      {"&Análise", "Anava1", "&Anava", false},
      {"&Análise", "Planosexperimentais1", "&Planos experimentais", false},
      {"&Análise", "Estimadorkerneldedensidades1", "Estimador kernel de &densidades", false},
      {"&Análise", "Estatisticasdescritivas1", "&Estatísticas descritivas", false},
      {"Shapiro &Wilk", "Aplicar1", "&Aplicar a uma amostra", false},
      {"Shapiro &Wilk", "Calcularai1", "&Calcular a(i)", false},
      {"Shapiro &Wilk", "Calcularprobabilidade1", "Calcular &probabilidade", false},
      {"&Análise", "Clculodeprobabilidades1", "&Cálculo de probabilidade", false},
      {"&Análise", "Estimao1", "E&stimação", false},
      {"&Análise", "Testesdehipsteses1", "&Testes de hipóteses", false},
      {"&Análise", "Regressolinear1", "&Regressão linear", false},
      {"&Análise", "Seleo1", "Se&leção de modelos", false},
      {"&Análise", "Comparaesmltiplas1", "Comparações múltiplas (bootstrap)", false},
      {"", "Relatrio1", "&Relatório", true},
      {"Au&xílio", "contedo1", "&Conteúdo", true},
      {"Au&xílio", "About1", "&Sobre o Ondrel", true},
  };
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Ondrel"));
  EXPECT_EQ(w->objectName(), QStringLiteral("Ondrel1"));
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    QAction* a = Act(e.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
    EXPECT_EQ(a->isEnabled(), e.enabledAlone);
    bool placed = false;
    // A QAction knows the widgets it was added to. A menu counts if its title is the expected one,
    // the menu bar only if the table gives an empty menu name; other kinds of widget are passed
    // over.
    for (QObject* o : a->associatedObjects()) {
      if (auto* m = qobject_cast<QMenu*>(o)) placed = m->title() == QString::fromUtf8(e.menu);
      if (qobject_cast<QMenuBar*>(o) != nullptr) placed = *e.menu == '\0';
    }
    EXPECT_TRUE(placed);
  }
  // Menu bar order: "Arq&uivo", "&Análise", "&Relatório", "Au&xílio".
  QStringList bar;
  for (QAction* a : w->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{QStringLiteral("Arq&uivo"), QStringLiteral("&Análise"),
                              QStringLiteral("&Relatório"), QStringLiteral("Au&xílio")}));
}

TEST_F(MainWindowTest, SetProcedureEnablesTheEntryAndRunsIt) {
  int runs = 0;
  w->SetProcedure(QStringLiteral("Anava1"), [&] { ++runs; });
  EXPECT_TRUE(Act("Anava1")->isEnabled());
  Act("Anava1")->trigger();
  // The menu entry and the public method lead to the same attached procedure, so one trigger and
  // one call make two runs.
  w->AnalysisOfVariance();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(Act("Seleo1")->isEnabled());
  w->ModelSelection();  // nothing attached: nothing happens
  EXPECT_TRUE(scope.prompter.Messages().empty());
}

TEST_F(MainWindowTest, FaultInAProcedureEndsItWithAnErrorBox) {
  w->SetProcedure(QStringLiteral("Estimao1"), [&] {
    // The procedure writes to a report and sets a wait cursor before it throws. Afterwards the
    // cursor must be gone, while the partial text must still be in the report.
    w->OpenNumberedReport(true)->AppendReport("parcial\r\n");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    throw std::runtime_error("Divisão por zero");
  });
  Act("Estimao1")->trigger();
  ASSERT_EQ(scope.prompter.Messages().size(), 1u);
  EXPECT_EQ(scope.prompter.Messages()[0].kind, "error");
  const std::string& text = scope.prompter.Messages()[0].text;
  // rfind with position 0 matches only at the very start, so this checks how the message begins.
  // The exception's own text follows further on, as the technical detail.
  EXPECT_EQ(text.rfind("Ocorreu um erro inesperado e a operação foi interrompida.", 0), 0u) << text;
  EXPECT_NE(text.find("Detalhe técnico: Divisão por zero"), std::string::npos) << text;
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(w->CurrentReport()->ReportText(), "parcial\r\n");  // what was written stays
}

TEST_F(MainWindowTest, NumberedReportsCountUpAndTakeFontSizeEight) {
  EXPECT_EQ(w->ReportCount(), 0);
  EXPECT_EQ(w->CurrentReport(), nullptr);
  // The argument decides the font: true gives 8 points, false leaves 10. Both windows are numbered
  // in the order of opening and neither is shown yet.
  ReportWindow* first = w->OpenNumberedReport(true);
  ReportWindow* second = w->OpenNumberedReport(false);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Relatórios em RTF1"));
  EXPECT_EQ(second->windowTitle(), QStringLiteral("Relatórios em RTF2"));
  EXPECT_EQ(w->ReportCount(), 2);
  // The current report is the one opened last. The window's method and the free function must
  // agree on it, since procedures can ask either.
  EXPECT_EQ(w->CurrentReport(), second);
  EXPECT_EQ(CurrentReportWindow(), second);
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(first->parentWidget(), nullptr);  // a window of its own
  EXPECT_TRUE(AllReportWindows().contains(first));
  EXPECT_EQ(first->editor->document()->defaultFont().pointSize(), 8);
  EXPECT_EQ(second->editor->document()->defaultFont().pointSize(), 10);
  EXPECT_EQ(first->ReportText(), "");
  EXPECT_FALSE(first->Changed());  // a fresh, empty report asks nothing when closed
}

TEST_F(MainWindowTest, RelatorioShowsTheStartupReportNotTheLastAnalysis) {
  ReportWindow* startup = w->StartupReport();
  ASSERT_NE(startup, nullptr);
  EXPECT_EQ(StartupReportWindow(), startup);
  EXPECT_EQ(startup->windowTitle(), QStringLiteral("Relatórios em RTF"));
  // A numbered report becomes the current one, yet the menu entry still shows the start-up report,
  // whose title carries no number.
  ReportWindow* analysis = w->OpenNumberedReport(true);
  Act("Relatrio1")->trigger();
  EXPECT_TRUE(startup->isVisible());
  EXPECT_FALSE(analysis->isVisible());
}

// Report windows are ordinary windows: no parent to stay above, nothing keeping
// them on top; they go when the program's window goes.
TEST_F(MainWindowTest, ReportWindowsAreOrdinaryWindows) {
  // QPointer turns null when its object is deleted, which lets the test see the reports go after
  // the main window has been destroyed.
  QPointer<ReportWindow> startup = w->StartupReport();
  QPointer<ReportWindow> numbered = w->OpenNumberedReport(true);
  for (ReportWindow* r : {startup.data(), numbered.data()}) {
    EXPECT_EQ(r->parentWidget(), nullptr);
    EXPECT_TRUE(r->isWindow());
    EXPECT_FALSE(r->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt quits when the last window with this attribute closes. With it off, an open report cannot
    // keep the program running after the main window is closed.
    EXPECT_FALSE(r->testAttribute(Qt::WA_QuitOnClose));
  }
  // The reports have no parent that would delete them, so the main window has to remove them
  // itself.
  w.reset();
  EXPECT_TRUE(startup.isNull());
  EXPECT_TRUE(numbered.isNull());
}

// A report out of sight comes back: "Relatório" restores the minimised start-up
// window, and a procedure's new report is shown even in a minimised window.
TEST_F(MainWindowTest, ReportsAreBroughtBackFromMinimised) {
  w->show();
  ReportWindow* startup = w->StartupReport();
  startup->showMinimized();
  ASSERT_TRUE(startup->isMinimized());
  Act("Relatrio1")->trigger();
  EXPECT_TRUE(startup->isVisible());
  EXPECT_FALSE(startup->isMinimized());
  EXPECT_TRUE(startup->isMaximized());  // as it was before minimising

  // Attaches the procedures behind the Shapiro-Wilk entries, without which "Calcularai1" stays
  // disabled and the trigger would do nothing.
  InstallNormalityProcedures(*w);
  startup->showMinimized();
  // The answer to the sample size question is queued first, because the trigger runs the whole
  // procedure before it returns.
  scope.prompter.Push("5");
  Act("Calcularai1")->trigger();
  EXPECT_NE(startup->ReportText().find("5"), std::string::npos);
  EXPECT_TRUE(startup->isVisible());
  EXPECT_FALSE(startup->isMinimized());
  startup->hide();
}

// A report the user formatted and saved is never emptied by the next procedures:
// their output goes to a new start-up window, and "Salvar" in the saved window
// leaves its file as it was.
TEST_F(MainWindowTest, ASavedReportIsNotOverwrittenByTheNextProcedures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  InstallNormalityProcedures(*w);
  scope.prompter.Push("5");
  Act("Calcularai1")->trigger();
  ReportWindow* saved = w->StartupReport();
  const std::string first = saved->ReportText();
  ASSERT_FALSE(first.empty());

  // Formatted with the toolbar (the whole text bold) and saved under a name.
  test::Child<QAction>(saved, "tbbold")->trigger();
  const QString file = dir.filePath(QStringLiteral("tukey.rtf"));
  // Stands in for the file dialog and always answers with the same path. The lambda holds `file`
  // by reference, which is fine as long as `saved` is not asked for a name after this test.
  saved->Dialogs().saveFileName = [&](const QString&) -> std::optional<QString> { return file; };
  test::Child<QAction>(saved, "SalvarComo1")->trigger();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  ASSERT_TRUE(before.contains("\\b"));

  // Two more procedures.
  scope.prompter.Push("10");
  scope.prompter.Push("0.9");
  Act("Calcularprobabilidade1")->trigger();
  scope.prompter.Push("7");
  Act("Calcularai1")->trigger();

  // StartupReport() now returns another window. The saved one is no longer reused but stays open,
  // listed and titled with its file.
  ReportWindow* fresh = w->StartupReport();
  ASSERT_NE(fresh, saved);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Relatórios em RTF"));
  EXPECT_NE(fresh->ReportText().find("7"), std::string::npos);
  EXPECT_EQ(saved->ReportText(), first);
  EXPECT_TRUE(saved->windowTitle().endsWith(file));
  EXPECT_TRUE(AllReportWindows().contains(saved));

  // The file already has a name, so this writes straight to it. Identical bytes show that neither
  // the text nor the formatting was touched by the later procedures.
  test::Child<QAction>(saved, "Salvar1")->trigger();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();
  // "Relatório" now shows the latest output.
  fresh->hide();
  Act("Relatrio1")->trigger();
  EXPECT_TRUE(fresh->isVisible());
  fresh->hide();
  saved->hide();
}

// A report the user only typed into is kept the same way.
TEST_F(MainWindowTest, AnEditedReportIsKeptToo) {
  ReportWindow* startup = w->StartupReport();
  startup->AppendReport("saída\r\n");
  EXPECT_EQ(w->StartupReport(), startup);  // the procedures' own text: still theirs
  // Text put in through the editor counts as the user's, unlike text added by AppendReport. This
  // difference decides whether the window may be reused.
  startup->editor->moveCursor(QTextCursor::End);
  startup->editor->insertPlainText(QStringLiteral("minha nota"));
  // StartupReport() is more than a getter: when the user has changed the window, the call itself
  // makes and returns a new, empty one. A pointer kept from an earlier call may therefore no
  // longer be the start-up report.
  ReportWindow* next = w->StartupReport();
  EXPECT_NE(next, startup);
  EXPECT_NE(QString::fromStdString(startup->ReportText()).indexOf(QStringLiteral("minha nota")),
            -1);
  EXPECT_EQ(next->ReportText(), "");
}

// The start window says where to begin, and each of its buttons leads there.
TEST_F(MainWindowTest, TheStartPanelLeadsToATableTheExamplesAndTheManual) {
  auto* panel = test::Child<StartPanel>(w.get(), "StartPanel");
  ASSERT_NE(panel, nullptr);
  int tableRuns = 0;
  // The button runs whatever is attached to the "Manipular1" menu entry, so it needs no procedure
  // of its own.
  w->SetProcedure(QStringLiteral("Manipular1"), [&] { ++tableRuns; });
  test::Child<QPushButton>(panel, "StartTable")->click();
  EXPECT_EQ(tableRuns, 1);
  test::Child<QPushButton>(panel, "StartExamples")->click();
  test::Child<QPushButton>(panel, "StartManual")->click();
  // Two addresses from three buttons: the table button opens none. The examples come first and the
  // manual second, as clicked.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isDir());
  // The folder and files are looked up on disk, so the examples and the manual must be in place
  // where the tests run.
  EXPECT_TRUE(QFileInfo::exists(opened[0].toLocalFile() + QStringLiteral("/dic_cultivares.csv")));
  EXPECT_TRUE(opened[1].toLocalFile().endsWith(QStringLiteral("manual/primeiros_passos.html")));
  EXPECT_TRUE(QFileInfo::exists(opened[1].toLocalFile()));
  EXPECT_NE(test::Child<QLabel>(panel, "StartSteps")->text().indexOf(QStringLiteral("tabela")), -1);
}

TEST_F(MainWindowTest, HandOverMovesStartupTextToTheCurrentReport) {
  w->StartupReport()->AppendReport("calculado\r\n");
  // With no numbered report open there is nowhere to move the text. The call returns null and
  // leaves the start-up report as it was.
  EXPECT_EQ(HandStartupTextToCurrentReport(), nullptr);  // no current report yet
  EXPECT_EQ(w->StartupReport()->ReportText(), "calculado\r\n");
  ReportWindow* r = w->OpenNumberedReport(true);
  r->AppendReport("antes\r\n");
  EXPECT_EQ(HandStartupTextToCurrentReport(), r);
  // The text is added after what the report already holds, and the start-up report is emptied, so
  // the same output is not handed over twice.
  EXPECT_EQ(r->ReportText(), "antes\r\ncalculado\r\n");
  EXPECT_EQ(w->StartupReport()->ReportText(), "");
}

TEST_F(MainWindowTest, ContentsOpensTheManualInTheBrowser) {
  Act("contedo1")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("manual/index.html")));
  EXPECT_TRUE(QFileInfo::exists(opened[0].toLocalFile()));
}

TEST_F(MainWindowTest, ChartHasSixRandomSlicesAndTakesAColourOnDoubleClick) {
  ASSERT_NE(w->pieSeries, nullptr);
  const auto slices = w->pieSeries->slices();
  ASSERT_EQ(slices.size(), 6);
  // Designed colours as 0x00BBGGRR: red, green, yellow, purple, aqua, white.
  const QColor colours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0),
                            QColor(128, 0, 128), QColor(0, 255, 255), QColor(255, 255, 255)};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(slices[i]->label(), QStringLiteral("Prod"));
    EXPECT_EQ(slices[i]->color(), colours[i]);
    // The values are random at each start, so only their range is fixed: from 0.5 up to but not
    // including 0.8.
    EXPECT_GE(slices[i]->value(), 0.5);
    EXPECT_LT(slices[i]->value(), 0.8);
    EXPECT_FALSE(slices[i]->isLabelVisible());
  }
  QChart* chart = w->chartView->chart();
  EXPECT_EQ(chart->title(), QStringLiteral("Ondrel"));
  EXPECT_FALSE(chart->legend()->isVisible());
  EXPECT_EQ(chart->backgroundBrush().color(), QColor(0x80, 0xFF, 0xFF));  // 0xFFFF80 as BGR

  // Replaces the colour dialog. An optional with a colour means accepted, an empty one means
  // cancelled and must leave the background alone.
  w->chooseChartColor = [](const QColor&) { return std::optional<QColor>(QColor(10, 20, 30)); };
  w->show();
  // A QChartView is a scroll area that receives its mouse events through the viewport, so the
  // double click is sent there and not to the view.
  QTest::mouseDClick(w->chartView->viewport(), Qt::LeftButton);
  EXPECT_EQ(chart->backgroundBrush().color(), QColor(10, 20, 30));
  w->chooseChartColor = [](const QColor&) { return std::optional<QColor>(); };
  w->ChooseChartColour();  // cancelled: unchanged
  EXPECT_EQ(chart->backgroundBrush().color(), QColor(10, 20, 30));
}

TEST_F(MainWindowTest, ClosingTheProgramAsksForShownUnsavedReports) {
  w->show();
  ReportWindow* shown = w->OpenNumberedReport(true);
  shown->AppendReport("resultado\r\n");
  shown->show();
  // Changed but never shown, so closing must not ask about it. If it did, the count below would be
  // four instead of three.
  ReportWindow* hidden = w->OpenNumberedReport(true);
  hidden->AppendReport("abandonado\r\n");  // a chain that stopped early: never shown
  ReportWindow* second = w->OpenNumberedReport(true);
  second->AppendReport("outro\r\n");
  second->show();
  auto question = [](ReportWindow* r) {
    return "O documento " + r->windowTitle().toStdString() +
           " foi alterado.\r\rVocê quer salvar as alterações?";
  };
  scope.prompter.Push("cancel");
  // Cancel at the first report stops the closing at once: the window refuses to close and the
  // second report is not asked about.
  EXPECT_FALSE(w->close());
  ASSERT_EQ(scope.prompter.Messages().size(), 1u);
  EXPECT_EQ(scope.prompter.Messages()[0].text, question(shown));
  // No to each: one question per report, naming it; the reports closing with the
  // program ask nothing more.
  scope.prompter.Push("no");
  scope.prompter.Push("no");
  EXPECT_TRUE(w->close());
  ASSERT_EQ(scope.prompter.Messages().size(), 3u);
  EXPECT_EQ(scope.prompter.Messages()[1].text, question(shown));
  EXPECT_EQ(scope.prompter.Messages()[2].text, question(second));
  EXPECT_NE(question(shown), question(second));
  // These closings come after the questions were answered with no. The count stays at three, so a
  // report already decided on is not asked about again.
  shown->close();
  second->close();
  EXPECT_EQ(scope.prompter.Messages().size(), 3u);
}

TEST(VersionText, FourNumbersOrTheFallback) {
  const std::pair<const char*, const char*> cases[] = {
      {"6.5.0.0", "6.5.0.0"}, {"7.1", "7.1.0.0"},       {"1.2.3", "1.2.3.0"},
      {"", "6.5.0.0"},        {"abc", "6.5.0.0"},       {"1.2.3.4.5", "6.5.0.0"},
      {"70000.1", "6.5.0.0"}, {" 2.0.1.9 ", "2.0.1.9"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(VersionText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
  }
}

TEST(AboutBox, TitleLabelAndLinks) {
  std::vector<QUrl> opened;
  SetDesktopOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  AboutDialog about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ondrel"));
  // The size of a pointer tells how the program was built, so the expected label is right in
  // 32-bit and 64-bit builds alike.
  const QString bits = sizeof(void*) == 8 ? QStringLiteral("64-bit") : QStringLiteral("32-bit");
  EXPECT_EQ(about.versionLabel->text(), QStringLiteral("Ondrel ") +
                                            VersionText(QStringLiteral(ONDREL_VERSION)) +
                                            QStringLiteral(" (") + bits + QStringLiteral(")"));
  EXPECT_EQ(about.versionLabel->font().pointSize(), 16);
  EXPECT_FALSE(about.departmentLabel->text().isEmpty());
  EXPECT_FALSE(about.authorsLabel->text().isEmpty());
  EXPECT_FALSE(about.fundingLabel->text().isEmpty());
  QTest::mouseClick(about.emailLabel, Qt::LeftButton);
  QTest::mouseClick(about.websiteLabel, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2u);
  // The labels act as links: the e-mail text becomes the path of a mailto address, while the
  // website text is used as the address itself.
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(opened[0].path(), about.emailLabel->text());
  EXPECT_EQ(opened[1], QUrl(about.websiteLabel->text()));
  // The opener captures the local `opened` by reference, so it has to be removed before this test
  // returns.
  SetDesktopOpener(nullptr);
}

TEST_F(MainWindowTest, AboutEntryShowsTheBoxModally) {
  bool seen = false;
  // Armed before the trigger, which returns only when the box is closed. The callback closes
  // whatever opened, even a wrong window, so a failure does not hang the run; the pointer may be
  // null.
  test::WhenModalOpens([&](QWidget* m) {
    seen = qobject_cast<AboutDialog*>(m) != nullptr;
    if (m != nullptr) m->close();
  });
  Act("About1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace ondrel::gui

namespace ondrel::gui {
namespace {

TEST(QtTranslations, StandardButtonsAndDialogsSpeakPortuguese) {
  // The translator is handed to the caller, who removes and deletes it. Null means that Qt's
  // translation files were not found.
  QTranslator* translator = InstallPortugueseQtTranslations(*qApp);
  ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
  // Qt may put a shortcut mark in the button text, so it is taken out before comparing.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Sim"));
  // Removed from the application before it is deleted, so tests that run later in the same process
  // do not get the Portuguese texts.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
}  // namespace ondrel::gui
