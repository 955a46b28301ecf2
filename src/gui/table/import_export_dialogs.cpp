// Import and export dialogs of the table window. The spreadsheet formats (ODS,
// XLSX, XLS) and the CSV export are extended here by the import/export work; this
// first version imports delimited text only.
#include <QFileInfo>

#include "gui/common/gui_prompter.h"
#include "gui/table/directory_form.h"
#include "gui/table/graph_form.h"
#include "gui/table/import_export.h"
#include "table/text_import.h"

namespace ondrel::gui {

void ImportIntoTable(TGraphForm& form) {
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Open;
  dialog.Title = QStringLiteral("Importar arquivo");
  dialog.Filter = QStringLiteral(
      "Arquivo Excel (*.xlsx;*.xls;*.xlsb)|*.xlsx;*.xls;*.xlsb|Arquivo ODS (LibreOffice) "
      "(*.ods)|*.ods|Arquivo CSV (*.csv)|*.csv|Todos os arquivos (*.*)|*.*");
  dialog.FilterIndex = 1;
  dialog.InitialDir = ProgramFolder();
  dialog.FileMustExist = true;
  if (!dialog.Execute(&form)) return;
  try {
    if (dialog.FilterIndex != 3) return;  // spreadsheets arrive with their readers
    TextImport imported = ImportTextFile(S(dialog.FileName));
    if (imported.empty) return;
    form.CloseTable();
    form.OpenTable(std::move(imported.table));
    form.SetGridMode(TGraphForm::GridMode::Edit);
    form.AlignFieldsRight();
    CurrentPrompter().Information(TextImportMessage(imported.separator));
    const QFileInfo info(dialog.FileName);
    form.FCurrentFileName = info.path() + QLatin1Char('/') + info.completeBaseName() +
                            QStringLiteral(".fdt");
    form.SaveTable();
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao importar: ") + e.what());
  }
}

void ExportFromTable(TGraphForm& form) {
  if (!form.TableOpen()) {
    CurrentPrompter().Information("Nenhuma tabela aberta para exportar.");
    return;
  }
  CurrentPrompter().Information("Exportação ainda não disponível nesta versão.");
}

}  // namespace ondrel::gui
