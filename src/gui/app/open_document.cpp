/*
 * Decides what kind of file a path names and hands it to the matching window. OpenDocument turns
 * away missing paths and folders, asks KindOfDocument, and passes the absolute path to OpenTable
 * or OpenReport, whose false becomes nullopt. OpenTable divides once more: the program's own table
 * files are loaded here, the others go through the import.
 */
#include "gui/app/open_document.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <string>

#include "gui/app/main_window.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/recent_files.h"
#include "gui/report/report_window.h"
#include "gui/table/import_export.h"
#include "gui/table/table_window.h"
#include "table/fdt_file.h"

namespace ondrel::gui {
namespace {

// The program's own table file: by its extension, or by its signature under any name.
bool IsTableFile(const QString& path) {
  if (QFileInfo(path).suffix().compare(QStringLiteral("fdt"), Qt::CaseInsensitive) == 0) {
    return true;
  }
  QFile file(path);
  // A file shorter than eight bytes yields a shorter array, which cannot equal the signature.
  return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArrayLiteral("ONDRELTB");
}

bool OpenTable(const QString& path) {
  TableWindow& window = TableWindow::Instance();
  if (!IsTableFile(path)) {
    // A spreadsheet or delimited text: the import, with its closing message and its
    // question of where to save the table file.
    if (!ImportFileIntoTable(window, path)) return false;
    NoteRecentFile(path);
    return true;
  }
  if (!window.ConfirmDropChanges()) return false;
  Table loaded;
  try {
    loaded = LoadFdtFile(S(path));
  } catch (const std::exception& e) {
    // The open table stays: a file that fails to load replaces nothing.
    CurrentPrompter().Error(std::string("Erro ao carregar: ") + e.what());
    return false;
  }
  // The old table is closed only now, with its replacement complete in memory.
  window.CloseTable();
  window.OpenTable(std::move(loaded));
  window.currentFileName = QFileInfo(path).absoluteFilePath();
  window.lastOpenFolder = QFileInfo(path).absolutePath();
  window.SetGridMode(TableWindow::GridMode::Edit);
  window.UpdateStatusLine();
  NoteRecentFile(path);
  return true;
}

bool OpenReport(MainWindow& w, const QString& path) {
  auto* report = new ReportWindow(&w);
  if (!report->OpenFile(path)) {
    // The main window is its parent, so without this a report that failed to load would linger,
    // unseen, until that window goes.
    delete report;
    return false;
  }
  report->show();
  report->raise();
  report->activateWindow();
  return true;
}

}  // namespace

// The extension is tried first, without opening the file. A table file renamed to x.csv is
// therefore a Table by its extension, and IsTableFile then finds the signature and has it loaded
// directly instead of imported.
std::optional<DocumentKind> KindOfDocument(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  static const QStringList kTables = {QStringLiteral("fdt"),  QStringLiteral("csv"),
                                      QStringLiteral("tsv"),  QStringLiteral("ods"),
                                      QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                      QStringLiteral("xls"),  QStringLiteral("xlsb")};
  if (kTables.contains(ext)) return DocumentKind::Table;
  if (ext == QStringLiteral("rtf") || ext == QStringLiteral("txt")) return DocumentKind::Report;
  QFile file(path);
  // An unreadable file gives the same nullopt as an unknown one, so OpenDocument shows one message
  // for both.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray head = file.read(8);
  if (head == QByteArrayLiteral("ONDRELTB")) return DocumentKind::Table;
  // A prefix test, since RTF's version digit follows the mark, as in {\rtf1.
  if (head.startsWith("{\\rtf")) return DocumentKind::Report;
  return std::nullopt;
}

std::optional<DocumentKind> OpenDocument(MainWindow& w, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) {
    CurrentPrompter().Error("O arquivo \"" + S(path) + "\" não existe.");
    return std::nullopt;
  }
  if (info.isDir()) {
    CurrentPrompter().Error("\"" + S(path) + "\" é uma pasta, não um arquivo.");
    return std::nullopt;
  }
  const std::optional<DocumentKind> kind = KindOfDocument(path);
  if (!kind) {
    CurrentPrompter().Error("O Ondrel não sabe abrir \"" + S(path) +
                            "\": abre tabelas (.fdt, .csv, .tsv, .ods, .xlsx, .xls) e "
                            "relatórios (.rtf, .txt).");
    return std::nullopt;
  }
  // Made absolute so that the path noted among the recent files does not depend on the working
  // folder.
  const QString absolute = info.absoluteFilePath();
  const bool opened = *kind == DocumentKind::Table ? OpenTable(absolute) : OpenReport(w, absolute);
  if (!opened) return std::nullopt;
  return kind;
}

}  // namespace ondrel::gui
