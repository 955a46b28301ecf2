// The program opens the file it is given (the desktop entry's %f) and keeps the
// recent files in the user's settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "gui/app/main_window.h"
#include "gui/app/open_document.h"
#include "gui/app/recent_files_menu.h"
#include "gui/common/recent_files.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/table_window.h"
#include "gui/table/table_window_support.h"
#include "table/fdt_file.h"
#include "table/table_test_support.h"

namespace ondrel::gui {
namespace {

// The table window is a single instance that outlives each test, so SetUp resets it. The main
// window is built anew, and tests read results from the recent list, the scripted prompter and
// dialogs, and the report windows found under it.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test keeps its settings in a folder of its own, never the user's.
    static QTemporaryDir settingsRoot;
    // Both are static, so the folder lasts until the process ends and the number keeps growing:
    // the first test writes below "1", the second below "2". QSettings::setPath does not affect
    // QSettings objects that already exist, so it has to come before the main window is built.
    static int counter = 0;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       settingsRoot.filePath(QString::number(++counter)));
    // Whatever the previous test left open, changed or named in the shared table window would
    // otherwise show up in this one.
    TableWindow& t = TableWindow::Instance();
    t.SetModified(false);
    t.CloseTable();
    t.currentFileName.clear();
    w = std::make_unique<MainWindow>();
  }
  // Deleting the main window also deletes the report windows that are its children, while the
  // scripted prompter, the dialogs and the temporary folder still exist.
  void TearDown() override { w.reset(); }

  // Saves a table of two columns and two records under exactly the given name; no extension is
  // added, so a test can also ask for a table file without one. Returns the full path.
  std::string WriteTable(const std::string& name) {
    Table t;
    t.AddTextColumn("trat", 10);
    t.AddNumericColumn("prod");
    // The records are created before the cells are filled. Cells are addressed by column, then
    // record: (1, 1) is "prod" of the second record.
    t.ResizeRecords(2);
    t.SetText(0, 0, "A");
    t.SetText(0, 1, "B");
    t.SetNumber(1, 0, 1.5);
    t.SetNumber(1, 1, 2.5);
    const std::string path = dir.File(name);
    SaveFdtFile(path, t);
    return path;
  }
  // Writes the bytes unchanged, with no newline translation. The file is closed when f goes out of
  // scope, so the content is on disk by the time the caller uses the path. A failed open marks the
  // test as failed but still returns the path.
  std::string WriteText(const std::string& name, const QByteArray& bytes) {
    const std::string path = dir.File(name);
    QFile f(Q(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Finds the windows that hold an opened file; a report window without a file name is left out.
  // They come in the order of the main window's child list, which is why the tests can expect the
  // first opened at index 0.
  std::vector<ReportWindow*> Reports() const {
    std::vector<ReportWindow*> out;
    for (ReportWindow* r : w->findChildren<ReportWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!r->FileName().isEmpty()) out.push_back(r);
    }
    return out;
  }
  // Emitting aboutToShow makes the menu rebuild its entries as if the user had opened it, without
  // a popup. Without it the texts would be those of the last rebuild.
  QStringList MenuTexts(QMenu* menu) const {
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) texts << a->text();
    }
    return texts;
  }

  test::TempDir dir;
  test::ScriptedPrompterScope prompts;
  test::ScriptedFileDialogsScope files;
  std::unique_ptr<MainWindow> w;
};

// The names built with dir.File alone are never written to disk, so a known extension has to
// decide without reading the file, in upper or lower case. Only the others are judged by content,
// and a missing file without an extension gives no kind.
TEST_F(OpenDocumentTest, KindComesFromTheExtensionElseFromTheFirstBytes) {
  const std::string table = WriteTable("sem_extensao");
  const std::string rtf = WriteText("relatorio", "{\\rtf1\\ansi texto}");
  const std::string other = WriteText("dados.bin", "\x01\x02 nada");
  struct Case {
    std::string path;
    std::optional<DocumentKind> kind;
  };
  const Case cases[] = {
      {dir.File("a.fdt"), DocumentKind::Table},
      {dir.File("a.CSV"), DocumentKind::Table},
      {dir.File("a.tsv"), DocumentKind::Table},
      {dir.File("a.ods"), DocumentKind::Table},
      {dir.File("a.xlsx"), DocumentKind::Table},
      {dir.File("a.xls"), DocumentKind::Table},
      {dir.File("a.rtf"), DocumentKind::Report},
      {dir.File("a.TXT"), DocumentKind::Report},
      {table, DocumentKind::Table},
      {rtf, DocumentKind::Report},
      {other, std::nullopt},
      {dir.File("nao_existe"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfDocument(Q(c.path)), c.kind) << c.path;
}

// Opening a table that already has its own file asks nothing and leaves it unmodified; the counts
// are those WriteTable saved.
TEST_F(OpenDocumentTest, TableFileBecomesTheOpenTableAndARecentFile) {
  const std::string path = WriteTable("ensaio.fdt");
  EXPECT_EQ(OpenDocument(*w, Q(path)), DocumentKind::Table);
  const TableWindow& t = TableWindow::Instance();
  ASSERT_TRUE(t.TableOpen());
  EXPECT_EQ(t.CurrentTable().ColumnCount(), 2u);
  EXPECT_EQ(t.CurrentTable().RecordCount(), 2u);
  EXPECT_EQ(t.currentFileName, Q(path));
  EXPECT_FALSE(t.Modified());
  EXPECT_EQ(RecentFiles(), QStringList{Q(path)});
  EXPECT_TRUE(prompts.prompter.Messages().empty());
}

// The text uses semicolons between fields and a comma as decimal mark. Its first line gives the
// column names, so three lines make two records.
TEST_F(OpenDocumentTest, CsvIsImportedAsTheTableWindowImportsIt) {
  const std::string path = WriteText("campo.csv", "trat;prod\nA;1,5\nB;2\n");
  // The answer is queued before the call because the save dialog comes up inside OpenDocument.
  // Cancelling it does not undo the import.
  files.Cancel();  // "Salvar a tabela importada": not now
  EXPECT_EQ(OpenDocument(*w, Q(path)), DocumentKind::Table);
  const TableWindow& t = TableWindow::Instance();
  ASSERT_TRUE(t.TableOpen());
  EXPECT_EQ(t.CurrentTable().RecordCount(), 2u);
  // Not saved as a table file yet: the table counts as changed.
  EXPECT_TRUE(t.Modified());
  // Exactly one file dialog may appear, the one for saving: the path to read was already given.
  ASSERT_EQ(files.seen.size(), 1u);
  EXPECT_TRUE(files.seen[0].save);
  EXPECT_EQ(RecentFiles(), QStringList{Q(path)});
}

// Two reports opened one after the other stay open side by side; the second does not replace the
// first.
TEST_F(OpenDocumentTest, ReportOpensInAWindowOfItsOwn) {
  // In RTF, \'e1 is the byte E1 written in hexadecimal, "á" in the ANSI code page. The report text
  // is UTF-8, so the same letter is looked for below as the two bytes C3 A1.
  const std::string rtf = WriteText("anava.rtf", "{\\rtf1\\ansi Quadro da an\\'e1lise\\par}");
  const std::string txt = WriteText("notas.txt", "linha um\nlinha dois\n");
  EXPECT_EQ(OpenDocument(*w, Q(rtf)), DocumentKind::Report);
  EXPECT_EQ(OpenDocument(*w, Q(txt)), DocumentKind::Report);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]->FileName(), Q(rtf));
  EXPECT_NE(reports[0]->ReportText().find("Quadro da an\xC3\xA1lise"), std::string::npos);
  EXPECT_EQ(reports[1]->FileName(), Q(txt));
  EXPECT_NE(reports[1]->ReportText().find("linha dois"), std::string::npos);
  for (ReportWindow* r : reports) {
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(r->Changed());
  }
  // Not where the analyses write.
  EXPECT_NE(w->CurrentReport(), reports[0]);
  EXPECT_NE(w->CurrentReport(), reports[1]);
  // The text file was opened last, so it heads the list.
  EXPECT_EQ(RecentFiles(), (QStringList{Q(txt), Q(rtf)}));
}

TEST_F(OpenDocumentTest, WhatCannotBeOpenedIsSaidAndChangesNothing) {
  const std::string good = WriteTable("bom.fdt");
  ASSERT_EQ(OpenDocument(*w, Q(good)), DocumentKind::Table);
  const std::string damaged = WriteText("estragado.fdt", "ONDRELTB quase nada");
  const std::string unknown = WriteText("dados.bin", "\x01\x02 nada");
  struct Case {
    std::string path;
    std::string message_start;
  };
  const Case cases[] = {
      {dir.File("nao_existe.fdt"), "O arquivo \"" + dir.File("nao_existe.fdt") + "\" não existe."},
      {dir.Path().string(), "\"" + dir.Path().string() + "\" é uma pasta"},
      {damaged, "Erro ao carregar: "},
      {unknown, "O Ondrel não sabe abrir"},
  };
  // The messages are cleared for each case, so the count of one belongs to this call alone. rfind
  // with position 0 can match only at the start, which leaves the rest of the wording free.
  for (const Case& c : cases) {
    prompts.prompter.ClearMessages();
    EXPECT_EQ(OpenDocument(*w, Q(c.path)), std::nullopt) << c.path;
    ASSERT_EQ(prompts.prompter.Messages().size(), 1u) << c.path;
    EXPECT_EQ(prompts.prompter.Messages()[0].kind, "error");
    EXPECT_EQ(prompts.prompter.Messages()[0].text.rfind(c.message_start, 0), 0u)
        << prompts.prompter.Messages()[0].text;
  }
  // The table that was open stays, and only what opened is a recent file.
  EXPECT_EQ(TableWindow::Instance().currentFileName, Q(good));
  EXPECT_TRUE(TableWindow::Instance().TableOpen());
  EXPECT_EQ(RecentFiles(), QStringList{Q(good)});
  EXPECT_TRUE(Reports().empty());
}

// None of these files is ever created: noting a path does not require that it exists.
TEST_F(OpenDocumentTest, RecentListIsNewestFirstEachFileOnceAndAtMostEight) {
  for (int i = 1; i <= 10; ++i) NoteRecentFile(Q(dir.File("t" + std::to_string(i) + ".fdt")));
  QStringList expected;
  // Ten files are noted, so t10 down to t3 remain and the two oldest, t1 and t2, have dropped out.
  for (int i = 10; i >= 3; --i) expected << Q(dir.File("t" + std::to_string(i) + ".fdt"));
  EXPECT_EQ(RecentFiles(), expected);
  // Again: to the head, not twice.
  NoteRecentFile(Q(dir.File("t5.fdt")));
  // The expected list goes through the same move: t5, t10, t9, t8, t7, t6, t4, t3, still eight
  // entries.
  expected.removeAll(Q(dir.File("t5.fdt")));
  expected.prepend(Q(dir.File("t5.fdt")));
  EXPECT_EQ(RecentFiles(), expected);
  ForgetRecentFile(Q(dir.File("t9.fdt")));
  expected.removeAll(Q(dir.File("t9.fdt")));
  EXPECT_EQ(RecentFiles(), expected);
  // Kept in the settings: a later run reads the same list.
  QSettings().sync();
  // A new QSettings object reads the stored value directly, so this also fixes the key and the
  // string list format under which the list is kept.
  EXPECT_EQ(QSettings().value(QStringLiteral("arquivos/recentes")).toStringList(), expected);
  ClearRecentFiles();
  EXPECT_TRUE(RecentFiles().isEmpty());
}

TEST_F(OpenDocumentTest, ArquivoMenuListsTheRecentFilesAndOpensThem) {
  InstallRecentFilesMenu(*w);
  auto* arquivo = test::Child<QMenu>(w.get(), "Arquivo1");
  auto* recent = test::Child<QMenu>(w.get(), "ArquivosRecentes1");
  ASSERT_NE(arquivo, nullptr);
  ASSERT_NE(recent, nullptr);
  // In "Arquivo", above "Sair".
  const QList<QAction*> entries = arquivo->actions();
  // indexOf gives -1 for an action that is not in the menu. The check for 0 or more catches a
  // missing submenu, and a missing "Sair1" makes the comparison below fail.
  const qsizetype menuAt = entries.indexOf(recent->menuAction());
  const qsizetype quitAt = entries.indexOf(w->Action(QStringLiteral("Sair1")));
  ASSERT_GE(menuAt, 0);
  EXPECT_LT(menuAt, quitAt);
  EXPECT_EQ(recent->title(), QStringLiteral("Arquivos &recentes"));

  EXPECT_EQ(MenuTexts(recent),
            (QStringList{QStringLiteral("(nenhum arquivo)"), QStringLiteral("&Limpar lista")}));

  // An ampersand in a menu text marks the shortcut letter, so one in a file name has to be doubled
  // to be displayed: the entry is expected as "&3 a&&b.fdt".
  const std::string table = WriteTable("a&b.fdt");
  const std::string report = WriteText("notas.txt", "texto\n");
  const std::string gone = WriteText("sumiu.txt", "x\n");
  // Noted in this order, the newest comes first: the report is entry 1, the file about to be
  // removed is entry 2 and the table is entry 3.
  NoteRecentFile(Q(table));
  NoteRecentFile(Q(gone));
  NoteRecentFile(Q(report));
  // Removed after it was noted, the file is still listed; its absence comes out only when its
  // entry is chosen.
  ASSERT_TRUE(QFile::remove(Q(gone)));
  EXPECT_EQ(MenuTexts(recent),
            (QStringList{QStringLiteral("&1 notas.txt"), QStringLiteral("&2 sumiu.txt"),
                         QStringLiteral("&3 a&&b.fdt"), QStringLiteral("&Limpar lista")}));
  // The entry text shows just the file name, so the tooltip carries the full path. Entry actions
  // are named by position, counted from 1.
  EXPECT_EQ(test::Child<QAction>(recent, "ArquivoRecente3")->toolTip(), Q(table));

  // A report opens in its window.
  test::Child<QAction>(recent, "ArquivoRecente1")->trigger();
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0]->FileName(), Q(report));

  // A file that is gone: said, and it leaves the list.
  emit recent->aboutToShow();
  // Opening the report left it at the head, so the missing file is still entry 2.
  test::Child<QAction>(recent, "ArquivoRecente2")->trigger();
  ASSERT_FALSE(prompts.prompter.Messages().empty());
  EXPECT_NE(prompts.prompter.Messages().back().text.find("não existe mais"), std::string::npos);
  EXPECT_FALSE(RecentFiles().contains(Q(gone)));

  // A table opens and the table window is shown (modal, as "Manipular" shows it).
  w->SetProcedure(QStringLiteral("Manipular1"), [] { TableWindow::Instance().show(); });
  // With the missing file gone, the table has moved up from entry 3 to entry 2. The menu has to be
  // rebuilt before the action is looked up by its new position.
  emit recent->aboutToShow();
  test::Child<QAction>(recent, "ArquivoRecente2")->trigger();
  EXPECT_EQ(TableWindow::Instance().currentFileName, Q(table));
  EXPECT_TRUE(TableWindow::Instance().isVisible());
  // The table window outlives this test, so it is hidden again here.
  TableWindow::Instance().hide();
  EXPECT_EQ(RecentFiles().front(), Q(table));

  emit recent->aboutToShow();
  test::Child<QAction>(recent, "LimparRecentes1")->trigger();
  EXPECT_TRUE(RecentFiles().isEmpty());
}

#ifdef ONDREL_GUI_PROGRAM
// The program's own command line: --help and --version answer without a display
// (the manual page is made from them), and wrong use is status 2.
TEST(OndrelCommandLine, HelpVersionAndWrongUse) {
  // Each row is one run of the built program: its arguments, the exit status and how its standard
  // output begins. The version row joins ONDREL_VERSION to its neighbours, so that macro has to be
  // a string literal.
  struct Case {
    QStringList args;
    int status;
    QByteArray out_start;
  };
  const Case cases[] = {
      {{QStringLiteral("--help")}, 0, "Uso: ondrel [OPÇÃO]... [ARQUIVO]\n"},
      {{QStringLiteral("--version")}, 0, "ondrel " ONDREL_VERSION "\n"},
      {{QStringLiteral("--nao-existe")}, 2, ""},
      {{QStringLiteral("a.fdt"), QStringLiteral("b.fdt")}, 2, ""},
  };
  for (const Case& c : cases) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The runs expected to fail get the offscreen platform, so a missing display cannot be what
    // makes them fail.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No display at all for --help and --version.
    if (c.status == 0) env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ONDREL_GUI_PROGRAM), c.args);
    // False here means that the program did not start or was still running after 30 seconds; the
    // test stops, since no exit code could be read.
    ASSERT_TRUE(p.waitForFinished(30000)) << c.args.join(' ').toStdString();
    // An exit code has meaning only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.status) << c.args.join(' ').toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.out_start))
        << c.args.join(' ').toStdString();
    // Wrong use has to be explained on standard error.
    if (c.status != 0) {
      EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
  }
}
#endif

}  // namespace
}  // namespace ondrel::gui
