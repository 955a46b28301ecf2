/*
 * Holds a report that analyses write and the user edits, formats, saves, prints and exports. Menu
 * entries and toolbar buttons call the window's methods, which ask the user through the
 * replaceable functions in dialogs_ and through CurrentPrompter(). Program output goes in with the
 * editor's signals blocked and undo off, while user edits arrive through OnTextChanged. changed_
 * decides whether leaving the text asks about saving, and contentVersion_ moves with the text so
 * that ReportRecovery knows when a new copy is due. Files are read and checked in full before the
 * editor is touched, and saved through the RTF model.
 */
#include "gui/report/report_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include "gui/common/gui_prompter.h"
#include "gui/common/recent_files.h"
#include "gui/report/analysis_chart_window.h"
#include "gui/report/report_icons.h"
#include "gui/report/report_windows.h"
#include "gui/report/rich_text_bridge.h"
#include "publication/result_files.h"
#include "report/rtf_document.h"
#include "table/file_access.h"
#include "table/spreadsheet_common.h"

namespace ondrel::gui {
namespace {

const QString kFilter = QStringLiteral("Arquivo Rich Text (*.rtf);;Todos os arquivos (*.*)");
// Larger files are not reports; reading them whole would only exhaust memory.
constexpr qint64 kMaxFileBytes = qint64{1} << 30;

// The designed report font: "Courier New", 13 pixels high, which the original
// platform keeps as 10 points at 96 dpi.
QFont DesignedFont() {
  QFont f(QStringLiteral("Courier New"));
  // If the family is not installed, these two hints steer Qt to another fixed-width font, which
  // the columns of the tables need to line up.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(10);
  return f;
}

// Report pieces end lines with CR LF; the editor knows only paragraphs.
QString ToEditorText(std::string_view utf8) {
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The pairs go first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", with an
  // extra empty line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Adds the quotes, the full stop and the blank line itself, so callers pass just the text before
// the path and the reason after it.
QString FileError(const QString& what, const QString& path, const QString& reason) {
  return what + QStringLiteral(" \"") + path + QStringLiteral("\".\r\r") + reason;
}

}  // namespace

ReportWindow::ReportWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FormNotaRich"));
  setWindowTitle(QStringLiteral("Relatórios em RTF"));
  if (parent != nullptr) setWindowFlag(Qt::Window, true);
  // Only the main window ends the run.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowState(Qt::WindowMaximized);

  editor = new QTextEdit(this);
  editor->setObjectName(QStringLiteral("RichEdit1"));
  editor->setAcceptRichText(true);
  editor->setTabChangesFocus(false);
  // Reports are wide fixed-width tables: lines are never wrapped while the user sees
  // them (showEvent), so both scroll bars are always there.
  editor->setLineWrapMode(QTextEdit::WidgetWidth);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setFont(DesignedFont());
  // Text with no font property of its own follows the document's default font, which
  // OnSelectionChanged and ToggleToolbarStyle also read for missing properties.
  editor->document()->setDefaultFont(DesignedFont());
  QPalette pal = editor->palette();
  pal.setColor(QPalette::Text, Qt::black);
  editor->setPalette(pal);
  setCentralWidget(editor);

  // The order matters: the handlers use the menu actions, so the menus come before AttachHandlers.
  // Registration is last, so code that walks the report windows finds this one with its editor and
  // menus in place.
  BuildMenus();
  BuildToolbar();
  InstallDefaultDialogs();
  AttachHandlers();
  RegisterReportWindow(this);
}

ReportWindow::~ReportWindow() {
  // The editor outlives this body; it must not call back into a half-destroyed window.
  DetachHandlers();
}

// ---------------------------------------------------------------- construction

void ReportWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Makes an action owned by the window, connected to the slot, and returns it so the caller can
  // add a shortcut or keep the pointer.
  auto item = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    menu->addAction(a);
    return a;
  };

  QMenu* arquivo = bar->addMenu(QStringLiteral("&Arquivo"));
  arquivo->setObjectName(QStringLiteral("Arquivo1"));
  // The usual keys of a text editor, shown beside their entries.
  item(arquivo, "Novo1", QStringLiteral("&Novo"), &ReportWindow::NewReport)
      ->setShortcut(QKeySequence::New);
  item(arquivo, "Abrir1", QStringLiteral("&Abrir..."), &ReportWindow::OpenReport)
      ->setShortcut(QKeySequence::Open);
  item(arquivo, "Salvar1", QStringLiteral("&Salvar"), &ReportWindow::SaveReport)
      ->setShortcut(QKeySequence::Save);
  item(arquivo, "SalvarComo1", QStringLiteral("Salvar &Como..."), &ReportWindow::SaveReportAs)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  item(arquivo, "Imprimir1", QStringLiteral("&Imprimir"), &ReportWindow::PrintReport)
      ->setShortcut(QKeySequence::Print);
  exportTables_ = item(arquivo, "exportTables", QStringLiteral("Exportar &tabelas..."),
                       &ReportWindow::ExportTables);
  // Disabled until AttachResultTables brings at least one table; the charts entry below waits for
  // AttachAnalysisCharts in the same way.
  exportTables_->setEnabled(false);
  analysisCharts_ = item(arquivo, "analysisCharts", QStringLiteral("&Gráficos da análise..."),
                         &ReportWindow::ShowAnalysisCharts);
  analysisCharts_->setEnabled(false);
  arquivo->addSeparator();
  item(arquivo, "Sair1", QStringLiteral("Sai&r"), &ReportWindow::CloseWindow);

  QMenu* editar = bar->addMenu(QStringLiteral("&Editar"));
  editar->setObjectName(QStringLiteral("Editar1"));
  item(editar, "Undo1", QStringLiteral("&Undo"), &ReportWindow::Undo)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  editar->addSeparator();
  item(editar, "Recortar1", QStringLiteral("&Recortar"), &ReportWindow::Cut)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  item(editar, "Copiar1", QStringLiteral("&Copiar"), &ReportWindow::Copy)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  item(editar, "Colar1", QStringLiteral("Co&lar"), &ReportWindow::Paste)
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  // The editor answers these keys itself while it has the focus; the shortcuts
  // serve the menu's display and the rest of the window.
  for (QAction* a : editar->actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  QMenu* fonte = bar->addMenu(QStringLiteral("&Fonte"));
  fonte->setObjectName(QStringLiteral("Fonte1"));
  fontNames_ = new QActionGroup(this);
  fontNames_->setObjectName(QStringLiteral("FontNames"));
  // The caption is also data: SetFontName strips the leading "&" and uses the rest as the family,
  // and OnSelectionChanged compares with "&" plus the family. A caption must therefore be "&" and
  // the exact font name.
  const struct {
    const char* name;
    const char* caption;
  } kFonts[] = {{"TimesNewRoman1", "&Times New Roman"},
                {"CourierNew1", "&Courier New"},
                {"Arial1", "&Arial"}};
  for (const auto& f : kFonts) {
    auto* a = new QAction(QString::fromLatin1(f.caption), fontNames_);
    a->setObjectName(QString::fromLatin1(f.name));
    a->setCheckable(true);
    fonte->addAction(a);
  }
  // A starting mark; OnSelectionChanged moves it to the family at the cursor when the menu lists
  // that family.
  fontNames_->actions().front()->setChecked(true);
  connect(fontNames_, &QActionGroup::triggered, this, &ReportWindow::SetFontName);
  fonte->addSeparator();
  boldAction_ = item(fonte, "Negrito1", QStringLiteral("&Negrito"), &ReportWindow::ToggleBold);
  boldAction_->setCheckable(true);
  boldAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  italicAction_ = item(fonte, "Itlico1", QStringLiteral("&Itálico"), &ReportWindow::ToggleItalic);
  italicAction_->setCheckable(true);
  italicAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  fonte->addSeparator();
  fontSizes_ = new QActionGroup(this);
  fontSizes_->setObjectName(QStringLiteral("FontSizes"));
  // tag is the size in points and travels as the action's data; SetFontSize and OnSelectionChanged
  // read it, never the caption.
  const struct {
    const char* name;
    const char* caption;
    int tag;
  } kSizes[] = {{"Pequena1", "&Pequena (10)", 10},
                {"Mdia1", "&Média (14)", 14},
                {"Grande1", "&Grande (18)", 18}};
  for (const auto& s : kSizes) {
    auto* a = new QAction(QString::fromUtf8(s.caption), fontSizes_);
    a->setObjectName(QString::fromLatin1(s.name));
    a->setCheckable(true);
    a->setData(s.tag);
    fonte->addAction(a);
  }
  fontSizes_->actions().at(1)->setChecked(true);
  connect(fontSizes_, &QActionGroup::triggered, this, &ReportWindow::SetFontSize);
  fonte->addSeparator();
  item(fonte, "MaisFontes1", QStringLiteral("Mais &Fontes..."), &ReportWindow::ChooseFont);

  QMenu* paragrafo = bar->addMenu(QStringLiteral("&Parágrafo"));
  paragrafo->setObjectName(QStringLiteral("Pargrafo1"));
  bulletsAction_ = item(paragrafo, "Inserirmarcas1", QStringLiteral("&Inserir marcas"),
                        &ReportWindow::ToggleBullets);
  paragrafo->addSeparator();
  alignments_ = new QActionGroup(this);
  alignments_->setObjectName(QStringLiteral("Alignments"));
  const struct {
    const char* name;
    const char* caption;
    Qt::Alignment align;
  } kAligns[] = {{"AlinhadoEsquerda1", "Alinhado à &Esquerda", Qt::AlignLeft},
                 {"AlinhadoDireita1", "Alinhado à &Direita", Qt::AlignRight},
                 {"Centralizado1", "&Centralizado", Qt::AlignHCenter}};
  for (const auto& al : kAligns) {
    auto* a = new QAction(QString::fromUtf8(al.caption), alignments_);
    a->setObjectName(QString::fromLatin1(al.name));
    a->setCheckable(true);
    a->setData(static_cast<int>(al.align));
    paragrafo->addAction(a);
  }
  // Taken by position in kAligns, so a change of order there has to be repeated here.
  alignLeftAction_ = alignments_->actions().at(0);
  alignRightAction_ = alignments_->actions().at(1);
  centreAction_ = alignments_->actions().at(2);
  alignLeftAction_->setChecked(true);
  connect(alignments_, &QActionGroup::triggered, this, &ReportWindow::AlignFromMenu);

  QMenu* opcoes = bar->addMenu(QStringLiteral("&Opções"));
  opcoes->setObjectName(QStringLiteral("Opes1"));
  item(opcoes, "CordeFundo1", QStringLiteral("Cor de &Fundo..."),
       &ReportWindow::ChooseBackgroundColour);
  readOnlyAction_ = item(opcoes, "SomenteLeitura1", QStringLiteral("Somente &Leitura"),
                         &ReportWindow::ToggleReadOnly);
  readOnlyAction_->setCheckable(true);
  item(opcoes, "Contacaracteres1", QStringLiteral("&Conta caracteres..."),
       &ReportWindow::CountCharacters);

  QMenu* ajuda = bar->addMenu(QStringLiteral("Aj&uda"));
  ajuda->setObjectName(QStringLiteral("Ajuda1"));
  item(ajuda, "Sobreorelatrio1", QStringLiteral("&Sobre o relatório..."), &ReportWindow::ShowAbout);

  QMenu* janela = bar->addMenu(QStringLiteral("&Janela"));
  janela->setObjectName(QStringLiteral("Janela1"));
  // The menu gets no entries here and is kept off the bar.
  janela->menuAction()->setVisible(false);
}

void ReportWindow::BuildToolbar() {
  toolBar_ = addToolBar(QStringLiteral("ToolB"));
  toolBar_->setObjectName(QStringLiteral("ToolB"));
  toolBar_->setMovable(false);
  // These actions are separate from the menu's and not checkable, so OnSelectionChanged has no
  // marks to refresh on the toolbar.
  auto button = [this](const char* name, ReportIcon icon, const QString& hint, auto slot) {
    auto* a = new QAction(MakeReportIcon(icon), hint, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    connect(a, &QAction::triggered, this, slot);
    toolBar_->addAction(a);
    return a;
  };
  button("TAABRIR", ReportIcon::Open, QStringLiteral("Abrir novo arquivo"),
         &ReportWindow::OpenReport);
  button("tbsc", ReportIcon::SaveAs, QStringLiteral("Salvar como"), &ReportWindow::SaveReportAs);
  button("tbPRINT", ReportIcon::Print, QStringLiteral("Imprimir o documento"),
         &ReportWindow::PrintReport);
  toolBar_->addSeparator();
  button("TBUNDO", ReportIcon::Undo, QStringLiteral("Undo"), &ReportWindow::Undo);
  button("TBCUT", ReportIcon::Cut, QStringLiteral("Cortar texto selecionado"), &ReportWindow::Cut);
  button("tbcopiar", ReportIcon::Copy, QStringLiteral("Copiar texto selecionado"),
         &ReportWindow::Copy);
  button("tbcolar", ReportIcon::Paste, QStringLiteral("Colar"), &ReportWindow::Paste);
  toolBar_->addSeparator();
  // The style buttons differ from the menu entries: without a selection they act on the whole
  // text, where ToggleBold and ToggleItalic return.
  button("tbbold", ReportIcon::Bold,
         QStringLiteral("Negrito no texto selecionado ou no texto todo"),
         &ReportWindow::ToolbarBold);
  button("tbitalico", ReportIcon::Italic,
         QStringLiteral("Itálico no texto selecionado ou no texto todo"),
         &ReportWindow::ToolbarItalic);
  button("tbunder", ReportIcon::Underline,
         QStringLiteral("Sublinhar o texto selecionado ou no texto todo"),
         &ReportWindow::ToolbarUnderline);
  toolBar_->addSeparator();
  button("tbae", ReportIcon::AlignLeft, QStringLiteral("Alinhar parágrafo à esquerda"),
         &ReportWindow::AlignLeft);
  button("tbac", ReportIcon::AlignCenter, QStringLiteral("Centralizar parágrafo"),
         &ReportWindow::AlignCentre);
  button("tbaesq", ReportIcon::AlignRight, QStringLiteral("Alinhar à direita"),
         &ReportWindow::AlignRight);
  button("tbmarcar", ReportIcon::Bullets, QStringLiteral("Inserir/retirar marcas do parágrafo"),
         &ReportWindow::ToggleBullets);
}

void ReportWindow::InstallDefaultDialogs() {
  // The dialogs are stored as functions so that a caller can put others in their place. A
  // cancelled one gives nullopt, or false for printing, and the methods using them then stop
  // without a change.
  dialogs_.saveFileName = [this](const QString& initial) -> std::optional<QString> {
    QFileDialog d(this, QString(), QString(), kFilter);
    d.setObjectName(QStringLiteral("SaveDialog1"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(QStringLiteral("rtf"));
    if (!initial.isEmpty()) d.selectFile(initial);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front();
  };
  dialogs_.openFileName = [this]() -> std::optional<QString> {
    QFileDialog d(this, QString(), QString(), kFilter);
    d.setObjectName(QStringLiteral("OpenDialog1"));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix(QStringLiteral("rtf"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front();
  };
  dialogs_.tablesFileName = [this]() -> std::optional<QString> {
    QFileDialog d(this, QStringLiteral("Exportar tabelas"), QString(),
                  QStringLiteral("Planilha do Excel (*.xlsx);;Planilha OpenDocument (*.ods);;"
                                 "Texto separado (*.csv);;Página HTML (*.html)"));
    d.setObjectName(QStringLiteral("ExportTablesDialog"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(QStringLiteral("xlsx"));
    // The suffix follows the type chosen in the list.
    connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString& filter) {
      // Cuts the suffix out of the filter text: "Texto separado (*.csv)" gives "csv)" after the
      // "*.", and dropping the last character leaves "csv". This needs one pattern per filter,
      // closed by a parenthesis.
      const qsizetype star = filter.indexOf(QStringLiteral("*."));
      if (star >= 0) d.setDefaultSuffix(filter.mid(star + 2).chopped(1));
    });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front();
  };
  // The printer arrives with its document name and PDF proposal already set by PrintReport; the
  // dialog works on that same object.
  dialogs_.print = [this](QPrinter& printer) {
    QPrintDialog d(&printer, this);
    d.setObjectName(QStringLiteral("PrintDialog"));
    return d.exec() == QDialog::Accepted;
  };
  dialogs_.font = [this](const QFont& initial) -> std::optional<QFont> {
    // getFont returns a font on Cancel too, so the flag is what tells a choice from a cancel.
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, this);
    if (!ok) return std::nullopt;
    return f;
  };
  dialogs_.color = [this](const QColor& initial) -> std::optional<QColor> {
    QColorDialog d(initial, this);
    d.setObjectName(QStringLiteral("ColorDialog1"));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.selectedColor();
  };
}

void ReportWindow::AttachHandlers() {
  // A second connection would run OnTextChanged twice for each edit.
  if (handlersAttached_) return;
  connect(editor, &QTextEdit::textChanged, this, &ReportWindow::OnTextChanged);
  connect(editor, &QTextEdit::cursorPositionChanged, this, &ReportWindow::OnSelectionChanged);
  connect(editor, &QTextEdit::currentCharFormatChanged, this, &ReportWindow::OnSelectionChanged);
  handlersAttached_ = true;
}

void ReportWindow::DetachHandlers() {
  if (!handlersAttached_ || editor == nullptr) return;
  // Removes every connection from the editor to this window at once, whatever the signal.
  disconnect(editor, nullptr, this, nullptr);
  handlersAttached_ = false;
}

// ---------------------------------------------------------------- report output

void ReportWindow::AppendReport(std::string_view utf8Piece) {
  // Returns before the version moves, so an empty piece neither marks the report changed nor
  // causes a new recovery copy.
  if (utf8Piece.empty()) return;
  QTextDocument* doc = editor->document();
  // A separate cursor, so the text goes to the end wherever the user's cursor stands.
  QTextCursor c(doc);
  c.movePosition(QTextCursor::End);
  // Analyses append thousands of pieces: the menu check marks need no refresh for
  // each one, and the change flag is set below.
  const QSignalBlocker block(editor);
  // The analyses' text is not an edit the user could undo; keeping it out of the
  // undo history also spares memory on long reports.
  doc->setUndoRedoEnabled(false);
  // The empty format makes the new text follow the document's default font rather than the
  // formatting of the text before it.
  c.insertText(ToEditorText(utf8Piece), QTextCharFormat());
  // Turning undo off has also emptied the history, so edits made before this piece can no longer
  // be undone.
  doc->setUndoRedoEnabled(true);
  // keptByUser_ is left alone: output from an analysis does not count as something the user did.
  changed_ = true;
  ++contentVersion_;
}

void ReportWindow::SetReportText(std::string_view utf8Text) {
  QTextDocument* doc = editor->document();
  // Blocks what the editor emits, not the document's own signals, so the view still follows the
  // text while OnTextChanged stays silent.
  const QSignalBlocker block(editor);
  doc->setUndoRedoEnabled(false);
  editor->setPlainText(ToEditorText(utf8Text));
  doc->setUndoRedoEnabled(true);
  changed_ = true;
  ++contentVersion_;
}

void ReportWindow::AttachResultTables(std::vector<publication::ResultTable> tables,
                                      char decimalSeparator) {
  // Replaces the earlier tables; an empty list is how ClearReport, NewReport and OpenFile take
  // them away and disable the menu entry.
  resultTables_ = std::move(tables);
  tablesSeparator_ = decimalSeparator;
  exportTables_->setEnabled(!resultTables_.empty());
}

void ReportWindow::AttachAnalysisCharts(std::shared_ptr<const publication::ChartSource> source) {
  chartSource_ = std::move(source);
  analysisCharts_->setEnabled(chartSource_ != nullptr);
}

void ReportWindow::ShowAnalysisCharts() {
  if (!chartSource_) return;
  // The chart window holds its own share of the data, so it keeps working after the report is
  // cleared or gets another analysis. It deletes itself when closed, or goes with this window, its
  // parent.
  auto* window = new AnalysisChartWindow(chartSource_, this);
  window->show();
}

void ReportWindow::ExportTables() {
  if (resultTables_.empty()) return;
  const std::optional<QString> path = dialogs_.tablesFileName();
  if (!path) return;
  try {
    publication::WriteResultTables(resultTables_, path->toStdString(), tablesSeparator_);
  } catch (const SpreadsheetError& e) {
    // The tables stay attached after a failed write, so the user can try again with another name.
    CurrentPrompter().Error("As tabelas não foram gravadas: " + std::string(e.what()));
  }
}

void ReportWindow::ClearReport() {
  // Tables and charts belong to the text being removed; left attached, the menu would export
  // results the report no longer shows. The file name and caption stay, unlike in NewReport.
  AttachResultTables({});
  AttachAnalysisCharts(nullptr);
  // Has to be read before the clear, after which the document is empty in any case.
  const bool hadText = !editor->document()->isEmpty();
  QTextDocument* doc = editor->document();
  const QSignalBlocker block(editor);
  doc->setUndoRedoEnabled(false);
  editor->clear();
  doc->setUndoRedoEnabled(true);
  // Emptying an empty report changes nothing a user could lose.
  changed_ = hadText ? true : changed_;
  ++contentVersion_;
}

std::string ReportWindow::ReportText() const {
  QString s = editor->document()->toPlainText();
  // Gives back the CR LF line ends that ToEditorText removed.
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s.toStdString();
}

void ReportWindow::SetReportFontSize(int points) {
  QFont f = editor->document()->defaultFont();
  f.setPointSize(points);
  // Without the block, the font change could pass for an edit by the user. Text that has a size of
  // its own keeps it.
  const QSignalBlocker block(editor);
  editor->setFont(f);
  editor->document()->setDefaultFont(f);
}

// ---------------------------------------------------------------- change tracking

void ReportWindow::OnTextChanged() {
  // Only the user's edits get here: the procedures' output blocks the signal.
  changed_ = true;
  // Also set by saving and by opening a file, and cleared by NewReport.
  keptByUser_ = true;
  ++contentVersion_;
}

void ReportWindow::OnSelectionChanged() {
  // A character format holds just the properties set on the text; each missing one is read from
  // the document's default font below.
  const QTextCharFormat cf = editor->currentCharFormat();
  const QFont def = editor->document()->defaultFont();
  QString family = def.family();
  const QStringList families = cf.property(QTextFormat::FontFamilies).toStringList();
  if (!families.isEmpty()) family = families.front();
  // A family the menu does not list leaves the mark where it was. setChecked emits toggled, not
  // triggered, so moving the marks here never runs the slots that format text.
  for (QAction* a : fontNames_->actions()) {
    if (a->text() == QStringLiteral("&") + family) a->setChecked(true);
  }
  const QFont f = cf.font();
  italicAction_->setChecked(cf.hasProperty(QTextFormat::FontItalic) ? cf.fontItalic()
                                                                    : def.italic());
  boldAction_->setChecked(cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() >= QFont::Bold
                                                                  : def.bold());
  // fontPointSize() is 0 when the text has no point size of its own.
  const double size = cf.fontPointSize() > 0 ? cf.fontPointSize() : def.pointSizeF();
  // A size outside the menu, such as 12, matches no entry and leaves the last mark.
  for (QAction* a : fontSizes_->actions()) {
    if (qFuzzyCompare(a->data().toDouble(), size)) a->setChecked(true);
  }
  const Qt::Alignment al = editor->alignment();
  if (al & Qt::AlignHCenter) {
    centreAction_->setChecked(true);
  } else if (al & (Qt::AlignRight | Qt::AlignTrailing)) {
    alignRightAction_->setChecked(true);
  } else {
    // Whatever is neither centred nor right-aligned ends here, justified text included.
    alignLeftAction_->setChecked(true);
  }
}

// ---------------------------------------------------------------- files

QString ReportWindow::DocumentName() const {
  return fileName_.isEmpty() ? windowTitle() : fileName_;
}

bool ReportWindow::AskToSaveChanges() {
  // A report never saved is named by its caption ("Relatórios em RTF2"), so that
  // with several open the user knows which one is meant.
  const std::string question = "O documento " + S(DocumentName()) + " foi alterado." + "\r\r" +
                               "Você quer salvar as alterações?";
  // True means the caller may go on and drop or hide the text. Yes counts only if the file was
  // really written: a failed save or a cancelled file dialog gives false, so the text is not lost.
  switch (CurrentPrompter().YesNoCancel(question)) {
    case Prompter::Answer::Yes:
      return Save();
    case Prompter::Answer::No:
      // changed_ stays true, so a report closed with No is asked about again the next time it is
      // closed.
      return true;
    default:
      return false;
  }
}

bool ReportWindow::Save() {
  // Save and SaveAs call each other: a report without a name goes to SaveAs, which sets the name
  // and comes back here. SaveAs refuses an empty name, so the second call goes on to the write.
  if (fileName_.isEmpty()) return SaveAs();
  if (!SaveFile(fileName_)) return false;
  // Reached only after a successful write; on failure the report still counts as changed.
  changed_ = false;
  keptByUser_ = true;
  NoteRecentFile(fileName_);
  return true;
}

bool ReportWindow::SaveAs() {
  const std::optional<QString> chosen = dialogs_.saveFileName(fileName_);
  if (!chosen || chosen->isEmpty()) return false;
  const QString previous = fileName_;
  fileName_ = *chosen;
  if (!Save()) {
    // The file was not written: the report still belongs where it was.
    fileName_ = previous;
    return false;
  }
  // The caption changes after the write, so a failed save leaves the old one.
  SetCaptionForFile();
  return true;
}

void ReportWindow::SetCaptionForFile() {
  setWindowTitle(QStringLiteral("NotaRich - ") + fileName_);
}

// Changes the text and its version, but not fileName_, changed_ or the caption. OpenFile sets
// those itself, and ReportRecovery relies on the difference: a recovered copy must not become the
// file the report saves to.
bool ReportWindow::LoadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    CurrentPrompter().Error(
        S(FileError(QStringLiteral("Não foi possível abrir o arquivo"), path, file.errorString())));
    return false;
  }
  // The limit itself, 1073741824 bytes, is still accepted.
  if (file.size() > kMaxFileBytes) {
    CurrentPrompter().Error(S(FileError(QStringLiteral("Não foi possível abrir o arquivo"), path,
                                        QStringLiteral("O arquivo é grande demais."))));
    return false;
  }
  const QByteArray bytes = file.readAll();
  // The view borrows the memory of bytes, which therefore has to live as long as the view is read.
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));

  // Everything is read and checked before the report is touched, so a damaged file
  // leaves the report as it was.
  std::optional<rtf::Document> model;
  // By the time the editor is touched, exactly one of the two is set: model for RTF, plain for
  // other text.
  std::optional<QString> plain;
  if (rtf::LooksLikeRtf(view)) {
    try {
      model = rtf::ReadRtf(view);
    } catch (const rtf::RtfError& e) {
      CurrentPrompter().Error(
          S(FileError(QStringLiteral("O arquivo está danificado e não pôde ser aberto:"), path,
                      QString::fromStdString(e.what()))));
      return false;
    }
  } else {
    plain = DecodePlainText(view);
    if (!plain) {
      CurrentPrompter().Error(S(FileError(
          QStringLiteral("O arquivo não é um relatório nem um texto e não pôde ser aberto:"), path,
          QStringLiteral("Escolha um arquivo Rich Text (.rtf) ou de texto."))));
      return false;
    }
  }

  const QSignalBlocker block(editor);
  QTextDocument* doc = editor->document();
  // Undo must not lead back into the text of the previous document.
  doc->setUndoRedoEnabled(false);
  if (model) {
    ToTextDocument(*model, *doc);
  } else {
    plain->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain->replace(QLatin1Char('\r'), QLatin1Char('\n'));
    editor->setPlainText(*plain);
  }
  doc->setUndoRedoEnabled(true);
  // Shows the file from its beginning, wherever filling the document left the cursor.
  editor->moveCursor(QTextCursor::Start);
  ++contentVersion_;
  return true;
}

// Writes the same bytes as SaveFile but shows no message, because ReportRecovery calls it from a
// timer while the user works. False tells the caller that there is no copy, and changed_ is
// untouched: a recovery copy is not a save.
bool ReportWindow::WriteCopy(const QString& path) const {
  const std::string bytes = rtf::WriteRtf(FromTextDocument(*editor->document()));
  try {
    WriteWholeFile(path.toStdString(), bytes);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool ReportWindow::SaveFile(const QString& path) {
  const std::string bytes = rtf::WriteRtf(FromTextDocument(*editor->document()));
  // The shared writer: a regular file is replaced whole (an interrupted save never
  // damages the file that was there); a device or a pipe gets the bytes; a folder is
  // refused.
  try {
    WriteWholeFile(path.toStdString(), bytes);
  } catch (const std::exception& e) {
    CurrentPrompter().Error(S(FileError(QStringLiteral("Não foi possível salvar o arquivo"), path,
                                        QString::fromStdString(e.what()))));
    return false;
  }
  return true;
}

void ReportWindow::PrintTo(QPrinter& printer) const {
  printer.setDocName(fileName_);
  editor->document()->print(&printer);
}

void ReportWindow::NewReport() {
  // The question comes before anything is cleared; Cancel leaves the report as it is.
  if (changed_ && !AskToSaveChanges()) return;
  {
    const QSignalBlocker block(editor);
    QTextDocument* doc = editor->document();
    doc->setUndoRedoEnabled(false);
    editor->clear();
    doc->setUndoRedoEnabled(true);
  }
  // An empty new report has nothing to lose, so closing it asks nothing. The version still moves,
  // because the text is no longer the one last copied.
  changed_ = false;
  keptByUser_ = false;
  ++contentVersion_;
  fileName_.clear();
  AttachResultTables({});
  AttachAnalysisCharts(nullptr);
  setWindowTitle(QStringLiteral("NotaRich - [Sem Título]"));
}

void ReportWindow::OpenReport() {
  // Asked before the file dialog, so the user settles the current text first and can still cancel
  // the opening afterwards.
  if (changed_ && !AskToSaveChanges()) return;
  const std::optional<QString> chosen = dialogs_.openFileName();
  if (!chosen || chosen->isEmpty()) return;
  OpenFile(*chosen);
}

bool ReportWindow::OpenFile(const QString& path) {
  // First, because it can fail: the name, flags, tables and charts then still match the text,
  // which LoadFile left alone.
  if (!LoadFile(path)) return false;
  // A file brings text alone, so results attached to the previous report no longer belong here.
  AttachResultTables({});
  AttachAnalysisCharts(nullptr);
  fileName_ = path;
  changed_ = false;
  keptByUser_ = true;
  SetCaptionForFile();
  NoteRecentFile(path);
  return true;
}

void ReportWindow::SaveReport() {
  // Does nothing for an unchanged report, so an untouched new one is not asked for a name.
  if (changed_) Save();
}

void ReportWindow::SaveReportAs() {
  SaveAs();
}

// Drops just the last suffix: "/dados/ensaio.v2.rtf" gives "/dados/ensaio.v2.pdf". An empty or
// relative name gives an empty result, and PrintReport then proposes no file.
QString PdfProposalFor(const QString& reportFile) {
  if (reportFile.isEmpty()) return {};
  const QFileInfo info(reportFile);
  if (!info.isAbsolute()) return {};
  return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
}

void ReportWindow::PrintReport() {
  QPrinter printer(QPrinter::HighResolution);
  // The print dialog puts a document name under the home folder, so a full path
  // as the name made "HOME//tmp/x/relatorio.pdf": the name is the file's, the PDF
  // goes beside the saved report.
  printer.setDocName(fileName_.isEmpty() ? windowTitle() : QFileInfo(fileName_).completeBaseName());
  // A name ending in ".pdf" also switches QPrinter to PDF output, before the dialog opens.
  if (const QString pdf = PdfProposalFor(fileName_); !pdf.isEmpty()) printer.setOutputFileName(pdf);
  if (!dialogs_.print(printer)) return;
  PrintTo(printer);
  // Printing returns no result, so a PDF missing from the disk afterwards is taken as a failed
  // write. The name is read from the printer again because the dialog may have changed it.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
      !QFileInfo::exists(printer.outputFileName())) {
    CurrentPrompter().Error(
        S(FileError(QStringLiteral("Não foi possível gravar o arquivo"), printer.outputFileName(),
                    QStringLiteral("Verifique a pasta e as permissões."))));
  }
}

void ReportWindow::CloseWindow() {
  // Goes through closeEvent, so the menu entry asks the same question as the title bar's close
  // button.
  close();
}

// An unwrapped document measures its widest line again at every change, which makes
// thousands of appended pieces slow; a hidden report, where the analyses write, is
// wrapped to the window instead and unwrapped once when it is shown.
void ReportWindow::showEvent(QShowEvent* event) {
  editor->setLineWrapMode(QTextEdit::NoWrap);
  QMainWindow::showEvent(event);
}

void ReportWindow::hideEvent(QHideEvent* event) {
  editor->setLineWrapMode(QTextEdit::WidgetWidth);
  QMainWindow::hideEvent(event);
}

void ReportWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; tracking goes on whether the user stays or not.
  if (!changed_ || AskToSaveChanges()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------- editing

void ReportWindow::Undo() {
  // Program output and file loading empty the history, so this reaches back to the last of them at
  // most.
  if (editor->document()->isUndoAvailable()) editor->undo();
}

void ReportWindow::Cut() {
  editor->cut();
}
void ReportWindow::Copy() {
  editor->copy();
}
void ReportWindow::Paste() {
  editor->paste();
}

void ReportWindow::SetFontName(QAction* item) {
  // The group has already checked the item, whatever the selection.
  if (!editor->textCursor().hasSelection()) return;
  QString family = item->text();
  if (family.startsWith(QLatin1Char('&'))) family.remove(0, 1);
  // The format holds one property, so the merge changes the family and leaves the size, weight and
  // slant of the selection. The same pattern serves the other menu styles below.
  QTextCharFormat f;
  // Stored as a family list, the property OnSelectionChanged reads back.
  f.setFontFamilies(QStringList{family});
  editor->mergeCurrentCharFormat(f);
}

void ReportWindow::ToggleBold() {
  // The action has already inverted its check mark.
  if (!editor->textCursor().hasSelection()) return;
  QTextCharFormat f;
  f.setFontWeight(boldAction_->isChecked() ? QFont::Bold : QFont::Normal);
  editor->mergeCurrentCharFormat(f);
}

void ReportWindow::ToggleItalic() {
  if (!editor->textCursor().hasSelection()) return;
  QTextCharFormat f;
  // As in ToggleBold, the check mark already shows the wanted state.
  f.setFontItalic(italicAction_->isChecked());
  editor->mergeCurrentCharFormat(f);
}

void ReportWindow::SetFontSize(QAction* item) {
  if (!editor->textCursor().hasSelection()) return;
  QTextCharFormat f;
  f.setFontPointSize(item->data().toInt());
  editor->mergeCurrentCharFormat(f);
}

void ReportWindow::ChooseFont() {
  // The dialog starts from the document's default font, not from the font of the selection.
  const std::optional<QFont> chosen = dialogs_.font(editor->document()->defaultFont());
  if (!chosen) return;
  QTextCharFormat f;
  // Sets every font property, even those left as they were in the dialog, so the text ends up with
  // exactly the chosen font.
  f.setFont(*chosen, QTextCharFormat::FontPropertiesAll);
  editor->mergeCurrentCharFormat(f);
  OnSelectionChanged();
}

void ReportWindow::ToggleBullets() {
  QTextCursor c = editor->textCursor();
  // The paragraph at the cursor decides for the whole selection: if it is in a list, bullets are
  // removed from each selected paragraph, otherwise one new list is made of them.
  if (QTextList* list = c.currentList()) {
    // Without a selection both ends lie in the same paragraph, so the loop runs once.
    const int first = c.document()->findBlock(c.selectionStart()).blockNumber();
    const int last = c.document()->findBlock(c.selectionEnd()).blockNumber();
    // Groups the loop's changes into one undo step.
    c.beginEditBlock();
    for (QTextBlock b = c.document()->findBlockByNumber(first);
         b.isValid() && b.blockNumber() <= last; b = b.next()) {
      // Paragraphs of the selection that are in no list pass through here and just lose their
      // indent.
      if (QTextList* l = b.textList()) l->remove(b);
      QTextCursor bc(b);
      QTextBlockFormat bf = bc.blockFormat();
      // Taking a block out of a list hands it the list's indent; without this the paragraph would
      // stay shifted to the right.
      bf.setIndent(0);
      bc.setBlockFormat(bf);
    }
    c.endEditBlock();
    (void)list;
    // The caption names what the next press would do.
    bulletsAction_->setText(QStringLiteral("&Inserir marcas"));
  } else {
    c.createList(QTextListFormat::ListDisc);
    bulletsAction_->setText(QStringLiteral("&Retirar marcas"));
  }
}

void ReportWindow::SetAlignment(Qt::Alignment a) {
  editor->setAlignment(a);
}

void ReportWindow::AlignFromMenu(QAction* item) {
  // The reverse of the cast in BuildMenus, which stored the alignment as an int.
  SetAlignment(static_cast<Qt::Alignment>(item->data().toInt()));
}

void ReportWindow::AlignLeft() {
  SetAlignment(Qt::AlignLeft);
}
void ReportWindow::AlignCentre() {
  SetAlignment(Qt::AlignHCenter);
}
void ReportWindow::AlignRight() {
  SetAlignment(Qt::AlignRight);
}

// style is 0 for bold, 1 for italic and anything else for underline. The signals are not blocked,
// so a style change counts as an edit by the user.
void ReportWindow::ToggleToolbarStyle(int style) {
  QTextDocument* doc = editor->document();
  const QTextCursor selection = editor->textCursor();
  // The first character of what the button acts on decides: a press always shows.
  QTextCursor probe(doc);
  probe.setPosition(selection.hasSelection() ? selection.selectionStart() : 0);
  // charFormat() describes the character before the cursor, so the probe steps past the first one:
  // for a selection starting at 5 it moves to 6 and reads character 5. In an empty document it
  // cannot move, and the default font decides.
  probe.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat now = probe.charFormat();
  QFont def = doc->defaultFont();
  QTextCharFormat f;
  switch (style) {
    case 0: {
      // Text without a weight of its own takes it from the default font. In a mixed selection the
      // first character counts: if it is bold, the whole selection becomes normal.
      const bool on = !(now.hasProperty(QTextFormat::FontWeight) ? now.fontWeight() >= QFont::Bold
                                                                 : def.bold());
      f.setFontWeight(on ? QFont::Bold : QFont::Normal);
      def.setBold(on);
      break;
    }
    case 1: {
      const bool on = !(now.hasProperty(QTextFormat::FontItalic) ? now.fontItalic() : def.italic());
      f.setFontItalic(on);
      def.setItalic(on);
      break;
    }
    default: {
      // Underline is kept as a line style, which fontUnderline() reads.
      const bool set = now.hasProperty(QTextFormat::TextUnderlineStyle) ||
                       now.hasProperty(QTextFormat::FontUnderline);
      const bool on = !(set ? now.fontUnderline() : def.underline());
      f.setFontUnderline(on);
      def.setUnderline(on);
      break;
    }
  }
  if (selection.hasSelection()) {
    // Works on a copy of the cursor, so the user's selection stays as it was.
    QTextCursor c = selection;
    c.mergeCharFormat(f);
  } else {
    // No selection: the default attributes, that is the whole text.
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(f);
    // Text appended later has no format of its own and follows the default font, so the style has
    // to go there too.
    doc->setDefaultFont(def);
    // Makes what the user types next at the cursor take the same style.
    editor->mergeCurrentCharFormat(f);
  }
}

void ReportWindow::ToolbarBold() {
  ToggleToolbarStyle(0);
}
void ReportWindow::ToolbarItalic() {
  ToggleToolbarStyle(1);
}
void ReportWindow::ToolbarUnderline() {
  ToggleToolbarStyle(2);
}

// ---------------------------------------------------------------- options

void ReportWindow::ChooseBackgroundColour() {
  const QColor current = editor->palette().color(QPalette::Base);
  const std::optional<QColor> chosen = dialogs_.color(current);
  if (!chosen) return;
  QPalette pal = editor->palette();
  // Colours the widget, not the document, so the background is not written to the saved file.
  pal.setColor(QPalette::Base, *chosen);
  editor->setPalette(pal);
}

void ReportWindow::ToggleReadOnly() {
  editor->setReadOnly(!editor->isReadOnly());
  // The mark is copied from the editor, so the two agree even though the click has already
  // inverted it. Read-only stops the user's typing; AppendReport writes through the document and
  // still works.
  readOnlyAction_->setChecked(editor->isReadOnly());
}

void ReportWindow::CountCharacters() {
  // The text as the control hands it out: every line break counts as CR LF.
  const QString text = QString::fromStdString(ReportText());
  // Lines "ab" and "c" give 5: three letters plus CR and LF. size() counts UTF-16 units, so a
  // character outside the basic plane counts as two.
  CurrentPrompter().Information(
      S(QStringLiteral("O texto possui %1 caracteres.").arg(text.size())));
}

void ReportWindow::ShowAbout() {
  CurrentPrompter().Information("Relatório de saída em Rich Text");
}

}  // namespace ondrel::gui
