/*
 * Answers requests for a file name, either through an installed script or through a QFileDialog
 * built from the FileDialog's fields. Execute() tries the script first, and on acceptance writes
 * the path and filter index back into the same object; on Cancel both keep their values. The
 * script and the shared form are function-local statics, so each exists once and is created at
 * first use.
 */
#include "gui/table/directory_form.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace ondrel::gui {
namespace {

FileDialogScript& Script() {
  static FileDialogScript script;
  return script;
}

// "Arquivos MemTable (*.fdt)|*.fdt|..." to Qt's "Arquivos MemTable (*.fdt);;...".
QStringList QtFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Takes the parts two at a time; a last description without patterns is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const int paren = description.lastIndexOf(QLatin1Char('('));
    // Qt reads the patterns from the brackets, so any the description already has are cut off
    // before new ones are added. "Dados (*.a;*.b)|*.a;*.b" becomes "Dados (*.a *.b)".
    if (paren > 0) description = description.left(paren).trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out;
}

}  // namespace

void SetFileDialogScript(FileDialogScript script) {
  Script() = std::move(script);
}

bool FileDialog::Execute(QWidget* parent) {
  if (Script()) {
    const auto answer = Script()(*this);
    if (!answer) return false;
    FileName = answer->path;
    if (answer->filterIndex > 0) FilterIndex = answer->filterIndex;
    return true;
  }
  QFileDialog dialog(parent, Title, InitialDir);
  const QStringList filters = QtFilters(Filter);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1 and the list from 0, so 2 picks filters[1]. An index out of range
  // leaves Qt's own choice.
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[FilterIndex - 1]);
  }
  dialog.setDefaultSuffix(DefaultExt);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (mode == Mode::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // Only the name is passed, so an earlier path does not pull the dialog out of InitialDir.
  if (!FileName.isEmpty()) dialog.selectFile(QFileInfo(FileName).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().constFirst();
  const int chosen = filters.indexOf(dialog.selectedNameFilter());
  // If the chosen filter is not found in the list, the old index stays.
  if (chosen >= 0) FilterIndex = chosen + 1;
  return true;
}

// Sets the fields that differ from call to call in neither dialog: Title, InitialDir and FileName
// keep what they hold.
void TDirectoryForm::SetupSharedFileDialogs() {
  const QString filter = QStringLiteral(
      "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
      "(*.dbf)|*.dbf|Arquivos Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");
  SaveDialog1.mode = FileDialog::Mode::Save;
  SaveDialog1.Filter = filter;
  SaveDialog1.DefaultExt = QStringLiteral("fdt");
  SaveDialog1.FilterIndex = 1;
  SaveDialog1.OverwritePrompt = true;
  OpenDialog1.mode = FileDialog::Mode::Open;
  OpenDialog1.Filter = filter;
  OpenDialog1.DefaultExt = QStringLiteral("fdt");
  OpenDialog1.FilterIndex = 1;
  OpenDialog1.FileMustExist = true;
}

TDirectoryForm& DirectoryForm() {
  static TDirectoryForm form;
  return form;
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath();
}

}  // namespace ondrel::gui
