/*
 * Drives a TableWindow through its menu actions, grid and model, and checks undo and redo, the
 * clipboard, saving and the change of a column's type. A test writes a table to a scratch folder,
 * opens it through a scripted file dialog, edits it, and compares CurrentTable() with copies taken
 * earlier or with the file read back from disk. Answers to dialogs and questions are queued before
 * the action that raises them, because they are used up while Trigger or the key press is still
 * running. The fixture makes Brazilian Portuguese the default locale, so numbers are typed, pasted
 * and copied with a comma.
 */
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/table/table_model.h"
#include "gui/table/table_window_support.h"
#include "table/fdt_file.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

using gui::TableWindow;
using test::Trigger;

// The grid as a Brazilian user has it: "," as the decimal separator.
class GridEditingTest : public ::testing::Test {
 public:
  GridEditingTest() {
    // Set before the window is built: a default QLocale takes the default in force when it is
    // constructed, so one made in the window's constructor would otherwise keep the old separator.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    window = std::make_unique<TableWindow>();
  }
  // The default locale belongs to the whole process, so it is put back for tests that run later.
  // It goes to the C locale, not to whatever was set before this fixture.
  ~GridEditingTest() override { QLocale::setDefault(QLocale::c()); }

  // trat (text 30), prod (numeric), dose (text 30); three records.
  std::string WriteSample(const std::string& name = "ensaio.fdt") {
    Table t;
    t.AddTextColumn("trat", 30);
    t.AddNumericColumn("prod");
    t.AddTextColumn("dose", 30);
    t.ResizeRecords(3);
    const char* trats[] = {"A", "B", "C"};
    const char* doses[] = {"3,5", "bom", "2.25"};
    for (std::size_t r = 0; r < 3; ++r) {
      t.SetText(0, r, trats[r]);
      t.SetText(2, r, doses[r]);
    }
    // The record at index 1 gets no number, so its prod stays null; the copy, paste and undo
    // checks rely on that blank.
    t.SetNumber(1, 0, 1234.5);
    // The sum is 0.30000000000000004 as a double, not 0.3, so a copy or a save that rounds would
    // show.
    t.SetNumber(1, 2, 0.1 + 0.2);
    const std::string path = dir.File(name);
    SaveFdtFile(path, t);
    return path;
  }

  // Opens the file as a user would, through the action and its dialog. The path is queued first
  // because the dialog is answered inside Trigger.
  void Open(const std::string& path) {
    files.Choose(path);
    Trigger(*window, "Abrir1");
    ASSERT_TRUE(window->TableOpen());
  }

  // Takes the record first and the field second, the reverse of Table's calls: Cell(0, 1) is the
  // value that Number(1, 0) reads.
  QModelIndex Cell(int row, int column) const { return window->Model()->index(row, column); }
  void Select(int top, int left, int bottom, int right) {
    // The current cell is set first, since setCurrentIndex changes the selection too; the block
    // selected afterwards is the one that stays.
    window->Grid()->setCurrentIndex(Cell(top, left));
    window->Grid()->selectionModel()->select(QItemSelection(Cell(top, left), Cell(bottom, right)),
                                             QItemSelectionModel::ClearAndSelect);
  }
  bool Shown(const std::string& text) const { return prompts.prompter.WasShown(text); }

  // The title's mark, Modified() and the file agree: unmarked exactly when the
  // table is what its file holds.
  void ExpectMarkMatchesFile(const std::string& path) {
    // Reads the file again at every call, so it compares with what is on disk now. This matters
    // for edits that save: after them the mark must be off, and undoing them must turn it on,
    // since the file still holds the edited table.
    const bool same = LoadFdtFile(path) == window->CurrentTable();
    EXPECT_EQ(window->Modified(), !same);
    EXPECT_EQ(window->isWindowModified(), !same);
  }

  test::TempDir dir;
  test::ScriptedPrompterScope prompts;
  test::ScriptedFileDialogsScope files;
  // Declared last so that it is destroyed first, while the scripted prompter, the file dialogs and
  // the scratch folder still exist.
  std::unique_ptr<TableWindow> window;
};

// One edit and its label for the failure trace. The edit reaches the window and the prompter
// through a reference to the fixture, which is why the fixture's members are public.
struct EditCase {
  const char* what;
  // Edits the open sample through the window, answering its questions.
  std::function<void(GridEditingTest&)> edit;
};

// Every edit of the grid, the columns and the records is undone and redone
// exactly, the title's mark following whether the table is what its file holds.
TEST_F(GridEditingTest, EditsUndoAndRedoExactly) {
  const EditCase cases[] = {
      {"a number typed with a comma",
       [](GridEditingTest& t) {
         // This cell is null in the sample, so undo has to bring back a null, not a 0.
         t.window->Model()->setData(t.Cell(1, 1), QStringLiteral("7,25"), Qt::EditRole);
       }},
      {"a number emptied",
       [](GridEditingTest& t) {
         // Uses the record that holds 0.30000000000000004; the one above it is already null there,
         // so emptying that one would be no change.
         t.window->Model()->setData(t.Cell(2, 1), QStringLiteral(""), Qt::EditRole);
       }},
      {"a text typed",
       [](GridEditingTest& t) {
         t.window->Model()->setData(t.Cell(0, 0), QStringLiteral("Testemunha"), Qt::EditRole);
       }},
      {"a record appended by Enter at the end",
       [](GridEditingTest& t) {
         // On the last record the first Enter at the last column reaches the end;
         // the next Enter there appends.
         t.window->Grid()->setCurrentIndex(t.Cell(2, 2));
         // The loop that runs the cases undoes once before comparing, so these four presses
         // together must leave a single step in the history.
         for (int i = 0; i < 4; ++i) QTest::keyClick(t.window->Grid(), Qt::Key_Return);
       }},
      {"a record deleted with Ctrl+Del",
       [](GridEditingTest& t) {
         t.window->Grid()->setCurrentIndex(t.Cell(1, 0));
         // Queued before the key press, since keyClick delivers the key and the question is
         // answered before it returns.
         t.prompts.prompter.Push("yes");
         QTest::keyClick(t.window->Grid(), Qt::Key_Delete, Qt::ControlModifier);
       }},
      {"a block pasted",
       [](GridEditingTest& t) {
         // Two records by two columns, placed from record index 1, end exactly at the last record
         // (index 2). Nothing has to grow, so no answer is queued.
         QApplication::clipboard()->setText(QStringLiteral("X\t9,5\nY\t-1\n"));
         t.Select(1, 0, 1, 0);
         Trigger(*t.window, "Colar1");
       }},
      {"a column retyped",
       [](GridEditingTest& t) {
         t.window->Grid()->setCurrentIndex(t.Cell(0, 2));
         // The dose column holds "bom", which has no numeric value, so undo must restore text that
         // the conversion dropped.
         t.prompts.prompter.Push("ok");
         Trigger(*t.window, "AlterarTipoColuna");
       }},
      {"columns appended (and saved)",
       [](GridEditingTest& t) {
         auto& p = t.prompts.prompter;
         // Questions take these answers in the order pushed, so the list has to follow the order
         // in which the action asks.
         for (const char* a : {"1", "altura", "yes", "yes"}) p.Push(a);
         Trigger(*t.window, "Acrescentar1");
       }},
      {"a column deleted (and saved)",
       [](GridEditingTest& t) {
         // Has to be armed before Trigger, which stays inside the dialog's event loop until the
         // click on Bt_Ok ends it.
         test::WhenModalOpens([](QWidget* w) {
           test::Child<QListWidget>(w, "LB_Var")->setCurrentRow(1);
           test::Child<QPushButton>(w, "Bt_Ok")->click();
         });
         t.prompts.prompter.Push("yes");
         Trigger(*t.window, "Deletar3");
       }},
      {"a column renamed",
       [](GridEditingTest& t) {
         test::WhenModalOpens([](QWidget* w) {
           test::Child<QLineEdit>(w, "Edit_nn")->setText("tratamento");
           test::Child<QPushButton>(w, "Bt_Trocar")->click();
           test::Child<QPushButton>(w, "Bt_Efetivar")->click();
         });
         Trigger(*t.window, "Renomear1");
       }},
      {"records deleted through Desativar (and saved)",
       [](GridEditingTest& t) {
         Trigger(*t.window, "Deletar2");
         auto* sel = t.window->Grid()->selectionModel();
         sel->clearSelection();
         for (int r : {0, 2}) {
           // Select without Clear adds the second record to the first, and Rows widens one cell to
           // its whole record. Records 0 and 2 are not neighbours, so undo must put them back in
           // two separate places.
           sel->select(t.Cell(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
         }
         t.prompts.prompter.Push("yes");
         t.prompts.prompter.Push("yes");
         Trigger(*t.window, "Desativar1");
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Written afresh for each case, because some edits save over the file and the next case would
    // otherwise start from their result.
    const std::string path = WriteSample();
    Open(path);
    // Held by value, so the edits that follow in the window cannot change it.
    const Table before = window->CurrentTable();
    ExpectMarkMatchesFile(path);
    c.edit(*this);
    const Table after = window->CurrentTable();
    // An edit that did nothing would pass all the undo and redo checks below, so the case stops
    // here.
    ASSERT_FALSE(after == before);
    ExpectMarkMatchesFile(path);
    // The second round shows that a redone edit can be undone again, and that neither direction
    // wears out the history.
    for (int round = 0; round < 2; ++round) {
      Trigger(*window, "Desfazer1");
      EXPECT_TRUE(window->CurrentTable() == before);
      ExpectMarkMatchesFile(path);
      Trigger(*window, "Refazer1");
      EXPECT_TRUE(window->CurrentTable() == after);
      ExpectMarkMatchesFile(path);
    }
    // The last action was a redo, so the edited table is still open; closing it lets the next case
    // open its file with no table in the way.
    window->CloseTable();
  }
}

// Three edits are taken back by three routes. Ctrl+Z in the grid undoes "Z", Ctrl+Z in an
// untouched editor undoes "2" and gives t1, and the menu action undoes "1" and gives t0.
TEST_F(GridEditingTest, UndoWalksBackThroughSeveralEditsAndKeysReachIt) {
  Open(WriteSample());
  auto* model = window->Model();
  const Table t0 = window->CurrentTable();
  model->setData(Cell(0, 1), QStringLiteral("1"), Qt::EditRole);
  const Table t1 = window->CurrentTable();
  model->setData(Cell(0, 1), QStringLiteral("2"), Qt::EditRole);
  model->setData(Cell(1, 0), QStringLiteral("Z"), Qt::EditRole);
  // Walking through cells without typing records nothing.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) window->Grid()->setCurrentIndex(Cell(r, c));
  }
  // Two of the three edits are on the same cell, so this also shows that successive edits of one
  // cell are not merged into one step.
  EXPECT_EQ(window->History().StepCount(), 3u);

  // Ctrl+Z in the grid, and in a cell editor the user has not typed into.
  window->Grid()->DiscardEditor();
  window->Grid()->setFocus();
  QTest::keyClick(window->Grid(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->CurrentTable().Text(0, 1), "B");
  window->Grid()->edit(Cell(2, 0));
  ASSERT_TRUE(window->Grid()->IsEditing());
  QLineEdit* editor = test::OpenEditor(*window);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(window->CurrentTable() == t1);
  Trigger(*window, "Desfazer1");
  EXPECT_TRUE(window->CurrentTable() == t0);
  // The mark follows the contents: back at t0 the table equals its file again, even though edits
  // were made since opening.
  EXPECT_FALSE(window->Modified());
  // Once the user types, Ctrl+Z is the editor's own.
  window->Grid()->edit(Cell(2, 0));
  QLineEdit* line = test::OpenEditor(*window);
  ASSERT_NE(line, nullptr);
  // From here the key undoes text in the line editor. The table must stay at t0 with its redo
  // steps, which a new table edit would have replaced.
  QTest::keyClicks(line, "novo");
  QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(window->CurrentTable() == t0);
  EXPECT_TRUE(window->History().CanRedo()) << "the table's redo is still there";
}

TEST_F(GridEditingTest, CopyGivesTheRangeAtFullPrecision) {
  Open(WriteSample());
  Select(0, 0, 2, 1);
  Trigger(*window, "Copiar1");
  // Fields are separated by a tab and each record ends with a newline, the last one too. The null
  // number of record B is an empty field, giving "B", a tab and the newline.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("A\t1234,5\nB\t\nC\t0,30000000000000004\n"));
  // The grid shows the value rounded; the copy keeps every digit.
  EXPECT_EQ(window->Model()->data(Cell(2, 1), Qt::DisplayRole).toString(), "0,30");

  // Ctrl+C from the cell editor that the cursor opened copies the selection too.
  Select(0, 1, 2, 1);
  window->Grid()->edit(Cell(0, 1));
  QLineEdit* editor = test::OpenEditor(*window);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  // One column, three records: the empty line in the middle is the null number.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1234,5\n\n0,30000000000000004\n"));

  // Shift with the arrows in an untouched editor extends the block, as in a
  // spreadsheet.
  window->show();
  window->Grid()->clearSelection();
  Select(0, 0, 0, 0);
  window->Grid()->edit(Cell(0, 0));
  ASSERT_NE(test::OpenEditor(*window), nullptr);
  QTest::keyClick(test::OpenEditor(*window), Qt::Key_Down, Qt::ShiftModifier);
  // Looked up again after the key, since extending the block may have replaced the editor and a
  // pointer kept from before could be dangling.
  ASSERT_NE(test::OpenEditor(*window), nullptr);
  QTest::keyClick(test::OpenEditor(*window), Qt::Key_Right, Qt::ShiftModifier);
  Trigger(*window, "Copiar1");
  // From the cell at 0, 0, Down and then Right give a block of two records by two columns.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\t1234,5\nB\t\n"));
  window->hide();

  // Records picked one by one in the record-deletion mode copy in table order.
  Trigger(*window, "Deletar2");
  auto* sel = window->Grid()->selectionModel();
  sel->clearSelection();
  for (int r : {2, 0})
    sel->select(Cell(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Trigger(*window, "Copiar1");
  // Whole records include dose, whose texts come out as stored: "3,5" and "2.25" keep their
  // different separators.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("A\t1234,5\t3,5\nC\t0,30000000000000004\t2.25\n"));
}

TEST_F(GridEditingTest, PasteReadsCommaDecimalsAndAsksBeforeGrowing) {
  const std::string path = WriteSample();
  Open(path);
  // As LibreOffice puts two columns of three records on the clipboard.
  QApplication::clipboard()->setText(QStringLiteral("D\t1,5\r\nE\t1.234,56\r\nF\t\r\n"));
  // Three records pasted from index 1 need indexes 1 to 3, but the sample ends at 2, hence the one
  // record the question offers to add.
  Select(1, 0, 1, 0);
  prompts.prompter.Push("cancel");
  Trigger(*window, "Colar1");
  EXPECT_TRUE(
      Shown("Os dados colados (3 registros x 2 colunas) passam do fim da tabela.\r\nSim: "
            "acrescentar 1 registro.\r\nNão: colar só o que cabe.\r\nCancelar: não colar nada."));
  EXPECT_TRUE(LoadFdtFile(path) == window->CurrentTable()) << "Cancel pastes nothing";

  // The answer no pastes D and E at indexes 1 and 2 and drops F. "1.234,56" is read with the dot
  // as thousands separator, giving 1234.56.
  prompts.prompter.Push("no");
  Trigger(*window, "Colar1");
  ASSERT_EQ(window->CurrentTable().RecordCount(), 3u);
  EXPECT_EQ(window->CurrentTable().Text(0, 2), "E");
  EXPECT_EQ(window->CurrentTable().Number(1, 1), 1.5);
  EXPECT_EQ(window->CurrentTable().Number(1, 2), 1234.56);
  // Returns to the sample, so the next paste meets the same three records and asks again.
  Trigger(*window, "Desfazer1");

  prompts.prompter.Push("yes");
  Trigger(*window, "Colar1");
  ASSERT_EQ(window->CurrentTable().RecordCount(), 4u);
  EXPECT_EQ(window->CurrentTable().Text(0, 3), "F");
  EXPECT_TRUE(window->CurrentTable().IsNull(1, 3));

  // A value that is no number is never dropped into a numeric column.
  const Table before = window->CurrentTable();
  // The 7 alone would be valid, but one bad value refuses the whole paste. The message counts
  // records from 1, so "bom", aimed at index 1, is reported in record 2.
  QApplication::clipboard()->setText(QStringLiteral("7\nbom\n"));
  Select(0, 1, 0, 1);
  Trigger(*window, "Colar1");
  EXPECT_TRUE(window->CurrentTable() == before);
  EXPECT_EQ(prompts.prompter.Messages().back().text,
            "Nada foi colado: 1 valor não é número e iria para colunas numéricas:\r\n"
            "registro 2, campo prod: \"bom\"\r\n"
            "Corrija esses valores, ou mude a coluna para texto (Campos > Alterar Tipo de "
            "coluna).");

  // One value over a selected block fills it.
  QApplication::clipboard()->setText(QStringLiteral("0,5"));
  Select(0, 1, 3, 1);
  Trigger(*window, "Colar1");
  for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(window->CurrentTable().Number(1, r), 0.5);
}

TEST_F(GridEditingTest, SalvarWritesTheSameFileWithoutAsking) {
  const std::string path = WriteSample();
  Open(path);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ensaio.fdt[*] - Arquivos"));
  EXPECT_FALSE(window->isWindowModified());
  window->Model()->setData(Cell(0, 1), QStringLiteral("99,9"), Qt::EditRole);
  EXPECT_TRUE(window->isWindowModified());
  // Counted now so that any message raised by the save shows as a larger number.
  const std::size_t shown = prompts.prompter.Messages().size();
  QAction* salvar = test::Child<QAction>(window.get(), "Salvar1");
  ASSERT_NE(salvar, nullptr);
  EXPECT_EQ(salvar->shortcut(), QKeySequence(QKeySequence::Save));
  salvar->trigger();
  EXPECT_EQ(prompts.prompter.Messages().size(), shown) << "no question about its own file";
  EXPECT_EQ(LoadFdtFile(path).Number(1, 0), 99.9);
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(window->currentFileName.toStdString(), path);

  // Ctrl+S while typing in a cell saves what is typed.
  window->show();
  window->activateWindow();
  // Keys and focus depend on the window being active, so the test waits for that before it opens
  // the editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->Grid()->setCurrentIndex(Cell(1, 1));
  window->Grid()->edit(Cell(1, 1));
  QLineEdit* line = test::OpenEditor(*window);
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, "42,5");
  QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
  // The editor was never closed by the test, so the save itself must first move the typed text
  // into the table.
  EXPECT_EQ(LoadFdtFile(path).Number(1, 1), 42.5);
  EXPECT_FALSE(window->isWindowModified());
  window->hide();

  // A table without a file (an import not saved yet): Salvar asks where, once.
  window->currentFileName.clear();
  // currentFileName is a plain string, and changing it tells the window nothing; the title is
  // checked after this call.
  window->SetModified(true);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("[Sem Título][*] - Arquivos"));
  files.Choose(dir.File("novo"));
  salvar->trigger();
  // The name was chosen without an extension, and .fdt is added to it.
  EXPECT_EQ(window->currentFileName.toStdString(), dir.File("novo.fdt"));
  EXPECT_TRUE(LoadFdtFile(dir.File("novo.fdt")) == window->CurrentTable());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("novo.fdt[*] - Arquivos"));
  EXPECT_FALSE(window->isWindowModified());

  // A failed write keeps the mark.
  window->Model()->setData(Cell(0, 1), QStringLiteral("1"), Qt::EditRole);
  // The folder "sumiu" is never created, so the write has to fail.
  window->currentFileName = QString::fromStdString(dir.File("sumiu/x.fdt"));
  salvar->trigger();
  EXPECT_EQ(prompts.prompter.Messages().back().kind, "error");
  EXPECT_TRUE(window->isWindowModified());

  window->CloseTable();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Arquivos"));

  // A table opened by another window and named afterwards is named once shown.
  window->OpenTable(LoadFdtFile(path));
  window->currentFileName = QString::fromStdString(path);
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("ensaio.fdt[*] - Arquivos"));
  window->hide();
}

TEST_F(GridEditingTest, ConversionToNumbersNamesWhatWouldBeEmptiedAndUndoBringsItBack) {
  Table t;
  t.AddTextColumn("dose", 30);
  t.ResizeRecords(9);
  // Six of the nine values are not numbers: "bom", "ruim", "x1", "--", "?" and "7e". The null,
  // "3,5" and " 2.25 " must not be counted among them.
  const char* doses[] = {"3,5", "bom", nullptr, " 2.25 ", "ruim", "x1", "--", "?", "7e"};
  for (std::size_t r = 0; r < 9; ++r) {
    if (doses[r] != nullptr) t.SetText(0, r, doses[r]);
  }
  SaveFdtFile(dir.File("dose.fdt"), t);
  Open(dir.File("dose.fdt"));
  window->Grid()->setCurrentIndex(Cell(0, 0));
  // Lists the first five bad values and puts "..." for the rest, here the "7e" of record 9.
  // Records count from 1, so index 1 is shown as record 2.
  const char* question =
      "A coluna \"dose\" é TEXTO.\r\nDeseja converter para NUMÉRICO?\r\n\r\n"
      "6 células não são números e ficarão vazias:\r\n"
      "registro 2: \"bom\"\r\nregistro 5: \"ruim\"\r\nregistro 6: \"x1\"\r\n"
      "registro 7: \"--\"\r\nregistro 8: \"?\"\r\n...\r\n"
      "Desfazer (Ctrl+Z) traz os valores de volta.";

  prompts.prompter.Push("cancel");
  Trigger(*window, "AlterarTipoColuna");
  EXPECT_EQ(prompts.prompter.Messages().back().text, question);
  EXPECT_EQ(prompts.prompter.Messages().back().kind, "okcancel");
  EXPECT_TRUE(window->CurrentTable() == t) << "Cancel keeps the column";
  EXPECT_FALSE(window->Modified());

  prompts.prompter.Push("ok");
  Trigger(*window, "AlterarTipoColuna");
  const Table& u = window->CurrentTable();
  ASSERT_TRUE(u.IsNumeric(0));
  // Both separators are accepted, and spaces around a number are ignored: "3,5" gives 3.5 and "
  // 2.25 " gives 2.25.
  EXPECT_EQ(u.Number(0, 0), 3.5);
  EXPECT_TRUE(u.IsNull(0, 1));
  EXPECT_TRUE(u.IsNull(0, 2)) << "a blank stays blank, never an invented 0";
  EXPECT_EQ(u.Number(0, 3), 2.25);
  EXPECT_TRUE(Shown("Sucesso! Coluna \"dose\" agora é Numérica"));
  EXPECT_TRUE(window->isWindowModified());

  Trigger(*window, "Desfazer1");
  EXPECT_TRUE(window->CurrentTable() == t) << "\"bom\" and the rest are back";
  EXPECT_FALSE(window->isWindowModified());

  // A column whose every value is a number asks only the plain question.
  prompts.prompter.ClearMessages();
  window->Model()->setData(Cell(1, 0), QStringLiteral("1"), Qt::EditRole);
  // With index 1 now "1" and indexes 4 to 8 emptied, what remains is 3,5, 1, 2.25 and blanks. The
  // conversion would lose nothing, so the question carries no list.
  for (int r = 4; r < 9; ++r)
    window->Model()->setData(Cell(r, 0), QStringLiteral(""), Qt::EditRole);
  prompts.prompter.Push("no");
  Trigger(*window, "AlterarTipoColuna");
  EXPECT_EQ(prompts.prompter.Messages().back().text,
            "A coluna \"dose\" é TEXTO.\r\nDeseja converter para NUMÉRICO?");
  EXPECT_TRUE(window->CurrentTable().IsText(0));
}

}  // namespace
}  // namespace ondrel
