#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publication/analysis_charts.h"
#include "publication/result_tables.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QHideEvent;
class QShowEvent;
class QMenu;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace ondrel::gui {

// The PDF file that printing proposes for a report saved as reportFile: the same
// folder and name with ".pdf"; empty when the report has no file yet.
QString PdfProposalFor(const QString& reportFile);

// The report window: a small rich-text editor that receives the fixed-width text of
// every procedure, and from which the user edits, formats, saves, reopens and prints
// it. The analyses only ever append plain text; the formatting commands are the
// user's.
//
// Every control and menu entry carries an objectName, so tests reach them with
// findChild: RichEdit1, ToolB, the toolbar actions TAABRIR, tbsc, tbPRINT, TBUNDO,
// TBCUT, tbcopiar, tbcolar, tbbold, tbitalico, tbunder, tbae, tbac, tbaesq, tbmarcar,
// and the menu actions Novo1, Abrir1, Salvar1, SalvarComo1, Imprimir1, Sair1, Undo1,
// Recortar1, Copiar1, Colar1, TimesNewRoman1, CourierNew1, Arial1, Negrito1,
// Itlico1, Pequena1, Mdia1, Grande1, MaisFontes1, Inserirmarcas1, AlinhadoEsquerda1,
// AlinhadoDireita1, Centralizado1, CordeFundo1, SomenteLeitura1, Contacaracteres1,
// Sobreorelatrio1.
class ReportWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ReportWindow(QWidget* parent = nullptr);
  ~ReportWindow() override;

  // --- Output of the procedures (UTF-8; pieces carry their own CR LF) ---

  // Appends a piece at the end of the report and marks the report changed.
  void AppendReport(std::string_view utf8Piece);
  // Replaces the whole text (plain, in the report font) and marks it changed.
  void SetReportText(std::string_view utf8Text);
  // Empties the report. Clearing is a change, as in the original control.
  void ClearReport();
  // The whole text, paragraphs ended by CR LF the way the procedures wrote them.
  std::string ReportText() const;
  // The report control's font size in points (the numbered reports use 8).
  void SetReportFontSize(int points);

  bool Changed() const { return changed_; }
  // The user chose not to keep the changes (quitting): no further question.
  void DiscardChanges() { changed_ = false; }
  // True once the user has saved, opened or edited the report here: it is theirs,
  // and no procedure may empty it (see StartupReportWindow()).
  bool KeptByUser() const { return keptByUser_; }
  // Counts every change of the text or its formatting, so a copy made at one count
  // is known to be current while the count stays.
  quint64 ContentVersion() const { return contentVersion_; }
  // Writes the report as rich text to path without any message: the recovery
  // copies, written while the user works.
  bool WriteCopy(const QString& path) const;
  // The text was restored from a recovery copy: unsaved work of the user's.
  void MarkRecovered() {
    changed_ = true;
    keptByUser_ = true;
    ++contentVersion_;
  }
  // The saved file's name, or the window's caption for a report never saved.
  QString DocumentName() const;
  const QString& FileName() const { return fileName_; }

  // The tables of the analysis this report shows, for "Exportar tabelas...": set by
  // the analysis that wrote the report; a new or opened report has none, and the
  // entry is then disabled.
  // The decimal separator is the one the analysis printed with (.csv and .html).
  void AttachResultTables(std::vector<publication::ResultTable> tables,
                          char decimalSeparator = ',');
  bool HasResultTables() const { return !resultTables_.empty(); }
  // What "Gráficos da análise..." draws from: set by the analysis that wrote the
  // report, cleared with the tables.
  void AttachAnalysisCharts(std::shared_ptr<const publication::ChartSource> source);
  bool HasAnalysisCharts() const { return chartSource_ != nullptr; }

  // --- File operations ---

  // Asks whether to save a changed report: Yes saves (false when that save fails or
  // is cancelled), No returns true, Cancel returns false.
  bool AskToSaveChanges();
  // Saves to FileName, or asks for a name first when there is none.
  bool Save();
  // Asks for a file name, then saves there.
  bool SaveAs();

  // Loads a file into the report (rich text, or plain text when the file is not rich
  // text). On failure an error box is shown and the report is left as it was.
  bool LoadFile(const QString& path);
  // Opens the file as this window's report (LoadFile, then the file becomes the
  // report's name and caption, unchanged), as "Abrir" does once a file is chosen.
  bool OpenFile(const QString& path);
  // Writes the report as rich text, atomically. On failure an error box is shown.
  bool SaveFile(const QString& path);
  // Prints the report to an already configured printer (a PDF file when the
  // printer's output format is PDF), with FileName as the print job's title.
  void PrintTo(QPrinter& printer) const;

  // Every dialog the window opens goes through these hooks, so tests replace them
  // and no test ever waits on a modal dialog. The defaults run the Qt dialogs.
  struct DialogHooks {
    // The save dialog, preset with the current name; nullopt on Cancel.
    std::function<std::optional<QString>(const QString& initialName)> saveFileName;
    // The open dialog; nullopt on Cancel.
    std::function<std::optional<QString>()> openFileName;
    // The print dialog: configures the printer and returns true on OK.
    std::function<bool(QPrinter& printer)> print;
    std::function<std::optional<QFont>(const QFont& initial)> font;
    std::function<std::optional<QColor>(const QColor& initial)> color;
    // The file of "Exportar tabelas..." (.xlsx, .ods, .csv or .html); nullopt on Cancel.
    std::function<std::optional<QString>()> tablesFileName;
  };
  DialogHooks& Dialogs() { return dialogs_; }

  QTextEdit* editor = nullptr;

 public slots:
  // "&Arquivo"
  void NewReport();
  void OpenReport();
  void SaveReport();
  void SaveReportAs();
  void PrintReport();
  void ExportTables();
  void ShowAnalysisCharts();
  void CloseWindow();
  // "&Editar"
  void Undo();
  void Cut();
  void Copy();
  void Paste();
  // "&Fonte" (menu form: they act on the selection only)
  void SetFontName(QAction* item);
  void ToggleBold();
  void ToggleItalic();
  void SetFontSize(QAction* item);
  void ChooseFont();
  // "&Parágrafo"
  void ToggleBullets();
  void AlignFromMenu(QAction* item);
  // "&Opções"
  void ChooseBackgroundColour();
  void ToggleReadOnly();
  void CountCharacters();
  // "Aj&uda"
  void ShowAbout();
  // Toolbar form of bold, italic, underline: the selection, or without one the whole
  // text, takes the style when its first character lacks it and loses it otherwise.
  void ToolbarBold();
  void ToolbarItalic();
  void ToolbarUnderline();
  void AlignLeft();
  void AlignCentre();
  void AlignRight();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private slots:
  void OnTextChanged();
  void OnSelectionChanged();

 private:
  void BuildMenus();
  void BuildToolbar();
  void AttachHandlers();
  void DetachHandlers();
  void SetCaptionForFile();
  void ToggleToolbarStyle(int style);
  void SetAlignment(Qt::Alignment a);
  void InstallDefaultDialogs();

  QString fileName_;
  std::vector<publication::ResultTable> resultTables_;
  QAction* exportTables_ = nullptr;
  std::shared_ptr<const publication::ChartSource> chartSource_;
  QAction* analysisCharts_ = nullptr;
  char tablesSeparator_ = ',';
  bool changed_ = false;
  bool keptByUser_ = false;
  quint64 contentVersion_ = 0;
  bool handlersAttached_ = false;

  DialogHooks dialogs_;
  QToolBar* toolBar_ = nullptr;
  QActionGroup* fontNames_ = nullptr;
  QActionGroup* fontSizes_ = nullptr;
  QActionGroup* alignments_ = nullptr;
  QAction* boldAction_ = nullptr;
  QAction* italicAction_ = nullptr;
  QAction* bulletsAction_ = nullptr;
  QAction* readOnlyAction_ = nullptr;
  QAction* alignLeftAction_ = nullptr;
  QAction* alignRightAction_ = nullptr;
  QAction* centreAction_ = nullptr;
};

}  // namespace ondrel::gui
