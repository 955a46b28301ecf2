/*
 * Drives the table window through its named actions, its grid and its model, then checks the table
 * in memory, the file on disk and the messages shown. Dialogs run inside the triggered action, so
 * answers are queued before it: prompt replies go to the scripted prompter, paths to the scripted
 * file dialogs, and WhenModalOpens holds the clicks for modal dialogs. The two fixtures differ in
 * how they hold the window: by pointer, so that a test can rebuild it, or by value. The last test
 * needs no window and checks the folder in which file dialogs start.
 */
#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

#include "gui/table/column_dialogs.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_model.h"
#include "gui/table/table_window_support.h"
#include "table/fdt_file.h"
#include "table/table_io.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

using gui::TableWindow;
using test::Trigger;

// The window is declared last and so destroyed first, while the scripted prompter, the scripted
// file dialogs and the temporary directory still exist. Keep that order when adding members.
class TableWindowTest : public ::testing::Test {
 protected:
  // Built in the constructor body, after the members above it have been initialised, so the
  // scripts are already installed when the window's own constructor runs.
  TableWindowTest() { window = std::make_unique<TableWindow>(); }

  // trat (text 30) and prod (numeric), three records, prod of record 2 empty.
  std::string WriteSample(const std::string& name = "ensaio.fdt") {
    Table t;
    t.AddTextColumn("trat", 30);
    t.AddNumericColumn("prod");
    t.ResizeRecords(3);
    const char* trats[] = {"A", "B", "C"};
    // Table takes the column first and the record second, both from 0. The model's index() takes
    // row first, so Number(1, 2) here is the cell index(2, 1) there.
    for (std::size_t r = 0; r < 3; ++r) t.SetText(0, r, trats[r]);
    // Above one thousand and with a fraction, so that the display test sees both separators:
    // "1.234,50". Record index 1 gets no number and stays missing; on screen it is record 2.
    t.SetNumber(1, 0, 1234.5);
    // The sum is the double 0.30000000000000004, not the one nearest to 0.3. Rounding on the way
    // through a file or an editor would therefore show up in an exact comparison.
    t.SetNumber(1, 2, 0.1 + 0.2);
    const std::string path = dir.File(name);
    SaveFdtFile(path, t);
    return path;
  }

  // Queues the path, then triggers the action that takes it. If the current table has unsaved
  // edits, a question comes before the file dialog, so the caller must have queued its answer. The
  // ASSERT leaves only this helper when it fails; the calling test goes on.
  void Open(const std::string& path) {
    files.Choose(path);
    Trigger(*window, "Abrir1");
    ASSERT_TRUE(window->TableOpen());
  }

  std::vector<std::string> Texts() const { return prompts.prompter.Texts(); }
  // Searches the messages gathered since the last ClearMessages. A test that expects the same
  // question a second time has to clear them first, or the earlier one would satisfy the check.
  bool Shown(const std::string& text) const { return prompts.prompter.WasShown(text); }

  test::TempDir dir;
  test::ScriptedPrompterScope prompts;
  test::ScriptedFileDialogsScope files;
  std::unique_ptr<TableWindow> window;
};

// The replies are used in the order of the questions: the column count until it is valid, then a
// name and a numeric yes/no for each column. A reply too many or too few shifts the ones after it
// to the wrong question.
TEST_F(TableWindowTest, CreateRefusesOperatorNamesAsksAgainAndSaves) {
  files.Choose(dir.File("novo"));  // no extension: ".fdt" is added
  auto& p = prompts.prompter;
  p.Push("abc");  // not a number: asked again
  p.Push("0");    // asked again
  p.Push("2");
  p.Push("a*b");  // refused, same column asked again
  p.Push("peso");
  p.Push("yes");     // numeric
  p.Push("cancel");  // name box cancelled: "Var2"
  p.Push("no");      // text
  Trigger(*window, "Criar1");

  ASSERT_EQ(files.seen.size(), 1u);
  EXPECT_EQ(files.seen[0].title, "Criar nova tabela");
  EXPECT_TRUE(Shown("Caracteres não permitidos: *, ( ou )"));
  EXPECT_TRUE(Shown("O campo \"peso\" é numérico?"));
  EXPECT_TRUE(Shown("O campo \"Var2\" é numérico?"));
  std::size_t countBoxes = 0;
  // Message texts of input boxes hold title and prompt joined by "|". Three count boxes are
  // expected, one each for "abc", "0" and "2".
  for (const auto& m : p.Messages()) {
    if (m.text == "Número de campos|Digite o número de campos (colunas):") ++countBoxes;
  }
  EXPECT_EQ(countBoxes, 3u);

  EXPECT_EQ(window->currentFileName.toStdString(), dir.File("novo.fdt"));
  ASSERT_TRUE(window->TableOpen());
  EXPECT_EQ(window->CurrentGridMode(), TableWindow::GridMode::Edit);
  // Read back from disk, which proves that creating the table also wrote it and did not merely
  // fill the window.
  const Table saved = LoadFdtFile(dir.File("novo.fdt"));
  ASSERT_EQ(saved.ColumnCount(), 2u);
  EXPECT_EQ(saved.Name(0), "peso");
  EXPECT_TRUE(saved.IsNumeric(0));
  EXPECT_EQ(saved.Name(1), "Var2");
  EXPECT_TRUE(saved.IsText(1));
  EXPECT_EQ(saved.TextLength(1), 30);
}

// Cancels at two depths: at the save dialog, and at the count box once a path has been chosen. The
// second case also shows that choosing a path does not yet create the file.
TEST_F(TableWindowTest, CreateCancelPathsChangeNothing) {
  const std::string sample = WriteSample();
  Open(sample);
  // A copy, not a reference: a reference to the window's table would be compared with itself
  // below.
  const Table before = window->CurrentTable();

  files.Cancel();  // the save dialog
  Trigger(*window, "Criar1");
  files.Choose(dir.File("outro.fdt"));
  prompts.prompter.Push("cancel");  // the count box
  Trigger(*window, "Criar1");

  EXPECT_TRUE(window->TableOpen());
  EXPECT_TRUE(window->CurrentTable() == before);
  EXPECT_EQ(window->currentFileName.toStdString(), sample);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("outro.fdt"))));
}

// The status texts count records from 1, so the cursor on row 0 reads "1 de 3".
TEST_F(TableWindowTest, OpenShowsTheTableAndAFailedLoadLeavesItClosed) {
  const std::string sample = WriteSample();
  Open(sample);
  EXPECT_EQ(window->CurrentGridMode(), TableWindow::GridMode::Edit);
  EXPECT_EQ(window->CurrentTable().RecordCount(), 3u);
  EXPECT_EQ(window->StatusText(0), "Registro: 1 de 3");
  EXPECT_EQ(window->StatusText(1), "Campo: trat");
  EXPECT_EQ(window->StatusText(2), "Valor: A");
  EXPECT_EQ(window->lastOpenFolder.toStdString(), dir.Path().string());

  // A damaged file: the previous table is closed and nothing half-read shows.
  std::string bytes = test::ReadBytes(sample);
  // Dropping the last 7 bytes leaves a readable beginning and a missing end, so the load fails
  // after it has started rather than at the first byte.
  bytes.resize(bytes.size() - 7);
  test::WriteBytes(dir.File("danificado.fdt"), bytes);
  files.Choose(dir.File("danificado.fdt"));
  Trigger(*window, "Abrir1");
  EXPECT_FALSE(window->TableOpen());
  EXPECT_EQ(window->CurrentTable().ColumnCount(), 0u);
  EXPECT_EQ(window->Model()->rowCount(), 0);
  EXPECT_TRUE(window->currentFileName.isEmpty());
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(prompts.prompter.Messages().empty());
  const auto& last = prompts.prompter.Messages().back();
  EXPECT_EQ(last.kind, "error");
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this prefix. The rest of the first line is left open.
  EXPECT_EQ(last.text.rfind("Erro ao carregar: arquivo truncado", 0), 0u) << last.text;
  EXPECT_NE(last.text.find("\r\nVerifique se o arquivo é válido e não contém acentos no caminho."),
            std::string::npos);

  // The open dialog offers the table filter from the last folder.
  EXPECT_EQ(files.seen.back().filterIndex, 1);
  // The filter string alternates description and pattern, separated by "|". The index counts from
  // 1, so 1 is the pair checked here.
  EXPECT_TRUE(files.seen.back().filter.startsWith("Arquivos MemTable (*.fdt)|*.fdt|"));
}

TEST_F(TableWindowTest, SavingOverAnotherExistingFileAsksAndNoWritesNothing) {
  const std::string sample = WriteSample();
  const std::string other = WriteSample("outra.fdt");
  Open(sample);
  // This cell is missing in both sample files, so finding 42 in one of them later proves that this
  // table was written there.
  window->ModifyTable([](Table& t) { t.SetNumber(1, 1, 42.0); });

  // The table's own file: written back without a question (nothing is lost).
  prompts.prompter.ClearMessages();
  EXPECT_TRUE(window->SaveTable());
  EXPECT_TRUE(prompts.prompter.Messages().empty());
  EXPECT_EQ(LoadFdtFile(sample).Number(1, 1), 42.0);

  // Another file that exists: asked, and No writes nothing.
  const std::string before = test::ReadBytes(other);
  // Changing the name alone makes the next save aim at a file that the table was neither loaded
  // from nor saved to, which is what brings up the overwrite question.
  window->currentFileName = QString::fromStdString(other);
  prompts.prompter.Push("no");
  EXPECT_FALSE(window->SaveTable());
  EXPECT_EQ(prompts.prompter.Messages().back().text,
            "O arquivo \"" + other + "\" já existe. Deseja sobrescrever?");
  // Compares the raw bytes, so that even a rewrite with equal content but a different layout would
  // be noticed.
  EXPECT_EQ(test::ReadBytes(other), before);

  prompts.prompter.Push("yes");
  EXPECT_TRUE(window->SaveTable());
  EXPECT_EQ(LoadFdtFile(other).Number(1, 1), 42.0);
  // Once written, it is the table's own file: the next save asks nothing.
  const std::size_t asked = prompts.prompter.Messages().size();
  EXPECT_TRUE(window->SaveTable());
  EXPECT_EQ(prompts.prompter.Messages().size(), asked);
}

TEST_F(TableWindowTest, RetypeTurnsCommaDecimalsIntoNumbersAndNonNumbersIntoMissing) {
  Table t;
  t.AddTextColumn("dose", 30);
  t.ResizeRecords(4);
  // The four records cover a decimal comma, a text that is no number, a cell left unset (index 2)
  // and a decimal point with blanks around it.
  t.SetText(0, 0, "3,5");
  t.SetText(0, 1, "abc");
  t.SetText(0, 3, " 2.25 ");
  SaveFdtFile(dir.File("dose.fdt"), t);
  Open(dir.File("dose.fdt"));
  // The action works on the column of the current cell, so the cursor has to be placed first.
  window->Grid()->setCurrentIndex(window->Model()->index(0, 0));

  // The question that warns of lost values is confirmed with "ok"; the one without a loss, further
  // down, with "yes".
  prompts.prompter.Push("ok");
  Trigger(*window, "AlterarTipoColuna");
  // "abc" would be emptied: the question says so.
  EXPECT_TRUE(
      Shown("A coluna \"dose\" é TEXTO.\r\nDeseja converter para NUMÉRICO?\r\n\r\n1 célula não é "
            "número e ficará vazia:\r\nregistro 2: \"abc\"\r\nDesfazer (Ctrl+Z) traz os valores de "
            "volta."));
  EXPECT_TRUE(Shown("Sucesso! Coluna \"dose\" agora é Numérica"));
  const Table& u = window->CurrentTable();
  ASSERT_TRUE(u.IsNumeric(0));
  EXPECT_EQ(u.Number(0, 0), 3.5);
  // A text that is no number becomes a missing value, never an invented 0.
  EXPECT_TRUE(u.IsNull(0, 1));
  // This cell was missing before the change, so nothing is lost and the question above counts 1
  // cell, not 2.
  EXPECT_TRUE(u.IsNull(0, 2));
  EXPECT_EQ(u.Number(0, 3), 2.25);

  // And back: numbers in the general format, text of length 100.
  prompts.prompter.Push("yes");
  Trigger(*window, "AlterarTipoColuna");
  EXPECT_TRUE(Shown("A coluna \"dose\" é NUMÉRICA.\r\nDeseja converter para TEXTO?"));
  ASSERT_TRUE(window->CurrentTable().IsText(0));
  // The length is 100, not the 30 that the column had before it became numeric: the earlier length
  // is not brought back.
  EXPECT_EQ(window->CurrentTable().TextLength(0), 100);
  // Either decimal separator passes; the point of the check is that 3.5 comes out without padding
  // or extra digits.
  EXPECT_TRUE(window->CurrentTable().Text(0, 0) == "3.5" ||
              window->CurrentTable().Text(0, 0) == "3,5");

  // No answer "yes": nothing changes. Without a selected column: the message.
  prompts.prompter.Push("no");
  Trigger(*window, "AlterarTipoColuna");
  EXPECT_TRUE(window->CurrentTable().IsText(0));
  // An invalid index leaves the grid with no current cell, and therefore no column to convert.
  window->Grid()->setCurrentIndex(QModelIndex());
  Trigger(*window, "AlterarTipoColuna");
  EXPECT_EQ(prompts.prompter.Messages().back().text,
            "Clique em uma coluna do Grid para selecioná-la.");
}

// A table cannot be saved without its last column, so here the deletion removes the file, closes
// the table and clears the file name.
TEST_F(TableWindowTest, DeletingTheOnlyColumnDeletesTheFile) {
  Table t;
  t.AddNumericColumn("x");
  t.ResizeRecords(2);
  SaveFdtFile(dir.File("um.fdt"), t);
  Open(dir.File("um.fdt"));

  // Registered before the trigger, because the modal dialog holds up the action until it is
  // closed. The click on Bt_Ok closes it, and the yes/no question comes after that.
  test::WhenModalOpens([](QWidget* w) {
    auto* list = test::Child<QListWidget>(w, "LB_Var");
    list->setCurrentRow(0);
    test::Child<QPushButton>(w, "Bt_Ok")->click();
  });
  prompts.prompter.Push("yes");
  Trigger(*window, "Deletar3");
  EXPECT_TRUE(Shown("Deletar o único campo apagará todos os dados. Continuar?"));
  EXPECT_FALSE(window->TableOpen());
  EXPECT_TRUE(window->currentFileName.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("um.fdt"))));
}

TEST_F(TableWindowTest, DeletingOneOfSeveralColumnsSavesTheRest) {
  const std::string sample = WriteSample();
  Open(sample);
  // Cancel first: nothing happens.
  test::WhenModalOpens([](QWidget* w) { test::Child<QPushButton>(w, "Bt_Cancelar")->click(); });
  Trigger(*window, "Deletar3");
  EXPECT_EQ(window->CurrentTable().ColumnCount(), 2u);

  // A fresh handler for the second opening; the one above has served for the cancelled dialog.
  test::WhenModalOpens([](QWidget* w) {
    test::Child<QListWidget>(w, "LB_Var")->setCurrentRow(0);
    test::Child<QPushButton>(w, "Bt_Ok")->click();
  });
  prompts.prompter.Push("yes");  // overwrite
  Trigger(*window, "Deletar3");
  ASSERT_EQ(window->CurrentTable().ColumnCount(), 1u);
  EXPECT_EQ(window->CurrentTable().Name(0), "prod");
  // Whole-table equality: the file must hold the remaining column with its values and its missing
  // cell, exactly as in memory.
  EXPECT_TRUE(LoadFdtFile(sample) == window->CurrentTable());
}

// Goes through the selection mode twice: once with nothing selected, once with two records.
// Deletar2 and Desativar1 take turns in being visible, so the mode can be told from the actions
// shown.
TEST_F(TableWindowTest, RecordDeletionThroughTheMultiSelectMode) {
  const std::string sample = WriteSample();
  Open(sample);
  Trigger(*window, "Deletar2");
  EXPECT_TRUE(
      Shown("Selecione os registros com Ctrl + Clique ou Shift + Clique. Depois clique "
            "em \"Desativar\" para excluir."));
  EXPECT_EQ(window->CurrentGridMode(), TableWindow::GridMode::MultiSelect);
  EXPECT_FALSE(test::Child<QAction>(window.get(), "Deletar2")->isVisible());
  EXPECT_TRUE(test::Child<QAction>(window.get(), "Desativar1")->isVisible());

  // Nothing selected.
  window->Grid()->clearSelection();
  Trigger(*window, "Desativar1");
  EXPECT_TRUE(Shown("Nenhum registro selecionado para exclusão."));
  // The selection mode ends even though nothing was deleted, which is why Deletar2 has to be
  // triggered again below.
  EXPECT_EQ(window->CurrentGridMode(), TableWindow::GridMode::EditAfterDeletion);

  Trigger(*window, "Deletar2");
  auto* sel = window->Grid()->selectionModel();
  sel->clearSelection();
  // Records 0 and 2 are chosen with a gap between them. Deleting 0 first would move "C" from index
  // 2 to 1, so an implementation that ignored the shift would miss it; only "B" may remain.
  sel->select(window->Model()->index(0, 0),
              QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(window->Model()->index(2, 0),
              QItemSelectionModel::Select | QItemSelectionModel::Rows);
  prompts.prompter.Push("yes");  // delete
  prompts.prompter.Push("yes");  // overwrite
  Trigger(*window, "Desativar1");
  EXPECT_TRUE(Shown("Excluir 2 registro(s) selecionado(s)?"));
  EXPECT_EQ(prompts.prompter.Messages().back().text, "Modo de edição normal restaurado.");
  ASSERT_EQ(window->CurrentTable().RecordCount(), 1u);
  EXPECT_EQ(window->CurrentTable().Text(0, 0), "B");
  EXPECT_TRUE(LoadFdtFile(sample) == window->CurrentTable());
  EXPECT_TRUE(test::Child<QAction>(window.get(), "Deletar2")->isVisible());
  EXPECT_FALSE(test::Child<QAction>(window.get(), "Desativar1")->isVisible());
}

// Default names go on from the existing columns: four are there, so the third new one is number 4
// + 3 and becomes "Var7".
TEST_F(TableWindowTest, AddColumnsNamesCancelledOnesAfterTheExistingColumns) {
  Table t;
  for (const char* n : {"a", "b", "c", "d"}) t.AddNumericColumn(n);
  t.ResizeRecords(2);
  t.SetNumber(0, 1, 7.0);
  SaveFdtFile(dir.File("quatro.fdt"), t);
  Open(dir.File("quatro.fdt"));

  auto& p = prompts.prompter;
  p.Push("cancel");  // count box: nothing changes
  Trigger(*window, "Acrescentar1");
  EXPECT_EQ(window->CurrentTable().ColumnCount(), 4u);

  // One reply for the count, then name and type for each of the three columns, and last the
  // overwrite question.
  p.Push("3");
  p.Push("x*y");  // accepted here
  p.Push("yes");
  p.Push("nome");
  p.Push("no");
  p.Push("cancel");  // third name: Var7
  p.Push("yes");
  p.Push("yes");  // overwrite
  Trigger(*window, "Acrescentar1");
  const Table& u = window->CurrentTable();
  ASSERT_EQ(u.ColumnCount(), 7u);
  EXPECT_EQ(u.Name(4), "x*y");
  EXPECT_TRUE(u.IsNumeric(4));
  EXPECT_EQ(u.Name(5), "nome");
  EXPECT_EQ(u.TextLength(5), 30);
  EXPECT_EQ(u.Name(6), "Var7");
  // Cells of a new column start as missing in the records that already exist, not as 0.
  EXPECT_TRUE(u.IsNull(6, 1));
  // The value set before the columns were added must still be at the same column and record.
  EXPECT_EQ(u.Number(0, 1), 7.0);
  EXPECT_TRUE(LoadFdtFile(dir.File("quatro.fdt")) == u);
}

// Renaming changes the names in memory and leaves the file to a later save, hence the byte
// comparison at the end of the first part.
TEST_F(TableWindowTest, RenameThroughTheNamesDialog) {
  const std::string sample = WriteSample();
  Open(sample);
  const std::string before = test::ReadBytes(sample);
  test::WhenModalOpens([](QWidget* w) {
    auto* edit = test::Child<QLineEdit>(w, "Edit_nn");
    auto* trocar = test::Child<QPushButton>(w, "Bt_Trocar");
    // The refusal leaves the dialog open, so the following lines can go on working with the same
    // widgets.
    trocar->click();  // empty name: refused
    // The blanks around the name are cut off: the column ends up as "tratamento".
    edit->setText("  tratamento ");
    trocar->click();  // renames column 1, moves on to column 2
    // Applies the changes. The second column was reached but given no new name, so "prod" stays.
    test::Child<QPushButton>(w, "Bt_Efetivar")->click();
  });
  Trigger(*window, "Renomear1");
  EXPECT_TRUE(Shown("Digite o novo nome do campo!"));
  EXPECT_TRUE(Shown("Campos renomeados com sucesso!"));
  EXPECT_EQ(window->CurrentTable().Name(0), "tratamento");
  EXPECT_EQ(window->CurrentTable().Name(1), "prod");
  EXPECT_EQ(test::ReadBytes(sample), before) << "renaming does not write the file";

  // No modal handler is registered from here on: without a table the action must stop at its
  // message and open no dialog.
  window->CloseTable();
  Trigger(*window, "Renomear1");
  EXPECT_EQ(prompts.prompter.Messages().back().text, "Nenhuma tabela aberta para renomear campos.");
}

// The column types of the copy depend on the cell of the current record, not on the types in the
// table. The same table is therefore saved twice, from a record where "prod" is empty and from one
// where it has a number.
TEST_F(TableWindowTest, SaveAsTypesColumnsFromTheCurrentRecord) {
  const std::string sample = WriteSample();
  Open(sample);
  const Table before = window->CurrentTable();
  // Record 2 has an empty "prod": that column becomes text of length 100.
  window->Grid()->setCurrentIndex(window->Model()->index(1, 1));
  files.Choose(dir.File("copia.fdt"));
  Trigger(*window, "SalvarComo1");
  EXPECT_EQ(prompts.prompter.Messages().back().text, "Tabela convertida e salva com sucesso!");
  const Table copy = LoadFdtFile(dir.File("copia.fdt"));
  ASSERT_EQ(copy.ColumnCount(), 2u);
  EXPECT_TRUE(copy.IsText(0));
  EXPECT_TRUE(copy.IsText(1));
  EXPECT_EQ(copy.TextLength(1), 100);
  EXPECT_TRUE(copy.IsNull(1, 1));
  // Saving a copy leaves the window on its own table and file; the copy does not become the
  // current one.
  EXPECT_TRUE(window->CurrentTable() == before);
  EXPECT_EQ(window->currentFileName.toStdString(), sample);

  // From record 1 "prod" stays numeric, every bit of its numbers kept.
  window->Grid()->setCurrentIndex(window->Model()->index(0, 1));
  files.Choose(dir.File("copia2.fdt"));
  Trigger(*window, "SalvarComo1");
  const Table copy2 = LoadFdtFile(dir.File("copia2.fdt"));
  ASSERT_TRUE(copy2.IsNumeric(1));
  // Exact comparison on purpose: a detour through a shortened decimal text would give 0.3, which
  // is a different double.
  EXPECT_EQ(copy2.Number(1, 2), 0.1 + 0.2);
  EXPECT_TRUE(copy2.IsNull(1, 1));
}

// The edit makes the close action ask. Cancel keeps the table open, so the action can be triggered
// again; No closes it and clears the file name.
TEST_F(TableWindowTest, CloseAsksAndForgetsTheFileName) {
  const std::string sample = WriteSample();
  Open(sample);
  window->ModifyTable([](Table& t) { t.SetNumber(1, 1, 42.0); });
  prompts.prompter.Push("cancel");
  Trigger(*window, "FEchar1");
  EXPECT_TRUE(window->TableOpen());
  prompts.prompter.Push("no");
  Trigger(*window, "FEchar1");
  EXPECT_TRUE(Shown("Deseja salvar as alterações antes de fechar?"));
  EXPECT_FALSE(window->TableOpen());
  EXPECT_TRUE(window->currentFileName.isEmpty());
}

// The question depends on unsaved changes: a table just opened has none, and a successful save
// clears them. The messages are cleared before each close, so that an empty list means that the
// close itself asked nothing.
TEST_F(TableWindowTest, CloseAfterASaveOrWithoutChangesAsksNothing) {
  const std::string sample = WriteSample();
  Open(sample);
  prompts.prompter.ClearMessages();
  Trigger(*window, "FEchar1");
  EXPECT_FALSE(window->TableOpen());
  EXPECT_TRUE(prompts.prompter.Messages().empty());

  Open(sample);
  window->ModifyTable([](Table& t) { t.SetNumber(1, 1, 7.0); });
  ASSERT_TRUE(window->SaveTable());
  prompts.prompter.ClearMessages();
  Trigger(*window, "FEchar1");
  EXPECT_FALSE(window->TableOpen());
  EXPECT_TRUE(prompts.prompter.Messages().empty());
  EXPECT_EQ(LoadFdtFile(sample).Number(1, 1), 7.0);
}

TEST_F(TableWindowTest, AFailedSaveOnCloseKeepsTheTableOpen) {
  const std::string sample = WriteSample();
  Open(sample);
  window->ModifyTable([](Table& t) { t.SetNumber(1, 1, 42.0); });
  // The file's folder disappears: the save cannot succeed.
  window->currentFileName = QString::fromStdString(dir.File("sumiu/ensaio.fdt"));
  // Yes to saving before closing. The folder "sumiu" was never created, so the write fails.
  prompts.prompter.Push("yes");
  Trigger(*window, "FEchar1");
  EXPECT_EQ(prompts.prompter.Messages().back().kind, "error");
  EXPECT_EQ(prompts.prompter.Messages().back().text.rfind("Erro ao salvar tabela: ", 0), 0u);
  // The close is given up when the save fails; otherwise the edit would be lost although the user
  // asked to keep it.
  EXPECT_TRUE(window->TableOpen());
}

// Run twice on the same file: the first answer is No and the file must survive, the second is Yes
// and it must be gone.
TEST_F(TableWindowTest, DeleteAFileAfterTheQuestion) {
  const std::string sample = WriteSample("apagar.fdt");
  Open(sample);
  files.Choose(sample);
  prompts.prompter.Push("no");
  Trigger(*window, "Deletar1");
  EXPECT_FALSE(window->TableOpen()) << "the open table is closed first";
  // The name stays although the table is closed, unlike after FEchar1, which clears it.
  EXPECT_EQ(window->currentFileName.toStdString(), sample);
  EXPECT_TRUE(Shown("Tem certeza que deseja deletar o arquivo apagar.fdt?"));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(sample)));
  EXPECT_EQ(files.seen.back().title, "Selecione o arquivo para deletar");
  EXPECT_EQ(files.seen.back().filterIndex, 4);
  // This time no table is open, so the action goes from the file dialog straight to its question.
  files.Choose(sample);
  prompts.prompter.Push("yes");
  Trigger(*window, "Deletar1");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(sample)));
}

// Traces the cursor as (row, column): (1,0), (1,1), (2,0), (2,1). The next Enter finds no further
// record and returns to (2,0) without adding one; only the second pass over the end appends.
TEST_F(TableWindowTest, EnterWalksColumnsAndAppendsAtTheEnd) {
  const std::string sample = WriteSample();
  Open(sample);
  auto* grid = window->Grid();
  grid->setCurrentIndex(window->Model()->index(1, 0));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentIndex(), window->Model()->index(1, 1));
  QTest::keyClick(grid, Qt::Key_Return);  // last column: next record, first column
  EXPECT_EQ(grid->currentIndex(), window->Model()->index(2, 0));
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::keyClick(grid, Qt::Key_Return);  // on the last record: reaches the end
  EXPECT_EQ(grid->currentIndex(), window->Model()->index(2, 0));
  EXPECT_EQ(window->CurrentTable().RecordCount(), 3u);
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::keyClick(grid, Qt::Key_Return);  // ...and appends with the next
  EXPECT_EQ(window->CurrentTable().RecordCount(), 4u);
  EXPECT_EQ(grid->currentIndex(), window->Model()->index(3, 0));
  // The appended record is empty: its text cell is missing.
  EXPECT_TRUE(window->CurrentTable().IsNull(0, 3));
  EXPECT_EQ(window->StatusText(0), "Registro: 4 de 4");
}

TEST_F(TableWindowTest, DisplayFormatIsForDisplayOnly) {
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // The fixture built its window before the default locale changed. A new one is made so that it
  // is created under the Brazilian locale.
  window = std::make_unique<TableWindow>();
  const std::string sample = WriteSample();
  Open(sample);
  auto* model = window->Model();
  // Row 0, column 1 is Number(1, 0), 1234.5: shown with a grouping point and two decimals, while
  // the table keeps the value as it is.
  EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "1.234,50");
  EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), "");
  EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  // The editor starts from the full value and, left unchanged, keeps every bit.
  const QString edit = model->data(model->index(2, 1), Qt::EditRole).toString();
  // Seventeen significant digits are needed to tell this double from its neighbours; the display
  // format would show far fewer.
  EXPECT_EQ(edit, "0,30000000000000004");
  EXPECT_TRUE(model->setData(model->index(2, 1), edit, Qt::EditRole));
  EXPECT_EQ(window->CurrentTable().Number(1, 2), 0.1 + 0.2);
  // Typed values keep their full precision, "," or "." alike.
  EXPECT_TRUE(model->setData(model->index(2, 1), "1234,56789", Qt::EditRole));
  EXPECT_EQ(window->CurrentTable().Number(1, 2), 1234.56789);
  // Blank input is accepted and means missing, whereas "abc" below is refused and the old value
  // stays.
  EXPECT_TRUE(model->setData(model->index(1, 1), "  ", Qt::EditRole));
  EXPECT_TRUE(window->CurrentTable().IsNull(1, 1));
  EXPECT_FALSE(model->setData(model->index(2, 1), "abc", Qt::EditRole));
  EXPECT_EQ(window->CurrentTable().Number(1, 2), 1234.56789);
  // Texts are cut to the column's length (30).
  EXPECT_TRUE(model->setData(model->index(0, 0), QString(40, QChar(u'ç')), Qt::EditRole));
  // "ç" takes two bytes in UTF-8, so the thirty expected characters are 60 bytes. The length limit
  // therefore counts characters, not bytes.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "ç";
  EXPECT_EQ(window->CurrentTable().Text(0, 0), thirty);
  // The default locale is shared by the whole process, so it is set to the C locale for the tests
  // that run after this one.
  QLocale::setDefault(QLocale::c());
}

// A column is as wide as its title plus 20 pixels, with a lower limit of 80. The table has no
// records, so the widths cannot come from cell contents.
TEST_F(TableWindowTest, ColumnWidthsFollowTheTitles) {
  Table t;
  t.AddNumericColumn("x");
  t.AddNumericColumn("um título de coluna bem comprido");
  SaveFdtFile(dir.File("w.fdt"), t);
  Open(dir.File("w.fdt"));
  EXPECT_EQ(window->Grid()->columnWidth(0), 80);
  // Measured with the header's own font, because the pixel width differs from one system to
  // another.
  const int title = QFontMetrics(window->Grid()->horizontalHeader()->font())
                        .horizontalAdvance("um título de coluna bem comprido");
  // Guards the check below: from 60 pixels down, title + 20 would not exceed the limit of 80 and
  // the test could not tell the two rules apart.
  ASSERT_GT(title, 60);
  EXPECT_EQ(window->Grid()->columnWidth(1), title + 20);
}

TEST_F(TableWindowTest, StructureListing) {
  // No answer is queued, and the scripted dialogs treat an empty queue as Cancel.
  Trigger(*window, "Abrir1");  // cancelled dialog
  window->ListStructure();
  EXPECT_EQ(prompts.prompter.Messages().back().text, "Abra uma tabela primeiro.");
  Open(WriteSample());
  window->ListStructure();
  EXPECT_EQ(prompts.prompter.Messages().back().text,
            "Estrutura atual da tabela:\r\n----------------------------\r\n"
            "1. trat : Texto (String)\r\n2. prod : Numérico (Float)\r\n");
}

TEST_F(TableWindowTest, AMillionRowsAreShownWithoutCopying) {
  Table t;
  t.AddNumericColumn("v");
  t.ResizeRecords(1000000);
  t.SetNumber(0, 999999, 5.0);
  // The table is moved in, so its million values are not copied on the way. No file is involved,
  // and the grid mode is set by hand on the next line.
  window->OpenTable(std::move(t));
  window->SetGridMode(TableWindow::GridMode::Edit);
  EXPECT_EQ(window->Model()->rowCount(), 1000000);
  window->Grid()->scrollToBottom();
  // The last row has index 999999 and is shown as record 1000000.
  window->Grid()->setCurrentIndex(window->Model()->index(999999, 0));
  EXPECT_EQ(window->StatusText(0), "Registro: 1000000 de 1000000");
  EXPECT_EQ(window->StatusText(2), "Valor: 5");
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// The window is a plain member here and the last one declared, so it is created after the scripts
// are installed and destroyed before they are removed.
class TableImportTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedPrompterScope prompts;
  test::ScriptedFileDialogsScope files;
  gui::TableWindow window;
};

TEST_F(TableImportTest, TextImportReplacesTheTableAndSavesWhereChosen) {
  // The extension says CSV but the fields are separated by tabs. The importer has to find the
  // separator in the text, and the message names the one it found.
  test::WriteBytes(dir.File("dados.csv"), "trat\tprod\nA\t1.5\nB\t\n");
  // Importing opens two file dialogs, the source first and then the destination, and the answers
  // are queued in that order. The second dialog, seen.at(1), proposes the source's path with the
  // extension ".fdt".
  files.Choose(dir.File("dados.csv"), 3);  // "Arquivo CSV"
  files.Choose(dir.File("dados.fdt"));     // the proposed name, accepted
  test::Trigger(window, "Importar1");
  EXPECT_EQ(files.seen.at(1).fileName.toStdString(), dir.File("dados.fdt"));
  ASSERT_TRUE(window.TableOpen());
  EXPECT_EQ(window.CurrentGridMode(), gui::TableWindow::GridMode::Edit);
  EXPECT_EQ(files.seen.at(0).title, "Importar arquivo");
  EXPECT_EQ(prompts.prompter.Messages().at(0).text,
            "Importado com sucesso usando separador [\"\t\"]");
  EXPECT_EQ(window.currentFileName.toStdString(), dir.File("dados.fdt"));
  const Table saved = LoadFdtFile(dir.File("dados.fdt"));
  EXPECT_TRUE(saved == window.CurrentTable());
  ASSERT_EQ(saved.RecordCount(), 2u);
  // One number and one empty field still make a numeric column; the empty field becomes a missing
  // value.
  EXPECT_TRUE(saved.IsNumeric(1));
  EXPECT_TRUE(saved.IsNull(1, 1));

  // An empty file changes nothing.
  test::WriteBytes(dir.File("vazio.csv"), "");
  files.Choose(dir.File("vazio.csv"), 3);
  test::Trigger(window, "Importar1");
  // "saved" was loaded from disk before this import, so it does not change along with the window's
  // table.
  EXPECT_TRUE(window.CurrentTable() == saved);
}

TEST_F(TableImportTest, ATextOpenedDirectlyKeepsWhatItsReaderLeftBlankForTheReports) {
  // "NA" in the first data row: the column stays numeric and the blank is counted.
  test::WriteBytes(dir.File("ensaio.csv"), "trat;y\nA;NA\nB;2,5\nC;3\n");
  // Opened through Abrir1 rather than imported, so there is no second dialog for a destination.
  files.Choose(dir.File("ensaio.csv"), 4);
  test::Trigger(window, "Abrir1");
  ASSERT_TRUE(window.TableOpen());
  // The column holds "NA", "2,5" and "3". The marker for a missing value does not turn it into
  // text, and the decimal comma is not taken for a separator because the fields are split at ";".
  EXPECT_TRUE(window.CurrentTable().IsNumeric(1));
  EXPECT_TRUE(window.CurrentTable().IsNull(1, 0));
  EXPECT_EQ(
      window.readerNotes,
      std::vector<std::string>{"1 valor ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco"});
  window.CloseTable();
  // The notes belong to the open table and go with it, so they cannot turn up beside the next one.
  EXPECT_TRUE(window.readerNotes.empty());
}

TEST_F(TableImportTest, AWorkbookOfSeveralSheetsAsksWhichOneToOpen) {
  const std::string fixtures = std::string(ONDREL_TEST_DATA) + "/spreadsheet/";
  const std::string prompt =
      "Planilha|A pasta de trabalho \"data.xlsx\" tem 2 planilhas. Qual "
      "delas abrir?\r1 = dados\r2 = outra";
  const std::string path = dir.File("data.xlsx");
  // The window works on a copy in the temporary directory, so the shared fixture stays untouched.
  // The copy keeps its name because the prompt quotes it.
  std::filesystem::copy_file(fixtures + "data.xlsx", path);
  struct Case {
    const char* answer;
    bool opens;
    std::size_t records;
    const char* shown;  // the message after the choice, or nullptr
  };
  // A sheet can be chosen by name or by its number in the list. Sheet "dados" has 6 records and
  // "outra" has 0, so the record count shows which one was read.
  const Case cases[] = {
      {"dados", true, 6, "Importação de Excel concluída: 6 registros."},
      {"1", true, 6, "Importação de Excel concluída: 6 registros."},
      // "outra" holds a header alone: no records, so it is that sheet which was read.
      {"2", true, 0, "Importação de Excel concluída: 0 registros."},
      {"cancel", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Starts each case with no table and no messages, so that front() below is the sheet question
    // and TableOpen() tells about this case alone.
    window.CloseTable();
    prompts.prompter.ClearMessages();
    prompts.prompter.Push(c.answer);
    files.Choose(path, 4);
    test::Trigger(window, "Abrir1");
    const auto& shown = prompts.prompter.Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().text, prompt);
    EXPECT_EQ(window.TableOpen(), c.opens);
    if (c.opens) {
      EXPECT_EQ(window.CurrentTable().RecordCount(), c.records);
    }
    if (c.shown != nullptr) {
      EXPECT_TRUE(prompts.prompter.WasShown(c.shown));
    }
    // Converted to a string because comparing two const char* with == would compare addresses, not
    // characters.
    if (std::string(c.answer) == "cancel") {
      EXPECT_EQ(shown.size(), 1u);  // nothing else: no error for a cancelled choice
      EXPECT_TRUE(window.currentFileName.isEmpty());
    }
  }
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

// Goes through the three answers in turn: Cancel stops before the file dialog, No goes on without
// saving, and Yes saves first. Create and Delete must ask the same question.
TEST_F(TableWindowTest, OpeningAnotherTableAsksAboutUnsavedEditsFirst) {
  const std::string sample = WriteSample();
  const std::string other = WriteSample("outro.fdt");
  Open(sample);
  const char* question = "A tabela aberta tem alterações que não foram salvas.\rDeseja salvá-las?";
  // Edits through the model, as a cell editor does, so that the table counts as modified. Row 0,
  // column 1 is Number(1, 0).
  ASSERT_TRUE(
      window->Model()->setData(window->Model()->index(0, 1), QStringLiteral("99"), Qt::EditRole));
  ASSERT_TRUE(window->Modified());
  // Cancel: no file dialog, the table and its edit as they were.
  const std::size_t dialogs = files.seen.size();
  prompts.prompter.Push("cancel");
  Trigger(*window, "Abrir1");
  EXPECT_TRUE(Shown(question));
  EXPECT_EQ(files.seen.size(), dialogs);
  ASSERT_TRUE(window->TableOpen());
  EXPECT_EQ(window->CurrentTable().Number(1, 0), 99);
  EXPECT_EQ(window->currentFileName.toStdString(), sample);
  // A cancelled file dialog after the question keeps the table too.
  prompts.prompter.Push("no");
  files.Cancel();
  Trigger(*window, "Abrir1");
  // No declines the save but does not yet discard the edit. As the file dialog was cancelled, the
  // table is still open and still modified.
  ASSERT_TRUE(window->TableOpen());
  EXPECT_EQ(window->CurrentTable().Number(1, 0), 99);
  // Yes saves (over the table's own file: no overwrite question) and then opens the
  // other file.
  ASSERT_TRUE(window->Modified());
  prompts.prompter.Push("yes");
  files.Choose(other);
  Trigger(*window, "Abrir1");
  EXPECT_EQ(LoadFdtFile(sample).Number(1, 0), 99);
  EXPECT_EQ(window->currentFileName.toStdString(), other);
  EXPECT_FALSE(window->Modified());
  // Create and Delete ask the same way.
  ASSERT_TRUE(
      window->Model()->setData(window->Model()->index(0, 1), QStringLiteral("7"), Qt::EditRole));
  // The question was already shown above, so without clearing the messages the next check would
  // pass even if Create asked nothing.
  prompts.prompter.ClearMessages();
  prompts.prompter.Push("cancel");
  Trigger(*window, "Criar1");
  EXPECT_TRUE(Shown(question));
  prompts.prompter.ClearMessages();
  prompts.prompter.Push("cancel");
  Trigger(*window, "Deletar1");
  EXPECT_TRUE(Shown(question));
  // Both cancelled actions must leave the unsaved 7 in place.
  EXPECT_EQ(window->CurrentTable().Number(1, 0), 7);
}

// Closing the window hides it and keeps the table open, so it can be shown again within the test.
// What decides about the question is text typed into a cell editor, not an editor being open.
TEST_F(TableWindowTest, ClosingTheWindowAsksOnlyWhileACellIsBeingEdited) {
  const std::string sample = WriteSample();
  Open(sample);
  window->show();
  // Nothing being edited: the window hides without a question; the table stays open.
  window->Grid()->setCurrentIndex(window->Model()->index(0, 1));
  window->Grid()->closePersistentEditor(window->Model()->index(0, 1));
  const std::size_t before = prompts.prompter.Messages().size();
  // Moving the cursor may have opened an editor. This part applies only when none is open; an
  // untouched editor is covered right after it.
  if (!window->Grid()->IsEditing()) {
    window->close();
    EXPECT_EQ(prompts.prompter.Messages().size(), before);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->TableOpen());
  }
  // A cell editor open and typed into: Cancel keeps the window, No closes without
  // writing. (An editor merely open on the cursor's cell holds nothing to lose.)
  window->show();
  window->Grid()->edit(window->Model()->index(1, 1));
  ASSERT_TRUE(window->Grid()->IsEditing());
  window->close();
  EXPECT_FALSE(window->isVisible());
  // The editor was open but nothing was typed, so the message count has not moved.
  EXPECT_EQ(prompts.prompter.Messages().size(), before);
  window->show();
  window->Grid()->edit(window->Model()->index(1, 1));
  ASSERT_TRUE(window->Grid()->IsEditing());
  // OpenEditor first runs the pending deletions. Otherwise the editor from the previous close
  // might still be found and would receive the key instead.
  QTest::keyClicks(test::OpenEditor(*window), "5");
  ASSERT_TRUE(window->Grid()->HasTypedEdit());
  prompts.prompter.Push("cancel");
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Shown("Salvar alterações antes de sair?"));
  // One question per decision: No closes without asking again.
  const std::size_t asked = prompts.prompter.Messages().size();
  // The cancelled close left the editor open with its "5", so the next close has to ask once more,
  // and exactly once.
  prompts.prompter.Push("no");
  window->close();
  EXPECT_EQ(prompts.prompter.Messages().size(), asked + 1);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->TableOpen());
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

TEST(FileDialogStart, TheLastFolderUsedElseTheDocuments) {
  // Test mode keeps the user's own settings out of reach.
  QStandardPaths::setTestModeEnabled(true);
  const test::TempDir dir;
  // Stores a folder that exists, so it must come back unchanged.
  QSettings().setValue(QStringLiteral("arquivos/ultima_pasta"),
                       QString::fromStdString(dir.Path().string()));
  EXPECT_EQ(gui::StartFolder().toStdString(), dir.Path().string());
  // A stored folder that no longer exists must not be offered. The checks ask for some existing
  // directory other than the program's own, without fixing its path, which differs between
  // systems.
  QSettings().setValue(QStringLiteral("arquivos/ultima_pasta"), QStringLiteral("/nao/existe"));
  const QString start = gui::StartFolder();
  EXPECT_NE(start, QStringLiteral("/nao/existe"));
  EXPECT_NE(start, gui::ProgramFolder());
  EXPECT_TRUE(QFileInfo(start).isDir());
  // Removed before test mode is switched off, so that the call reaches the same settings as the
  // writes above. Removing the group also removes the key inside it.
  QSettings().remove(QStringLiteral("arquivos"));
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
}  // namespace ondrel
