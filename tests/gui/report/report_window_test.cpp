/*
 * Drives the report window through its own commands: text is appended, formatted, saved, reopened,
 * printed and closed, and the result is read back from the document, the file or the messages
 * shown. The fixture replaces the window's file and print dialogs with callbacks that answer from
 * its fields and record what they were asked, while the questions and errors go to a scripted
 * prompter. Answers must therefore be queued before the command that needs them. The small helpers
 * at the top turn text positions into selections and character formats. A last test checks,
 * without a window, the PDF name proposed for a report.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <memory>

#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"
#include "report/report_rtf.h"

namespace ondrel::gui {
namespace {

// The format of the character at position pos of the document.
QTextCharFormat FormatAt(const QTextDocument* doc, int pos) {
  // A cursor's charFormat is that of the character before it, hence pos + 1. QTextCursor takes a
  // non-const document even when, as here, it only reads.
  QTextCursor c(const_cast<QTextDocument*>(doc));
  c.setPosition(pos + 1);
  return c.charFormat();
}

int Find(const QTextDocument* doc, const QString& needle) {
  // An index in the plain text is also a document position, since each paragraph break counts as
  // one character in both. After "Título centrado", 15 characters and a break, the next line
  // starts at 16. The result is -1 when the text is missing.
  return static_cast<int>(doc->toPlainText().indexOf(needle));
}

// The first setPosition moves the anchor along, the second leaves it at `from`. With from equal to
// to there is only a caret and no selection, which several commands treat differently.
// textCursor() returns a copy, so it must be set back on the editor.
void Select(QTextEdit* e, int from, int to) {
  QTextCursor c = e->textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // A failed open marks the test as failed but lets it go on with whatever is read.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// A report window whose dialogs answer from the test: the file names queued here,
// a PDF printer, fixed font and colour choices.
class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    w = std::make_unique<ReportWindow>();
    auto& d = w->Dialogs();
    d.saveFileName = [this](const QString& initial) -> std::optional<QString> {
      // Each call is recorded, cancelled ones included, so the size of saveInitial tells how many
      // times the dialog was asked for.
      saveInitial.push_back(initial);
      // No answer queued stands for Cancel.
      if (saveAnswers.empty()) return std::nullopt;
      const QString a = saveAnswers.front();
      saveAnswers.erase(saveAnswers.begin());
      return a;
    };
    d.openFileName = [this]() -> std::optional<QString> {
      ++openAsked;
      return openAnswer;
    };
    d.print = [this](QPrinter& p) {
      // The title is noted before the path is looked at, so it is known even when the printing is
      // then cancelled.
      printTitle = p.docName();
      if (pdfPath.isEmpty()) return false;
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdfPath);
      return true;
    };
  }

  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QString Data(const char* name) const {
    // ONDREL_TEST_DATA must expand to a string literal, because it is joined to "/report/" at
    // compile time.
    return QStringLiteral(ONDREL_TEST_DATA "/report/") + QString::fromLatin1(name);
  }
  QTextDocument* Doc() const { return w->editor->document(); }
  QAction* Act(const char* name) const { return test::Child<QAction>(w.get(), name); }
  const std::vector<ScriptedPrompter::Shown>& Shown() const { return scope.prompter.Messages(); }

  // The window is declared after the prompter and the folder, so it is destroyed while both still
  // exist.
  test::ScriptedPrompterScope scope;
  QTemporaryDir dir;
  std::unique_ptr<ReportWindow> w;
  // Answers for the save dialog, used from the front, one for each call.
  std::vector<QString> saveAnswers;
  std::vector<QString> saveInitial;
  // Unlike the save answers it is not used up: it serves each call until a test changes it, and
  // unset it means Cancel.
  std::optional<QString> openAnswer;
  int openAsked = 0;
  QString pdfPath;
  QString printTitle;
};

// A report never saved is named by its caption.
const std::string kQuestionNoName =
    "O documento Relatórios em RTF foi alterado.\r\rVocê quer salvar as alterações?";

TEST_F(ReportWindowTest, AppendingWritesTextAndMarksTheReportChanged) {
  EXPECT_FALSE(w->Changed());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatórios em RTF"));
  w->AppendReport("Linha 1\r\n");
  w->AppendReport("ação\r\n\r\nfim");
  EXPECT_TRUE(w->Changed());
  EXPECT_EQ(w->ReportText(), "Linha 1\r\nação\r\n\r\nfim");
  // The first text ends in a line break and leaves an empty second paragraph, which "ação" fills;
  // the blank line is the third and "fim" the fourth.
  EXPECT_EQ(Doc()->blockCount(), 4);
  // The analyses' text is not something the user can undo.
  EXPECT_FALSE(Doc()->isUndoAvailable());
  w->SetReportText("novo\r\n");
  EXPECT_EQ(w->ReportText(), "novo\r\n");
  w->ClearReport();
  EXPECT_EQ(w->ReportText(), "");
}

TEST_F(ReportWindowTest, CloseOfAnUnsavedReportAsksNamingItsCaption) {
  w->show();
  EXPECT_EQ(w->editor->lineWrapMode(), QTextEdit::NoWrap);  // reports are never wrapped
  w->AppendReport("resultado\r\n");

  // The answer is queued first, because close() asks its question before it returns.
  scope.prompter.Push("cancel");
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].kind, "yesnocancel");
  EXPECT_EQ(Shown()[0].text, kQuestionNoName);

  // Yes, then Cancel in the Save-as dialog: the window stays open.
  scope.prompter.Push("yes");
  // The report has no name, so "yes" leads to the Save-as dialog, and the empty queue of file
  // names cancels it.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(saveInitial.size(), 1u);

  // Tracking goes on after a cancelled close.
  w->AppendReport("mais\r\n");
  EXPECT_TRUE(w->Changed());

  // With "no" the window closes without saving, and the change flag stays set.
  scope.prompter.Push("no");
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->Changed());  // hidden, not lost: the text is still there
  EXPECT_EQ(w->ReportText(), "resultado\r\nmais\r\n");
}

TEST_F(ReportWindowTest, CloseOfAnUnchangedReportAsksNothing) {
  w->show();
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportWindowTest, SaveOnAnUnchangedReportDoesNothing) {
  // Unchanged means nothing to write, so Save must not open the Save-as dialog even though the
  // report has no name.
  Act("Salvar1")->trigger();
  EXPECT_TRUE(saveInitial.empty());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportWindowTest, SaveAsThenSaveThenQuestionNamesTheFile) {
  w->AppendReport("Tabela\r\n");
  const QString file = Path("relatorio.rtf");
  saveAnswers = {file};
  Act("Salvar1")->trigger();  // no name yet: Save runs Save as
  ASSERT_EQ(saveInitial.size(), 1u);
  // There is no earlier name to propose, so the dialog starts empty.
  EXPECT_EQ(saveInitial[0], QString());
  EXPECT_EQ(w->FileName(), file);
  EXPECT_FALSE(w->Changed());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("NotaRich - ") + file);
  EXPECT_TRUE(ReadAll(file).startsWith("{\\rtf1"));

  w->AppendReport("mais\r\n");
  Act("Salvar1")->trigger();  // has a name now: no dialog
  // Still one: the second save went straight to the known file.
  EXPECT_EQ(saveInitial.size(), 1u);
  EXPECT_FALSE(w->Changed());

  w->AppendReport("x");
  scope.prompter.Push("cancel");
  // Cancel must return false, which tells the caller not to go on.
  EXPECT_FALSE(w->AskToSaveChanges());
  EXPECT_EQ(Shown().back().text, "O documento " + file.toStdString() +
                                     " foi alterado.\r\rVocê quer salvar as alterações?");

  // Save as starts from the current name.
  saveAnswers = {Path("outro.rtf")};
  Act("tbsc")->trigger();
  EXPECT_EQ(saveInitial.back(), file);
  EXPECT_EQ(w->FileName(), Path("outro.rtf"));
}

TEST_F(ReportWindowTest, FailedSaveKeepsNameAndChangeFlag) {
  w->AppendReport("texto\r\n");
  // The folders do not exist, so the file cannot be created. The new name may be taken only after
  // a successful write; otherwise the next Save would go to a file that was never made.
  saveAnswers = {Path("nao/existe/r.rtf")};
  EXPECT_FALSE(w->SaveAs());
  EXPECT_EQ(w->FileName(), QString());
  EXPECT_TRUE(w->Changed());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].kind, "error");
  EXPECT_NE(Shown()[0].text.find("Não foi possível salvar o arquivo"), std::string::npos);
}

TEST_F(ReportWindowTest, FormattedReportReopensWithTextAndFormatting) {
  w->AppendReport("Título centrado\r\nação em negrito\r\nitem um\r\nitem dois\r\nFV   GL\r\n");
  QTextEdit* e = w->editor;
  // Centre the first paragraph, bold and colour words, bullets on two paragraphs, a
  // different font and size on the last line, by the window's own commands.
  Select(e, 0, 0);
  Act("tbac")->trigger();
  const int acao = Find(Doc(), QStringLiteral("ação"));
  Select(e, acao, acao + 4);
  Act("Negrito1")->trigger();  // menu form: checks, then bolds the selection
  QTextCharFormat red;
  red.setForeground(QColor(200, 0, 0));
  red.setFontUnderline(true);
  red.setFontItalic(true);
  // Colour, underline and italic are merged directly into the selection's format; merging keeps
  // the bold given just before.
  e->mergeCurrentCharFormat(red);
  // Only the first two characters of the fourth line are selected, yet the whole paragraph must
  // get its bullet.
  Select(e, Find(Doc(), QStringLiteral("item um")), Find(Doc(), QStringLiteral("item dois")) + 2);
  Act("tbmarcar")->trigger();
  const int fv = Find(Doc(), QStringLiteral("FV"));
  // "FV   GL" is 2 + 3 + 2 = 7 characters.
  Select(e, fv, fv + 7);
  Act("Arial1")->trigger();
  Act("Grande1")->trigger();
  Select(e, fv, fv);
  // This button aligns to the right, as its hint says and the last check of this test confirms.
  Act("tbaesq")->trigger();

  const QString file = Path("formatado.rtf");
  saveAnswers = {file};
  ASSERT_TRUE(w->SaveAs());

  // A second window is used so that the formatting found there can only have come from the file.
  ReportWindow other;
  other.Dialogs().openFileName = [&] { return std::optional<QString>(file); };
  other.OpenReport();
  EXPECT_EQ(other.FileName(), file);
  EXPECT_FALSE(other.Changed());
  EXPECT_EQ(other.windowTitle(), QStringLiteral("NotaRich - ") + file);
  EXPECT_EQ(other.ReportText(), w->ReportText());
  const QTextDocument* d = other.editor->document();

  EXPECT_EQ(d->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  const int a = Find(d, QStringLiteral("ação"));
  const QTextCharFormat fa = FormatAt(d, a);
  EXPECT_EQ(fa.fontWeight(), QFont::Bold);
  EXPECT_TRUE(fa.fontItalic());
  EXPECT_TRUE(fa.fontUnderline());
  EXPECT_EQ(fa.foreground().color(), QColor(200, 0, 0));
  // "ação" fills a to a + 3 and the space is a + 4, so a + 5 is the first letter of the next word.
  // It must show the plain defaults, proving that the styles ended with the selection.
  const QTextCharFormat plain = FormatAt(d, a + 5);  // " em negrito"
  EXPECT_NE(plain.fontWeight(), QFont::Bold);
  EXPECT_EQ(plain.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
  EXPECT_DOUBLE_EQ(plain.fontPointSize(), 10.0);

  EXPECT_EQ(d->findBlockByNumber(1).textList(), nullptr);
  ASSERT_NE(d->findBlockByNumber(2).textList(), nullptr);
  // Both paragraphs must belong to one list object, not to two lists of one item each.
  EXPECT_EQ(d->findBlockByNumber(3).textList(), d->findBlockByNumber(2).textList());
  // The list must end before the last line and not run on into it.
  EXPECT_EQ(d->findBlockByNumber(4).textList(), nullptr);

  const QTextCharFormat ff = FormatAt(d, Find(d, QStringLiteral("FV")));
  EXPECT_EQ(ff.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
  EXPECT_DOUBLE_EQ(ff.fontPointSize(), 18.0);
  EXPECT_EQ(d->findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
}

TEST_F(ReportWindowTest, OpensForeignAndPlainFiles) {
  struct Case {
    const char* file;
    const char* firstLine;
  };
  const Case cases[] = {
      {"libreoffice_sample.rtf", "Análise de variância"},
      {"wordpad_style.rtf", "Relatório de saída"},
      {"latin1_plain.txt", "Relatório antigo em Latin-1"},
      {"utf8_plain.txt", "Relatório em UTF-8"},
  };
  // The same window opens each file in turn. No question comes between them, because a report just
  // opened counts as unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    openAnswer = Data(c.file);
    w->OpenReport();
    EXPECT_EQ(w->FileName(), Data(c.file));
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(Doc()->firstBlock().text(), QString::fromUtf8(c.firstLine));
  }
  EXPECT_TRUE(Shown().empty());
  // The document is now the last of the cases, utf8_plain.txt.
  EXPECT_EQ(Doc()->findBlockByNumber(1).text(), QStringLiteral("FV   GL   SQ"));
  // Opened again to check an accented word beyond the first line.
  openAnswer = Data("latin1_plain.txt");
  w->OpenReport();
  EXPECT_EQ(Doc()->findBlockByNumber(1).text(), QStringLiteral("Segunda linha: ação"));
}

TEST_F(ReportWindowTest, DamagedFileGivesAnErrorAndLeavesTheReportAlone) {
  w->AppendReport("meu relatório\r\n");
  for (const char* name : {"truncated.rtf", "binary.bin", "nao_existe.rtf"}) {
    SCOPED_TRACE(name);
    // The messages of the previous name are dropped, so the count and the indexes below refer to
    // this one alone.
    scope.prompter.ClearMessages();
    scope.prompter.Push("no");  // do not save the changes first
    openAnswer = Data(name);
    w->OpenReport();
    // First the question about the changes, then the error, which must name the file.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1].kind, "error");
    EXPECT_NE(Shown()[1].text.find(Data(name).toStdString()), std::string::npos);
    EXPECT_EQ(w->ReportText(), "meu relatório\r\n");
    EXPECT_EQ(w->FileName(), QString());
    // Answering "no" does not clear the flag, and neither does the failed opening, so the question
    // comes back for each name.
    EXPECT_TRUE(w->Changed());
  }
}

TEST_F(ReportWindowTest, OpenAndNewAskFirstWhenChanged) {
  w->AppendReport("texto\r\n");
  scope.prompter.Push("cancel");
  w->OpenReport();
  // The question comes before the file dialog, so cancelling it means the dialog is not reached.
  EXPECT_EQ(openAsked, 0);
  scope.prompter.Push("cancel");
  w->NewReport();
  EXPECT_EQ(w->ReportText(), "texto\r\n");
  scope.prompter.Push("no");
  w->NewReport();
  EXPECT_EQ(w->ReportText(), "");
  EXPECT_FALSE(w->Changed());
  EXPECT_EQ(w->FileName(), QString());
  // A report started by the user has this caption, not the one the window was created with.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("NotaRich - [Sem Título]"));
  EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(ReportWindowTest, PrintsToPdfWithTheFileNameAsTitle) {
  w->AppendReport("Relatório para imprimir\r\nação\r\n");
  pdfPath = Path("relatorio.pdf");
  Act("tbPRINT")->trigger();
  // Never saved: the report's caption names the document.
  EXPECT_EQ(printTitle, QStringLiteral("Relatórios em RTF"));
  const QByteArray pdf = ReadAll(pdfPath);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  // The size guards against a file that has a PDF header and hardly anything else.
  EXPECT_GT(pdf.size(), 500);

  // Cancelling the print dialog prints nothing.
  QFile::remove(pdfPath);
  pdfPath.clear();
  Act("Imprimir1")->trigger();
  EXPECT_FALSE(QFile::exists(Path("relatorio.pdf")));
}

// Toolbar bold with no selection acts on the whole text: the first press applies
// it, the second removes it.
TEST_F(ReportWindowTest, ToolbarBoldFirstPressApplies) {
  w->AppendReport("abc def\r\n");
  // A caret without selection, so the button acts on the whole text.
  Select(w->editor, 2, 2);
  Act("tbbold")->trigger();
  EXPECT_EQ(FormatAt(Doc(), 0).fontWeight(), QFont::Bold);
  // Position 6 is the "f" of "def", the far end of the line.
  EXPECT_EQ(FormatAt(Doc(), 6).fontWeight(), QFont::Bold);
  // Text written afterwards takes the new default attributes too.
  w->AppendReport("ghi");
  // The button changes the document's default font as well as the characters present, which is
  // what later text relies on.
  EXPECT_TRUE(Doc()->defaultFont().bold());
  Act("tbbold")->trigger();  // second press removes it
  EXPECT_NE(FormatAt(Doc(), 0).fontWeight(), QFont::Bold);
  EXPECT_FALSE(Doc()->defaultFont().bold());
}

// In a new window, with a selection, each style shows at the first press and goes
// at the second, and only the selection changes; a style the menu gave first is
// removed by the button, whatever was pressed before.
TEST_F(ReportWindowTest, ToolbarStylesWithSelectionTouchOnlyTheSelection) {
  w->AppendReport("abc def\r\n");
  struct Case {
    const char* button;
    std::function<bool(const QTextCharFormat&)> has;
  };
  const Case cases[] = {
      {"tbbold", [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
      {"tbitalico", [](const QTextCharFormat& f) { return f.fontItalic(); }},
      {"tbunder", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Positions 4 to 6 are "def"; the end, 7, is not included. Each round ends with its style
    // removed, so the next button starts from plain text.
    Select(w->editor, 4, 7);
    Act(c.button)->trigger();  // first press applies
    EXPECT_TRUE(c.has(FormatAt(Doc(), 4)));
    EXPECT_TRUE(c.has(FormatAt(Doc(), 6)));
    EXPECT_FALSE(c.has(FormatAt(Doc(), 0)));
    Act(c.button)->trigger();  // second press removes
    EXPECT_FALSE(c.has(FormatAt(Doc(), 4)));
  }
  // Now bold comes from the menu and the toolbar button is pressed once. It must look at the
  // selected text and not count its own presses, or it would apply bold again.
  Select(w->editor, 0, 3);
  Act("Negrito1")->trigger();
  ASSERT_EQ(FormatAt(Doc(), 1).fontWeight(), QFont::Bold);
  Act("tbbold")->trigger();
  EXPECT_NE(FormatAt(Doc(), 1).fontWeight(), QFont::Bold);
}

// The keys that work in the report are shown beside their menu entries.
TEST_F(ReportWindowTest, MenuEntriesShowTheirKeys) {
  const struct {
    const char* action;
    const char* keys;
  } cases[] = {{"Novo1", "Ctrl+N"},
               {"Abrir1", "Ctrl+O"},
               {"Salvar1", "Ctrl+S"},
               {"Imprimir1", "Ctrl+P"},
               {"Undo1", "Ctrl+Z"},
               {"Recortar1", "Ctrl+X"},
               {"Copiar1", "Ctrl+C"},
               {"Colar1", "Ctrl+V"},
               {"Negrito1", "Ctrl+B"},
               {"Itlico1", "Ctrl+I"},
               {"SalvarComo1", "Ctrl+Shift+S"}};
  // The portable form spells the keys the same on each platform and in each language.
  for (const auto& c : cases) {
    EXPECT_EQ(Act(c.action)->shortcut().toString(QKeySequence::PortableText),
              QString::fromLatin1(c.keys))
        << c.action;
  }
  // Access keys of one menu never repeat.
  for (QMenu* menu : w->menuBar()->findChildren<QMenu*>()) {
    // A new set for each menu: two different menus may use the same letter.
    QSet<QChar> keys;
    for (QAction* a : menu->actions()) {
      const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
      // An entry without "&", or with it as the last character, has no access key to compare.
      if (amp < 0 || amp + 1 >= a->text().size()) continue;
      // Upper and lower case are the same key; "&Conta" and "Salvar &Como" would both give c.
      const QChar k = a->text().at(amp + 1).toLower();
      EXPECT_FALSE(keys.contains(k))
          << menu->title().toStdString() << ": " << a->text().toStdString();
      keys.insert(k);
    }
  }
}

TEST_F(ReportWindowTest, MenuFormattingWithoutSelectionOnlyMovesCheckMarks) {
  w->AppendReport("abc\r\n");
  Select(w->editor, 1, 1);
  // The HTML form carries text and formatting, so comparing it later shows that neither changed.
  const QString before = Doc()->toHtml();
  Act("Arial1")->trigger();
  Act("Grande1")->trigger();
  Act("Negrito1")->trigger();
  Act("Itlico1")->trigger();
  EXPECT_TRUE(Act("Arial1")->isChecked());
  // The fonts exclude one another: checking one takes the mark from the other.
  EXPECT_FALSE(Act("TimesNewRoman1")->isChecked());
  EXPECT_TRUE(Act("Grande1")->isChecked());
  EXPECT_TRUE(Act("Negrito1")->isChecked());
  EXPECT_TRUE(Act("Itlico1")->isChecked());
  EXPECT_EQ(Doc()->toHtml(), before);

  // With a selection the same items format it. Selecting refreshes the marks from
  // the text, so "&Negrito" starts unchecked here: the first click bolds, the second
  // removes bold.
  Select(w->editor, 0, 2);
  EXPECT_FALSE(Act("Negrito1")->isChecked());
  Act("Negrito1")->trigger();
  EXPECT_EQ(FormatAt(Doc(), 0).fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(Doc(), 1).fontWeight(), QFont::Bold);
  // Position 2 is the "c", just outside the selection from 0 to 2.
  EXPECT_NE(FormatAt(Doc(), 2).fontWeight(), QFont::Bold);
  Act("Negrito1")->trigger();
  EXPECT_NE(FormatAt(Doc(), 0).fontWeight(), QFont::Bold);
  Act("Pequena1")->trigger();
  EXPECT_DOUBLE_EQ(FormatAt(Doc(), 1).fontPointSize(), 10.0);
}

TEST_F(ReportWindowTest, SelectionChangeRefreshesCheckMarks) {
  w->AppendReport("abc def\r\n");
  Select(w->editor, 4, 7);
  Act("CourierNew1")->trigger();
  Act("Grande1")->trigger();
  Act("Negrito1")->trigger();
  Act("Centralizado1")->trigger();
  Select(w->editor, 1, 1);  // plain text: Courier New 10, left... of the same paragraph
  // The caret is in "abc", which was not formatted, so bold goes off. The centring stays because
  // the paragraph as a whole carries it.
  EXPECT_FALSE(Act("Negrito1")->isChecked());
  EXPECT_TRUE(Act("CourierNew1")->isChecked());
  EXPECT_TRUE(Act("Centralizado1")->isChecked());
  // A selection inside "def" brings back the marks of the larger size and of bold.
  Select(w->editor, 5, 6);
  EXPECT_TRUE(Act("Negrito1")->isChecked());
  EXPECT_TRUE(Act("Grande1")->isChecked());
}

TEST_F(ReportWindowTest, BulletsToggleAndCaption) {
  w->AppendReport("um\r\ndois\r\n");
  QAction* item = Act("Inserirmarcas1");
  EXPECT_EQ(item->text(), QStringLiteral("&Inserir marcas"));
  Select(w->editor, 0, 0);
  item->trigger();
  EXPECT_NE(Doc()->firstBlock().textList(), nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("&Retirar marcas"));
  // Bullets put in by the menu are taken out by the toolbar button, and the caption of the menu
  // entry must follow whichever of the two was used.
  Act("tbmarcar")->trigger();
  EXPECT_EQ(Doc()->firstBlock().textList(), nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("&Inserir marcas"));
}

TEST_F(ReportWindowTest, OptionsAndHelp) {
  w->SetReportText("ab\r\nc");
  Act("Contacaracteres1")->trigger();
  // "ab", CR LF, "c": five characters.
  EXPECT_EQ(Shown().back().text, "O texto possui 5 caracteres.");
  Act("Sobreorelatrio1")->trigger();
  EXPECT_EQ(Shown().back().kind, "information");
  EXPECT_EQ(Shown().back().text, "Relatório de saída em Rich Text");

  Act("SomenteLeitura1")->trigger();
  EXPECT_TRUE(w->editor->isReadOnly());
  EXPECT_TRUE(Act("SomenteLeitura1")->isChecked());
  // The entry is a switch: the second choice makes the text editable again.
  Act("SomenteLeitura1")->trigger();
  EXPECT_FALSE(w->editor->isReadOnly());

  w->Dialogs().color = [](const QColor&) { return std::optional<QColor>(QColor(255, 255, 128)); };
  Act("CordeFundo1")->trigger();
  EXPECT_EQ(w->editor->palette().color(QPalette::Base), QColor(255, 255, 128));

  // The chosen font is given to the selection, and the marks for size and family must then agree
  // with it: 18 points is the item "Grande".
  w->Dialogs().font = [](const QFont&) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(18);
    f.setBold(true);
    return std::optional<QFont>(f);
  };
  Select(w->editor, 0, 2);
  Act("MaisFontes1")->trigger();
  EXPECT_EQ(FormatAt(Doc(), 0).fontWeight(), QFont::Bold);
  EXPECT_TRUE(Act("Grande1")->isChecked());
  EXPECT_TRUE(Act("Arial1")->isChecked());
}

TEST_F(ReportWindowTest, UndoOnlyWhenTheControlCanUndo) {
  w->AppendReport("texto");
  Act("TBUNDO")->trigger();  // nothing typed: nothing to undo
  EXPECT_EQ(w->ReportText(), "texto");
  QTextCursor c = w->editor->textCursor();
  // The caret goes to the end so that the inserted text follows "texto".
  c.movePosition(QTextCursor::End);
  w->editor->setTextCursor(c);
  // Unlike AppendReport, text inserted through the editor can be undone. Undo must therefore take
  // away these words and leave the report's own text.
  w->editor->insertPlainText(QStringLiteral(" digitado"));
  EXPECT_EQ(w->ReportText(), "texto digitado");
  Act("Undo1")->trigger();
  EXPECT_EQ(w->ReportText(), "texto");
}

TEST_F(ReportWindowTest, MenusAndToolbarCarryTheirCaptionsAndHints) {
  // The designed check marks of a new window.
  EXPECT_TRUE(Act("TimesNewRoman1")->isChecked());
  EXPECT_TRUE(Act("Mdia1")->isChecked());
  EXPECT_TRUE(Act("AlinhadoEsquerda1")->isChecked());
  const std::pair<const char*, const char*> captions[] = {
      {"Novo1", "&Novo"},
      {"Abrir1", "&Abrir..."},
      {"Salvar1", "&Salvar"},
      {"SalvarComo1", "Salvar &Como..."},
      {"Imprimir1", "&Imprimir"},
      {"Sair1", "Sai&r"},
      {"Undo1", "&Undo"},
      {"Recortar1", "&Recortar"},
      {"Copiar1", "&Copiar"},
      {"Colar1", "Co&lar"},
      {"TimesNewRoman1", "&Times New Roman"},
      {"CourierNew1", "&Courier New"},
      {"Arial1", "&Arial"},
      {"Negrito1", "&Negrito"},
      {"Itlico1", "&Itálico"},
      {"Pequena1", "&Pequena (10)"},
      {"Mdia1", "&Média (14)"},
      {"Grande1", "&Grande (18)"},
      {"MaisFontes1", "Mais &Fontes..."},
      {"Inserirmarcas1", "&Inserir marcas"},
      {"AlinhadoEsquerda1", "Alinhado à &Esquerda"},
      {"AlinhadoDireita1", "Alinhado à &Direita"},
      {"Centralizado1", "&Centralizado"},
      {"CordeFundo1", "Cor de &Fundo..."},
      {"SomenteLeitura1", "Somente &Leitura"},
      {"Contacaracteres1", "&Conta caracteres..."},
      {"Sobreorelatrio1", "&Sobre o relatório..."},
  };
  for (const auto& [name, caption] : captions) {
    EXPECT_EQ(Act(name)->text(), QString::fromUtf8(caption)) << name;
  }
  EXPECT_EQ(Act("Recortar1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_EQ(Act("Copiar1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  EXPECT_EQ(Act("Colar1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));

  const std::pair<const char*, const char*> hints[] = {
      {"TAABRIR", "Abrir novo arquivo"},
      {"tbsc", "Salvar como"},
      {"tbPRINT", "Imprimir o documento"},
      {"TBUNDO", "Undo"},
      {"TBCUT", "Cortar texto selecionado"},
      {"tbcopiar", "Copiar texto selecionado"},
      {"tbcolar", "Colar"},
      {"tbbold", "Negrito no texto selecionado ou no texto todo"},
      {"tbitalico", "Itálico no texto selecionado ou no texto todo"},
      {"tbunder", "Sublinhar o texto selecionado ou no texto todo"},
      {"tbae", "Alinhar parágrafo à esquerda"},
      {"tbac", "Centralizar parágrafo"},
      {"tbaesq", "Alinhar à direita"},
      {"tbmarcar", "Inserir/retirar marcas do parágrafo"},
  };
  auto* bar = test::Child<QToolBar>(w.get(), "ToolB");
  QList<QAction*> buttons;
  // Separators are actions of the toolbar too and are left out of the count.
  for (QAction* a : bar->actions()) {
    if (!a->isSeparator()) buttons << a;
  }
  // Asserted because the loop below indexes both lists up to 14. Names are compared by position,
  // so the order of the buttons is checked as well.
  ASSERT_EQ(buttons.size(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(buttons[i]->objectName(), QString::fromLatin1(hints[i].first));
    EXPECT_EQ(buttons[i]->toolTip(), QString::fromUtf8(hints[i].second));
  }
}

// "ondrel-batch --rtf" writes rtf::ReportDocument of its report: that must be, byte
// for byte, the file this window saves for the same report, and open to the same text.
TEST_F(ReportWindowTest, SavedPlainReportIsTheBatchToolsFile) {
  // Chosen for what is delicate in RTF: braces and the backslash are its own syntax, the tab needs
  // a control of its own, and accents and the euro sign are outside ASCII. The blank line checks
  // that empty paragraphs survive.
  const std::string report = "Análise de variância\r\nFV\tGL  {x} \\ €\r\n\r\nfim\r\n";
  w->AppendReport(report);
  // SaveFile and LoadFile take the path directly, so no dialog is involved.
  ASSERT_TRUE(w->SaveFile(Path("janela.rtf")));
  const std::string batch = rtf::WriteRtf(rtf::ReportDocument(report));
  EXPECT_EQ(ReadAll(Path("janela.rtf")).toStdString(), batch);

  QFile f(Path("lote.rtf"));
  // Opened without text mode, so that line ends are written exactly as WriteRtf made them.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(batch.data(), static_cast<qint64>(batch.size()));
  f.close();
  // The window is emptied first, so the text compared below must come from the file.
  w->ClearReport();
  ASSERT_TRUE(w->LoadFile(Path("lote.rtf")));
  EXPECT_EQ(w->ReportText(), report);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ReportWindowTest, FontSizeEightForNumberedReports) {
  EXPECT_EQ(Doc()->defaultFont().pointSize(), 10);
  EXPECT_EQ(Doc()->defaultFont().family(), QStringLiteral("Courier New"));
  w->SetReportFontSize(8);
  EXPECT_EQ(Doc()->defaultFont().pointSize(), 8);
  // The font size is a setting of the window, not an edit: changing it must not lead to a question
  // about saving.
  EXPECT_FALSE(w->Changed());
}

}  // namespace
}  // namespace ondrel::gui

namespace ondrel::gui {
namespace {

TEST(ReportPrinting, ThePdfGoesBesideTheSavedReport) {
  // A path as the printer's document name became "HOME//tmp/x/relatorio.pdf".
  EXPECT_EQ(PdfProposalFor(QStringLiteral("/tmp/x/relatorio.rtf")),
            QStringLiteral("/tmp/x/relatorio.pdf"));
  // Only the last extension is replaced: the ".2" belongs to the name and stays.
  EXPECT_EQ(PdfProposalFor(QStringLiteral("/home/ana/ensaio 1.2.rtf")),
            QStringLiteral("/home/ana/ensaio 1.2.pdf"));
  // A report without a file, whether the name is empty or just a caption, gets no proposal.
  EXPECT_EQ(PdfProposalFor(QString()), QString());
  EXPECT_EQ(PdfProposalFor(QStringLiteral("Relatórios em RTF1")), QString());
}

}  // namespace
}  // namespace ondrel::gui
