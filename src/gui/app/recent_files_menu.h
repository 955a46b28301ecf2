#pragma once

class QString;

namespace ondrel::gui {

class MainWindow;

// Adds "Arquivos &recentes" (ArquivosRecentes1) to the main window's "Arquivo" menu,
// above "Sair": one entry per recent file (ArquivoRecente1, ArquivoRecente2, ...,
// "&1 name", the full path as tip), then "&Limpar lista" (LimparRecentes1). The
// entries are read afresh each time the menu opens; choosing one opens the file as
// the command line would, and a file that is gone leaves the list with a message.
void InstallRecentFilesMenu(MainWindow& w);

// Opens the file and, for a table, shows the table window (modal, as "Manipular").
// The command line and the recent files menu both come here.
void OpenDocumentAndShow(MainWindow& w, const QString& path);

}  // namespace ondrel::gui
