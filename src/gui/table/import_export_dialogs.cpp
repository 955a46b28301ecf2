// The table window's "Importar" and "Exportar": the file dialogs, the reader or
// writer the chosen filter names, and the closing messages. The readers build a
// complete new table beside the open one; the open table is replaced only when the
// new one is complete, so a failed import leaves it exactly as it was.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "gui/common/gui_prompter.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/import_export.h"
#include "gui/table/table_window.h"
#include "table/csv_export.h"
#include "table/ods_export.h"
#include "table/ods_import.h"
#include "table/spreadsheet_common.h"
#include "table/spreadsheet_import.h"
#include "table/table_io.h"
#include "table/text_import.h"
#include "table/xlsx_export.h"

namespace ondrel::gui {

namespace {

enum class Route { Excel = 1, Ods = 2, Text = 3, None = 4 };

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The first character of a locale format that is not a letter or a quote.
char SeparatorOf(const QString& format, char fallback) {
  for (const QChar ch : format) {
    if (!ch.isLetter() && ch != QLatin1Char('\'') && ch.unicode() < 0x80) {
      return static_cast<char>(ch.unicode());
    }
  }
  return fallback;
}

SheetLocale UserLocale() {
  const QLocale locale;
  SheetLocale loc;
  loc.decimalSeparator = locale.decimalPoint() == QStringLiteral(",") ? ',' : '.';
  loc.dateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), '/');
  loc.timeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), ':');
  return loc;
}

// The filter chosen for an export names its format; with "Todos os arquivos" the
// file's extension does, and an unknown one names none.
Route RouteOf(int filterIndex, const QString& path) {
  if (filterIndex >= 1 && filterIndex <= 3) return static_cast<Route>(filterIndex);
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QStringLiteral("xlsx") || ext == QStringLiteral("xlsm") ||
      ext == QStringLiteral("xls") || ext == QStringLiteral("xlsb"))
    return Route::Excel;
  if (ext == QStringLiteral("ods")) return Route::Ods;
  if (ext == QStringLiteral("csv") || ext == QStringLiteral("txt")) return Route::Text;
  return Route::None;
}

Route ImportRouteOf(int filterIndex, const QString& path) {
  switch (ImportFormatOf(filterIndex, path)) {
    case ImportFormat::Excel:
      return Route::Excel;
    case ImportFormat::Ods:
      return Route::Ods;
    case ImportFormat::Text:
      return Route::Text;
    case ImportFormat::Unknown:
      break;
  }
  return Route::None;
}

constexpr const char* kUnknownFormat =
    "Formato de arquivo não reconhecido: escolha o tipo de arquivo na lista de tipos.";

bool FinishImport(TableWindow& window, Table table, const std::string& message, bool editMode,
                  const QString& path) {
  // The imported table is complete: now is the time to ask about the open one's
  // unsaved changes; a cancel keeps it and drops the import.
  if (!window.ConfirmDropChanges()) return false;
  window.CloseTable();
  window.OpenTable(std::move(table));
  window.currentFileName.clear();
  window.readerNotes = ReaderNotes(message);
  if (editMode) window.SetGridMode(TableWindow::GridMode::Edit);
  window.AlignFieldsRight();
  window.UpdateStatusLine();
  CurrentPrompter().Information(message);
  // The table file is written where the user says, proposing the source's folder
  // and name: never silently beside the source (a read-only or shared data folder).
  const QFileInfo info(path);
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Save;
  dialog.Title = QStringLiteral("Salvar a tabela importada");
  dialog.Filter = QStringLiteral("Tabela do Ondrel (*.fdt)|*.fdt");
  dialog.DefaultExt = QStringLiteral("fdt");
  dialog.OverwritePrompt = true;
  dialog.InitialDir = info.absolutePath();
  dialog.FileName =
      info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".fdt");
  if (dialog.Execute(&window)) {
    QString chosen = dialog.FileName;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".fdt");
    window.currentFileName = chosen;
    if (window.SaveTable()) return true;
    window.currentFileName.clear();
  }
  // Not saved: the table stays open and counts as changed, so closing or replacing
  // it asks first.
  window.SetModified(true);
  return true;
}

}  // namespace

ImportFormat ImportFormatOf(int filterIndex, const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QStringLiteral("xlsx") || ext == QStringLiteral("xlsm") ||
      ext == QStringLiteral("xls") || ext == QStringLiteral("xlsb"))
    return ImportFormat::Excel;
  if (ext == QStringLiteral("ods")) return ImportFormat::Ods;
  if (ext == QStringLiteral("csv") || ext == QStringLiteral("txt") || ext == QStringLiteral("tsv"))
    return ImportFormat::Text;
  // No telling extension: the file's first bytes. A legacy workbook is an OLE
  // compound file; a ZIP is an OpenDocument spreadsheet when its first entry is the
  // "mimetype" naming one, else an Excel workbook.
  QFile file(path);
  QByteArray head;
  if (file.open(QIODevice::ReadOnly)) head = file.read(128);
  if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0", 4))) return ImportFormat::Excel;
  if (head.startsWith("PK\x03\x04")) {
    return head.contains("opendocument.spreadsheet") ? ImportFormat::Ods : ImportFormat::Excel;
  }
  if (!head.isEmpty()) return ImportFormat::Text;
  switch (filterIndex) {
    case 1:
      return ImportFormat::Excel;
    case 2:
      return ImportFormat::Ods;
    case 3:
      return ImportFormat::Text;
    default:
      return ImportFormat::Unknown;
  }
}

namespace {

// A workbook of several sheets asks which one, offering the first. nullopt: the user
// cancelled.
std::optional<SheetChoice> AskSheet(ImportFormat format, const std::string& path) {
  const std::vector<std::string> names =
      format == ImportFormat::Ods ? OdsSheetNames(path) : ExcelSheetNames(path);
  if (names.size() <= 1) return SheetChoice{};
  const std::string file = S(QFileInfo(Q(path)).fileName());
  const std::optional<std::size_t> chosen = CurrentPrompter().ChooseItem(
      "Planilha",
      "A pasta de trabalho \"" + file + "\" tem " + std::to_string(names.size()) +
          " planilhas. Qual delas abrir?",
      names, 0);
  if (!chosen) return std::nullopt;
  SheetChoice choice;
  choice.index = *chosen;
  return choice;
}

}  // namespace

std::optional<ReadTable> ReadImportableTable(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QStringLiteral("fdt")) return std::nullopt;
  const ImportFormat format = ImportFormatOf(0, path);
  const bool named = ext == QStringLiteral("csv") || ext == QStringLiteral("txt") ||
                     ext == QStringLiteral("tsv") || ext == QStringLiteral("ods") ||
                     ext == QStringLiteral("xlsx") || ext == QStringLiteral("xlsm") ||
                     ext == QStringLiteral("xls") || ext == QStringLiteral("xlsb");
  // Any other file is the program's own format unless it is plainly a workbook.
  if (!named && format == ImportFormat::Text) return std::nullopt;
  ReadTable read;
  switch (format) {
    case ImportFormat::Excel:
    case ImportFormat::Ods: {
      const std::optional<SheetChoice> sheet = AskSheet(format, S(path));
      if (!sheet) {
        read.cancelled = true;
        return read;
      }
      const BusyCursor busy;
      SheetImport imported = format == ImportFormat::Excel
                                 ? ImportExcelWorkbook(S(path), UserLocale(), {}, *sheet)
                                 : ImportOds(S(path), {}, *sheet);
      if (!imported.imported) throw SpreadsheetError(imported.message);
      read.table = std::move(imported.table);
      read.message = std::move(imported.message);
      return read;
    }
    case ImportFormat::Text: {
      const BusyCursor busy;
      TextImport imported = ImportTextFile(S(path));
      if (imported.empty) throw SpreadsheetError("o arquivo de texto está vazio");
      read.table = std::move(imported.table);
      read.message = TextImportMessage(imported);
      return read;
    }
    case ImportFormat::Unknown:
      break;
  }
  return std::nullopt;
}

void ImportIntoTable(TableWindow& window) {
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Open;
  dialog.Title = QStringLiteral("Importar arquivo");
  dialog.Filter = QStringLiteral(
      "Arquivo Excel (*.xlsx;*.xls;*.xlsb)|*.xlsx;*.xls;*.xlsb|Arquivo ODS (LibreOffice) "
      "(*.ods)|*.ods|Arquivo CSV (*.csv)|*.csv|Todos os arquivos (*.*)|*.*");
  dialog.FilterIndex = 1;
  dialog.InitialDir = ProgramFolder();
  dialog.FileMustExist = true;
  if (!dialog.Execute(&window)) return;
  ImportFileIntoTable(window, dialog.FileName, dialog.FilterIndex);
}

bool ImportFileIntoTable(TableWindow& window, const QString& fileName, int filterIndex) {
  const Route route = ImportRouteOf(filterIndex, fileName);
  if (route == Route::None) {
    CurrentPrompter().Warning(kUnknownFormat);
    return false;
  }
  const std::string path = S(fileName);
  try {
    switch (route) {
      case Route::Excel:
      case Route::Ods: {
        const std::optional<SheetChoice> sheet =
            AskSheet(route == Route::Excel ? ImportFormat::Excel : ImportFormat::Ods, path);
        if (!sheet) return false;
        SheetImport imported;
        {
          const BusyCursor busy;
          imported = route == Route::Excel ? ImportExcelWorkbook(path, UserLocale(), {}, *sheet)
                                           : ImportOds(path, {}, *sheet);
        }
        if (!imported.imported) {
          CurrentPrompter().Information(imported.message);
          return false;
        }
        return FinishImport(window, std::move(imported.table), imported.message,
                            route == Route::Excel, fileName);
      }
      case Route::Text: {
        TextImport imported;
        {
          const BusyCursor busy;
          imported = ImportTextFile(path);
        }
        if (imported.empty) return false;
        return FinishImport(window, std::move(imported.table), TextImportMessage(imported), true,
                            fileName);
      }
      case Route::None:
        break;
    }
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao importar: ") + e.what());
  }
  return false;
}

void ExportFromTable(TableWindow& window) {
  if (!window.TableOpen()) {
    CurrentPrompter().Information("Nenhuma tabela aberta para exportar.");
    return;
  }
  FileDialog dialog;
  dialog.mode = FileDialog::Mode::Save;
  dialog.Title = QStringLiteral("Exportar tabela");
  dialog.Filter = QStringLiteral(
      "Arquivo Excel (*.xlsx)|*.xlsx|Arquivo ODS (LibreOffice) (*.ods)|*.ods|Arquivo CSV "
      "(*.csv)|*.csv|Todos os arquivos (*.*)|*.*");
  // No default extension in the dialog: it would give "dados.xlsx" to an ODS or CSV
  // file. The chosen format's own extension is added below instead.
  dialog.FilterIndex = 1;
  dialog.InitialDir = ProgramFolder();
  dialog.OverwritePrompt = true;
  if (!dialog.Execute(&window)) return;
  QString fileName = dialog.FileName;
  const Route route = RouteOf(dialog.FilterIndex, fileName);
  if (route == Route::None) {
    CurrentPrompter().Warning(kUnknownFormat);
    return;
  }
  if (QFileInfo(fileName).suffix().isEmpty()) {
    static const char* const kExtensions[] = {"", ".xlsx", ".ods", ".csv"};
    fileName += QString::fromLatin1(kExtensions[static_cast<int>(route)]);
    // The dialog asked about the name without extension; ask about the real one.
    if (QFileInfo::exists(fileName) &&
        !CurrentPrompter().YesNo("O arquivo \"" + S(fileName) +
                                 "\" já existe. Deseja sobrescrever?"))
      return;
  }
  const std::string path = S(fileName);
  try {
    const Table& table = window.CurrentTable();
    std::string message;
    {
      const BusyCursor busy;
      switch (route) {
        case Route::Excel:
          ExportXlsx(table, path);
          message = kExcelExported;
          break;
        case Route::Ods:
          ExportOds(table, path, UserLocale());
          message = kOdsExported;
          break;
        case Route::Text:
          ExportCsv(table, path, UserLocale());
          message = kCsvExported;
          break;
        case Route::None:
          return;
      }
    }
    CurrentPrompter().Information(message);
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao exportar: ") + e.what());
  }
}

}  // namespace ondrel::gui
