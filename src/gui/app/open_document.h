#pragma once

#include <QString>
#include <optional>

namespace ondrel::gui {

class MainWindow;

// What a file given to the program is: a data table for the table window, or a
// report for a report window.
enum class DocumentKind { Table, Report };

// By the extension (".fdt", ".csv", ".tsv", ".ods", ".xlsx", ".xlsm", ".xls", ".xlsb"
// are tables; ".rtf" and ".txt" reports), else by the first bytes (the table file's
// signature, RTF's "{\rtf"). Nullopt for a file that is neither.
std::optional<DocumentKind> KindOfDocument(const QString& path);

// Opens a file given on the command line or chosen from the recent files: a table
// becomes the table window's open table, as "Abrir" or "Importar" there would make it
// (unsaved changes of the open table are asked about first); a report opens in a new
// report window, shown. Every problem is told through the prompter. Returns what was
// opened, nullopt when nothing was. The caller shows the table window.
std::optional<DocumentKind> OpenDocument(MainWindow& w, const QString& path);

}  // namespace ondrel::gui
