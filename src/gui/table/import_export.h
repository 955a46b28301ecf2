#pragma once

namespace ondrel::gui {

class TGraphForm;

// The table window's "Importar" and "Exportar" menu entries: the file dialog, the
// reader or writer its filter index chooses, and the closing message.
void ImportIntoTable(TGraphForm& form);
void ExportFromTable(TGraphForm& form);

}  // namespace ondrel::gui
