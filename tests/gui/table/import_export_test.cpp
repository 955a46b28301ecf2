/*
 * Checks how a TableWindow imports and exports tables, with file dialogs and message boxes
 * answered from a script. An import uses two dialog answers, first the source and then the place
 * to save the .fdt, while an export uses one. Sources are copied into temporary folders, so files
 * written beside them can be detected and the fixtures stay untouched. Results are judged by the
 * open table, the messages, the dialogs recorded in files.seen and what exists on disk. Format
 * detection is also tested on its own, without a window.
 */
#include <QFileInfo>

#include <filesystem>

#include "gui/table/import_export.h"
#include "gui/table/table_window_support.h"
#include "table/fdt_file.h"
#include "table/spreadsheet_common.h"
#include "table/table_test_support.h"

namespace ondrel {
namespace {

using gui::TableWindow;
using test::Trigger;

const std::string kFixtures = std::string(ONDREL_TEST_DATA) + "/spreadsheet/";

class ImportExportTest : public ::testing::Test {
 protected:
  ImportExportTest() { window = std::make_unique<TableWindow>(); }

  // A copy of a fixture in the scratch folder: an import saves its .fdt beside it.
  std::string Fixture(const std::string& name) {
    // copy_file throws when the target exists, so a test can ask for a given fixture name once.
    const std::string path = dir.File(name);
    std::filesystem::copy_file(kFixtures + name, path);
    return path;
  }

  // The open table before an import: one text column "trat", two records.
  void OpenOld() {
    Table t;
    t.AddTextColumn("trat", 30);
    t.ResizeRecords(2);
    t.SetText(0, 0, "A");
    t.SetText(0, 1, "B");
    window->OpenTable(std::move(t));
    // The table is given a name but never saved. A velha.fdt on disk after an import would
    // therefore mean that the import wrote it.
    window->currentFileName = QString::fromStdString(dir.File("velha.fdt"));
  }
  // The column count is asserted first, so that the name and text of column 0 are read from a
  // table of the expected shape.
  void ExpectOldTableKept() {
    ASSERT_TRUE(window->TableOpen());
    ASSERT_EQ(window->CurrentTable().ColumnCount(), 1u);
    EXPECT_EQ(window->CurrentTable().Name(0), "trat");
    EXPECT_EQ(window->CurrentTable().Text(0, 1), "B");
    EXPECT_EQ(window->currentFileName.toStdString(), dir.File("velha.fdt"));
  }

  std::vector<std::string> Texts() const { return prompts.prompter.Texts(); }
  bool Shown(const std::string& text) const { return prompts.prompter.WasShown(text); }

  test::TempDir dir;
  test::ScriptedPrompterScope prompts;
  test::ScriptedFileDialogsScope files;
  std::unique_ptr<TableWindow> window;
};

TEST_F(ImportExportTest, ImportEachFormatAndSaveWhereTheUserSays) {
  // The reader follows the file, not the filter left selected in the dialog: a
  // CSV chosen under the Excel filter is read as text.
  test::WriteBytes(dir.File("notas.csv"), "trat;y\r\nA;1,5\r\nB;2\r\n");
  // The filter is the position in the dialog's list, counted from 1: Excel, ODS, CSV, all files. A
  // null message means that the case does not check one.
  const struct {
    std::string source;
    int filter;
    const char* message;
    std::size_t columns;
  } cases[] = {
      {kFixtures + "data.xlsx", 1, "Importação de Excel concluída: 6 registros.", 6},
      {kFixtures + "data.xls", 1, "Importação de Excel concluída: 6 registros.", 6},
      {kFixtures + "data.ods", 2, "ODS Importado!", 6},
      {kFixtures + "data.xlsx", 4, "Importação de Excel concluída: 6 registros.", 6},
      {kFixtures + "data.ods", 1, "ODS Importado!", 6},
      {dir.File("notas.csv"), 1, nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // A new folder per case lets the same fixture be copied again, and keeps the check for a stray
    // .fdt free of what other cases left.
    const test::TempDir here;
    const std::string name = std::filesystem::path(c.source).filename().string();
    const std::string path = here.File(name);
    std::filesystem::copy_file(c.source, path);
    const std::string stem = std::filesystem::path(name).stem().string();
    const std::string proposed = here.File(stem + ".fdt");
    const std::string chosen = dir.File(stem + "_salva.fdt");
    // Five cases share the stem "data" and so the same target, data_salva.fdt. Without this, a
    // file from the case before could satisfy the check that the save took place. Removing a
    // missing file is not an error.
    std::filesystem::remove(chosen);
    prompts.prompter.ClearMessages();
    files.seen.clear();
    // Order matters: the first answer goes to the dialog that opens the source, the second to the
    // one that saves the .fdt.
    files.Choose(path, c.filter);
    files.Choose(chosen);
    Trigger(*window, "Importar1");
    if (c.message != nullptr) {
      EXPECT_TRUE(Shown(c.message)) << testing::PrintToString(Texts());
    }
    ASSERT_TRUE(window->TableOpen()) << testing::PrintToString(Texts());
    EXPECT_EQ(window->CurrentTable().ColumnCount(), c.columns);
    ASSERT_EQ(files.seen.size(), 2u);
    EXPECT_TRUE(files.seen[1].save);
    // The proposal is the source's own name with .fdt, in the source's folder. The test chooses
    // another place, so it can tell a proposal from a write.
    EXPECT_EQ(files.seen[1].fileName.toStdString(), proposed);
    EXPECT_FALSE(std::filesystem::exists(proposed));  // nothing beside the source
    EXPECT_EQ(window->currentFileName.toStdString(), chosen);
    ASSERT_TRUE(std::filesystem::exists(chosen));
    EXPECT_TRUE(LoadFdtFile(chosen) == window->CurrentTable());
    EXPECT_FALSE(window->Modified());
  }
  // The list is cleared in each pass, so this is the opening dialog of the last case.
  const auto& seen = files.seen.front();
  EXPECT_EQ(seen.title, QStringLiteral("Importar arquivo"));
  EXPECT_EQ(seen.filter,
            QStringLiteral("Arquivo Excel (*.xlsx;*.xls;*.xlsb)|*.xlsx;*.xls;*.xlsb|Arquivo ODS "
                           "(LibreOffice) (*.ods)|*.ods|Arquivo CSV (*.csv)|*.csv|Todos os "
                           "arquivos (*.*)|*.*"));
}

TEST_F(ImportExportTest, AnImportNotSavedStaysOpenAsChangedAndWritesNothing) {
  const test::TempDir here;
  const std::string path = here.File("data.ods");
  std::filesystem::copy_file(kFixtures + "data.ods", path);
  files.Choose(path, 2);
  // Answers the save dialog. The imported table must then stay open with no file name and marked
  // as changed, so the data is not lost.
  files.Cancel();
  Trigger(*window, "Importar1");
  ASSERT_TRUE(window->TableOpen());
  EXPECT_TRUE(window->currentFileName.isEmpty());
  EXPECT_TRUE(window->Modified());
  EXPECT_FALSE(std::filesystem::exists(here.File("data.fdt")));
}

// Calls the detection directly. The first four paths are never created, so their extension alone
// must decide, in either letter case and against the filter.
TEST(ImportFormat, ByExtensionThenContentWhateverTheFilter) {
  const test::TempDir dir;
  test::WriteBytes(dir.File("velho.dat"), std::string("\xD0\xCF\x11\xE0\xA1\xB1", 6));
  // ODS and XLSX files are both ZIP archives, so without an extension they can be told apart only
  // by what is inside.
  test::WriteBytes(dir.File("planilha"), test::ReadBytes(kFixtures + "data.ods"));
  test::WriteBytes(dir.File("pasta"), test::ReadBytes(kFixtures + "data.xlsx"));
  test::WriteBytes(dir.File("medidas.prn"), "a;b\r\n1;2\r\n");
  using gui::ImportFormat;
  // The path "ausente" has neither an extension nor a file behind it, and gives Unknown instead of
  // a guess from the filter.
  const struct {
    std::string path;
    int filter;
    ImportFormat expected;
  } cases[] = {
      {dir.File("x.csv"), 1, ImportFormat::Text},
      {dir.File("x.CSV"), 2, ImportFormat::Text},
      {dir.File("x.xlsx"), 3, ImportFormat::Excel},
      {dir.File("x.ods"), 1, ImportFormat::Ods},
      {dir.File("velho.dat"), 3, ImportFormat::Excel},
      {dir.File("planilha"), 1, ImportFormat::Ods},
      {dir.File("pasta"), 2, ImportFormat::Excel},
      {dir.File("medidas.prn"), 1, ImportFormat::Text},
      {dir.File("ausente"), 4, ImportFormat::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(gui::ImportFormatOf(c.filter, QString::fromStdString(c.path)), c.expected);
  }
}

TEST_F(ImportExportTest, AFailedOrEmptyImportLeavesTheOpenTableAsItWas) {
  const std::string broken = dir.File("quebrado.ods");
  // Keeps the first 3000 bytes. A ZIP archive has its directory at the end, so a cut copy still
  // begins like an ODS file but cannot be read as one.
  test::WriteBytes(broken, test::ReadBytes(kFixtures + "data.ods").substr(0, 3000));
  const struct {
    std::string path;
    int filter;
    std::string message;  // the whole message, or its start for errors
  } cases[] = {
      {broken, 2, "Erro ao importar: "},
      {dir.File("falso.ods"), 2, "Erro ao importar: "},  // an Excel workbook named .ods
      {Fixture("empty.xlsx"), 1, "O arquivo selecionado está vazio."},
      {Fixture("empty.ods"), 2, "O arquivo selecionado está vazio."},
      {dir.File("pasta.xlsb"), 1, "Erro ao importar: o formato .xlsb"},
  };
  // The case table holds just the paths of these two files, so they have to be written before the
  // loop uses them; Fixture() makes its copies while the table is being built.
  test::WriteBytes(dir.File("pasta.xlsb"), "PK\x03\x04");
  test::WriteBytes(dir.File("falso.ods"), test::ReadBytes(kFixtures + "data.xlsx"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Opened again for each case, so damage done by one import cannot carry over to the next.
    OpenOld();
    prompts.prompter.ClearMessages();
    files.Choose(c.path, c.filter);
    Trigger(*window, "Importar1");
    // Exactly one message: a failed import must not go on to report success as well.
    ASSERT_EQ(prompts.prompter.Messages().size(), 1u) << testing::PrintToString(Texts());
    // rfind with position 0 looks only at the start, so 0 means that the text begins with the
    // message. The rest of an error text is left open.
    EXPECT_EQ(Texts()[0].rfind(c.message, 0), 0u) << Texts()[0];
    ExpectOldTableKept();
    EXPECT_FALSE(std::filesystem::exists(dir.File("velha.fdt")));  // nothing saved
  }
}

TEST_F(ImportExportTest, ExportWithoutTableAndToEveryFormat) {
  // With no table the action must stop before any file dialog opens.
  Trigger(*window, "Exportar1");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Nenhuma tabela aberta para exportar."});
  EXPECT_TRUE(files.seen.empty());

  OpenOld();
  // name is what the user types and written is the file expected on disk; they differ where an
  // extension has to be added. Under filter 4, all files, the typed .csv decides the format.
  const struct {
    int filter;
    const char* name;
    const char* written;
    const char* message;
  } cases[] = {
      {1, "a.xlsx", "a.xlsx", "Exportação para Excel concluída com sucesso!"},
      {2, "b.ods", "b.ods", "Arquivo ODS exportado com sucesso!"},
      {3, "c.csv", "c.csv", "Exportação para CSV concluída com sucesso!"},
      // A name without extension gets the chosen format's, not always ".xlsx".
      {2, "d", "d.ods", "Arquivo ODS exportado com sucesso!"},
      {4, "e.csv", "e.csv", "Exportação para CSV concluída com sucesso!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.prompter.ClearMessages();
    files.Choose(dir.File(c.name), c.filter);
    Trigger(*window, "Exportar1");
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(std::filesystem::exists(dir.File(c.written)));
  }
  // Compared byte for byte: the column name stands bare, text values are in quotes, and every line
  // ends with CR LF, the last one too.
  EXPECT_EQ(test::ReadBytes(dir.File("c.csv")), "\xEF\xBB\xBFtrat\r\n\"A\"\r\n\"B\"\r\n");
  const auto& seen = files.seen.back();
  EXPECT_EQ(seen.title, QStringLiteral("Exportar tabela"));
  EXPECT_TRUE(seen.save);
  // The last case chose filter 4, so this is the filter the dialog was opened with: it starts at
  // the first one again.
  EXPECT_EQ(seen.filterIndex, 1);

  // A name without extension whose ODS file exists: asked, and No writes nothing.
  prompts.prompter.ClearMessages();
  prompts.prompter.Push("no");
  // The loop above wrote d.ods. The typed name "d" matches no file, so the question can come only
  // if the extension is added before the check for an existing file.
  const auto before = test::ReadBytes(dir.File("d.ods"));
  files.Choose(dir.File("d"), 2);
  Trigger(*window, "Exportar1");
  EXPECT_EQ(Texts(), std::vector<std::string>{"O arquivo \"" + dir.File("d.ods") +
                                              "\" já existe. Deseja sobrescrever?"});
  EXPECT_EQ(test::ReadBytes(dir.File("d.ods")), before);

  // A folder that does not exist.
  prompts.prompter.ClearMessages();
  // The folder "nao" is never created, so the export fails and must give one error message.
  files.Choose(dir.File("nao/existe.ods"), 2);
  Trigger(*window, "Exportar1");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("Erro ao exportar: ", 0), 0u) << Texts()[0];
}

}  // namespace
}  // namespace ondrel
