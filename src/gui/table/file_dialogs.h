#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ondrel::gui {

// A file dialog described the way the table window sets it up: a filter in the
// "description|patterns|description|patterns" form, a default extension, a filter
// index counted from 1 and an initial folder. Execute() shows it; afterwards
// FileName and FilterIndex hold the user's choice.
struct FileDialog {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  QString Title;
  QString Filter;
  QString DefaultExt;
  int FilterIndex = 1;
  QString InitialDir;
  QString FileName;
  bool OverwritePrompt = false;
  bool FileMustExist = false;

  bool Execute(QWidget* parent = nullptr);
};

// What a scripted file dialog answers: a path and the filter index chosen, or
// nullopt for Cancel.
struct FileDialogAnswer {
  QString path;
  int filterIndex = 0;  // 0 keeps the dialog's own index
};
using FileDialogScript = std::function<std::optional<FileDialogAnswer>(const FileDialog&)>;

// Installs a script that answers every file dialog instead of showing it (the GUI
// tests do); an empty function restores the real dialogs.
void SetFileDialogScript(FileDialogScript script);

// Holder of the program's shared pair of file dialogs ("Escolha o Diretório"). The
// table window sets them up when it is created; the experimental designs and the
// analysis of variance use them too.
class SharedFileDialogs {
 public:
  FileDialog openDialog;  // hide read-only, file must exist
  FileDialog saveDialog;  // overwrite prompt, hide read-only

  // The filter, default extension and filter index the table window gives both.
  void SetUp();
};

SharedFileDialogs& SharedDialogs();

// The program's own folder (initial folder of several file dialogs).
// Where a file dialog starts: the folder of the last file chosen in any of the
// program's file dialogs (remembered between runs), else the user's documents.
QString StartFolder();
QString ProgramFolder();

}  // namespace ondrel::gui
