// The model dialog ModelDialog: typing the sources, the "Fim" checks, abandoning,
// and the variable list of the open table.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/report.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/anova/model_dialog.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using test::Child;
using test::Items;

// Works the dialog through its widgets, with a fake table in place of the table window and
// scripted answers in place of message boxes. Typed lines and button clicks go in; the tests then
// compare the visible list with the dialog's State, and the messages with the exact texts
// expected. Input handlers run before the call that triggers them returns, so an answer has to be
// pushed before the click or key that raises the question. Showing the form counts as a new
// opening and resets the model, which the tests of reopening rely on.
class ModelDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<gui::ModelDialog>(table);
    form->SetReport(&report);
    form->show();
  }

  // Replaces whatever the line holds and presses Return, so a test need not clear leftovers first.
  // The text goes through the same key handling as a user's line.
  void Type(const QString& line) {
    form->sourceLineEdit->setText(line);
    QTest::keyClick(form->sourceLineEdit, Qt::Key_Return);
  }
  // Looks the button up by object name. click() runs the connected slots before it returns, so
  // State and messages can be checked on the next line.
  void Click(const char* name) { Child<QPushButton>(form.get(), name)->click(); }
  const std::vector<ScriptedPrompter::Shown>& Shown() const { return scope.prompter.Messages(); }
  // Keeps only the text of each message. Comparing the whole vector checks the number and the
  // order of the messages as well as their wording.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : Shown()) texts.push_back(m.text);
    return texts;
  }
  // A reference into the dialog itself, not a copy, so each call sees what the last click changed.
  anova::AnovaDialogState& State() { return form->State; }

  // Members are destroyed in reverse order: the form goes first, while the table and the report
  // handed to it in SetUp still exist.
  test::ScriptedPrompterScope scope;
  test::FakeTableSource table;
  Report report;
  std::unique_ptr<gui::ModelDialog> form;
};

TEST_F(ModelDialog, ControlsCarryTheirNamesAndCaptions) {
  EXPECT_EQ(form->windowTitle(), QString("TABELA DE ANÁLISE DE VARIÂNCIA"));
  // Click finds its buttons by these same object names, so renaming a widget breaks the other
  // tests too.
  const std::pair<const char*, const char*> buttons[] = {{"Butt_add", "Adicionar"},
                                                         {"Btn_Remove", "Remover"},
                                                         {"Bt_Ab_Arq", "Abrir arquivo"},
                                                         {"But_fechar", "Fechar arquivo"},
                                                         {"Btn_erro", "erro="},
                                                         {"Butt_Ast", "*"},
                                                         {"Btt_Par_ab", "("},
                                                         {"Butt_p_fechar", ")"},
                                                         {"Bt_fim", "Fim"},
                                                         {"Bt_limp", "Limpar"},
                                                         {"bt_help", "Ajuda"}};
  for (const auto& [name, caption] : buttons) {
    auto* b = Child<QPushButton>(form.get(), name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
  }
  EXPECT_EQ(Child<QLabel>(form.get(), "Label_FV")->text(),
            QString("Digite as Fontes de  Variação"));
  EXPECT_EQ(Child<QLabel>(form.get(), "Label_nome_var")->text(), QString("Variáveis do arquivo"));
  EXPECT_NE(Child<QListWidget>(form.get(), "LB_Anova"), nullptr);
  EXPECT_NE(Child<QListWidget>(form.get(), "ListBox_Variaveis"), nullptr);
  EXPECT_NE(Child<QLineEdit>(form.get(), "Edit_FV"), nullptr);
  EXPECT_NE(Child<QLabel>(form.get(), "Lb_Doub_Clik"), nullptr);
}

TEST_F(ModelDialog, LinesAreTypedWithTheButtonsAndCountedWithTheirErrorLines) {
  table.toLoad = test::ColumnsTable({"bloco", "A", "B", "y"});
  Click("Bt_Ab_Arq");
  auto* variables = form->fieldList;
  ASSERT_EQ(Items(variables), QStringList({"bloco", "A", "B", "y"}));

  // erro=bloco*A built from clicks: "erro=" replaces the text, a variable click
  // and the symbol buttons append.
  form->sourceLineEdit->setText("lixo");
  Click("Btn_erro");
  // Row 0 is "bloco" and row 1 is "A", in the order the columns were added, so the text grows from
  // "erro=" to "erro=bloco", "erro=bloco*" and "erro=bloco*A".
  test::ClickRow(variables, 0);
  Click("Butt_Ast");
  test::ClickRow(variables, 1);
  EXPECT_EQ(form->sourceLineEdit->text(), QString("erro=bloco*A"));
  Click("Butt_add");
  EXPECT_TRUE(form->sourceLineEdit->text().isEmpty());

  form->sourceLineEdit->setText("B");
  Click("Btt_Par_ab");
  // Stands in for typing a letter after the bracket: "B(" becomes "B(A", and the closing button
  // then makes it "B(A)".
  form->sourceLineEdit->setText(form->sourceLineEdit->text() + "A");
  Click("Butt_p_fechar");
  EXPECT_EQ(form->sourceLineEdit->text(), QString("B(A)"));
  QTest::keyClick(form->sourceLineEdit, Qt::Key_Return);
  Type("");  // an empty line is not added
  Type("erro=A*B");

  EXPECT_EQ(Items(form->modelLineList), QStringList({"erro=bloco*A", "B(A)", "erro=A*B"}));
  EXPECT_EQ(static_cast<int>(State().lines.size()), 3);
  // The count is one more than the number of "erro=" lines: two of the three lines here give 3.
  // Removing the first leaves 2, and an empty model gives 1.
  EXPECT_EQ(State().ErrorLineCount(), 3);

  // Removal acts on the selected row, so the line has to be clicked first. The list and
  // State.lines must shrink together.
  test::ClickRow(form->modelLineList, 0);
  Click("Btn_Remove");
  EXPECT_EQ(Items(form->modelLineList), QStringList({"B(A)", "erro=A*B"}));
  EXPECT_EQ(static_cast<int>(State().lines.size()), 2);
  EXPECT_EQ(State().ErrorLineCount(), 2);
  Click("Btn_Remove");  // nothing selected: nothing removed
  EXPECT_EQ(static_cast<int>(State().lines.size()), 2);

  Click("Bt_limp");
  EXPECT_EQ(form->modelLineList->count(), 0);
  EXPECT_EQ(static_cast<int>(State().lines.size()), 0);
  EXPECT_EQ(State().ErrorLineCount(), 1);
}

TEST_F(ModelDialog, FimWithoutLinesWarnsAndYesClosesWithTheErrorFlag) {
  // No answer is pushed here, and the dialog still closes: the prompter's unscripted reply counts
  // as yes.
  Click("Bt_fim");
  // The missing sources and the closed table are both reported, in this order, before the closing
  // question.
  EXPECT_EQ(ShownTexts(),
            (std::vector<std::string>{"Erro: Arquivo não tem FV's' definidas!",
                                      "Cuidado arquivo esta desativado!!",
                                      "Quer encerrar o quadro de análise de variância?"}));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(State().abandoned);
  // Closing appends the line "Fim" even when the model has no other line.
  EXPECT_EQ(State().lines, std::vector<std::string>{"Fim"});
}

TEST_F(ModelDialog, FimReportsEachFaultyLineAndNoKeepsTheDialogOpen) {
  // Marks the table open so that the closed-table warning does not join the expected messages.
  table.open = true;
  // "A" and "D" are sound and must give no message; the two faulty lines between them are reported
  // in model order.
  for (const char* line : {"A", "B(C", "D**E", "D"}) Type(line);
  scope.prompter.Push("no");
  Click("Bt_fim");
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                              "Erro: Faltando parênteses em, \rB(C!", "Erro: duplo * em, \rD**E!",
                              "Quer encerrar o quadro de análise de variância?"}));
  // No: the faults are forgotten, the model is still open for editing.
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(State().abandoned);
  // Four lines and not five: after a No, the closing "Fim" must not stay in the model.
  EXPECT_EQ(static_cast<int>(State().lines.size()), 4);
  EXPECT_TRUE(report.Empty());
}

TEST_F(ModelDialog, DuplicateLinesAreTheSameTermInAnyOrder) {
  table.open = true;
  for (const char* line : {"A*B", "B*A", "C", "A*B"}) Type(line);
  scope.prompter.Push("no");
  Click("Bt_fim");
  // Three of the four lines are the same term, yet they give a single fault message besides the
  // closing question. It names the first two, A*B and B*A. The assertion also guards the index
  // below.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].text, "Erro: Fontes de variação duplicadas em, \rA*B\rB*A!");
}

TEST_F(ModelDialog, FimClosesTheModelAndWritesTheAnalysedFileAtTheTop) {
  table.toLoad = test::ColumnsTable({"trat", "bloco", "y"});
  Click("Bt_Ab_Arq");
  // The fake's LoadTable does not touch the name. Setting it after the load works because the
  // dialog asks for it no earlier than "Fim".
  table.fileName = "/dados/ensaio.fdt";
  Type("trat");
  Type("erro=bloco");
  Click("Bt_fim");
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"Quer encerrar o quadro de análise de variância?"});
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(State().abandoned);
  EXPECT_TRUE(State().closed);
  // Two typed lines plus the closing "Fim".
  EXPECT_EQ(static_cast<int>(State().lines.size()), 3);
  EXPECT_EQ(Items(form->modelLineList), QStringList({"trat", "erro=bloco", "Fim"}));
  EXPECT_EQ(report.Text(), "Arquivo analisado:\r\n\r\n/dados/ensaio.fdt\r\n\r\n");
}

TEST_F(ModelDialog, EscapeInTheLineAsksOnce) {
  Type("trat");
  scope.prompter.Push("no");
  QTest::keyClick(form->sourceLineEdit, Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(State().abandoned);

  // Yes abandons and closes: the close query does not ask the same thing again.
  scope.prompter.ClearMessages();
  scope.prompter.Push("yes");
  QTest::keyClick(form->sourceLineEdit, Qt::Key_Escape);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{" Deseja realmente abandonar a ANAVA?"}));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(State().abandoned);
}

TEST_F(ModelDialog, TheCloseBoxAsksBeforeAbandoning) {
  struct Case {
    bool withLine;
    const char* answer;
    const char* question;
    bool closes;
  };
  // The wording depends on whether the model has a line, and this question takes ok or cancel
  // where "Fim" takes yes or no.
  const Case cases[] = {{false, "cancel", "Abandonar?", false},
                        {false, "ok", "Abandonar?", true},
                        {true, "cancel", "Abandonar a análise?", false},
                        {true, "ok", "Abandonar a análise?", true}};
  for (const Case& c : cases) {
    // After a cancel the form is still visible, and show() on a visible widget would not count as
    // an opening. hide() raises no close event, so it asks nothing.
    form->hide();
    form->show();  // a new opening: empty model, flags cleared
    EXPECT_EQ(static_cast<int>(State().lines.size()), 0);
    EXPECT_FALSE(State().abandoned);
    if (c.withLine) Type("trat");
    scope.prompter.ClearMessages();
    scope.prompter.Push(c.answer);
    form->close();
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.question}) << c.question << c.answer;
    EXPECT_EQ(form->isVisible(), !c.closes) << c.question << c.answer;
    EXPECT_EQ(State().abandoned, c.closes) << c.question << c.answer;
  }
}

TEST_F(ModelDialog, OpeningAgainStartsFromAnEmptyModel) {
  table.toLoad = test::ColumnsTable({"trat", "y"});
  Click("Bt_Ab_Arq");
  Type("trat");
  table.open = true;
  Click("Bt_fim");
  // Reopening means something only if the form really closed; otherwise show() would do nothing
  // and the checks below would fail for another reason.
  ASSERT_FALSE(form->isVisible());
  form->show();
  EXPECT_EQ(form->modelLineList->count(), 0);
  EXPECT_EQ(form->fieldList->count(), 0);
  EXPECT_EQ(static_cast<int>(State().lines.size()), 0);
  // 1 is the value for a model without error lines, not a leftover of the earlier one.
  EXPECT_EQ(State().ErrorLineCount(), 1);
  EXPECT_FALSE(State().closed);
  EXPECT_TRUE(State().lines.empty());
  EXPECT_TRUE(State().fields.empty());
}

TEST_F(ModelDialog, FileButtonsOpenAndCloseTheTable) {
  // "Abrir arquivo" keeps the open table until another is chosen: a cancelled
  // dialog leaves it open and the list as it was.
  table.open = true;
  // toLoad has no column yet, so the fake counts the call but changes nothing, just like a
  // cancelled file dialog.
  Click("Bt_Ab_Arq");
  EXPECT_EQ(table.loads, 1);
  EXPECT_TRUE(table.open);
  EXPECT_EQ(form->fieldList->count(), 0);

  table.toLoad = test::ColumnsTable({"x"}, {"nome"});
  Click("Bt_Ab_Arq");
  EXPECT_EQ(Items(form->fieldList), QStringList({"x", "nome"}));
  EXPECT_EQ(State().fields, (std::vector<std::string>{"x", "nome"}));

  // The first close is silent and empties both the list and State.fields; only the second, with no
  // table open, gives the message.
  Click("But_fechar");
  EXPECT_FALSE(table.open);
  EXPECT_EQ(form->fieldList->count(), 0);
  EXPECT_TRUE(State().fields.empty());
  EXPECT_TRUE(Shown().empty());
  Click("But_fechar");
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"O arquivo já está fechado!"});
}

TEST_F(ModelDialog, StatusLineFollowsTheVariableList) {
  auto* status = form->statusLabel;
  QEvent enter(QEvent::Enter);
  // sendEvent delivers the event at once, without moving the real pointer, so the label can be
  // read straight after.
  QApplication::sendEvent(form->fieldList, &enter);
  EXPECT_EQ(status->text(), QString("Dê um duplo clique para adicionar FV"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form->fieldList, &leave);
  EXPECT_EQ(status->text(),
            QString("Dê preferência aos duplos cliques nas variáveis ao invés de digitá-las"));
}

}  // namespace
}  // namespace ondrel
