/*
 * Runs the program's file dialogs and remembers, in QSettings, the last folder and the last filter
 * used. Execute() lets an installed script answer first; otherwise it takes the start folder and
 * filter from the settings, shows the dialog and stores the new choice. Nothing is stored on
 * Cancel. One pair of dialogs, set up by SetUp() and reached through SharedDialogs(), is shared by
 * the whole program, so a file name chosen by one user of the pair is still there for the next.
 */
#include "gui/table/file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "gui/common/installed_data.h"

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
  // Qt wants the patterns in brackets and split by blanks: "Dados (*.a;*.b)|*.a;*.b" gives "Dados
  // (*.a *.b)". An unpaired last part is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const int paren = description.lastIndexOf(QLatin1Char('('));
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
  // Scripted answers return before the settings are touched, so they neither depend on remembered
  // values nor change them.
  if (Script()) {
    const auto answer = Script()(*this);
    if (!answer) return false;
    FileName = answer->path;
    if (answer->filterIndex > 0) FilterIndex = answer->filterIndex;
    return true;
  }
  // The program's own folder is no place for data: start where the user last was,
  // or in the documents folder, and with the type last chosen in this dialog.
  QSettings settings;
  // The key comes from the filter text, so dialogs with the same filters share one remembered
  // type, and a changed filter text starts afresh.
  const QString filterKey = QStringLiteral("arquivos/filtro/") + QString::number(qHash(Filter));
  const QString start =
      InitialDir.isEmpty() || InitialDir == ProgramFolder() ? StartFolder() : InitialDir;
  QFileDialog dialog(parent, Title, start);
  const QStringList filters = QtFilters(Filter);
  dialog.setNameFilters(filters);
  // A remembered type wins over the caller's FilterIndex, which serves only when none is stored.
  // The range check turns away a stored value that does not fit, including the 0 that toInt()
  // gives for unreadable text.
  const int remembered = settings.value(filterKey, FilterIndex).toInt();
  if (remembered >= 1 && remembered <= filters.size()) {
    dialog.selectNameFilter(filters[remembered - 1]);
  }
  dialog.setDefaultSuffix(DefaultExt);
  dialog.setOption(QFileDialog::ReadOnly, false);
  // The example tables stay one click away, wherever the program is installed.
  if (const QString examples = ExamplesFolder(); !examples.isEmpty()) {
    // setSidebarUrls() replaces the whole list, so the existing entries are passed along with the
    // new one.
    dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(examples));
  }
  if (mode == Mode::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !OverwritePrompt);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // The folder is stripped from an earlier choice, so the dialog stays in the start folder.
  if (!FileName.isEmpty()) dialog.selectFile(QFileInfo(FileName).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().constFirst();
  const int chosen = filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) {
    // Stored counting from 1, as it is read back above: filters[1] is kept as 2.
    FilterIndex = chosen + 1;
    settings.setValue(filterKey, FilterIndex);
  }
  // One entry serves every dialog; after "/dados/a.fdt" the next one can start in "/dados".
  settings.setValue(QStringLiteral("arquivos/ultima_pasta"), QFileInfo(FileName).absolutePath());
  return true;
}

QString StartFolder() {
  const QString last = QSettings().value(QStringLiteral("arquivos/ultima_pasta")).toString();
  // The remembered folder may have been removed or be on a drive that is not connected, so it is
  // used only if it still exists.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

// Both dialogs get the same filter text, so a type chosen when saving is also preselected when
// opening.
void SharedFileDialogs::SetUp() {
  const QString filter = QStringLiteral(
      "Arquivos MemTable (*.fdt)|*.fdt|Arquivos Paradox (*.db)|*.db|Arquivos dBase/FoxPro "
      "(*.dbf)|*.dbf|Arquivos Texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*");
  saveDialog.mode = FileDialog::Mode::Save;
  saveDialog.Filter = filter;
  saveDialog.DefaultExt = QStringLiteral("fdt");
  saveDialog.FilterIndex = 1;
  saveDialog.OverwritePrompt = true;
  openDialog.mode = FileDialog::Mode::Open;
  openDialog.Filter = filter;
  openDialog.DefaultExt = QStringLiteral("fdt");
  openDialog.FilterIndex = 1;
  openDialog.FileMustExist = true;
}

SharedFileDialogs& SharedDialogs() {
  static SharedFileDialogs form;
  return form;
}

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath();
}

}  // namespace ondrel::gui
